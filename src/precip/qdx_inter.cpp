// QDX's interpreter is TALWEN's with one step added after each subbasin's "*S" record:
// the subbasin's point and peak time from the "*C" record that follows it, or its point
// asked on SUBDAT2.SCR when there is none.
#include "intfile.hpp"
#include "qdx_run.hpp"
#include "subdat.hpp"

namespace talwen::qdx {
namespace {

constexpr std::int32_t kWorkingFile = 7;

// The peak time of a subbasin without a usable "*C" record: the centred storm.
constexpr float kCentredPeak = 50.0f;

// SUBDAT2.SCR for subbasin KKTEXT(1:6). False when the user left the form.
bool ask_point(Talwen& run, const std::string& KKTEXT) {
  static const Layout kText(
      R"((///////2X,A1,8X,"Coordinate data for Subbasin """,A6,""" not found in data file."//2X,A1,11X,"Please enter ","coordinate data or press ""ESC"" to abort."))");
  static const Layout kF80("(F8.0)");
  const std::string_view bar = run.RUNCOM.BAR;
  run.forms.use("SUBDAT2.SCR");
  run.console.write_record(" " + run.RUNCOM.BELL);
  run.console.write(kText, {bar, printable(fixed_text(KKTEXT, 6)), bar});
  float SX = 0.0f, SY = 0.0f;
  for (;;) {
    if (run.forms.screen() != kAcceptKey) return false;
    run.forms.recover("SX", kF80, &SX);
    run.forms.recover("SY", kF80, &SY);
    if (coordinate_fits(SX) && coordinate_fits(SY)) break;
    refuse_coordinate(run);
  }
  run.STORMC.ISX = whole_feet(SX);
  run.STORMC.ISY = whole_feet(SY);
  run.STORMC.PEAK = kCentredPeak;
  return true;
}

}  // namespace

GenerationVariant::Next QdxSteps::after_s_record(Talwen& run, const std::string& KKTEXT) {
  std::string record;
  if (run.units.read(kWorkingFile, record) != UnitRead::ok) return Next::end_of_file;
  std::string id;
  read_id(record, id);
  CRecord c;
  if (id == "*C" && read_c_record(record, c) == ReadStatus::ok) {
    run.STORMC.ISX = c.X;
    run.STORMC.ISY = c.Y;
    run.STORMC.PEAK = c.PEAK;
    return Next::card;
  }
  // Any other card is read again by the card loop; a "*C" record that does not read is
  // used up all the same, so it never reaches the data file.
  if (id != "*C") run.units.backspace(kWorkingFile);
  return ask_point(run, KKTEXT) ? Next::card : Next::stop;
}

}  // namespace talwen::qdx
