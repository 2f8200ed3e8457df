// SBASIN: one subbasin. Entry mode shows SBASIN.SCR (MSB.SCR in metric runs), checks the
// entries and writes "KK", "KM", "*S", "BA" and "LU" to the intermediate file, with LAG
// computing a lag left 0 and II a loss rate or percent impervious left 0; generation
// mode, called by INTER, checks the stored values and writes the design storm, the
// subbasin's cards and its unit hydrograph to the HEC-1 data file and its summary line.
#include "sbasin.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "areas.hpp"
#include "blocks.hpp"
#include "cardfit.hpp"
#include "header.hpp"
#include "ii.hpp"
#include "intfile.hpp"
#include "lag.hpp"
#include "storm.hpp"
#include "talwen.hpp"
#include "unitgraph.hpp"
#include "whole.hpp"
#include "windows.hpp"

namespace talwen {
namespace {

constexpr std::int32_t kDataFile = 6;
constexpr std::int32_t kIntermediateFile = 7;
constexpr std::int32_t kSummaryFile = 8;

// Initial loss in inches for the "LU" card, by recurrence interval 1..8.
constexpr std::array<float, 8> LOSS = {0.40f, 0.25f, 0.20f, 0.15f, 0.12f, 0.10f, 0.08f, 0.06f};

float initial_loss(std::int32_t IRI) { return LOSS.at(static_cast<std::size_t>(IRI - 1)); }

// The zone-3 elevation range, ends included: 100 to 500 feet, or 30 to 150 metres.
bool elevation_accepted(std::int32_t IE, std::int32_t METRIC) {
  return METRIC == 0 ? IE >= 100 && IE <= 500 : IE >= 30 && IE <= 150;
}

// A card text of declared length `n` for an A field of that width: a shorter text would be
// right-justified in the field, so it is padded here first (in `buffer`, no allocation).
std::string_view fixed_view(const std::string& text, std::size_t n, std::array<char, 80>& buffer) {
  const std::size_t k = std::min(text.size(), n);
  std::copy_n(text.begin(), k, buffer.begin());
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(k),
            buffer.begin() + static_cast<std::ptrdiff_t>(n), ' ');
  return {buffer.data(), n};
}

bool is_id(const std::string& id, std::string_view two) {
  return std::string_view(id).substr(0, 2) == two;
}

// ---- Entry mode --------------------------------------------------------------------------

// Windows that send the user back to the form, each ending with the line that says so.
const Layout& elevation_entry_window(std::int32_t METRIC) {
  static const Layout kFeet(
      R"((///////2X,A1,8X,A1,2X,"ZONE 3 INVESTIGATIONS REQUIRE ENTRY OF AN ELEVATION"/2X,A1,8X,A1,2X,"BETWEEN 100- AND 500-FEET."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT SUBBASIN ENTRY."))");
  static const Layout kMetres(
      R"((///////2X,A1,8X,A1,2X,"ZONE 3 INVESTIGATIONS REQUIRE ENTRY OF AN ELEVATION"/2X,A1,8X,A1,2X,"BETWEEN 30- AND 150-METERS."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT SUBBASIN ENTRY."))");
  return METRIC == 0 ? kFeet : kMetres;
}

const Layout& area_entry_window() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,2X,"SUBBASIN AREA REQUIRED FOR MULTIPLE BASIN RUNS."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT SUBBASIN ENTRY."))");
  return k;
}

// The refusals below keep unusable values out of the intermediate file.
const Layout& negative_area_entry_window() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,2X,"SUBBASIN AREA MAY NOT BE NEGATIVE."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT SUBBASIN ENTRY."))");
  return k;
}

