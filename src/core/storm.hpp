// The design storm of one subbasin: its precipitation depths for the 13 tabulated
// durations and their distribution in time. Pure computations for SBASIN's generation.
#pragma once

#include <array>
#include <cstdint>

namespace talwen {

// Durations d = 1..13 (index d - 1): 5, 10, 15, 30 minutes, 1, 2, 3, 6, 12, 24, 36 hours,
// 5 and 10 days.
using Depths = std::array<float, 13>;

// The storm pattern: depth per interval. Storm lengths 1 to 3 use 5-minute intervals of a
// 24-hour frame (position 144 holds the peak 5 minutes); 4 to 6 use the hours of the storm.
// Position i is index i - 1.
using Pattern = std::array<float, 288>;

// Design depths in inches for recurrence interval `IRI` (1..8), zone `IZ` (1..3) and
// elevation `IE` (feet, or metres when `METRIC` is 1), before any reduction for the area.
Depths unreduced_depths(std::int32_t IRI, std::int32_t IZ, std::int32_t IE, std::int32_t METRIC);

// Design depths in inches for recurrence interval `IRI` (1..8), zone `IZ` (1..3) and
// elevation `IE` (feet, or metres when `METRIC` is 1), reduced for the total basin area
// `A` in square miles (A > 0; the caller refuses other areas). A reduction never raises a
// depth above its unreduced value.
Depths design_depths(std::int32_t IRI, std::int32_t IZ, std::int32_t IE, std::int32_t METRIC,
                     float A);

// Distributes the depths `D` over the pattern for storm length `ILS` (1..6): nested
// 5-minute blocks around the peak for 6, 12 and 24 hours, the fixed hourly percentages for
// 36 hours, 5 and 10 days. `P` is set whole (positions not used are 0); with `METOUT` 1
// the values are millimetres.
void storm_pattern(std::int32_t ILS, const Depths& D, std::int32_t METOUT, Pattern& P);

// The positions of the pattern written on "PI" cards for storm length `ILS`: from `first`
// (1-based), `count` values.
struct PatternSpan {
  std::int32_t first;
  std::int32_t count;
};
PatternSpan pi_card_span(std::int32_t ILS);

// True when some position differs from `previous` by more than 0.001.
bool pattern_changed(const Pattern& P, const Pattern& previous);

}  // namespace talwen
