// QDX's own steps of subbasin generation: peak placement and the subbasin's total depth.
#include "qdx_sbasin.hpp"

#include <cstddef>

#include "whole.hpp"

namespace talwen::qdx {

PeakPlacement place_peak(Pattern& P, std::int32_t ILS, float PEAK, std::int32_t JXMIN) {
  PeakPlacement result;
  if (ILS < 1 || ILS > 3) {
    std::size_t largest = 0;
    for (std::size_t i = 1; i < P.size(); ++i) {
      if (P[i] > P[largest]) largest = i;
    }
    result.ITP = static_cast<std::int32_t>(largest + 1) * JXMIN;
    return result;
  }
  // The peak of the built pattern is at position m of the window the "PI" cards write.
  const std::int32_t m = 18 << ILS;
  const float T = PEAK * static_cast<float>(m) / 10.0f;
  result.ITP = whole(T + 0.5f);
  std::int32_t p = whole(T / static_cast<float>(JXMIN) + 0.9f);
  if (p < 1) p = 1;
  const std::int64_t ISHIFT = static_cast<std::int64_t>(p) - m;
  result.ISHIFT = static_cast<std::int32_t>(ISHIFT);
  const auto at = [&P](std::int64_t i) -> float& { return P[static_cast<std::size_t>(i - 1)]; };
  if (ISHIFT < 0) {
    for (std::int64_t i = 1 - ISHIFT; i <= 288; ++i) at(i + ISHIFT) = at(i);
  } else if (ISHIFT > 0) {
    for (std::int64_t i = 288; i >= ISHIFT + 1; --i) at(i) = at(i - ISHIFT);
  }
  return result;
}

float total_depth(const Pattern& P) {
  float TOTP = 0.0f;
  for (const float v : P) TOTP = TOTP + v;
  return TOTP;
}

}  // namespace talwen::qdx