// The "BA" record holds the area as F8.5: below 100 square miles (square kilometres).
const Layout& large_area_window(std::int32_t METRIC) {
  static const Layout kMiles(
      R"((///////2X,A1,8X,A1,2X,"SUBBASIN AREA TOO LARGE FOR THE INTERMEDIATE FILE."/2X,A1,8X,A1,2X,"THE AREA MUST BE LESS THAN 100 SQUARE MILES."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT SUBBASIN ENTRY."))");
  static const Layout kKilometres(
      R"((///////2X,A1,8X,A1,2X,"SUBBASIN AREA TOO LARGE FOR THE INTERMEDIATE FILE."/2X,A1,8X,A1,2X,"THE AREA MUST BE LESS THAN 100 SQUARE KILOMETERS."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT SUBBASIN ENTRY."))");
  return METRIC == 0 ? kMiles : kKilometres;
}

// The "*S" record holds the lag as F5.2.
const Layout& large_lag_window() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,2X,"SUBBASIN LAG TOO LARGE FOR THE INTERMEDIATE FILE."/2X,A1,8X,A1,2X,"THE LAG MUST BE LESS THAN 100 HOURS."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT SUBBASIN ENTRY."))");
  return k;
}

// The "LU" record holds the loss rate as F8.2.
const Layout& large_loss_window() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,2X,"LOSS RATE TOO LARGE FOR THE INTERMEDIATE FILE."/2X,A1,8X,A1,2X,"THE LOSS RATE MUST BE LESS THAN 100000."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT SUBBASIN ENTRY."))");
  return k;
}

// A percent impervious and a loss rate that no subbasin can have; 0 leaves either to II.
const Layout& impervious_range_window() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,2X,"PERCENT IMPERVIOUS MUST BE FROM 0 TO 100."/2X,A1,8X,A1,2X,"ENTER 0 TO COMPUTE IT FROM THE LAND USE."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT SUBBASIN ENTRY."))");
  return k;
}

const Layout& negative_loss_window() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,2X,"LOSS RATE MAY NOT BE NEGATIVE."/2X,A1,8X,A1,2X,"ENTER 0 TO COMPUTE IT FROM THE LAND USE."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT SUBBASIN ENTRY."))");
  return k;
}

// The window that refuses the values on the form, or nullptr when they can be written.
// A single-basin run takes the total area for an area left 0.
const Layout* entry_refusal(Talwen& run, std::int32_t METRIC) {
  Subcom& S = run.SUBCOM;
  if (S.IZ > 2 && !elevation_accepted(S.IE, METRIC)) return &elevation_entry_window(METRIC);
  if (run.STORM.NS == 1) {
    if (S.AREA == 0.0f) S.AREA = run.STORM.TOTA;
    if (S.AREA < 0.0f) return &negative_area_entry_window();
  } else if (!(S.AREA > 0.0f)) {
    return &area_entry_window();
  }
  static const Layout kBaField("(F8.5)");
  if (!fits_field(kBaField, METRIC == 0 ? S.AREA : S.AREA * 2.59f))
    return &large_area_window(METRIC);
  // A lag below the minimum is replaced by the minimum, so only a long lag can overflow. A
  // lag left 0 is computed by LAG, which keeps its own within the record.
  static const Layout kLagField("(F5.2)");
  if (!(S.TLAG * 60.0f < static_cast<float>(run.CARDS.MINLAG)) && !fits_field(kLagField, S.TLAG)) {
    return &large_lag_window();
  }
  if (S.IP < 0 || S.IP > 100) return &impervious_range_window();
  if (S.SIR < 0.0f) return &negative_loss_window();
  static const Layout kLossField("(F8.2)");
  if (!fits_field(kLossField, S.SIR)) return &large_loss_window();
  return nullptr;
}

// Completion of the loss data: values left 0 take the averages of II; the percent
// impervious is the whole part of XIMP.
void complete_losses(Talwen& run) {
  Subcom& S = run.SUBCOM;
  Subext& X = run.SUBEXT;
  if (S.SIR == 0.0f) S.SIR = X.AVINF;
  if (X.XIMP == 0.0f) X.XIMP = X.AVIMP * 100.0f;
  S.IP = whole(X.XIMP);
}

