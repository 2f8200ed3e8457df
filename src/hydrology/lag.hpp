// LAG: the lag of one subbasin by the basin-n lag equation or by travel times, with the
// lag limits; in entry mode also its "*S" and lag records. Used by SBASIN (entry mode),
// INTER and QDX's interpreter (compute mode).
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

}  // namespace talwen
