// ROUTE: entry of a routing reach. Routing entry is not part of this build yet: the user is
// told so and chooses the next operation on NOP.SCR, so a reach chosen by mistake neither
// writes a broken record nor repeats without end.
#include "route.hpp"

#include "talwen.hpp"

namespace talwen {

void ROUTE(Talwen& run, std::int32_t& /*METRIC*/) {
  static const Layout kNotAvailable(
      R"((///////2X,A1,8X,A1,"  ROUTING REACH ENTRY IS NOT AVAILABLE IN THIS VERSION."//2X,A1,8X,A1,"  PRESS RETURN TO CHOOSE ANOTHER OPERATION."))");
  static const Layout kChoice("(I1)");
  const std::string_view bar = run.RUNCOM.BAR;
  run.forms.show(kErrorWindow, kNotAvailable, {bar, bar, bar, bar});
  run.forms.use("NOP.SCR");
  if (run.forms.screen() == kAcceptKey) {
    run.forms.recover("NOP", kChoice, &run.RUNCOM.NOP);
  } else {
    run.RUNCOM.NOP = 6;
  }
}

}  // namespace talwen