void enter(Talwen& run, std::int32_t& IWARN, std::int32_t METRIC) {
  Subcom& S = run.SUBCOM;
  Subext& X = run.SUBEXT;
  Runcom& R = run.RUNCOM;
  static const Layout kA6("(A6)");
  static const Layout kI1("(I1)");
  static const Layout kI3("(I3)");
  static const Layout kF42("(F4.2)");
  static const Layout kF52("(F5.2)");
  static const Layout kF83("(F8.3)");
  static const Layout kA50("(A50)");
  const std::string_view form = METRIC == 0 ? "SBASIN.SCR" : "MSB.SCR";

  float SA = 0.0f;
  std::string MSG = blanks(50);
  bool load = true;
  for (;;) {
    if (load) run.forms.use(form);
    load = false;
    if (run.forms.screen() != kAcceptKey) {
      run.forms.use("NOP.SCR");
      if (run.forms.screen() != kAcceptKey) {
        load = true;
        continue;
      }
      run.forms.recover("NOP", kI1, &R.NOP);
      return;
    }
    run.forms.recover("SID", kA6, Text{&X.SID, 6});
    run.forms.recover("IZ", kI1, &S.IZ);
    run.forms.recover("IE", kI3, &S.IE);
    run.forms.recover("LAG", kF42, &S.TLAG);
    run.forms.recover("IP", kI3, &S.IP);
    run.forms.recover("SIR", METRIC == 0 ? kF42 : kF52, &S.SIR);
    run.forms.recover("SA", kF83, &SA);
    run.forms.recover("NOP", kI1, &R.NOP);
    run.forms.recover("MSG", kA50, Text{&MSG, 50});
    // The accepted form names the last operation, even when its values are refused below
    // and the form is then left.
    R.CURID = X.SID;
    S.AREA = square_miles(SA, METRIC, R.IAU);
    const Layout* refusal = entry_refusal(run, METRIC);
    if (refusal == nullptr) break;
    // The form still holds the user's values: show it again without loading it.
    run.forms.show(kErrorWindow, *refusal, window_values(*refusal, R.BAR));
  }

  run.STORM.SUMA = run.STORM.SUMA + S.AREA;
  R.NHYD = R.NHYD + 1;

  UnitTable& units = run.units;
  write_kk_card(units, kIntermediateFile, X.SID);
  if (!all_blank(MSG)) {
    write_km_card(units, kIntermediateFile, MSG);
  }
  // Entry callers of LAG and II pass IOUT 4: no data file.
  constexpr std::int32_t kNoDataFile = 4;
  if (S.TLAG != 0.0f) {
    // An entered lag: below the minimum it is set to it, above the maximum only reported.
    lag_limits(run, LongLag::kept, 0, run.CARDS.MINLAG, run.CARDS.MAXLAG, IWARN, kNoDataFile);
    write_s_record(units, kIntermediateFile, SRecord{S.IZ, S.IE, S.TLAG}, METRIC);
  } else {
    LAG(run, run.STORM.IRI, X.SID, 0, run.CARDS.MINLAG, run.CARDS.MAXLAG, IWARN, METRIC,
        kNoDataFile);
  }
  X.XIMP = static_cast<float>(S.IP);
  if (S.SIR == 0.0f || S.IP == 0) {
    float SUM = 0.0f;
    II(run, R.IAU, 0, S.AREA, S.SIR, 0, SUM, IWARN, METRIC, kNoDataFile);
  }
  complete_losses(run);
  write_ba_card(units, kIntermediateFile, METRIC == 0 ? S.AREA : S.AREA * 2.59f);
  const float loss =
      METRIC == 0 ? initial_loss(run.STORM.IRI) : initial_loss(run.STORM.IRI) * 25.4f;
  write_lu_card(units, kIntermediateFile, LuCard{loss, S.SIR, X.XIMP});
}

// ---- Generation mode ---------------------------------------------------------------------

