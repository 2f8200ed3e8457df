// SBASIN: entry of one subbasin through its form (MODE 0) and, in generation (MODE 1), its
// design storm, losses and unit hydrograph on HEC-1 cards with its summary line.
#pragma once

#include <cstdint>

namespace talwen {

struct Talwen;

void SBASIN(Talwen& run, std::int32_t& MODE, std::int32_t& IOUT, std::int32_t& LINES,
            std::int32_t& MAXLIN, std::int32_t& IWARN, std::int32_t& ISWSRU, std::int32_t& IBATCH,
            std::int32_t& METRIC, std::int32_t& METOUT, std::int32_t& PIUI);

}  // namespace talwen
