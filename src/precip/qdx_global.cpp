// GLOBAL of QDX: MODE 0 hands over to SUBDAT; MODE 1 sets up the storm-centred run on the
// working file (PDATA.SCR, the outputs, the header, the storm centre on STRCTR.SCR, the
// header cards with the storm-centre comment card, the title block), calls the
// interpreter once and makes the end checks. The outputs, the header reading and its
// checks, the header cards and the end checks are TALWEN's generation set-up.
#include "qdx_global.hpp"

#include "blocks.hpp"
#include "files.hpp"
#include "global.generation.hpp"
#include "global.hpp"
#include "header.hpp"
#include "inter.hpp"
#include "intfile.hpp"
#include "qdx_run.hpp"
#include "subdat.hpp"
#include "tables.hpp"
#include "whole.hpp"
#include "windows.hpp"

namespace talwen::qdx {
namespace {

constexpr std::int32_t kDataFile = 6;
constexpr std::int32_t kWorkingFile = 7;
constexpr std::int32_t kSummaryFile = 8;

// PDATA.SCR, the working file and the summary report. False: back to the menu. The HEC-1
// input data file is always written in English units.
bool outputs(QdxRun& run) { return interactive_outputs(run, "QDX", false); }

// ---- Storm centre --------------------------------------------------------------------

// Rewinds the working file and reads it up to and including its first "KK" card, so that
// the interpreter starts with the first operation.
void reposition(QdxRun& run) {
  run.units.rewind(kWorkingFile);
  std::string record, id;
  while (run.units.read(kWorkingFile, record) == UnitRead::ok) {
    if (read_id(record, id) == ReadStatus::ok && id == "KK") return;
  }
}

enum class Lookup { found, not_found, no_coordinates };

// The "*C" coordinates of the subbasin whose "KK" card names SCSID, into ISCX and ISCY.
// The whole file is searched; it is repositioned after its first "KK" card whatever the
// outcome.
Lookup look_up(QdxRun& run) {
  static const Layout kKK("(A2,A6)");
  const std::string& SCSID = run.centre.SCSID;
  Lookup result = Lookup::not_found;
  run.units.rewind(kWorkingFile);
  std::string record, id, station;
  while (run.units.read(kWorkingFile, record) == UnitRead::ok) {
    if (scan(kKK, record, {Text{&id, 2}, Text{&station, 6}}) != ReadStatus::ok) continue;
    if (id != "KK" || station != SCSID) continue;
    // The "*S" record follows the "KK" card, or its "KM" card.
    if (run.units.read(kWorkingFile, record) != UnitRead::ok) break;
    read_id(record, id);
    if (id == "KM" && run.units.read(kWorkingFile, record) != UnitRead::ok) break;
    if (run.units.read(kWorkingFile, record) != UnitRead::ok) break;
    read_id(record, id);
    result = Lookup::no_coordinates;
    if (id == "*C" && read_c_point(record, run.STORMC.ISCX, run.STORMC.ISCY) == ReadStatus::ok) {
      result = Lookup::found;
    }
    break;
  }
  reposition(run);
  return result;
}

// STRCTR.SCR: the storm centre, its angle and aspect ratio. False: back to the menu.
bool storm_centre(QdxRun& run) {
  static const Layout kA6("(A6)");
  static const Layout kF80("(F8.0)");
  static const Layout kF40("(F4.0)");
  static const Layout kF31("(F3.1)");
  static const Layout kInsufficient(
      R"((////////2X,A1,8X,A1,2X,"Insufficient or redundant storm center location data."//2X,A1,8X,A1,2X,"Press enter to revise."))");
  static const Layout kNotFound(
      R"((////////2X,A1,8X,A1,"  Subbasin """,A6,""" not found in  data file."//2X,A1,8X,A1,"  Press enter to revise."))");
  static const Layout kNoCoordinates(
      R"((////////2X,A1,8X,A1,"  No coordinate data found for subbasin """,A6,"""."//2X,A1,8X,A1,"  Press enter to revise."))");
  CentreState& K = run.centre;
  Stormc& C = run.STORMC;
  run.forms.use("STRCTR.SCR");
  for (;;) {
    if (run.forms.screen() != kAcceptKey) return false;
    run.forms.recover("SCSID", kA6, Text{&K.SCSID, 6});
    run.forms.recover("SCX", kF80, &K.SCX);
    run.forms.recover("SCY", kF80, &K.SCY);
    run.forms.recover("THETA", kF40, &C.THETA);
    run.forms.recover("ASPECT", kF31, &C.ASPECT);
    K.ANGLE = whole(C.THETA + 0.1f);  // whole degrees for printing
    const bool by_id = !all_blank(K.SCSID);
    const bool by_point = K.SCX * K.SCY != 0.0f;
    // An aspect ratio of 0 leaves no ellipse to reduce by: as incomplete as a missing centre.
    if (by_id == by_point || C.ASPECT == 0.0f) {
      show_window(run, kWarningWindow, kInsufficient);
      continue;
    }
    if (by_point && !(coordinate_fits(K.SCX) && coordinate_fits(K.SCY))) {
      refuse_coordinate(run);
      continue;
    }
    C.ISCX = whole_feet(K.SCX);
    C.ISCY = whole_feet(K.SCY);
    if (!by_id) return true;
    const std::string shown = printable(K.SCSID);
    switch (look_up(run)) {
      case Lookup::found:
        return true;
      case Lookup::not_found:
        show_window(run, kWarningWindow, kNotFound, {std::string_view(shown)});
        break;
      case Lookup::no_coordinates:
        show_window(run, kWarningWindow, kNoCoordinates, {std::string_view(shown)});
        break;
    }
  }
}

// The comment card that stands in the data file where the "*G" record was.
void storm_centre_card(QdxRun& run) {
  static const Layout kCard(
      R"(("* STORM CENTER DATA: X= ",I7,"  Y= ",I7," (SUBBASIN",": ",A6,")  ANGLE= ",I3))");
  write_comment(
      run.units, kDataFile, kCard,
      {run.STORMC.ISCX, run.STORMC.ISCY, std::string_view(run.centre.SCSID), run.centre.ANGLE});
}

// The title block of the summary report and its first page heading.
void summary_title(QdxRun& run) {
  static const Layout kTitle(
      R"((60X,"VARNOCK DESIGN PRECIPITATION PROGRAM"/60X,"SUMMARY OUTPUT",A10,I3,", ",I4,I3,":",I2.2/72X,"FILE: ",A10/))");
  static const Layout kStorm(
      R"L((/"Storm Recurrence Interval:  ",I3,"-Years"/"Storm Duration:              ",I2,"-",A5/"Model Timestep:              ",I2,"-Minute(s)"//"Storm Center:  X-Coordinate = ",I7,"  Y-Coordinate = ",I7,"  (Subbasin ",A6,")"/"Storm Angle:   ",I3//))L");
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
      {at(IRTAB, S.IRI), at(LSTAB, S.ILS), duration_label(S.ILS), run.RUNCOM.NMIN, run.STORMC.ISCX,
       run.STORMC.ISCY, std::string_view(run.centre.SCSID), run.centre.ANGLE});
  HEADER(run, G.LINES, G.METRIC);
  G.LINES = 21;
}

void generate(QdxRun& run, std::int32_t& MODE, std::int32_t& IBATCH) {
  GlobalState& G = run.global;
  if (!outputs(run)) return;
  if (!read_header(run, IBATCH) || !check_header_records(run, IBATCH)) return;
  run.STORMC.JXMIN = G.JXMIN;
  if (data_file_wanted(G)) {
    std::string name = G.IN1;
    std::int32_t IERR = 0;
    FILES(run, name, "DAT", "NEW", kDataFile, IERR, 0);
    if (IERR != 0) return;
  }
  if (!storm_centre(run)) return;
  settle_header(run);
  run.STORMC.JXMIN = G.JXMIN;
  if (data_file_wanted(G)) write_header_cards(run, [&run] { storm_centre_card(run); });
  if (summary_wanted(G)) summary_title(run);

  run.RUNCOM.NOP = 1;
  set_lag_limits(run);
  INTER(run, MODE, G.KKTEXT, G.IOUT, G.LINES, G.IWARN, G.ISWSRU, IBATCH, G.METRIC, G.METOUT);
  if (run.RUNCOM.NOP == 4) finish_generation(run, IBATCH);
}

}  // namespace

void GLOBAL(QdxRun& run, std::int32_t& MODE, std::int32_t& IBATCH) {
  start_of_call(run);
  run.global.IOUT = 2;
  IBATCH = 0;
  if (MODE == 0) {
    SUBDAT(run, run.subdat);
    return;
  }
  // A value that cannot be written ends the run in the error window, as every fatal error
  // of the interpreter does; the menu follows.
  try {
    generate(run, MODE, IBATCH);
  } catch (const ValueOutOfRange& value) {
    generation_out_of_range(run, IBATCH, value);
  }
}

}  // namespace talwen::qdx