// Arguments of a generation call.
struct Generation {
  std::int32_t IOUT;
  std::int32_t& LINES;
  std::int32_t MAXLIN;
  std::int32_t ISWSRU;
  std::int32_t IBATCH;
  std::int32_t METRIC;
  std::int32_t METOUT;
  std::int32_t PIUI;
};

// Ends the generation: NOP 6, and in an interactive run the empty form while generation
// winds up.
void quit(Talwen& run, const Generation& g) {
  run.RUNCOM.NOP = 6;
  if (g.IBATCH == 0) run.forms.use("BLANK.SCR");
}

// A fatal error of a batch run: its comment block on the data file (when it is written),
// and NOP 6.
void batch_fatal(Talwen& run, const Generation& g, const Layout& block,
                 std::initializer_list<Value> values) {
  if (g.IOUT <= 2) write_comment(run.units, kDataFile, block, values);
  run.RUNCOM.NOP = 6;
}

// Asks a question in the error window; a reply that does not read is asked again.
void ask(Talwen& run, const Layout& window, const Layout& reply, Target target) {
  const std::array<Target, 1> targets{target};
  run.forms.ask(kErrorWindow, window, window_values(window, run.RUNCOM.BAR), reply, targets);
}

// The checks of a generation call, asking for corrected values in an interactive run.
// Returns false when the generation ends (NOP is then 6).
bool check_stored_values(Talwen& run, const Generation& g) {
  Subcom& S = run.SUBCOM;
  const Storm& ST = run.STORM;
  for (;;) {
    if (S.IZ < 1 || S.IZ > 3) {
      if (g.IBATCH != 0) {
        static const Layout kBlock(
            R"(("* "/"*  *** FATAL ERROR ***  UNSUPPORTED SUBBASIN ZONE (",I1,")."/))");
        batch_fatal(run, g, kBlock, {S.IZ});
        return false;
      }
      static const Layout kWindow(
          R"((///////2X,A1,8X,A1,2X,"UNSUPPORTED SUBBASIN ZONE.  VALID SUBBASIN ZONES ARE "/2X,A1,8X,A1,2X,"""1"", ""2"", AND ""3""."//2X,A1,8X,A1,2X,"ENTER SUBBASIN ZONE OR ""0"" TO QUIT AND PRESS ""RETURN""."//2X,A1,8X,A1,2X,"SUBBASIN ZONE: "\))");
      static const Layout kReply("(I1)");
      ask(run, kWindow, kReply, &S.IZ);
      if (S.IZ == 0) {
        quit(run, g);
        return false;
      }
      continue;
    }

    while (S.IZ > 2 && !elevation_accepted(S.IE, g.METRIC)) {
      if (g.IBATCH != 0) {
        static const Layout kBlock(
            R"(("* "/"*  *** FATAL ERROR ***  ZONE 3 ELEVATION OF ",I3," OUT OF RANGE."/))");
        batch_fatal(run, g, kBlock, {S.IE});
        return false;
      }
      static const Layout kFeet(
          R"((///////2X,A1,8X,A1,2X,"ZONE 3 INVESTIGATIONS REQUIRE ENTRY OF AN ELEVATION"/2X,A1,8X,A1,2X,"BETWEEN 100- AND 500-FEET."//2X,A1,8X,A1,2X,"ENTER ELEVATION IN FEET OR ENTER ""0"" TO QUIT AND PRESS"/2X,A1,8X,A1,2X,"""RETURN""."//2X,A1,8X,A1,2X,"ELEVATION: "\))");
      static const Layout kMetres(
          R"((///////2X,A1,8X,A1,2X,"ZONE 3 INVESTIGATIONS REQUIRE ENTRY OF AN ELEVATION"/2X,A1,8X,A1,2X,"BETWEEN 30- AND 150-METERS."//2X,A1,8X,A1,2X,"ENTER ELEVATION IN METERS OR ENTER ""0"" TO QUIT AND PRESS"/2X,A1,8X,A1,2X,"""RETURN""."//2X,A1,8X,A1,2X,"ELEVATION: "\))");
      static const Layout kReply("(I3)");
      ask(run, g.METRIC == 0 ? kFeet : kMetres, kReply, &S.IE);
      if (S.IE == 0) {
        quit(run, g);
        return false;
      }
    }

    // QDX takes the subbasin's area as it stands: no total area stands in for it.
    if (run.variant != nullptr) return true;
    if (ST.NS == 1) {
      if (S.AREA == 0.0f) S.AREA = ST.TOTA;
      if (!(S.AREA < 0.0f)) return true;
    } else if (S.AREA > 0.0f) {
      return true;
    }
    // A missing area, or a negative one in a single-basin run (which would give a
    // negative unit hydrograph).
    const bool negative = ST.NS == 1;
    if (g.IBATCH != 0) {
      static const Layout kMissing(R"(("* "/"*  *** FATAL ERROR ***  SUBBASIN AREA MISSING."/))");
      static const Layout kNegative(R"(("* "/"*  *** FATAL ERROR ***  SUBBASIN AREA NEGATIVE."/))");
      batch_fatal(run, g, negative ? kNegative : kMissing, {});
      return false;
    }
    static const Layout kMissing(
        R"((///////2X,A1,8X,A1,2X,"SUBBASIN AREA REQUIRED FOR MULTIPLE BASIN RUNS."//2X,A1,8X,A1,2X,"ENTER SUBBASIN AREA OR ENTER ""0"" TO QUIT AND PRESS"/2X,A1,8X,A1,2X,"""RETURN"" (INCLUDE DECIMAL POINT IN SUBBASIN AREA ENTRY)."//2X,A1,8X,A1,2X,"SUBBASIN AREA: "\))");
    static const Layout kNegative(
        R"((///////2X,A1,8X,A1,2X,"SUBBASIN AREA MAY NOT BE NEGATIVE."//2X,A1,8X,A1,2X,"ENTER SUBBASIN AREA OR ENTER ""0"" TO QUIT AND PRESS"/2X,A1,8X,A1,2X,"""RETURN"" (INCLUDE DECIMAL POINT IN SUBBASIN AREA ENTRY)."//2X,A1,8X,A1,2X,"SUBBASIN AREA: "\))");
    static const Layout kReply("(F10.3)");
    float SA = 0.0f;
    ask(run, negative ? kNegative : kMissing, kReply, &SA);
    if (SA < 0.0001f) {
      quit(run, g);
      return false;
    }
    S.AREA = square_miles(SA, g.METRIC, run.RUNCOM.IAU);
  }
}

