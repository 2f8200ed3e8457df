// The unit hydrograph of one subbasin from the fixed dimensionless unit graph, its lag and
// its area. A pure computation for SBASIN's generation.
#pragma once

#include <array>
#include <cstdint>

namespace talwen {

// Ordinates of a unit hydrograph; position i is index i - 1.
using UnitHydrograph = std::array<float, 300>;

// Most ordinates computed, by HEC-1 version `IVER`: 150 for 4.0 (1), 300 for 4.0.1e (2).
std::int32_t max_ordinates(std::int32_t IVER);

// Computes the ordinates at intervals of `NMIN` minutes for a lag of `TLAG` hours and an
// area `Ao` (square miles give cfs for one inch of excess; square kilometres give the
// values that are divided by 2321.588 for cms per millimetre). The graph ends where its
// time passes 120 steps of 5 % of the lag plus half the interval; when all
// max_ordinates(IVER) were computed, the recession is cut at the first falling ordinate
// below 1. Returns the number of ordinates; `U` beyond them is 0.
std::int32_t unit_hydrograph(std::int32_t NMIN, float TLAG, float Ao, std::int32_t IVER,
                             UnitHydrograph& U);

}  // namespace talwen
