// Areas in the unit that the cards and the records hold.
#pragma once

#include <cstdint>

namespace talwen {

// Area in square miles from an area entered in acres or square miles (English, METRIC 0)
// or hectares or square kilometres (metric), by the area unit IAU (0 the smaller unit).
inline float square_miles(float area, std::int32_t METRIC, std::int32_t IAU) {
  if (METRIC == 0) return IAU == 0 ? area / 640.0f : area;
  return IAU == 0 ? area / 259.0f : area / 2.59f;
}

// The other way: an area in square miles in the entered unit, acres, square miles,
// hectares or square kilometres by METRIC and IAU.
inline float entered_area(float square_miles, std::int32_t METRIC, std::int32_t IAU) {
  if (METRIC == 0) return IAU == 0 ? square_miles * 640.0f : square_miles;
  return IAU == 0 ? square_miles * 259.0f : square_miles * 2.59f;
}

}  // namespace talwen
