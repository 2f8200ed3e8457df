// The whole part of a 32-bit real, as an integer assignment of the system takes it:
// truncated toward zero, saturating at the 32-bit limits so a huge or missing value never
// overflows (it then prints as asterisks in its field); and the nearest whole number.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace talwen {

inline std::int32_t whole(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// The nearest whole number, halves away from zero.
inline std::int32_t nearest(float v) { return v < 0.0f ? whole(v - 0.5f) : whole(v + 0.5f); }

}  // namespace talwen
