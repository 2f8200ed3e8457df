// II: the area-weighted impervious fraction and loss rate of a subbasin from its land-use
// shares by soil group. Entry mode shows II.SCR (MII.SCR) and writes "*I" records; compute
// mode works from the shares the interpreter read. Used by SBASIN, INTER, LAGTIME and QDX.
#pragma once

#include <cstdint>

namespace talwen {

struct RunContext;

// IAU: 0 shares as areas in acres (hectares), 1 in square miles (square kilometres).
// MODE: 1 compute mode, anything else entry mode. AREA: subbasin area, square miles.
// SIR: the caller's loss rate, 0 = to be computed (chooses the result lines shown).
// NOCARD: nonzero = no "*I" records. SUM: out, the sum of the 54 shares. IWARN: set to 1 when
// a compute-mode warning block was written. METRIC: 0 English, else metric. IOUT: the
// generation's output switch in compute mode (blocks go to the HEC-1 input data file only
// when it is written); entry-mode callers pass 4.
// Reads SUBEXT.SID and SUBEXT.XIMP; leaves AVIMP and AVINF in SUBEXT.
void II(RunContext& run, std::int32_t IAU, std::int32_t MODE, float AREA, float SIR,
        std::int32_t NOCARD, float& SUM, std::int32_t& IWARN, std::int32_t METRIC,
        std::int32_t IOUT);

}  // namespace talwen
