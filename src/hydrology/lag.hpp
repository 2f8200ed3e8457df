// LAG: the lag of one subbasin by the basin-n lag equation or by travel times, with the
// lag limits; in entry mode also its "*S" and lag records. Used by SBASIN (entry mode),
// INTER and QDX's interpreter (compute mode). The lag rules serve SBASIN's entered lags and
// INTER's stored ones too.
#pragma once

#include <cstdint>
#include <string_view>

namespace talwen {

struct RunContext;

// IRI: recurrence-interval index 1..8. SID: subbasin identifier. MODE: 1 compute mode,
// anything else entry mode. MINLAG (minutes) and MAXLAG (hours): the lag limits of CARDS.
// IWARN: set to 1 when a compute-mode block was written. METRIC: 0 English, else metric.
// IOUT: as for II. Compute mode takes LAGCOM as the interpreter filled it. The result is
// TLAG of SUBCOM, hours.
void LAG(RunContext& run, std::int32_t IRI, std::string_view SID, std::int32_t MODE,
         std::int32_t MINLAG, float MAXLAG, std::int32_t& IWARN, std::int32_t METRIC,
         std::int32_t IOUT);

// What the maximum rule does with a longer lag: the basin-n method, and a lag entered or
// stored as such, keep it (the rule only warns); the travel-time method caps it at MAXLAG.
enum class LongLag { kept, capped };

// The minimum and maximum lag rules on SUBCOM.TLAG, which exclude each other: a lag below
// MINLAG minutes becomes MINLAG / 60 hours; one above MAXLAG hours is reported and kept or
// capped. Entry mode (MODE other than 1) shows the rule's window in BLANKW.SCR; compute mode
// writes its comment block, only when IOUT writes the data file, and then sets IWARN. A lag
// below the minimum whose whole minutes (TLAG x 60 + 0.5, truncated) reach MINLAG is raised
// without a window, a block or IWARN. Returns ADJ: 1 when a rule applied in entry mode (the
// silent raise too), else 0.
std::int32_t lag_limits(RunContext& run, LongLag long_lag, std::int32_t MODE, std::int32_t MINLAG,
                        float MAXLAG, std::int32_t& IWARN, std::int32_t IOUT);

}  // namespace talwen
