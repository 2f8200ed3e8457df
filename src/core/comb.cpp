// COMB: entry of a combine operation while an intermediate file is built. Keeps count of
// the hydrographs still outstanding, refuses to combine more than that (or anything at all
// before a second subbasin exists), and writes the combine point's "KK", "KM" and "HC"
// records to the intermediate file. Called by GLOBAL's operation loop when NOP is 3.
#include "comb.hpp"

#include <algorithm>
#include <string>

#include "forms.hpp"
#include "intfile.hpp"
#include "layout.hpp"
#include "talwen.hpp"

namespace talwen {
namespace {

constexpr std::int32_t kIntermediateUnit = 7;

// Too few subbasin hydrographs: asks for another operation in an error window and keeps
// asking, below the question, until the answer is 1, 2, 4 or 5.
void refuse(Talwen& run) {
  static const Layout kBellRecord("(1X,A1)");
  static const Layout kRefusal(
      R"~((///////2X,A1,8X,A1,2X,"CANNOT COMBINE AFTER ENTERING DATA FOR ONLY ONE"/)~"
      R"~(2X,A1,8X,A1,2X,"SUBBASIN."//)~"
      R"~(2X,A1,8X,A1,2X,"ENTER ""1"" TO ENTER ADDITIONAL SUBBASIN DATA, ""2"" TO"/)~"
      R"~(2X,A1,8X,A1,2X,"ROUTE, ""4"" TO END, OR ""5"" TO PAUSE: "\))~");
  static const Layout kAnswer("(I1)");
  const std::string_view bar(run.RUNCOM.BAR);
  std::int32_t& NOP = run.RUNCOM.NOP;

  run.forms.open(kErrorWindow);
  run.console.write(kBellRecord, {std::string_view(run.RUNCOM.BELL)});
  run.console.write(kRefusal, {bar, bar, bar, bar, bar, bar, bar, bar});
  // A reply that does not read as a digit is as invalid as a wrong digit. Every turn reads
  // one more console line, and the end of console input ends the run.
  bool valid = run.console.read(kAnswer, {&NOP}) == ReadStatus::ok;
  run.COMBST.NAVAIL = 0;
  run.COMBST.NCOMB = 0;
  while (!valid || (NOP != 1 && NOP != 2 && NOP != 4 && NOP != 5)) {
    run.console.write_free({"INVALID SELECTION, ENTER AGAIN."});
    valid = run.console.read(kAnswer, {&NOP}) == ReadStatus::ok;
  }
  run.forms.close(kErrorWindow);
}

}  // namespace

void COMB(Talwen& run) {
  static const Layout kCountLine(R"~((15/2X,A1,25X,"( ",I2," BRANCHES OUTSTANDING)"))~");
  static const Layout kTooMany(
      R"~((///////2X,A1,8X,A1,2X,"NUMBER OF HYDROGRAPHS ENTERED EXCEEDS THE NUMBER OF"/)~"
      R"~(2X,A1,8X,A1,2X,"HYDROGRAPHS AVAILABLE TO COMBINE."//)~"
      R"~(2X,A1,8X,A1,2X,"ONLY ",I2," HYDROGRAPHS ARE AVAILABLE BUT ",I2," WERE"/)~"
      R"~(2X,A1,8X,A1,2X,"REQUESTED TO BE COMBINED."//)~"
      R"~(2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT."))~");
  static const Layout kA6("(A6)");
  static const Layout kA50("(A50)");
  static const Layout kI1("(I1)");

  Combst& counters = run.COMBST;
  const std::int32_t NHYD = run.RUNCOM.NHYD;
  const std::string_view bar(run.RUNCOM.BAR);

  // Hydrographs created since the last update join the outstanding ones, once per call.
  counters.NCOMB = counters.NCOMB + 1;
  if (counters.NCOMB == 1) {
    counters.NAVAIL = NHYD;
  } else {
    counters.NAVAIL = counters.NAVAIL + NHYD - counters.NHLAST;
  }
  counters.NHLAST = NHYD;

  if (NHYD <= 1) {
    refuse(run);
    return;
  }

  std::string MSG = blanks(6);
  std::string MSG2 = blanks(50);
  std::int32_t NSB = 0;
  bool load_form = true;
  // Every turn reads at least one key code from the console, and its end ends the run.
  for (;;) {
    if (load_form) run.forms.use("COMB.SCR");
    run.console.write(kCountLine, {bar, counters.NAVAIL});
    load_form = true;
    if (run.forms.screen() != kAcceptKey) {
      run.forms.use("NOP.SCR");
      if (run.forms.screen() != kAcceptKey) continue;
      run.forms.recover("NOP", kI1, &run.RUNCOM.NOP);
      return;
    }
    run.forms.recover("MSG", kA6, Text{&MSG, 6});
    run.forms.recover("NSB", kI1, &NSB);
    run.forms.recover("NOP", kI1, &run.RUNCOM.NOP);
    run.forms.recover("MSG2", kA50, Text{&MSG2, 50});
    run.RUNCOM.CURID = MSG;
    if (NSB <= counters.NAVAIL) break;
    run.forms.show(kErrorWindow, kTooMany,
                   {bar, bar, bar, bar, bar, bar, counters.NAVAIL, NSB, bar, bar, bar, bar});
    // The form is still current with the user's values in it: show it again as it is.
    load_form = false;
  }

  write_kk_card(run.units, kIntermediateUnit, MSG);
  if (!all_blank(MSG2)) write_km_card(run.units, kIntermediateUnit, MSG2);
  write_hc_card(run.units, kIntermediateUnit, NSB);
  // The combined hydrograph is itself one outstanding hydrograph.
  counters.NAVAIL = counters.NAVAIL - NSB + 1;
  counters.NHLAST = NHYD;
}

}  // namespace talwen
