// The stand-alone lag-time calculator of menu choice 3.
#pragma once

namespace talwen {

struct RunContext;

// Runs the lag-time calculator until the user leaves its set-up form. CONTROL takes the run
// date and time into DATTIM and clears IPAGE before the call, and closes the units after it.
void LAGTIME(RunContext& run);

}  // namespace talwen