// The depth-area reduction needs a positive total basin area.
bool check_total_area(Talwen& run, const Generation& g) {
  if (run.STORM.TOTA > 0.0f || run.variant != nullptr) return true;
  if (g.IBATCH != 0) {
    static const Layout kBlock(
        R"(("* "/"*  *** FATAL ERROR ***  TOTAL BASIN AREA MUST BE GREATER THAN 0."/))");
    batch_fatal(run, g, kBlock, {});
    return false;
  }
  static const Layout kWindow(
      R"((///////2X,A1,8X,A1,2X,"TOTAL BASIN AREA MUST BE GREATER THAN 0."/2X,A1,8X,A1,2X,"THE DESIGN STORM CANNOT BE REDUCED FOR ITS AREA."//2X,A1,8X,A1,2X,"PRESS RETURN TO EXIT."))");
  run.forms.show(kErrorWindow, kWindow, window_values(kWindow, run.RUNCOM.BAR));
  quit(run, g);
  return false;
}

// The storm pattern, and its "PB" and "PI" cards when it differs from the one written
// before (or when the interpreter asks for them with PIUI).
void write_pattern(Talwen& run, const Generation& g) {
  const Storm& ST = run.STORM;
  GenerationVariant* variant = run.variant;
  Depths D;
  if (variant == nullptr) {
    D = design_depths(ST.IRI, run.SUBCOM.IZ, run.SUBCOM.IE, g.METRIC, ST.TOTA);
  } else {
    D = unreduced_depths(ST.IRI, run.SUBCOM.IZ, run.SUBCOM.IE, g.METRIC);
    variant->reduce(run, D);
  }
  Pattern P;
  storm_pattern(ST.ILS, D, g.METOUT, P);
  if (variant != nullptr) variant->place(run, P);
  const bool changed = pattern_changed(P, run.PREVPI);
  run.PREVPI = P;
  if (g.IOUT > 2 || !(changed || g.PIUI == 1)) return;

  static const Layout kPB(R"(("PB","  0.00"))");
  static const Layout kPI(R"(("PI",F6.3,9F8.3))");
  run.units.write(kDataFile, kPB, {});
  const PatternSpan span = pi_card_span(ST.ILS);
  std::array<Value, 288> values{};
  for (std::int32_t k = 0; k < span.count; ++k) {
    values[static_cast<std::size_t>(k)] = P[static_cast<std::size_t>(span.first - 1 + k)];
  }
  write_fitted(run.units, kDataFile, kPI,
               std::span<const Value>(values.data(), static_cast<std::size_t>(span.count)));
}

