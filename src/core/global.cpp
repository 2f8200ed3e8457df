// GLOBAL: called by CONTROL for menu choices 1 (build or resume an intermediate file) and 2
// (generate the HEC-1 input data file and the summary report), and once by a batch run.
// It sets the project up, runs the operation loop with its checkpoint and makes the end
// checks.
#include "global.hpp"

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <source_location>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "areas.hpp"
#include "blocks.hpp"
#include "cardfit.hpp"
#include "comb.hpp"
#include "files.hpp"
#include "header.hpp"
#include "inter.hpp"
#include "intfile.hpp"
#include "iofail.hpp"
#include "listread.hpp"
#include "route.hpp"
#include "sbasin.hpp"
#include "tables.hpp"
#include "talwen.hpp"
#include "windows.hpp"

namespace talwen {
namespace {

constexpr std::int32_t kDataFile = 6;
constexpr std::int32_t kIntermediateFile = 7;
constexpr std::int32_t kSummaryFile = 8;
constexpr std::int32_t kScratchUnit = 9;

// The largest counter that the 3-column fields of the state record hold.
constexpr std::int32_t kMaxCounter = 999;

// AREALAB(METRIC + 1, IAU + 1) and LENLAB(METRIC + 1, ILU + 1).
constexpr std::array<std::array<std::string_view, 2>, 2> AREALAB = {{{"AC", "SM"}, {"HA", "SK"}}};
constexpr std::array<std::array<std::string_view, 2>, 2> LENLAB = {{{"FT", "MI"}, {"M ", "KM"}}};

// The month text of the run date (the clock always gives 1..12).
std::string_view month_text(std::int32_t IMONTH) {
  return IMONTH >= 1 && IMONTH <= 12 ? at(MONTHS, IMONTH) : MONTHS[0];
}

// ---- Windows and blocks --------------------------------------------------------------

// Shows a question until its reply reads with `reply`.
void ask(Talwen& run, std::string_view window, const Layout& text,
         std::initializer_list<Value> others, const Layout& reply, Target target) {
  const std::vector<Value> values = window_values(text, run.RUNCOM.BAR, others);
  run.forms.ask(window, text, values, reply, std::span<const Target>(&target, 1));
}

// A window whose text is written in two parts: opened, the bell, both texts, one reply
// (read with `reply` when it is given, shown again while it does not read), closed.
void show_in_two_parts(Talwen& run, std::string_view window, const Layout& first,
                       std::initializer_list<Value> first_values, const Layout& second,
                       const Layout* reply, Target target) {
  const std::vector<Value> a = window_values(first, run.RUNCOM.BAR, first_values);
  const std::vector<Value> b = window_values(second, run.RUNCOM.BAR);
  for (;;) {
    run.forms.open(window);
    run.console.write_record(" " + run.RUNCOM.BELL);
    run.console.write(first, a);
    run.console.write(second, b);
    ReadStatus status = ReadStatus::ok;
    if (reply != nullptr) {
      status = run.console.read(*reply, std::span<const Target>(&target, 1));
    } else {
      run.console.read_line();
    }
    run.forms.close(window);
    if (status == ReadStatus::ok) return;
  }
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
  run.units.write(kDataFile, layout, values);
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

void start_of_call(Talwen& run) {
  GlobalState& G = run.global;
  Runcom& R = run.RUNCOM;
  R.BELL = std::string(1, kBell);
  R.BAR = std::string(1, kBar);
  R.NHYD = 0;
  G.IT.start_time = 1;
  G.METRIC = 0;
  G.METOUT = 0;
  R.IAU = 1;
  R.ILU = 0;
  G.PIUI = 0;
  G.ISWSRU = 0;
  G.ISWLU = 0;
  G.IWARN = 0;
  R.NOP = 1;
  run.STORM.SUMA = 0.0f;
  G.NHEAD = 0;
  G.NMINO = 0;
  G.LINES = 0;
  G.IOUT = 4;
}

namespace {

// MINLAG and MAXLAG for the storm length and version of the run.
void set_lag_limits(Talwen& run) {
  const Storm& S = run.STORM;
  run.CARDS.MINLAG = at(MINLAGTAB, S.ILS);
  run.CARDS.MAXLAG = at(MAXLAGTAB, S.IVER, S.ILS);
}

// ---- State record --------------------------------------------------------------------

StateRecord state_of(const Talwen& run) {
  StateRecord s;
  s.NS = run.STORM.NS;
  s.IRI = run.STORM.IRI;
  s.ILS = run.STORM.ILS;
  s.NMIN = run.RUNCOM.NMIN;
  s.ILU = run.RUNCOM.ILU;
  s.IAU = run.RUNCOM.IAU;
  s.TOTA = run.STORM.TOTA;
  s.NHYD = run.RUNCOM.NHYD;
  s.SUMA = run.STORM.SUMA;
  s.NAVAIL = run.COMBST.NAVAIL;
  s.NCOMB = run.COMBST.NCOMB;
  s.NHLAST = run.COMBST.NHLAST;
  s.CURID = run.RUNCOM.CURID;
  s.METRIC = run.global.METRIC;
  return s;
}

void take_state(Talwen& run, const StateRecord& s) {
  run.STORM.NS = s.NS;
  run.STORM.IRI = s.IRI;
  run.STORM.ILS = s.ILS;
  run.RUNCOM.NMIN = s.NMIN;
  run.RUNCOM.ILU = s.ILU;
  run.RUNCOM.IAU = s.IAU;
  run.STORM.TOTA = s.TOTA;
  run.RUNCOM.NHYD = s.NHYD;
  run.STORM.SUMA = s.SUMA;
  run.COMBST.NAVAIL = s.NAVAIL;
  run.COMBST.NCOMB = s.NCOMB;
  run.COMBST.NHLAST = s.NHLAST;
  run.RUNCOM.CURID = s.CURID;
  run.global.METRIC = s.METRIC;
}

// The values that index the tables and choose the units must be in range before a state
// record is used; a hand-edited file may hold anything.
bool usable(const StateRecord& s) {
  const auto flag = [](std::int32_t v) { return v == 0 || v == 1; };
  return s.IRI >= 1 && s.IRI <= 8 && s.ILS >= 1 && s.ILS <= 6 && flag(s.METRIC) && flag(s.IAU) &&
         flag(s.ILU);
}

void write_state(Talwen& run) { write_state_record(run.units, kIntermediateFile, state_of(run)); }

// Reads unit 7 up to its state record and leaves the file positioned on it, so that the
// next record written replaces it. Returns false at the end of the file without one.
bool find_state_record(Talwen& run, std::string& record) {
  std::string id;
  for (;;) {
    if (run.units.read(kIntermediateFile, record) == UnitRead::end_of_file) return false;
    if (read_id(record, id) == ReadStatus::ok && id == "*!") break;
  }
  run.units.backspace(kIntermediateFile);
  return true;
}

// True when nothing but blank records follows the state record that unit 7 stands on; the
// file is left standing on it. The next record written replaces the state record and ends
// the file there, so cards added after it by hand would be lost.
bool state_record_is_last(Talwen& run) {
  std::string record;
  run.units.read(kIntermediateFile, record);
  std::int32_t blank_records = 0;
  while (run.units.read(kIntermediateFile, record) == UnitRead::ok) {
    if (!all_blank(record)) return false;
    ++blank_records;
  }
  // After the end of the file a backspace stands before the last record.
  for (std::int32_t i = 0; i <= blank_records; ++i) run.units.backspace(kIntermediateFile);
  return true;
}

// True when records were written to unit 7 after its last state record: the file is then
// no longer positioned on that record.
bool unsaved_records(Talwen& run) {
  std::string record;
  std::string id;
  if (run.units.read(kIntermediateFile, record) == UnitRead::end_of_file) return true;
  run.units.backspace(kIntermediateFile);
  return !(read_id(record, id) == ReadStatus::ok && id == "*!");
}

// Writes the state record, closes the file, reopens it under the name it was opened by,
// positions it so that the next operation's first record replaces the state record, and
// returns that record as read back.
StateRecord save_and_reopen(Talwen& run) {
  write_state(run);
  run.units.close(kIntermediateFile);
  std::int32_t IERR = 0;
  FILES(run, run.global.OUT1, "INT", "OLD", kIntermediateFile, IERR, 0);
  if (IERR != 0) throw IoFailure(IoError::cannot_open, "OPEN", kIntermediateFile);
  std::string record;
  if (!find_state_record(run, record)) {
    throw IoFailure(IoError::end_of_input, "READ", kIntermediateFile);
  }
  StateRecord s;
  if (read_state_record(record, s) != ReadStatus::ok) {
    throw IoFailure(IoError::bad_field, "READ", kIntermediateFile);
  }
  return s;
}

// The checkpoint after an operation: every value goes on from its text in the file.
void checkpoint(Talwen& run) { take_state(run, save_and_reopen(run)); }

// Puts the operation that an entry routine has just finished on disk, with a state record
// after it, before anything else is shown: an end of input, a kill or a failure in the
// rest of the pass then loses at most the operation being typed. The values go on as they
// are in memory; the checkpoint at the end of the pass reads them back. The next record
// written replaces this state record, so the file of a session that goes on is the same.
void keep_finished_operation(Talwen& run) {
  if (unsaved_records(run)) save_and_reopen(run);
}

// ---- Building: the next operation ----------------------------------------------------

// NOP.SCR with the last station identifier; leaving it gives 6.
void ask_next_operation(Talwen& run) {
  static const Layout kLast(R"((///////2X,A1,22X,"LAST OPERATION COMPLETED = ",A6))");
  static const Layout kI1("(I1)");
  run.forms.use("NOP.SCR");
  const std::string curid = printable(fixed_text(run.RUNCOM.CURID, 6));
  run.console.write(kLast, {std::string_view(run.RUNCOM.BAR), std::string_view(curid)});
  if (run.forms.screen() == kAcceptKey) {
    run.forms.recover("NOP", kI1, &run.RUNCOM.NOP);
  } else {
    run.RUNCOM.NOP = 6;
  }
}

// A next operation outside 1 to 6 is refused and asked for again on NOP.SCR.
void settle_next_operation(Talwen& run) {
  static const Layout kInvalid(
      R"((///////2X,A1,8X,A1,"  INVALID SELECTION: THERE IS NO OPERATION ",I2,"."//2X,A1,8X,A1,"  ENTER ""1"" FOR SUBBASIN DATA, ""2"" TO ROUTE, ""3"" TO"/2X,A1,8X,A1,"  COMBINE, ""4"" TO END, ""5"" TO PAUSE OR ""6"" TO EXIT."//2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
  while (run.RUNCOM.NOP < 1 || run.RUNCOM.NOP > 6) {
    show_window(run, kErrorWindow, kInvalid, {run.RUNCOM.NOP});
    ask_next_operation(run);
  }
}

// True when one more combine could take a combine counter past what the state record holds.
bool combine_counters_full(const Talwen& run) {
  const Combst& C = run.COMBST;
  const std::int32_t NHYD = run.RUNCOM.NHYD;
  const std::int32_t outstanding = C.NCOMB == 0 ? NHYD : C.NAVAIL + NHYD - C.NHLAST;
  return C.NCOMB >= kMaxCounter || outstanding >= kMaxCounter;
}

// The entries of one pass, each taking the choice that the one before it returned.
void run_entries(Talwen& run, std::int32_t& MODE) {
  static const Layout kSubbasinsFull(
      R"((///////2X,A1,8X,A1,"  THIS PROJECT HOLDS ",I3," SUBBASINS, THE MOST THAT THE"/2X,A1,8X,A1,"  INTERMEDIATE FILE CAN RECORD.  NO FURTHER SUBBASIN"/2X,A1,8X,A1,"  CAN BE ENTERED."//2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
  static const Layout kCombinesFull(
      R"((///////2X,A1,8X,A1,"  THIS PROJECT HOLDS THE MOST COMBINE OPERATIONS THAT THE"/2X,A1,8X,A1,"  INTERMEDIATE FILE CAN RECORD.  NO FURTHER COMBINE"/2X,A1,8X,A1,"  OPERATION CAN BE ENTERED."//2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
  GlobalState& G = run.global;
  Runcom& R = run.RUNCOM;
  if (R.NOP == 1) {
    if (R.NHYD >= kMaxCounter) {
      show_window(run, kErrorWindow, kSubbasinsFull, {R.NHYD});
      ask_next_operation(run);
    } else {
      std::int32_t MAXLIN = kSummaryPageLines;
      std::int32_t IBATCH = 0;
      SBASIN(run, MODE, G.IOUT, G.LINES, MAXLIN, G.IWARN, G.ISWSRU, IBATCH, G.METRIC, G.METOUT,
             G.PIUI);
      keep_finished_operation(run);
    }
  }
  if (R.NOP == 2) {
    ROUTE(run, G.METRIC);
    keep_finished_operation(run);
  }
  if (R.NOP == 3) {
    if (combine_counters_full(run)) {
      show_window(run, kErrorWindow, kCombinesFull);
      ask_next_operation(run);
    } else {
      COMB(run);
      keep_finished_operation(run);
    }
  }
}

// ---- Building: end checks ------------------------------------------------------------

// The area check and the window about warnings, both modes.
void area_window(Talwen& run) {
  static const Layout kArea(
      R"((///////2X,A1,8X,A1,"  SUMMED AREA OF SUBBASINS DOES NOT EQUAL TOTAL AREA."//2X,A1,8X,A1,"  SUMMED AREA OF SUBBASINS = ",F10.3/2X,A1,8X,A1,"  TOTAL AREA =               ",F10.3//2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
  show_window(run, kWarningWindow, kArea, {run.STORM.SUMA, run.STORM.TOTA});
}

bool areas_differ(const Talwen& run) { return std::fabs(run.STORM.SUMA - run.STORM.TOTA) >= 0.01f; }

void errors_window(Talwen& run, std::int32_t IBATCH) {
  static const Layout kErrors(
      R"((///////2X,A1,8X,A1,"    ERRORS ENCOUNTERED DURING PROCESSING."//2X,A1,8X,A1,"    SEE HEC-1 DATA FILE FOR MESSAGES."//2X,A1,8X,A1,"    PRESS RETURN TO PROCEED."))");
  if (run.global.IWARN != 0 && IBATCH == 0) show_window(run, kWarningWindow, kErrors);
}

// The end checks of a file being built. Returns false when the user chose to go on (NOP
// then holds the choice), true when the file is finished.
bool finish_building(Talwen& run) {
  static const Layout kCounts(
      R"((//////2X,A1,8X,A1,"  NUMBER OF SUBBASINS FOR WHICH DATA WAS ENTERED DOES NOT"/2X,A1,8X,A1,"  EQUAL THE NUMBER OF SUBBASINS ENTERED IN THE MAIN MENU."//2X,A1,8X,A1,"  DATA WAS ENTERED FOR ",I2," SUBBASINS."/2X,A1,8X,A1,"  DATA WAS EXPECTED FOR ",I2," SUBBASINS."))");
  static const Layout kChoice(
      R"((/2X,A1,8X,A1,"  ENTER ""1"" FOR ADDITIONAL SUBBASIN DATA, ""2"" TO ROUTE,"/2X,A1,8X,A1,"  ""3"" TO COMBINE OR ""4"" TO END: "\))");
  static const Layout kContinue(R"((/2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
  static const Layout kI1("(I1)");
  Runcom& R = run.RUNCOM;
  Storm& S = run.STORM;
  if (R.NHYD < S.NS) {
    show_in_two_parts(run, kWarningWindow, kCounts, {R.NHYD, S.NS}, kChoice, &kI1, &R.NOP);
    // Ending accepts the smaller number for the rest of this run; "*G" keeps the other.
    if (R.NOP == 4) S.NS = R.NHYD;
    return false;
  }
  if (R.NHYD > S.NS) {
    show_in_two_parts(run, kWarningWindow, kCounts, {R.NHYD, S.NS}, kContinue, nullptr, &R.NOP);
  }
  if (areas_differ(run)) area_window(run);
  write_zz_card(run.units, kIntermediateFile);
  errors_window(run, 0);
  return true;
}

// The operation loop of a file being built, which stands on its state record.
void build(Talwen& run, std::int32_t& MODE) {
  for (;;) {
    set_lag_limits(run);
    run_entries(run, MODE);
    settle_next_operation(run);
    switch (run.RUNCOM.NOP) {
      case 4:
        if (finish_building(run)) return;
        break;
      case 5:
        write_state(run);
        run.units.close(kIntermediateFile);
        return;
      case 6:
        // Nothing more is written: every operation finished in this pass is already on
        // disk with a state record after it, so the file resumes from it.
        return;
      default:
        checkpoint(run);
        break;
    }
  }
}

// ---- Building: set-up ----------------------------------------------------------------

// What the set-up leads to: the menu, the call over again (or, inside EDATA.SCR, the form
// again), or the operation loop on a resumed or on a new file.
enum class SetUp { menu, again, resumed, created };

// Resumes the project named in OUT1 from its state record. `again`: the file is missing,
// read-only or empty, and EDATA.SCR is shown again.
SetUp resume(Talwen& run) {
  static const Layout kCompleted(
      R"((///////2X,A1,8X,A1,"  ",A10," IS A COMPLETED HEC-1 INPUT FILE."//2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
  static const Layout kUnusable(
      R"((///////2X,A1,8X,A1,"  ",A10," HAS AN INVALID ""*!"" STATE RECORD."//2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
  static const Layout kEmpty(
      R"((///////2X,A1,8X,A1,"  ",A10," IS AN EMPTY FILE: IT HOLDS NO RECORD."//2X,A1,8X,A1,"  TO START THE PROJECT AGAIN, ENTER ""NULL"" AS THE FILE"/2X,A1,8X,A1,"  NAME AND GIVE THIS NAME ON THE NEW PROJECT FORM."//2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
  static const Layout kNotLast(
      R"((///////2X,A1,8X,A1,"  ",A10," HAS RECORDS AFTER ITS ""*!"" STATE RECORD."/2X,A1,8X,A1,"  THE STATE RECORD MUST BE THE LAST RECORD OF THE FILE."//2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
  GlobalState& G = run.global;
  std::int32_t IERR = 0;
  FILES(run, G.OUT1, "INT", "OLD", kIntermediateFile, IERR, 0);
  if (IERR == 1) return SetUp::again;
  // A file the user made read-only cannot take the operations entered: it is refused
  // before any is typed, as a file that cannot be opened.
  if (!run.units.unit(kIntermediateFile).writable()) {
    run.units.close(kIntermediateFile);
    cannot_open_window(run, G.OUT1, "INT");
    return SetUp::again;
  }

  const std::string name = printable(fixed_text(G.OUT1, 10));
  std::string record;
  // A file cut off between its creation and its header holds nothing to resume (nor is it
  // completed): EDATA.SCR comes back, so that the project can be started again under the
  // same name.
  if (run.units.read(kIntermediateFile, record) == UnitRead::end_of_file) {
    run.units.close(kIntermediateFile);
    show_window(run, kErrorWindow, kEmpty, {std::string_view(name)});
    return SetUp::again;
  }
  run.units.rewind(kIntermediateFile);
  if (!find_state_record(run, record)) {
    show_window(run, kErrorWindow, kCompleted, {std::string_view(name)});
    return SetUp::menu;
  }
  StateRecord s;
  if (read_state_record(record, s) != ReadStatus::ok || !usable(s)) {
    show_window(run, kErrorWindow, kUnusable, {std::string_view(name)});
    return SetUp::menu;
  }
  if (!state_record_is_last(run)) {
    show_window(run, kErrorWindow, kNotLast, {std::string_view(name)});
    return SetUp::menu;
  }
  take_state(run, s);
  ask_next_operation(run);
  return SetUp::resumed;
}

// The header records of a new project.
void write_header(Talwen& run) {
  GlobalState& G = run.global;
  Storm& S = run.STORM;
  UnitTable& units = run.units;
  write_id_card(units, kIntermediateFile, G.T1);
  write_id_card(units, kIntermediateFile, G.T2);
  write_id_card(units, kIntermediateFile, G.T3);
  run.RUNCOM.NMIN = at(NMINTAB, S.IVER, S.ILS);
  G.IT.NMIN = run.RUNCOM.NMIN;
  G.IT.start_day = run.DATTIM.IDAY;
  G.IT.start_time = 1;
  G.IT.NQ = at(NQTAB, S.IVER, S.ILS);
  write_it_card(units, kIntermediateFile, G.IT);
  if (G.IPRT == 0) G.IPRT = 3;
  write_io_card(units, kIntermediateFile, G.IPRT);
  if (G.DSW == "Y" || G.DSW == "y") write_d_record(units, kIntermediateFile);
  G.JXMIN = at(JXTAB, S.ILS);
  write_in_card(units, kIntermediateFile, G.JXMIN);
  GRecord g;
  g.IR = at(IRTAB, S.IRI);
  g.LS = at(LSTAB, S.ILS);
  g.NS = S.NS;
  g.TBA = G.TBA;
  g.area_label = std::string(at(AREALAB, G.METRIC + 1, run.RUNCOM.IAU + 1));
  g.length_label = std::string(at(LENLAB, G.METRIC + 1, run.RUNCOM.ILU + 1));
  g.IVER = S.IVER;
  write_g_record(units, kIntermediateFile, g, S.ILS);
}

// True when the total area prints in the F10.3 fields of "*G" and of the state record.
bool area_fits(float TBA) {
  static const Layout kField("(F10.3)");
  return fits_field(kField, TBA);
}

// The new-project form, its checks and the header. `again` starts the call over.
SetUp new_project(Talwen& run) {
  static const Layout kVolumetric(
      R"((///////2X,A1,8X,A1,"  Storm lengths of 36-hours, 5- and 10-days are to be"/2X,A1,8X,A1,"  used for volumetric considerations only and will not"/2X,A1,8X,A1,"  reflect peak discharges for channel/conduit design."//2X,A1,8X,A1,"  Press return to continue."))");
  static const Layout kStormLength(
      R"((///////2X,A1,8X,A1,"  STORM LENGTH OF ",I2," NOT SUPPORTED."//2X,A1,8X,A1,"  SELECT 6-, 12-, 24-, 36-HOURS,5- OR 10-DAYS."//2X,A1,8X,A1,"  PRESS RETURN TO CORRECT."))");
  static const Layout kRecurrence(
      R"((///////2X,A1,8X,A1,"  STORM RECURRENCE INTERVAL OF ",I3," YEARS NOT SUPPORTED."//2X,A1,8X,A1,"  ENTER ""2""-, ""5""-, ""10""-, ""25""-, ""50""-, ""100""-, ""200""-,"/2X,A1,8X,A1,"  OR ""500""-, YEARS."//2X,A1,8X,A1,"  PRESS RETURN TO CORRECT."))");
  static const Layout kTenDay(
      R"((///////2X,A1,8X,A1,"  10-DAY STORM USING HEC-1 VERSION 4.0 NOT SUPPORTED BY"/2X,A1,8X,A1,"  THIS PREPROCESSOR.  "//2X,A1,8X,A1,"  ENTER ""0"" TO EXIT, ""1"" TO REVISE STORM LENGTH, OR"/2X,A1,8X,A1,"  ""2"" TO SWITCH TO HEC-1 VERSION 4.0.1e: "\))");
  static const Layout kAreaTooLarge(
      R"((///////2X,A1,8X,A1,"  TOTAL AREA TOO LARGE FOR THE INTERMEDIATE FILE."/2X,A1,8X,A1,"  THE AREA MUST BE LESS THAN 1000000."//2X,A1,8X,A1,"  PRESS RETURN TO CORRECT."))");
  static const Layout kA1("(A1)");
  static const Layout kA10("(A10)");
  static const Layout kA60("(A60)");
  static const Layout kA("(A)");
  static const Layout kI1("(I1)");
  static const Layout kI2("(I2)");
  static const Layout kI3("(I3)");
  static const Layout kF103("(F10.3)");

  GlobalState& G = run.global;
  Storm& S = run.STORM;
  Runcom& R = run.RUNCOM;
  Forms& forms = run.forms;
  forms.use(G.METRIC == 0 ? "GLOBAL.SCR" : "MG.SCR");
  for (;;) {
    if (forms.screen() != kAcceptKey) return SetUp::again;
    forms.recover("FILE", kA10, Text{&G.OUT1, 10});
    forms.recover("T1", kA60, Text{&G.T1, 60});
    forms.recover("T2", kA60, Text{&G.T2, 60});
    forms.recover("T3", kA60, Text{&G.T3, 60});
    forms.recover("NS", kI2, &S.NS);
    forms.recover("IR", kI3, &G.IR);
    forms.recover("LS", kI2, &G.LS);
    forms.recover("SWL", kA1, Text{&G.SWL, 1});
    forms.recover("SWA", kA1, Text{&G.SWA, 1});
    forms.recover("TBA", kF103, &G.TBA);
    forms.recover("IPRT", kI1, &G.IPRT);
    forms.recover("DSW", kA, Text{&G.DSW, 1});

    G.IT.month = std::string(month_text(run.DATTIM.IMONTH));
    G.IT.year = run.DATTIM.IYEAR % 100;
    G.NMINO = 0;
    if (G.LS < 6 || G.LS > 24 || G.LS == 10) show_window(run, kWarningWindow, kVolumetric);

    std::int32_t IERR = 0;
    FILES(run, G.OUT1, "INT", "NEW", kIntermediateFile, IERR, 0);
    if (IERR != 0) continue;

    if (G.METRIC == 0) {
      R.IAU = G.SWA == "A" || G.SWA == "a" ? 0 : 1;
      R.ILU = G.SWL == "M" || G.SWL == "m" ? 1 : 0;
    } else {
      R.IAU = G.SWA == "H" || G.SWA == "h" ? 0 : 1;
      R.ILU = G.SWL == "K" || G.SWL == "k" ? 1 : 0;
    }
    S.TOTA = square_miles(G.TBA, G.METRIC, R.IAU);

    S.ILS = index_of(LSTAB, G.LS);
    if (S.ILS == 0) {
      show_window(run, kErrorWindow, kStormLength, {G.LS});
      continue;
    }
    S.IRI = recurrence_index(G.IR);
    if (S.IRI == 0) {
      show_window(run, kErrorWindow, kRecurrence, {G.IR});
      continue;
    }
    if (!area_fits(G.TBA)) {
      show_window(run, kErrorWindow, kAreaTooLarge);
      continue;
    }
    if (S.IVER != 2 && S.ILS == 6) {
      char answer = ' ';
      while (answer != '0' && answer != '1' && answer != '2') {
        const std::string reply = show_window(run, kErrorWindow, kTenDay);
        answer = reply.empty() ? ' ' : reply.front();
      }
      if (answer == '0') return SetUp::menu;
      if (answer == '1') continue;
      S.IVER = 2;
    }
    write_header(run);
    run.COMBST = Combst{};
    // The header is in the file at once, with a state record after it, so that a session
    // that ends before the first operation leaves a project that resumes. The values go
    // on as they were computed; the next operation's first record replaces the state
    // record, so the file of a session that goes on is the same.
    save_and_reopen(run);
    return SetUp::created;
  }
}

// EDATA.SCR and what its name asks for.
SetUp edata(Talwen& run) {
  static const Layout kVersion(
      R"((///////2X,A1,8X,A1,"  HEC-1 VERSION ",I1," NOT SUPPORTED."//2X,A1,8X,A1,"  ENTER ""1"" FOR VERSION 4.0 OR ""2"" FOR VERSION 4.0.1e."//2X,A1,8X,A1,"  PRESS RETURN TO CORRECT."))");
  static const Layout kA1("(A1)");
  static const Layout kA10("(A10)");
  static const Layout kI1("(I1)");
  GlobalState& G = run.global;
  run.forms.use("EDATA.SCR");
  for (;;) {
    if (run.forms.screen() != kAcceptKey) return SetUp::menu;
    std::string units = blanks(1);
    run.forms.recover("IVER", kI1, &run.STORM.IVER);
    run.forms.recover("OUT1", kA10, Text{&G.OUT1, 10});
    run.forms.recover("METRIC", kA1, Text{&units, 1});
    G.METRIC = one_of(units, {"S", "s", "M", "m"}) ? 1 : 0;
    if (run.STORM.IVER != 1 && run.STORM.IVER != 2) {
      show_window(run, kErrorWindow, kVersion, {run.STORM.IVER});
      continue;
    }
    if (G.OUT1 == "NULL      ") return new_project(run);
    const SetUp next = resume(run);
    if (next != SetUp::again) return next;
  }
}

// ---- Generation: outputs -------------------------------------------------------------

void work_out_switches(GlobalState& G) {
  G.IOUT = 2;
  if (G.SWP == "N") G.IOUT = 3;
  if (G.SWS == "N") G.IOUT = 1;
  G.ISWSRU = G.SWSRU == "Y" ? 1 : 0;
  G.ISWLU = G.SWSLU == "Y" ? 1 : 0;
  G.METOUT = one_of(G.METOUT_LETTER, {"S", "s", "M", "m"}) ? 1 : 0;
}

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

// ---- Generation: header --------------------------------------------------------------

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
void write_header_cards(Talwen& run, const std::function<void()>& in_place_of_g = {}) {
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
      {at(IRTAB, S.IRI), at(LSTAB, S.ILS), DURLAB[S.ILS <= 4 ? 0 : 1], run.RUNCOM.NMIN});
  HEADER(run, G.LINES, G.METRIC);
  G.LINES = 18;
}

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

// In generation it is a fatal error; while a file is being built the operation is dropped
// and the file keeps its last checkpoint.
void out_of_range(Talwen& run, std::int32_t MODE, std::int32_t IBATCH, const ValueOutOfRange& v) {
  static const Layout kEntryWindow(
      R"((///////2X,A1,8X,A1,2X,"VALUE OUT OF RANGE ON ",A," OF STATION """,A,"""."/2X,A1,8X,A1,2X,"THE VALUE IS TOO LARGE OR UNDEFINED; CORRECT THE INPUT DATA."/2X,A1,8X,A1,2X,"THE FILE KEEPS ITS LAST COMPLETED OPERATION."//2X,A1,8X,A1,2X,"PRESS RETURN TO CONTINUE."))");
  if (MODE != 0) {
    generation_out_of_range(run, IBATCH, v);
    return;
  }
  const auto [where, station] = out_of_range_place(run, v);
  run.units.discard(kIntermediateFile);
  show_window(run, kErrorWindow, kEntryWindow,
              {std::string_view(where), std::string_view(station)});
}

}  // namespace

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

bool read_generation_header(Talwen& run) {
  return read_header(run, 0) && check_header_records(run, 0);
}
void settle_generation_header(Talwen& run) { settle_header(run); }
void write_generation_header(Talwen& run, const std::function<void()>& in_place_of_g) {
  write_header_cards(run, in_place_of_g);
}
bool generation_outputs(Talwen& run, std::string_view extension, bool metric_output,
                        std::source_location where) {
  return interactive_outputs(run, extension, metric_output, where);
}
bool generation_summary_wanted(const GlobalState& G) { return summary_wanted(G); }
void generation_lag_limits(Talwen& run) { set_lag_limits(run); }
void generation_end_checks(Talwen& run) { finish_generation(run, 0); }
std::int32_t recurrence_years(std::int32_t IRI) { return at(IRTAB, IRI); }
std::int32_t storm_length(std::int32_t ILS) { return at(LSTAB, ILS); }
std::string_view duration_label(std::int32_t ILS) { return DURLAB[ILS <= 4 ? 0 : 1]; }
std::string_view run_month_name(std::int32_t month) { return month_name(month); }

void GLOBAL(Talwen& run, std::int32_t& MODE, std::int32_t& IBATCH) {
  for (;;) {
    start_of_call(run);
    try {
      if (MODE == 1) {
        // A batch run that ends in a fatal error exits with a failure status.
        if (!generate(run, MODE, IBATCH) && IBATCH != 0) run.global.FAILED = true;
        return;
      }
      const SetUp next = edata(run);
      if (next == SetUp::menu) return;
      if (next != SetUp::again) {
        // A resumed file and a new one are both positioned on their state record.
        build(run, MODE);
        return;
      }
    } catch (const ValueOutOfRange& value) {
      out_of_range(run, MODE, IBATCH, value);
      if (IBATCH != 0) run.global.FAILED = true;
      return;
    }
  }
}

}  // namespace talwen
