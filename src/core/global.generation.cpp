// GLOBAL's generation set-up, which TALWEN's GLOBAL (menu choice 2 and a batch run) and
// QDX's run driver share: the outputs, the header records with their checks, the header
// cards, the summary's title block, the lag limits, the end checks and the fatal error of
// a value that could not be written.
#include "global.generation.hpp"

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

#include "areas.hpp"
#include "blocks.hpp"
#include "cardfit.hpp"
#include "files.hpp"
#include "header.hpp"
#include "inter.hpp"
#include "intfile.hpp"
#include "iofail.hpp"
#include "listread.hpp"
#include "tables.hpp"
#include "talwen.hpp"
#include "windows.hpp"

namespace talwen {
namespace {

constexpr std::int32_t kDataFile = 6;
constexpr std::int32_t kIntermediateFile = 7;
constexpr std::int32_t kSummaryFile = 8;
constexpr std::int32_t kScratchUnit = 9;

// ---- Windows and blocks --------------------------------------------------------------

// Shows a question until its reply reads with `reply`.
void ask(Talwen& run, std::string_view window, const Layout& text,
         std::initializer_list<Value> others, const Layout& reply, Target target) {
  const std::vector<Value> values = window_values(text, run.RUNCOM.BAR, others);
  run.forms.ask(window, text, values, reply, std::span<const Target>(&target, 1));
}

// Shows a question whose answer (I1) is 1 or 2 until it is one of them; returns it.
std::int32_t one_or_two(Talwen& run, const Layout& text, std::initializer_list<Value> others) {
  static const Layout kI1("(I1)");
  std::int32_t answer = 0;
  while (answer != 1 && answer != 2) ask(run, kErrorWindow, text, others, kI1, &answer);
  return answer;
}

// A comment block in the HEC-1 input data file.
void block(Talwen& run, const Layout& layout, std::initializer_list<Value> values = {}) {
  write_comment(run.units, kDataFile, layout, values);
}

// A fatal error of the generation set-up: the window in an interactive run, the block in
// the data file in a batch run.
void fatal(Talwen& run, std::int32_t IBATCH, const Layout& window, const Layout& batch_block,
           std::initializer_list<Value> values = {}) {
  if (IBATCH == 0) {
    show_window(run, kErrorWindow, window, values);
  } else {
    block(run, batch_block, values);
  }
}

}  // namespace

// MINLAG and MAXLAG for the storm length and version of the run.
void set_lag_limits(Talwen& run) {
  const Storm& S = run.STORM;
  run.CARDS.MINLAG = at(MINLAGTAB, S.ILS);
  run.CARDS.MAXLAG = at(MAXLAGTAB, S.IVER, S.ILS);
}

// ---- End checks ----------------------------------------------------------------------

// The area check and the window about warnings, both modes.
bool areas_differ(const Talwen& run) { return std::fabs(run.STORM.SUMA - run.STORM.TOTA) >= 0.01f; }

void errors_window(Talwen& run, std::int32_t IBATCH) {
  static const Layout kErrors(
      R"((///////2X,A1,8X,A1,"    ERRORS ENCOUNTERED DURING PROCESSING."//2X,A1,8X,A1,"    SEE HEC-1 DATA FILE FOR MESSAGES."//2X,A1,8X,A1,"    PRESS RETURN TO PROCEED."))");
  if (run.global.IWARN != 0 && IBATCH == 0) show_window(run, kWarningWindow, kErrors);
}

// ---- Outputs -------------------------------------------------------------------------

namespace {

void work_out_switches(GlobalState& G) {
  G.IOUT = 2;
  if (G.SWP == "N") G.IOUT = 3;
  if (G.SWS == "N") G.IOUT = 1;
  G.ISWSRU = G.SWSRU == "Y" ? 1 : 0;
  G.ISWLU = G.SWSLU == "Y" ? 1 : 0;
  G.METOUT = one_of(G.METOUT_LETTER, {"S", "s", "M", "m"}) ? 1 : 0;
}

}  // namespace

bool summary_wanted(const GlobalState& G) { return G.IOUT == 2 || G.IOUT == 3; }
bool data_file_wanted(const GlobalState& G) { return writes_data_file(G.IOUT); }

// PDATA.SCR, the project file NAME.`extension` and the summary report. False: back to the
// menu. `where` names the caller in a failure message of the form.
bool interactive_outputs(Talwen& run, std::string_view extension, bool metric_output,
                         std::source_location where) {
  static const Layout kA1("(A1)");
  static const Layout kA10("(A10)");
  GlobalState& G = run.global;
  run.forms.use("PDATA.SCR", where);
  for (;;) {
    if (run.forms.screen(where) != kAcceptKey) return false;
    run.forms.recover("IN1", kA10, Text{&G.IN1, 10}, where);
    run.forms.recover("SWP", kA1, Text{&G.SWP, 1}, where);
    run.forms.recover("SWS", kA1, Text{&G.SWS, 1}, where);
    run.forms.recover("SWSRU", kA1, Text{&G.SWSRU, 1}, where);
    run.forms.recover("SWSLU", kA1, Text{&G.SWSLU, 1}, where);
    if (metric_output) {
      run.forms.recover("METOUT", kA1, Text{&G.METOUT_LETTER, 1}, where);
    } else {
      G.METOUT_LETTER = blanks(1);
    }
    std::int32_t IERR = 0;
    FILES(run, G.IN1, extension, "OLD", kIntermediateFile, IERR, 0);
    if (IERR == 1) continue;
    work_out_switches(G);
    G.OUT1 = G.IN1;
    if (summary_wanted(G)) {
      FILES(run, G.OUT1, "PRN", "NEW", kSummaryFile, IERR, 0);
      if (IERR != 0) continue;
    }
    return true;
  }
}

namespace {

// The batch parameter list on unit 9, then the files: the intermediate file first, so
// that a mistyped name replaces no data file.
void batch_outputs(Talwen& run) {
  static const Layout kNoName(
      R"((" PARAMETER LIST WITHOUT AN INTERMEDIATE FILE NAME, RUN ABORTED."))");
  GlobalState& G = run.global;
  G.SWS = "N";
  G.SWSRU = "Y";
  G.SWSLU = "Y";
  G.METOUT_LETTER = "E";
  G.OUT1 = blanks(10);
  G.IN1 = blanks(10);
  G.IR_OVERRIDE = 0;
  G.LS_OVERRIDE = 0;
  G.TBA_OVERRIDE = 0.0f;
  const std::array<Target, 9> targets = {
      Text{&G.IN1, 10},  Text{&G.OUT1, 10}, Text{&G.SWS, 1},
      Text{&G.SWSRU, 1}, Text{&G.SWSLU, 1}, &G.IR_OVERRIDE,
      &G.LS_OVERRIDE,    &G.TBA_OVERRIDE,   Text{&G.METOUT_LETTER, 1}};
  std::array<bool, 9> given{};
  const RecordSource next = [&run](std::string& record) {
    return run.units.read(kScratchUnit, record) == UnitRead::ok;
  };
  const ReadStatus status = read_list(next, targets, given);
  if (status == ReadStatus::end_of_file) {
    throw IoFailure(IoError::end_of_input, "READ", kScratchUnit);
  }
  if (status != ReadStatus::ok) throw IoFailure(IoError::bad_field, "READ", kScratchUnit);
  if (!given[0]) {
    run.console.write(kNoName, {});
    throw PlainStop(1);
  }
  if (all_blank(G.OUT1)) G.OUT1 = G.IN1;
  G.SWP = "Y";
  std::int32_t IERR = 0;
  FILES(run, G.IN1, "INT", "OLD", kIntermediateFile, IERR, 1);
  FILES(run, G.OUT1, "DAT", "NEW", kDataFile, IERR, 1);
  work_out_switches(G);
  if (summary_wanted(G)) FILES(run, G.OUT1, "PRN", "NEW", kSummaryFile, IERR, 1);
}

// ---- Header --------------------------------------------------------------------------

void incompatible(Talwen& run, std::int32_t IBATCH) {
  static const Layout kWindow(
      R"((//////2X,A1,8X,A1,"  FILE """,A10,".INT"" IS NOT COMPATIBLE WITH THE"/2X,A1,8X,A1,"  OCTOBER 1, 1994 VERSION OF TALWEN OR A FORMAT ERROR"/2X,A1,8X,A1,"  EXISTS IN THE ""*G"" CARD."//2X,A1,8X,A1,"  THE ""RENVEX"" UTILITY MAY BE USED TO MAKE OLD ""INT"""/2X,A1,8X,A1,"  FILES COMPATIBLE WITH THIS VERSION OF TALWEN."//2X,A1,8X,A1,"  PRESS ENTER TO CONTINUE."))");
  static const Layout kConsole(
      R"((///"  FILE """,A10,".INT"" IS NOT COMPATIBLE WITH THE OCTOBER 1, 1994"/"  VERSION OF TALWEN OR A FORMAT ERROR EXISTS IN THE ""*G"" CARD."//"  THE ""RENVEX"" UTILITY MAY BE USED TO MAKE OLD ""INT"" FILES COMPATIBLE "/"  WITH THIS VERSION OF TALWEN."))");
  const std::string name = printable(fixed_text(run.global.IN1, 10));
  if (IBATCH == 0) {
    show_window(run, kErrorWindow, kWindow, {std::string_view(name)});
  } else {
    run.console.write(kConsole, {std::string_view(name)});
  }
}

// The "*G" record as the header loop meets it. False: the generation ends.
bool take_g_record(Talwen& run, std::string_view record, std::int32_t IBATCH) {
  static const Layout kRecurrence(
      R"((////////2X,A1,8X,A1,"  STORM RECURRENCE INTERVAL OF ",I3,"-YEARS IS NOT SUPPORTED."//2X,A1,8X,A1,"  ENTER ""2""-, ""5""-, ""10""-, ""25""-, ""50""-, ""100""-, ""200""-,"/2X,A1,8X,A1,"  OR ""500""-, YEARS AND PRESS RETURN TO CORRECT: "\))");
  static const Layout kRecurrenceBlock(
      R"(("* "/"*  *** FATAL ERROR ***  RECURRENCE INTERVAL OF ",I3,"-YEARS IS NOT SUPPORTED."/))");
  static const Layout kStormLength(
      R"((///////2X,A1,8X,A1,"  STORM LENGTH OF ",I2," NOT SUPPORTED."//2X,A1,8X,A1,"  SELECT 6-, 12-, 24-, 36-HOURS,5- OR 10-DAYS."//2X,A1,8X,A1,"  ENTER CORRECT STORM LENGTH AND PRESS RETURN: "\))");
  static const Layout kStormLengthBlock(
      R"(("* "/"*  *** FATAL ERROR ***  STORM LENGTH OF ",I2," NOT SUPPORTED."/))");
  static const Layout kAreaUnits(
      R"((///////2X,A1,8X,A1,"  AREA UNITS IDENTIFIER OF """,A2,""" NOT RECOGNIZED."//2X,A1,8X,A1,"  ENTER ""1"" FOR ACRES OR HECTARES OR ""2"" FOR"/2X,A1,8X,A1,"  SQUARE MILES OR SQUARE KILOMETERS."//2X,A1,8X,A1,"  AREA UNITS: "\))");
  static const Layout kAreaUnitsBlock(
      R"(("* "/"*  *** FATAL ERROR ***  AREA UNITS IDENTIFIER OF """,A2,""" NOT RECOGNIZED."/))");
  static const Layout kLengthUnits(
      R"((///////2X,A1,8X,A1,"  LENGTH UNITS IDENTIFIER OF """,A2,""" NOT RECOGNIZED."//2X,A1,8X,A1,"  ENTER ""1"" FOR FEET OR METERS OR ""2"" FOR MILES"/2X,A1,8X,A1,"  OR KILOMETERS."//2X,A1,8X,A1,"  LENGTH UNITS: "\))");
  static const Layout kLengthUnitsBlock(
      R"(("* "/"*  *** FATAL ERROR ***  LENGTH UNITS IDENTIFIER OF """,A2,""" NOT RECOGNIZED."/))");
  static const Layout kVersion(
      R"((///////2X,A1,8X,A1,"  HEC-1 VERSION IDENTIFIER OF """,I1,""" NOT RECOGNIZED."//2X,A1,8X,A1,"  ENTER ""1"" FOR HEC-1 VERSION 4.0 OR ""2"" FOR"/2X,A1,8X,A1,"  HEC-1 VERSION 4.0.1e."//2X,A1,8X,A1,"  HEC-1 VERSION: "\))");
  static const Layout kVersionBlock(
      R"(("* "/"*  *** FATAL ERROR ***  HEC-1 VERSION IDENTIFIER OF """,I1,""" NOT RECOGNIZED."/))");
  static const Layout kI2("(I2)");
  static const Layout kI3("(I3)");

  GlobalState& G = run.global;
  Storm& S = run.STORM;
  Runcom& R = run.RUNCOM;
  GRecord g;
  if (read_g_record(record, g) != ReadStatus::ok) {
    incompatible(run, IBATCH);
    return false;
  }
  G.IR = g.IR;
  G.LS = g.LS;
  S.NS = g.NS;
  G.TBA = g.TBA;
  G.AREA_LABEL = g.area_label;
  G.LENGTH_LABEL = g.length_label;
  S.IVER = g.IVER;
  if (one_of(G.AREA_LABEL, {"HA", "Ha", "ha", "SK", "Sk", "sk"})) G.METRIC = 1;

  if (IBATCH != 0) {
    if (G.IR_OVERRIDE != 0) G.IR = G.IR_OVERRIDE;
    if (G.LS_OVERRIDE != 0) G.LS = G.LS_OVERRIDE;
    if (G.TBA_OVERRIDE != 0.0f) G.TBA = G.TBA_OVERRIDE;
  }

  while ((S.IRI = recurrence_index(G.IR)) == 0) {
    if (IBATCH != 0) {
      block(run, kRecurrenceBlock, {G.IR});
      return false;
    }
    ask(run, kErrorWindow, kRecurrence, {G.IR}, kI3, &G.IR);
  }
  while ((S.ILS = index_of(LSTAB, G.LS)) == 0) {
    if (IBATCH != 0) {
      block(run, kStormLengthBlock, {G.LS});
      return false;
    }
    ask(run, kErrorWindow, kStormLength, {G.LS}, kI2, &G.LS);
  }

  // A label or answer chooses the unit: 0 acres or hectares, feet or metres; 1 square
  // miles or square kilometres, miles or kilometres.
  const auto choose_unit = [&](const std::string& label, bool small, bool large,
                               const Layout& window, const Layout& batch_block,
                               std::int32_t& unit) {
    if (small || large) {
      unit = large ? 1 : 0;
      return true;
    }
    if (IBATCH != 0) {
      block(run, batch_block, {std::string_view(label)});
      return false;
    }
    const std::string shown = printable(label);
    unit = one_or_two(run, window, {std::string_view(shown)}) - 1;
    return true;
  };
  if (!choose_unit(G.AREA_LABEL, one_of(G.AREA_LABEL, {"AC", "Ac", "ac", "HA", "Ha", "ha"}),
                   one_of(G.AREA_LABEL, {"SM", "Sm", "sm", "SK", "Sk", "sk"}), kAreaUnits,
                   kAreaUnitsBlock, R.IAU)) {
    return false;
  }
  if (!choose_unit(G.LENGTH_LABEL, one_of(G.LENGTH_LABEL, {"FT", "Ft", "ft", "M ", "m "}),
                   one_of(G.LENGTH_LABEL, {"MI", "Mi", "mi", "KM", "Km", "km"}), kLengthUnits,
                   kLengthUnitsBlock, R.ILU)) {
    return false;
  }

  // The HEC-1 version: 1 for 4.0, 2 for 4.0.1e. Any other digit (0 where the column was
  // left blank, as in files converted from the earlier layout) indexes no table.
  if (S.IVER != 1 && S.IVER != 2) {
    if (IBATCH != 0) {
      block(run, kVersionBlock, {S.IVER});
      return false;
    }
    S.IVER = one_or_two(run, kVersion, {S.IVER});
  }
  return true;
}

}  // namespace

// Reads the header records up to and including the first "KK" card into CARDS. False:
// the generation ends.
bool read_header(Talwen& run, std::int32_t IBATCH) {
  static const Layout kNoKK(
      R"((////////2X,A1,8X,A1,10X,"NO ""KK"" CARD FOUND"//2X,A1,8X,A1,10X,"PRESS RETURN TO EXIT."))");
  static const Layout kNoKKBlock(R"(("* "/"*  *** FATAL ERROR ***  NO ""KK"" CARD FOUND."/))");
  static const Layout kTooMany(
      R"((////////2X,A1,8X,A1,10X,"MORE THAN 100 CARDS BEFORE THE FIRST ""KK"" CARD"//2X,A1,8X,A1,10X,"PRESS RETURN TO EXIT."))");
  static const Layout kTooManyBlock(
      R"(("* "/"*  *** FATAL ERROR ***  MORE THAN 100 CARDS BEFORE THE FIRST ""KK"" CARD."/))");
  GlobalState& G = run.global;
  Cards& C = run.CARDS;
  run.STORM.IRI = 0;
  G.NHEAD = 0;
  std::string record;
  for (;;) {
    if (run.units.read(kIntermediateFile, record) == UnitRead::end_of_file) {
      fatal(run, IBATCH, kNoKK, kNoKKBlock);
      return false;
    }
    // Only the 80-column card image counts: the rebuilt "IT" and "IN" cards carry the
    // card's columns up to 80 and blanks after them.
    if (record.size() > kCardColumns) record.resize(kCardColumns);
    if (G.NHEAD == Cards::kCapacity) {
      fatal(run, IBATCH, kTooMany, kTooManyBlock);
      return false;
    }
    G.NHEAD = G.NHEAD + 1;
    std::string& CID = C.CID[static_cast<std::size_t>(G.NHEAD - 1)];
    std::string& CTEXT = C.CTEXT[static_cast<std::size_t>(G.NHEAD - 1)];
    read_card(record, CID, CTEXT);
    if (CID == "*G") {
      if (!take_g_record(run, record, IBATCH)) return false;
    } else if (CID == "IT") {
      if (read_it_card(record, G.IT) != ReadStatus::ok) {
        throw IoFailure(IoError::bad_field, "READ", kIntermediateFile);
      }
      G.NMINO = G.IT.NMIN;
      CTEXT = G.IT.rest;
    } else if (CID == "IN") {
      InCard in;
      if (read_in_card(record, in) != ReadStatus::ok) {
        throw IoFailure(IoError::bad_field, "READ", kIntermediateFile);
      }
      G.JXMIN = in.JXMIN;
      CTEXT = in.rest;
    } else if (CID == "KK") {
      G.KKTEXT = CTEXT;
      return true;
    }
  }
}

// The HEC-1 header cards: the held records in their order, "IT" and "IN" rebuilt, "*G"
// left out or, when `in_place_of_g` is given, replaced by the card it writes.
void write_header_cards(Talwen& run, const std::function<void()>& in_place_of_g) {
  static const Layout kIT(R"(("IT",I6,I3,A3,I2,2I8,A78))");
  static const Layout kIN(R"(("IN",I6,A78))");
  static const Layout kIM(R"(("IM"))");
  static const Layout kCopy("(A2,A78)");
  const GlobalState& G = run.global;
  const Cards& C = run.CARDS;
  for (std::int32_t i = 0; i < C.NCARD; ++i) {
    const std::string id = fixed_text(C.CID[static_cast<std::size_t>(i)], 2);
    const std::string text = fixed_text(C.CTEXT[static_cast<std::size_t>(i)], 78);
    if (id == "IT") {
      write_fitted(run.units, kDataFile, kIT,
                   {run.RUNCOM.NMIN, G.IT.start_day, std::string_view(G.IT.month), G.IT.year,
                    G.IT.start_time, G.IT.NQ, std::string_view(text)});
    } else if (id == "IN") {
      write_fitted(run.units, kDataFile, kIN, {G.JXMIN, std::string_view(text)});
    } else if (id == "*G") {
      if (in_place_of_g) in_place_of_g();
    } else {
      block(run, kCopy, {std::string_view(id), std::string_view(text)});
      if (id == "IO" && G.METOUT == 1) block(run, kIM);
    }
  }
}

// The checks at the first "KK" card: the "IT" card and the "*G" record were there, and a
// 10-day storm runs with HEC-1 version 4.0.1e. False: the generation ends.
bool check_header_records(Talwen& run, std::int32_t IBATCH) {
  static const Layout kNoIT(
      R"((////////2X,A1,8X,A1,10X,"NO ""IT"" CARD FOUND"//2X,A1,8X,A1,10X,"PRESS RETURN TO EXIT."))");
  static const Layout kNoITBlock(R"(("* "/"*  *** FATAL ERROR ***  NO ""IT"" CARD FOUND."/))");
  static const Layout kNoG(
      R"((////////2X,A1,8X,A1,10X,"NO ENCODED DATA CARD FOUND"//2X,A1,8X,A1,10X,"PRESS RETURN TO EXIT."))");
  static const Layout kNoGBlock(R"(("* "/"*  *** FATAL ERROR ***  NO ENCODED DATA CARD FOUND."/))");
  static const Layout kTenDay(
      R"((///////2X,A1,8X,A1,"  10-DAY STORM USING HEC-1 VERSION 4.0 NOT SUPPORTED."/2X,A1,8X,A1,"  PREPROCESSOR SWITCHING TO HEC-1 VERSION 4.0.1e "//2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
  static const Layout kTenDayBlock(
      R"(("* "/"*  *** WARNING ***  10-DAY STORM USING HEC-1 VERSION 4.0 NOT SUPPORTED."/"* ",18X,"DATA FILE PREPARED FOR HEC-1 VERSION 4.0.1e."/"* "))");

  GlobalState& G = run.global;
  Storm& S = run.STORM;
  if (G.NMINO == 0) {
    fatal(run, IBATCH, kNoIT, kNoITBlock);
    return false;
  }
  if (S.IRI == 0) {
    fatal(run, IBATCH, kNoG, kNoGBlock);
    return false;
  }
  run.CARDS.NCARD = G.NHEAD;

  if (S.IVER != 2 && S.ILS == 6) {
    if (IBATCH == 0) {
      show_window(run, kWarningWindow, kTenDay);
    } else {
      block(run, kTenDayBlock);
      G.IWARN = 1;
    }
    S.IVER = 2;
  }
  return true;
}

// The total area, the checks of the time step and of the storm start date (as warning
// blocks in the data file), and the time intervals of the run and of the "PI" cards.
void settle_header(Talwen& run) {
  static const Layout kTimeStepBlock(
      R"(("* "/"*  ",I2,"-MINUTE TIMESTEP IS TO SHORT FOR THE ",I2,"-HOUR (DAY) STORM."/"*  ENTER TIMESTEP IN MINUTES SUCH THAT THE STORM LENGTH"/"*  DIVIDED BY THE TIMESTEP DOES NOT EXCEED 360."/"* "))");
  static const Layout kMonthBlock(R"(("* "/"*  MONTH """,A3,""" NOT RECOGNIZED."/"* "))");
  static const Layout kDayBlock(
      R"(("* ",A10," ONLY HAS ",I2," DAYS."/"*  STORM START DATE OF """,I2,1X,A3,""" IS NOT VALID."/"* "))");

  GlobalState& G = run.global;
  Storm& S = run.STORM;
  S.TOTA = square_miles(G.TBA, G.METRIC, run.RUNCOM.IAU);

  if (S.IVER != 2) {
    const std::int32_t minutes = S.ILS <= 4 ? G.LS * 60 : G.LS * 1440;
    if (minutes / G.NMINO > 360 && G.IOUT != 3 && G.ISWLU == 0) {
      block(run, kTimeStepBlock, {G.NMINO, G.LS});
      G.IWARN = 1;
    }
  }

  std::int32_t month = index_of(MONTHS, std::string_view(G.IT.month));
  if (month == 0) {
    if (G.IOUT != 3) {
      block(run, kMonthBlock, {std::string_view(G.IT.month)});
      G.IWARN = 1;
    }
    month = 1;
    G.IT.month = std::string(MONTHS[0]);
  }
  if (month > 12) month -= 12;
  const std::int32_t days = at(DAYTAB, month) + (month == 2 && run.DATTIM.IYEAR % 4 == 0 ? 1 : 0);
  if (G.IT.start_day > days) {
    if (G.IOUT != 3) {
      block(run, kDayBlock,
            {month_name(month), days, G.IT.start_day, std::string_view(G.IT.month)});
      G.IWARN = 1;
    }
    G.IT.start_day = 1;
  }

  run.RUNCOM.NMIN = G.NMINO;
  if (G.ISWLU == 1) {
    run.RUNCOM.NMIN = at(NMINTAB, S.IVER, S.ILS);
    G.IT.NQ = at(NQTAB, S.IVER, S.ILS);
  }
  G.JXMIN = at(JXTAB, S.ILS);
}

namespace {

// The checks at the first "KK" card, the data file (opened here in an interactive run),
// the time step and the start date, and the header cards. False: the generation ends.
bool check_header(Talwen& run, std::int32_t IBATCH) {
  GlobalState& G = run.global;
  if (!check_header_records(run, IBATCH)) return false;
  if (IBATCH == 0 && data_file_wanted(G)) {
    std::int32_t IERR = 0;
    FILES(run, G.IN1, "DAT", "NEW", kDataFile, IERR, IBATCH);
    if (IERR != 0) return false;
  }
  settle_header(run);
  if (data_file_wanted(G)) write_header_cards(run);
  return true;
}

}  // namespace

void write_summary_titles(Talwen& run) {
  static const Layout kA60("(A60)");
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string title = fixed_text(run.CARDS.CTEXT[i], 60);
    run.units.write(kSummaryFile, kA60, {std::string_view(title)});
  }
}

namespace {

// The title block and first page heading of the summary report.
void summary_title(Talwen& run) {
  static const Layout kTitle(
      R"((57X,"VARNOCK CITY AND COUNTY HEC-1 PREPROCESSOR"/57X,"SUMMARY OUTPUT   ",A10,1X,I2,", ",I4,2X,I4,":",I2.2/72X,"FILE: ",A10/))");
  static const Layout kStorm(
      R"L((/"Storm Recurrence Interval:  ",I3,"-Years"/"Storm Duration:              ",I2,"-",A5/"Model Timestep:              ",I2,"-Minute(s)"//))L");
  GlobalState& G = run.global;
  const Dattim& D = run.DATTIM;
  const Storm& S = run.STORM;
  const std::string in1 = fixed_text(G.IN1, 10);
  run.units.write(
      kSummaryFile, kTitle,
      {month_name(D.IMONTH), D.IDAY, D.IYEAR, D.IHOUR, D.IMINUT, std::string_view(in1)});
  write_summary_titles(run);
  run.units.write(
      kSummaryFile, kStorm,
      {at(IRTAB, S.IRI), at(LSTAB, S.ILS), duration_label(S.ILS), run.RUNCOM.NMIN});
  HEADER(run, G.LINES, G.METRIC);
  G.LINES = 18;
}

}  // namespace

// The end checks of a generation, as comment blocks after the "ZZ" card.
void finish_generation(Talwen& run, std::int32_t IBATCH) {
  static const Layout kCountBlock(
      R"(("* "/"*  NUMBER OF SUBBASINS FOR WHICH DATA WAS ENTERED DOES NOT"/"*  EQUAL THE NUMBER OF SUBBASINS ENTERED IN THE MAIN MENU."/"* "/"*  DATA WAS ENTERED FOR ",I2," SUBBASINS."/"*  DATA WAS EXPECTED FOR ",I2," SUBBASINS."/"* "))");
  static const Layout kAreaBlock(
      R"(("* "/"*  SUMMED AREA OF SUBBASINS DOES NOT EQUAL TOTAL AREA."/"*  SUMMED AREA OF SUBBASINS = ",F10.3/"*  TOTAL AREA =               ",F10.3/"* "))");
  GlobalState& G = run.global;
  if (run.RUNCOM.NHYD != run.STORM.NS && G.IOUT != 3) {
    block(run, kCountBlock, {run.RUNCOM.NHYD, run.STORM.NS});
    G.IWARN = 1;
  }
  if (areas_differ(run) && G.IOUT != 3) {
    block(run, kAreaBlock, {run.STORM.SUMA, run.STORM.TOTA});
    G.IWARN = 1;
  }
  // The outputs are finished: they are put in place before the window, so that an end of
  // the console there cannot take them back.
  run.units.close(kDataFile);
  run.units.close(kSummaryFile);
  errors_window(run, IBATCH);
}

// The generation. True when it ran to the end of the intermediate file; false when it
// ended in a fatal error (or was left).
bool generate(Talwen& run, std::int32_t& MODE, std::int32_t& IBATCH) {
  GlobalState& G = run.global;
  if (IBATCH == 0) {
    if (!interactive_outputs(run, "INT", true, std::source_location::current())) return true;
  } else {
    batch_outputs(run);
  }
  if (!read_header(run, IBATCH) || !check_header(run, IBATCH)) return false;
  if (summary_wanted(G)) summary_title(run);

  run.RUNCOM.NOP = 1;
  set_lag_limits(run);
  INTER(run, MODE, G.KKTEXT, G.IOUT, G.LINES, G.IWARN, G.ISWSRU, IBATCH, G.METRIC, G.METOUT);
  // The interpreter ends with 4 at the end of the file; anything else ends the run here.
  if (run.RUNCOM.NOP != 4) return false;
  finish_generation(run, IBATCH);
  return true;
}

// The error of a value that could not be written (ValueOutOfRange): where it was and for
// which station. The station is the one the interpreter named, else the subbasin of the
// records being written.
std::array<std::string, 2> out_of_range_place(const Talwen& run, const ValueOutOfRange& v) {
  std::string where =
      v.unit() == kSummaryFile ? std::string("SUMMARY LINE") : "\"" + printable(v.id()) + "\" CARD";
  std::string station =
      printable(fixed_text(v.station().empty() ? run.SUBEXT.SID : v.station(), 6));
  station.erase(station.find_last_not_of(' ') + 1);
  return {std::move(where), std::move(station)};
}

void generation_out_of_range(Talwen& run, std::int32_t IBATCH, const ValueOutOfRange& v) {
  static const Layout kGenerationWindow(
      R"((///////2X,A1,8X,A1,2X,"VALUE OUT OF RANGE ON ",A," OF STATION """,A,"""."/2X,A1,8X,A1,2X,"THE VALUE IS TOO LARGE OR UNDEFINED; CORRECT THE INPUT DATA."//2X,A1,8X,A1,2X,"PRESS RETURN TO EXIT."))");
  static const Layout kBlock(
      R"(("* "/"*  *** FATAL ERROR ***  VALUE OUT OF RANGE ON ",A," OF STATION """,A,"""."/"*  THE VALUE IS TOO LARGE OR UNDEFINED; CORRECT THE INPUT DATA."/))");
  const auto [where, station] = out_of_range_place(run, v);
  const std::string_view a(where);
  const std::string_view b(station);
  if (IBATCH == 0) {
    show_window(run, kErrorWindow, kGenerationWindow, {a, b});
  } else {
    block(run, kBlock, {a, b});
  }
  run.RUNCOM.NOP = 6;
}

}  // namespace talwen
