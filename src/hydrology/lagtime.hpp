// The stand-alone lag-time calculator of menu choice 3.
#pragma once

namespace talwen {

struct RunContext;

// Runs the lag-time calculator. It is not part of this build yet and returns at once.
void LAGTIME(RunContext& run);

}  // namespace talwen
