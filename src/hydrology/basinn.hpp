// BASINN: the basin "n" of the basin-n lag equation as the area-weighted mean over the
// developed and natural land-use shares. Entry mode shows BN.SCR (MBN.SCR); compute mode
// works from the shares the interpreter read. Used by LAG and NLAG.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace talwen {

struct RunContext;

// AREA: subbasin area, square miles. BN: out, the basin n. SID: subbasin identifier (form
// title). BNSHR: shares (condition 1 developed, 2 natural; class), cleared and filled from
// the form in entry mode, used as passed in compute mode. IAU: 0 acres (hectares), 1 square
// miles (square kilometres). SUM, ATOT: out, the sum of the shares and the expected total in
// the entry units. MODE: 1 compute mode. IWARN: set to 1 when a warning block was written.
// IRI: recurrence-interval index 1..8 (column of FACN). METRIC: 0 English, else metric.
// IOUT: as for II. BAR and BELL come from RUNCOM. `for_records`: in entry mode the shares
// become the "*LN" land-use records of LAG, so shares whose record areas would not fit
// are refused with a window and the form again.
void BASINN(RunContext& run, float AREA, float& BN, std::string_view SID,
            std::array<std::array<float, 18>, 2>& BNSHR, std::int32_t IAU, float& SUM, float& ATOT,
            std::int32_t MODE, std::int32_t& IWARN, std::int32_t IRI, std::int32_t METRIC,
            std::int32_t IOUT, bool for_records = false);

}  // namespace talwen
