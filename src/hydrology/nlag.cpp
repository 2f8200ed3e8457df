// NLAG: the lag of one subbasin for the lag-time calculator. The basin-n method reads
// NLAG2.SCR and calls BASINN when the basin n is left 0; the travel-time method reads a
// first page and up to 16 continuation pages of reaches and sums the overland, gutter and
// reach times of the one travel-time equation module that LAG uses. Each shows the lag in
// hours and minutes with a redo, and writes its lines to the calculator's summary file.
#include "nlag.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "basinn.hpp"
#include "context.hpp"
#include "forms.hpp"
#include "header.hpp"
#include "intervals.hpp"
#include "lagmethod.hpp"
#include "layout.hpp"
#include "tables.hpp"
#include "traveltime.hpp"
#include "whole.hpp"
#include "windows.hpp"

namespace talwen {
namespace {

constexpr std::int32_t kSummaryUnit = 8;

// Channelization texts of the basin-n land-use lines, by condition 1 and 2.
constexpr std::array<std::string_view, 2> CHANLAB = {"   DEVELOPED  ", "NATURAL GROWTH"};

// Reach rows of the travel-time method: rows 1 to 4 of the first page, then 6 per
// continuation page.
constexpr std::int32_t kReaches = 100;
constexpr std::int32_t kFirstPageRows = 4;
constexpr std::int32_t kPageRows = 6;

// The values of one call that the helpers below share.
struct Call {
  RunContext& run;
  float AREA;
  std::string_view SID;
  std::int32_t IOUT, MAXLIN;
  std::int32_t& LINES;
  std::int32_t IAU, ILU, METRIC;
};

void interval_error(const Call& c, std::int32_t I) {
  static const Layout kText(
      R"((2X,A1,9X,A1,"  STORM RECURRENCE INTERVAL OF ",I3," YEARS NOT SUPPORTED."//2X,A1,8X,A1,"  ENTER ""2""-, ""5""-,"," ""10""-, ""25""-, ""50""-, ""100""-, ""200""-,"/2X,A1,8X,A1," OR "," ""500""-YEARS."//2X,A1,8X,A1,"  PRESS RETURN TO CORRECT."))");
  show_window(c.run, kErrorWindow, kText, {I});
}

// The result window; true when the user asks for a redo with "1" alone.
bool result_asks_redo(const Call& c, const Layout& text, float hours, std::int32_t minutes) {
  return redo_alone(show_window(c.run, kMessageWindow, text, {hours, minutes}));
}

// Writes a group of lines to the summary file after the page rule for their number.
void summary(const Call& c, std::int32_t lines, const Layout& layout,
             std::span<const Value> values) {
  reserve_lines(c.run, c.LINES, lines, c.MAXLIN, c.METRIC);
  c.run.units.write(kSummaryUnit, layout, values);
}
void summary(const Call& c, std::int32_t lines, const Layout& layout,
             std::initializer_list<Value> values) {
  summary(c, lines, layout, std::span<const Value>(values.begin(), values.size()));
}

void lag_line(const Call& c, std::int32_t LAGM) {
  static const Layout kLagLine(R"((" LAG  ",28X,I3))");
  summary(c, 1, kLagLine, {LAGM});
}

// ---------------------------------------------------------------------------------------
// The basin-n lag equation.

void basin_n_lag(const Call& c, std::int32_t& LAGM) {
  static const Layout kI3("(I3)");
  // The lengths read F9.3, so that a watercourse of 10000 feet or more can be typed.
  static const Layout kF93("(F9.3)");
  static const Layout kF84("(F8.4)");
  static const Layout kF53("(F5.3)");
  static const Layout kIncomplete(
      R"((///////2X,A1,8X,A1,"  INCOMPLETE BUREAU OF RECLAMATION ","LAG EQUATION DATA."//2X,A1,8X,A1," PRESS RETURN TO CORRECT."))");
  static const Layout kResult(
      R"((////////2X,A1,8X,A1,8X,"Calculated lag equals ",F7.2," hours."/2X,A1,8X,A1,29X,"(",I7," minutes)."//2X,A1,8X,A1,8X,"Enter ""0"" or press return to continue,"//2X,A1,8X,A1,8X,"enter ""1"" and press return to ","redo: ",\))");
  static const Layout kBasinNLines(
      R"((40X,"Subbasin 'n' Lag; L = ",F5.3,"-miles, Lc = ",F5.3,"-miles"/58X,"Slope = ",F6.4,", Basin n = ",F5.3))");
  static const Layout kLandUseLine("(109X,I3,3X,A29,2X,A14)");

  RunContext& run = c.run;
  std::array<std::array<float, 18>, 2> shares{};
  bool load = true;
  // Every turn reads a key code from the console, whose end ends the run.
  for (;;) {
    if (load) use_lag_form(c.run, "NLAG2.SCR", c.SID);
    load = false;
    if (run.forms.screen() != kAcceptKey) return;
    std::int32_t I = 0;
    float CL = 0, XLC = 0, SB = 0, BN = 0;
    run.forms.recover("I", kI3, &I);
    run.forms.recover("CL", kF93, &CL);
    run.forms.recover("XLC", kF93, &XLC);
    run.forms.recover("SB", kF84, &SB);
    run.forms.recover("BN", kF53, &BN);

    const std::int32_t IRI = recurrence_index(I);
    if (IRI == 0) {
      interval_error(c, I);
      continue;
    }

    float SUM = 0;
    bool computed_n = false;
    if (BN == 0.0f) {
      float ATOT = 0;
      std::int32_t IWARN = 0;
      BASINN(run, c.AREA, BN, c.SID, shares, c.IAU, SUM, ATOT, 0, IWARN, IRI, c.METRIC, 4);
      computed_n = true;
    }

    // Lengths in miles and the slope in feet per mile: 3.28 feet per metre and 0.621 miles
    // per kilometre in metric runs.
    float Lm = 0, Lcm = 0;
    if (c.METRIC == 0) {
      if (SB > 1.0f) SB = SB / 5280.0f;
      Lm = c.ILU == 0 ? CL / 5280.0f : CL;
      Lcm = c.ILU == 0 ? XLC / 5280.0f : XLC;
    } else {
      if (SB > 1.0f) SB = SB / 1000.0f;
      Lm = c.ILU == 0 ? CL * 3.28f / 5280.0f : CL * 0.621f;
      Lcm = c.ILU == 0 ? XLC * 3.28f / 5280.0f : XLC * 0.621f;
    }
    const float Sfm = SB * 5280.0f;

    // A zero or negative length, slope or basin n has no lag: the power below would be
    // undefined or the lag meaningless.
    const bool incomplete = BN * Lm * Lcm * Sfm == 0.0f || BN + Lm + Lcm + Sfm == 0.0f ||
                            !(BN > 0.0f && Lm > 0.0f && Lcm > 0.0f && Sfm > 0.0f);
    if (incomplete) {
      show_window(run, kErrorWindow, kIncomplete);
      // BASINN's form is the current one when it ran: load the lag form again.
      load = computed_n;
      continue;
    }

    const float lag = 26.0f * BN * std::pow(Lm * Lcm / std::pow(Sfm, 0.5f), 0.33f);
    LAGM = whole(lag * 60.0f + 0.5f);
    if (result_asks_redo(c, kResult, lag, LAGM)) {
      load = true;
      continue;
    }

    if (c.IOUT == 2) {
      lag_line(c, LAGM);
      summary(c, 2, kBasinNLines, {Lm, Lcm, SB, BN});
      if (computed_n && SUM > 0.0f) {
        for (std::int32_t cls = 1; cls <= kLandUseClasses; ++cls) {
          for (std::int32_t cond = 1; cond <= 2; ++cond) {
            const float share =
                shares[static_cast<std::size_t>(cond - 1)][static_cast<std::size_t>(cls - 1)];
            const std::int32_t percent = whole(share * 100.0f / SUM + 0.5f);
            if (percent == 0) continue;
            summary(
                c, 1, kLandUseLine,
                {percent, LUNAME(cls, c.METRIC + 1), CHANLAB[static_cast<std::size_t>(cond - 1)]});
          }
        }
      }
    }
    return;
  }
}

// ---------------------------------------------------------------------------------------
// The travel-time method.

// The reach rows as entered (in the entry units), their working values in feet, inches or
// feet and cubic feet per second, and the flags of the checks.
struct Reaches {
  std::array<std::string, kReaches> TY;
  std::array<float, kReaches> L{}, S{}, D{}, Q{}, XN{};
  std::array<float, kReaches> length{}, width{}, flow{};
  std::array<bool, kReaches> empty{}, lacking{};
  Reaches() { TY.fill(blanks(1)); }
};

// The first page's own fields.
struct FirstPage {
  std::int32_t I = 0;
  std::string LU = blanks(1);
  float SO = 0, LG = 0, SG = 0, SS = 0;
};

// Fetches rows first..first+count-1 (0-based) from the page's table rows 1..count.
void fetch_rows(const Call& c, Reaches& r, std::int32_t first, std::int32_t count) {
  static const Layout kA1("(A1)");
  static const Layout kF93("(F9.3)");
  static const Layout kF64("(F6.4)");
  static const Layout kF51("(F5.1)");
  static const Layout kF52("(F5.2)");
  static const Layout kF61("(F6.1)");
  static const Layout kF62("(F6.2)");
  static const Layout kF53("(F5.3)");
  const Layout& width = c.METRIC == 0 ? kF51 : kF52;
  const Layout& flow = c.METRIC == 0 ? kF61 : kF62;
  for (std::int32_t row = 1; row <= count; ++row) {
    const auto j = static_cast<std::size_t>(first + row - 1);
    c.run.forms.recover("TY", row, kA1, Text{&r.TY[j], 1});
    c.run.forms.recover("L", row, kF93, &r.L[j]);
    c.run.forms.recover("S", row, kF64, &r.S[j]);
    c.run.forms.recover("D", row, width, &r.D[j]);
    c.run.forms.recover("Q", row, flow, &r.Q[j]);
    c.run.forms.recover("XN", row, kF53, &r.XN[j]);
  }
}

// Type letters "c", "r", "t" in upper case, regional flow estimate, working values and the two
// flags of rows first..end-1.
void prepare_rows(const Call& c, Reaches& r, std::int32_t IRI, std::int32_t first,
                  std::int32_t end) {
  for (auto j = static_cast<std::size_t>(first); j < static_cast<std::size_t>(end); ++j) {
    raise_case(r.TY[j], "crt");
    // An area of 0 or less gives no estimate: the row then has neither diameter nor flow.
    if (r.D[j] == 0.0f && r.Q[j] == 0.0f && r.L[j] != 0.0f && r.S[j] != 0.0f &&
        is_reach_type(r.TY[j]) && c.AREA > 0.0f) {
      r.Q[j] = regional_flow_entry(IRI, c.AREA, c.METRIC);
    }
    r.flow[j] = working_flow(r.Q[j], c.METRIC);
    r.width[j] = working_width(r.TY[j], r.D[j], c.METRIC);
    r.length[j] = working_length(r.L[j], c.ILU, c.METRIC);
    r.empty[j] = r.length[j] + r.S[j] + r.width[j] + r.flow[j] + r.XN[j] == 0.0f;
    r.lacking[j] = r.length[j] * r.S[j] * r.width[j] == 0.0f &&
                   r.length[j] * r.S[j] * r.flow[j] == 0.0f && !is_reach_type(r.TY[j]);
  }
}

// Row checks of rows first..end-1 in order; rows that pass and have data join the compute
// list. Returns false after the first error window.
bool check_rows(const Call& c, const Reaches& r, std::int32_t first, std::int32_t end,
                std::vector<std::int32_t>& compute) {
  static const Layout kRedundant(
      R"((///////2X,A1,8X,A1,"  REDUNDANT PIPE OR CHANNEL DATA ","FOR REACH ",I1,"."//2X,A1,8X,A1,"  ENTER ONLY PIPE DIAMETER"," (CHANNEL WIDTH) OR FLOW."//2X,A1,8X,A1,"  PRESS RETURN TO ","CORRECT."))");
  static const Layout kIncomplete(
      R"((///////2X,A1,8X,A1,"  INCOMPLETE PIPE OR CHANNEL DATA ","FOR REACH ",I1,"."//2X,A1,8X,A1,"  PRESS RETURN TO CORRECT."))");
  for (std::int32_t row = first; row < end; ++row) {
    const auto j = static_cast<std::size_t>(row);
    const std::int32_t position = row - first + 1;
    if (r.width[j] != 0.0f && r.flow[j] != 0.0f) {
      show_window(c.run, kErrorWindow, kRedundant, {position});
      return false;
    }
    if (r.empty[j] != r.lacking[j] ||
        (!r.lacking[j] && !reach_computable(r.S[j], r.XN[j], r.length[j], r.width[j], r.flow[j]))) {
      show_window(c.run, kErrorWindow, kIncomplete, {position});
      return false;
    }
    if (!r.lacking[j]) compute.push_back(row);
  }
  return true;
}

// Empty rows at the end of a continuation page's six positions.
std::int32_t trailing_empty(const Reaches& r, std::int32_t first) {
  std::int32_t n = 0;
  for (std::int32_t k = kPageRows - 1; k >= 0 && r.empty[static_cast<std::size_t>(first + k)];
       --k) {
    ++n;
  }
  return n;
}

bool page_is_empty(const Reaches& r, std::int32_t first, std::int32_t count) {
  for (std::int32_t k = 0; k < count; ++k) {
    if (!r.empty[static_cast<std::size_t>(first + k)]) return false;
  }
  return true;
}

// Whole feet (English) or whole metres (metric) of a length entered in the run's units.
std::int32_t summary_length(const Call& c, float length) {
  if (c.ILU == 0) return nearest(length);
  return nearest(c.METRIC == 0 ? length * 5280.0f : length * 1000.0f);
}

void travel_time_lag(const Call& c, std::int32_t& LAGM) {
  static const Layout kI3("(I3)");
  static const Layout kA1("(A1)");
  static const Layout kF53("(F5.3)");
  static const Layout kF93("(F9.3)");
  static const Layout kOverlandError(
      R"((///////2X,A1,8X,A1,"  INCOMPLETE OVERLAND FLOW DATA."//2X,A1,8X,A1,"  PRESS RETURN TO CORRECT."))");
  static const Layout kGutterError(
      R"((///////2X,A1,8X,A1,"  INCOMPLETE GUTTER FLOW DATA."//2X,A1,8X,A1,"  PRESS RETURN TO CORRECT."))");
  static const Layout kMaximum(
      R"((///////2X,A1,8X,A1,"  MAXIMUM ALLOWABLE ENTRIES = 100."//2X,A1,8X,A1,"  PRESS RETURN TO PROCEED WITH ","LAG COMPUTATION."))");
  static const Layout kOverlandWarning(
      R"((///////2X,A1,8X,A1,"  NO CONVERGENCE IN 20 ITERATIONS ","FOR OVERLAND LAG."//2X,A1,8X,A1,"  OVERLAND FLOW LAG SET AT"," 0.20-HOURS."//2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
  static const Layout kChannelWarning(
      R"((///////2X,A1,8X,A1,"  NO CONVERGENCE IN 20 ITERATIONS ","FOR TRAPAZOIDAL N."//2X,A1,8X,A1,"  TRAPAZOIDAL N SET AT ","0.04."//2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
  static const Layout kResult(
      R"((////////2X,A1,8X,A1,8X,"Calculated lag equals ",F7.2," hours."/2X,A1,8X,A1,29X,"(",I7," minutes)."//2X,A1,8X,A1,8X,"Enter ""0"" or press return to continue,"/2X,A1,8X,A1,8X,"enter ""1"" and press return to redo: ",\))");
  static const Layout kTable(
      "(40X,A1,14X,F6.4,3X,I6,2X,F6.4,2X,A1,2X,F5.3,2X,I6,2X,F5.3,2X,F5.1/"
      "(80X,A1,2X,F5.3,2X,I6,2X,F5.3,2X,F5.1))");

  RunContext& run = c.run;
  const std::string_view first_form = c.METRIC == 0 ? "NLAG3.SCR" : "MNL3.SCR";
  const std::string_view next_form = c.METRIC == 0 ? "LAG3A.SCR" : "ML3A.SCR";

  FirstPage page;
  Reaches r;
  std::string CONT = blanks(1);
  bool load = true;
  // Every turn of this loop and of the page loop inside reads a key code from the console,
  // whose end ends the run.
  for (;;) {
    if (load) use_lag_form(c.run, first_form, c.SID);
    load = false;
    if (run.forms.screen() != kAcceptKey) return;
    run.forms.recover("I", kI3, &page.I);
    run.forms.recover("LU", kA1, Text{&page.LU, 1});
    run.forms.recover("SO", kF53, &page.SO);
    run.forms.recover("LG", kF93, &page.LG);
    run.forms.recover("SG", kF53, &page.SG);
    run.forms.recover("SS", kF53, &page.SS);
    fetch_rows(c, r, 0, kFirstPageRows);
    run.forms.recover("CONT", kA1, Text{&CONT, 1});

    bool on_first_page = true;
    std::int32_t entered = kFirstPageRows;
    std::int32_t before = 0;
    std::int32_t pages = 0;
    std::int32_t trailing = 0;
    std::vector<std::int32_t> compute;

    const std::int32_t IRI = recurrence_index(page.I);
    if (IRI == 0) {
      interval_error(c, page.I);
      continue;
    }

    const float LGft = working_length(page.LG, c.ILU, c.METRIC);

    if (page.LU == "o") page.LU = "O";
    const bool no_overland = page.LU == " ";
    // An open overland part needs a positive slope; a slope without a land use is as
    // incomplete.
    const bool overland_incomplete =
        (page.LU == "O" && !(page.SO > 0.0f)) || (no_overland && page.SO != 0.0f);
    const bool no_gutter = LGft + page.SG == 0.0f;
    const bool partial_gutter = LGft * page.SG == 0.0f;
    // A gutter with a length and a slope needs both positive.
    const bool gutter_incomplete =
        (no_gutter != partial_gutter) || (!partial_gutter && !(LGft > 0.0f && page.SG > 0.0f));
    if (overland_incomplete) {
      show_window(run, kErrorWindow, kOverlandError);
      continue;
    }
    if (gutter_incomplete) {
      show_window(run, kErrorWindow, kGutterError);
      continue;
    }

    prepare_rows(c, r, IRI, 0, kFirstPageRows);
    if (page_is_empty(r, 0, kFirstPageRows) && no_overland && no_gutter) continue;
    if (!check_rows(c, r, 0, kFirstPageRows, compute)) continue;

    while (CONT == "Y" || CONT == "y") {
      if (entered > kReaches - kPageRows) {
        show_window(run, kWarningWindow, kMaximum);
        break;
      }
      use_lag_form(c.run, next_form, c.SID);
      for (;;) {
        // A continuation page cannot be left without accepting it.
        while (run.forms.screen() != kAcceptKey) {
        }
        fetch_rows(c, r, entered, kPageRows);
        run.forms.recover("CONT", kA1, Text{&CONT, 1});
        const std::size_t listed = compute.size();
        pages = pages + 1;
        before = entered;
        entered = entered + kPageRows;
        on_first_page = false;
        prepare_rows(c, r, IRI, before, entered);
        const bool accepted =
            !page_is_empty(r, before, kPageRows) && check_rows(c, r, before, entered, compute);
        if (accepted) {
          trailing = trailing_empty(r, before);
          break;
        }
        // Take the page back and show it again with the user's values.
        entered = entered - kPageRows;
        before = before - kPageRows;
        pages = pages - 1;
        compute.resize(listed);
      }
    }

    float TOV = 0;
    if (!no_overland) {
      bool converged = true;
      std::string code = page.LU;
      raise_case(code, "cr");
      TOV = overland_time(code, page.SO, IRI, converged);
      if (!converged) show_window(run, kWarningWindow, kOverlandWarning);
    }
    const float TGUT = partial_gutter ? 0.0f : gutter_time(LGft, page.SG);

    float total = TOV + TGUT;
    for (const std::int32_t row : compute) {
      const auto j = static_cast<std::size_t>(row);
      // The summary shows the diameter or width as entered: the equations complete copies.
      float width = r.width[j];
      float flow = r.flow[j];
      // Every type but a pipe or a rectangular channel is a trapezoidal channel here.
      const std::string_view kind =
          r.TY[j] == "C" || r.TY[j] == "R" ? std::string_view(r.TY[j]) : std::string_view("T");
      bool converged = true;
      total = total + reach_time(kind, r.S[j], r.XN[j], r.length[j], width, flow, IRI, converged);
      if (!converged) show_window(run, kWarningWindow, kChannelWarning);
    }

    LAGM = whole(total + 0.5f);
    if (result_asks_redo(c, kResult, total / 60.0f, LAGM)) {
      // After continuation pages the first page is loaded anew.
      load = !on_first_page;
      continue;
    }

    if (c.IOUT == 2) {
      lag_line(c, LAGM);
      const std::int32_t N = kFirstPageRows + kPageRows * pages - trailing;
      std::vector<Value> values = {std::string_view(page.LU), page.SO, summary_length(c, page.LG),
                                   page.SG};
      values.reserve(values.size() + 5 * static_cast<std::size_t>(N));
      for (std::int32_t row = 0; row < N; ++row) {
        const auto j = static_cast<std::size_t>(row);
        values.insert(values.end(), {std::string_view(r.TY[j]), r.XN[j], summary_length(c, r.L[j]),
                                     r.S[j], r.D[j]});
      }
      summary(c, N, kTable, values);
    }
    return;
  }
}

}  // namespace

void NLAG(RunContext& run, std::string_view LT, float AREA, std::int32_t& LAGM,
          std::string_view SID, std::int32_t IOUT, std::int32_t MAXLIN, std::int32_t& LINES,
          std::int32_t IAU, std::int32_t ILU, std::int32_t METRIC) {
  const Call c{run, AREA, SID, IOUT, MAXLIN, LINES, IAU, ILU, METRIC};
  if (LT == "C" || LT == "c") {
    travel_time_lag(c, LAGM);
  } else {
    basin_n_lag(c, LAGM);
  }
  LAGM = 0;
}

}  // namespace talwen