// Loss values in the output units: inches or millimetres as METOUT asks.
float loss_out(float v, const Generation& g) {
  if (g.METRIC == 1 && g.METOUT == 0) return v / 25.4f;
  if (g.METRIC == 0 && g.METOUT == 1) return v * 25.4f;
  return v;
}

// The subbasin's held cards, all but the closing one: "BA" and "LU" rewritten in the
// output units, the system's own records left out, every other card copied.
void write_held_cards(Talwen& run, const Generation& g, float Ao, std::int32_t NCARD) {
  static const Layout kBA(R"(("BA",F6.3,A78))");
  static const Layout kLU(R"(("LU",F6.2,2F8.2))");
  static const Layout kCopy("(A2,A78)");
  const Cards& C = run.CARDS;
  std::array<char, 80> id{};
  std::array<char, 80> text{};
  for (std::int32_t j = 1; j <= NCARD - 1; ++j) {
    const std::string& CID = C.CID[static_cast<std::size_t>(j - 1)];
    const std::string& CTEXT = C.CTEXT[static_cast<std::size_t>(j - 1)];
    if (is_id(CID, "BA")) {
      write_fitted(run.units, kDataFile, kBA, {Ao, fixed_view(CTEXT, 78, text)});
    } else if (is_id(CID, "LU")) {
      write_fitted(run.units, kDataFile, kLU,
                   {loss_out(run.SUBEXT.INLOSS, g), loss_out(run.SUBCOM.SIR, g), run.SUBEXT.XIMP});
    } else if (is_id(CID, "*S") || is_id(CID, "*I") || is_id(CID, "*L")) {
      continue;
    } else {
      run.units.write(kDataFile, kCopy, {fixed_view(CID, 2, id), fixed_view(CTEXT, 78, text)});
    }
  }
}

// The subbasin's line of the summary report, on a new page when the page is full.
void write_summary_line(Talwen& run, const Generation& g) {
  const Subcom& S = run.SUBCOM;
  const std::int32_t area =
      g.METRIC == 0 ? whole(S.AREA * 640.0f + 0.5f) : whole(S.AREA * 2.59f * 100.0f + 0.5f);
  const std::int32_t lag = whole(S.TLAG * 60.0f + 0.5f);
  reserve_lines(run, g.LINES, 2, g.MAXLIN, g.METRIC);
  std::array<char, 80> id{};
  if (run.variant != nullptr) {
    run.variant->write_summary_line(run, fixed_view(run.SUBEXT.SID, 6, id), area, lag);
    return;
  }
  static const Layout kLine(R"((/"  A   ",A6,2X,I5,3X,I2,3X,F4.2,3X,I4))");
  run.units.write(kSummaryFile, kLine, {fixed_view(run.SUBEXT.SID, 6, id), area, S.IP, S.SIR, lag});
}

