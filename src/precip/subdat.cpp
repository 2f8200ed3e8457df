// The coordinate preparation: the copy of the intermediate file (unit 6) into the working
// file (unit 7) with a "*C" record after every "*S" record that lacks one.
#include "subdat.hpp"

#include <cmath>

#include "files.hpp"
#include "intfile.hpp"
#include "whole.hpp"
#include "windows.hpp"

namespace talwen::qdx {
namespace {

constexpr std::int32_t kIntermediateFile = 6;
constexpr std::int32_t kWorkingFile = 7;

// A typed coordinate moved 0.1 away from zero, before it is truncated to whole feet.
float moved_from_zero(float value) { return value < 0.0f ? value - 0.1f : value + 0.1f; }

// The peak time field of the "*C" record holds F4.1.
bool peak_fits(float PEAK) { return PEAK >= 0.0f && PEAK <= 99.9f; }

// Asks for the coordinates and peak time of subbasin `KK` on SUBDAT.SCR and writes its
// "*C" record. False when the user left the form.
bool ask_coordinates(RunContext& run, const std::string& KK) {
  static const Layout kTitle(R"((/////2X,A1,29X,"Subbasin:  ",A6))");
  static const Layout kF80("(F8.0)");
  static const Layout kF41("(F4.1)");
  static const Layout kPeakWindow(
      R"((////////2X,A1,8X,A1,2X,"Peak time must be from 0.0 to 99.9 percent of the storm."//2X,A1,8X,A1,2X,"Press enter to revise."))");
  const std::string_view bar = run.RUNCOM.BAR;
  run.forms.use("SUBDAT.SCR");
  run.console.write(kTitle, {bar, printable(KK)});
  float SX = 0.0f, SY = 0.0f, PEAK = 0.0f;
  for (;;) {
    if (run.forms.screen() != kAcceptKey) return false;
    run.forms.recover("SX", kF80, &SX);
    run.forms.recover("SY", kF80, &SY);
    run.forms.recover("PEAK", kF41, &PEAK);
    if (!coordinate_fits(SX) || !coordinate_fits(SY)) {
      refuse_coordinate(run);
      continue;
    }
    if (peak_fits(PEAK)) break;
    // A peak the record cannot hold would move the storm out of its window.
    show_window(run, kWarningWindow, kPeakWindow);
  }
  write_c_record(run.units, kWorkingFile, CRecord{whole_feet(SX), whole_feet(SY), PEAK});
  return true;
}

// The copy loop; returns when the intermediate file ends or the user leaves SUBDAT.SCR.
void copy(RunContext& run, SubdatState& state) {
  static const Layout kCard("(A2,A78)");
  std::string record, id, text;
  for (;;) {
    if (run.units.read(kIntermediateFile, record) != UnitRead::ok) return;
    if (read_card(record, id, text) != ReadStatus::ok) return;
    if (id == "KK") state.KK.assign(text, 0, 6);
    run.units.write(kWorkingFile, kCard, {std::string_view(id), std::string_view(text)});
    if (id != "*S") continue;
    // A file that ends right after the "*S" record still gets the subbasin's "*C" record.
    if (run.units.read(kIntermediateFile, record) != UnitRead::ok) {
      ask_coordinates(run, state.KK);
      return;
    }
    std::string next_id, next_text;
    if (read_card(record, next_id, next_text) == ReadStatus::ok && next_id == "*C") {
      run.units.write(kWorkingFile, kCard,
                      {std::string_view(next_id), std::string_view(next_text)});
      continue;
    }
    run.units.backspace(kIntermediateFile);
    if (!ask_coordinates(run, state.KK)) return;
  }
}

}  // namespace

void write_c_record(UnitTable& units, std::int32_t unit, const CRecord& record) {
  static const Layout layout(R"(("*C",2I10,"  PEAK TIME = ",F4.1,"-PERCENT"))");
  units.write(unit, layout, {record.X, record.Y, record.PEAK});
}

ReadStatus read_c_record(std::string_view card, CRecord& record) {
  static const Layout layout("(2X,2I10,14X,F4.0)");
  CRecord r;
  const ReadStatus status = scan(layout, card, {&r.X, &r.Y, &r.PEAK});
  if (status == ReadStatus::ok) record = r;
  return status;
}

ReadStatus read_c_point(std::string_view card, std::int32_t& X, std::int32_t& Y) {
  static const Layout layout("(2X,2I10)");
  std::int32_t x = 0, y = 0;
  const ReadStatus status = scan(layout, card, {&x, &y});
  if (status == ReadStatus::ok) {
    X = x;
    Y = y;
  }
  return status;
}

std::int32_t whole_feet(float value) { return whole(moved_from_zero(value)); }

bool coordinate_fits(float value) {
  if (!std::isfinite(value)) return false;
  // whole() saturates at the 32-bit limits; a value beyond them must not pass as its limit.
  const float moved = moved_from_zero(value);
  if (!(moved > -2147483648.0f && moved < 2147483648.0f)) return false;
  return whole(moved) >= -999999999;
}

void refuse_coordinate(RunContext& run) {
  static const Layout kWindow(
      R"((////////2X,A1,8X,A1,2X,"Coordinates must be from -999999999 to 2147483647 feet."//2X,A1,8X,A1,2X,"Press enter to revise."))");
  show_window(run, kWarningWindow, kWindow);
}

void SUBDAT(RunContext& run, SubdatState& state) {
  static const Layout kA10("(A10)");
  std::string IN1 = blanks(10);
  run.forms.use("EDATA.SCR");
  for (;;) {
    if (run.forms.screen() != kAcceptKey) return;
    run.forms.recover("IN1", kA10, Text{&IN1, 10});
    std::int32_t IERR = 0;
    FILES(run, IN1, "INT", "OLD", kIntermediateFile, IERR, 0);
    if (IERR != 0) continue;
    std::string name = IN1;
    FILES(run, name, "QDX", "NEW", kWorkingFile, IERR, 0);
    if (IERR != 0) continue;
    copy(run, state);
    return;
  }
}

}  // namespace talwen::qdx
