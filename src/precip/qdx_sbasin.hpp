// QDX's subbasin generation differs from TALWEN's in its depths (the storm-centred
// reduction), in the peak placement of the 6-, 12- and 24-hour patterns and in its summary
// line; these are its own steps. The rest is TALWEN's SBASIN.
#pragma once

#include <cstdint>

#include "storm.hpp"

namespace talwen::qdx {

// The time to peak ITP (minutes from the start of the storm) and the number of 5-minute
// intervals ISHIFT by which the pattern was moved (negative = earlier).
struct PeakPlacement {
  std::int32_t ITP = 0;
  std::int32_t ISHIFT = 0;
};

// Moves the built pattern P of storm length ILS 1..3 so that its peak interval falls at
// PEAK percent of the storm duration; JXMIN is the interval of the "PI" cards in minutes.
// The values at the vacated end keep what they held. A peak before the first interval of
// the written window (PEAK 0, or 0.1 of a 6-hour storm) is placed on that first interval.
// Longer storms are not moved (ISHIFT 0); their ITP is the end of the first interval that
// holds the pattern's largest value.
PeakPlacement place_peak(Pattern& P, std::int32_t ILS, float PEAK, std::int32_t JXMIN);

// TOTP: the sum of all 288 values of the pattern, inches.
float total_depth(const Pattern& P);

}  // namespace talwen::qdx
