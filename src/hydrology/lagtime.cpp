// Menu choice 3: the lag-time calculator. Not built yet: the choice returns to the menu.
#include "lagtime.hpp"

namespace talwen {

void LAGTIME(RunContext& /*run*/) {}

}  // namespace talwen