// The "UI" cards: cfs per inch, or cms per millimetre with metric output.
void write_unit_hydrograph(Talwen& run, const Generation& g, float Ao) {
  UnitHydrograph U;
  const std::int32_t n = unit_hydrograph(run.RUNCOM.NMIN, run.SUBCOM.TLAG, Ao, run.STORM.IVER, U);
  if (g.IOUT > 2 || n == 0) return;
  static const Layout kEnglish(R"(("UI",F6.0,9F8.0))");
  static const Layout kMetric(R"(("UI",F6.2,9F8.2))");
  std::array<Value, 300> values{};
  for (std::int32_t i = 0; i < n; ++i) {
    const float u = U[static_cast<std::size_t>(i)];
    values[static_cast<std::size_t>(i)] = g.METOUT == 1 ? u / 2321.588f : u;
  }
  write_fitted(run.units, kDataFile, g.METOUT == 1 ? kMetric : kEnglish,
               std::span<const Value>(values.data(), static_cast<std::size_t>(n)));
}

// The card that ended the subbasin in the intermediate file: a bare "ZZ", or the next
// operation's "KK" card as it was.
void write_closing_card(Talwen& run, std::int32_t NCARD) {
  if (NCARD < 1) return;
  const std::string& CID = run.CARDS.CID[static_cast<std::size_t>(NCARD - 1)];
  const std::string& CTEXT = run.CARDS.CTEXT[static_cast<std::size_t>(NCARD - 1)];
  if (is_id(CID, "ZZ")) {
    static const Layout kZZ(R"(("ZZ"))");
    run.units.write(kDataFile, kZZ, {});
    return;
  }
  static const Layout kCopy("(A2,A78)");
  std::array<char, 80> id{};
  std::array<char, 80> text{};
  run.units.write(kDataFile, kCopy, {fixed_view(CID, 2, id), fixed_view(CTEXT, 78, text)});
}

void generate(Talwen& run, const Generation& g) {
  if (!check_stored_values(run, g) || !check_total_area(run, g)) return;
  Subcom& S = run.SUBCOM;
  Subext& X = run.SUBEXT;
  run.STORM.SUMA = run.STORM.SUMA + S.AREA;
  run.RUNCOM.NHYD = run.RUNCOM.NHYD + 1;
  complete_losses(run);

  write_pattern(run, g);

  if (g.ISWSRU == 1) {
    X.INLOSS = g.METRIC == 1 ? initial_loss(run.STORM.IRI) * 25.4f : initial_loss(run.STORM.IRI);
  }
  const float Ao = g.METOUT == 1 ? S.AREA * 2.59f : S.AREA;
  const std::int32_t NCARD = std::clamp(run.CARDS.NCARD, 0, Cards::kCapacity);
  if (g.IOUT <= 2) write_held_cards(run, g, Ao, NCARD);
  if (g.IOUT != 1) write_summary_line(run, g);
  write_unit_hydrograph(run, g, Ao);
  if (g.IOUT <= 2) write_closing_card(run, NCARD);
  if (g.IBATCH == 0) run.forms.use("BLANK.SCR");
}

}  // namespace

void SBASIN(Talwen& run, std::int32_t& MODE, std::int32_t& IOUT, std::int32_t& LINES,
            std::int32_t& MAXLIN, std::int32_t& IWARN, std::int32_t& ISWSRU, std::int32_t& IBATCH,
            std::int32_t& METRIC, std::int32_t& METOUT, std::int32_t& PIUI) {
  if (run.STORM.NS == 1) run.PREVPI.fill(0.0f);
  if (MODE == 0) {
    enter(run, IWARN, METRIC);
    return;
  }
  generate(run, Generation{IOUT, LINES, MAXLIN, ISWSRU, IBATCH, METRIC, METOUT, PIUI});
}

}  // namespace talwen
