// GLOBAL's building of a project (menu choice 1): the set-up of a new project or the
// resume of one from its state record, the operation loop with its checkpoint, and the end
// checks of a file being built.
#include "global.building.hpp"

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "areas.hpp"
#include "comb.hpp"
#include "files.hpp"
#include "global.generation.hpp"
#include "header.hpp"
#include "intfile.hpp"
#include "iofail.hpp"
#include "route.hpp"
#include "sbasin.hpp"
#include "tables.hpp"
#include "talwen.hpp"
#include "windows.hpp"

namespace talwen {
namespace {

constexpr std::int32_t kIntermediateFile = 7;

// The largest counter that the 3-column fields of the state record hold.
constexpr std::int32_t kMaxCounter = 999;

// AREALAB(METRIC + 1, IAU + 1) and LENLAB(METRIC + 1, ILU + 1).
constexpr std::array<std::array<std::string_view, 2>, 2> AREALAB = {{{"AC", "SM"}, {"HA", "SK"}}};
constexpr std::array<std::array<std::string_view, 2>, 2> LENLAB = {{{"FT", "MI"}, {"M ", "KM"}}};

// The month text of the run date (the clock always gives 1..12).
std::string_view month_text(std::int32_t IMONTH) {
  return IMONTH >= 1 && IMONTH <= 12 ? at(MONTHS, IMONTH) : MONTHS[0];
}

// ---- Windows -------------------------------------------------------------------------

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

// ---- The next operation --------------------------------------------------------------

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

// ---- End checks ----------------------------------------------------------------------

// The window of the area check.
void area_window(Talwen& run) {
  static const Layout kArea(
      R"((///////2X,A1,8X,A1,"  SUMMED AREA OF SUBBASINS DOES NOT EQUAL TOTAL AREA."//2X,A1,8X,A1,"  SUMMED AREA OF SUBBASINS = ",F10.3/2X,A1,8X,A1,"  TOTAL AREA =               ",F10.3//2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
  show_window(run, kWarningWindow, kArea, {run.STORM.SUMA, run.STORM.TOTA});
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

}  // namespace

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

// ---- Set-up --------------------------------------------------------------------------

namespace {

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

}  // namespace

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

void building_out_of_range(Talwen& run, const ValueOutOfRange& v) {
  static const Layout kEntryWindow(
      R"((///////2X,A1,8X,A1,2X,"VALUE OUT OF RANGE ON ",A," OF STATION """,A,"""."/2X,A1,8X,A1,2X,"THE VALUE IS TOO LARGE OR UNDEFINED; CORRECT THE INPUT DATA."/2X,A1,8X,A1,2X,"THE FILE KEEPS ITS LAST COMPLETED OPERATION."//2X,A1,8X,A1,2X,"PRESS RETURN TO CONTINUE."))");
  // The record was one of the operation being entered (or the state record written after
  // it): the entry routines set its identifier in CURID before they write anything.
  ValueOutOfRange named = v;
  named.name_station(run.RUNCOM.CURID);
  const auto [where, station] = out_of_range_place(run, named);
  run.units.discard(kIntermediateFile);
  show_window(run, kErrorWindow, kEntryWindow,
              {std::string_view(where), std::string_view(station)});
}

}  // namespace talwen
