// Design depths from the depth-duration table, adjusted by zone and zone-3 elevation and
// reduced for the total basin area; the storm pattern built from them. All arithmetic is
// in float, in the order the formulas are written, because the printed digits depend on it.
#include "storm.hpp"

#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "tables.hpp"

namespace talwen {
namespace {

// Fixed factors, indexed from 1 like the tables they stand beside.
template <std::size_t N>
float at1(const std::array<float, N>& table, std::int32_t i) {
  return table.at(static_cast<std::size_t>(i - 1));
}

// Short-duration depth factor by zone 1..3.
constexpr std::array<float, 3> ZONEF = {0.95f, 1.00f, 1.05f};
// Area-reduction factor of the durations up to 1 hour, by recurrence interval 1..8.
constexpr std::array<float, 8> FACT8 = {0.92f, 1.04f, 1.11f, 1.19f, 1.24f, 1.28f, 1.33f, 1.39f};
// COEF(d, c) and EXPO(d, c) for d = 6..10 (row d - 6) and area class c = 1..3.
constexpr std::array<std::array<float, 3>, 5> COEF = {{
    {1.0f, 1.067f, 1.23f},
    {1.0f, 1.04f, 1.188f},
    {1.0f, 1.049f, 1.125f},
    {1.0f, 1.019f, 1.114f},
    {1.0f, 1.059f, 1.039f},
}};
constexpr std::array<std::array<float, 3>, 5> EXPO = {{
    {0.018f, 0.046f, 0.093f},
    {0.013f, 0.03f, 0.075f},
    {0.009f, 0.03f, 0.053f},
    {0.007f, 0.015f, 0.045f},
    {0.004f, 0.029f, 0.023f},
}};
// C3(d) and E3(d) for d = 11..13 (index d - 11).
constexpr std::array<float, 3> C3 = {1.033f, 1.031f, 1.023f};
constexpr std::array<float, 3> E3 = {-0.0196f, -0.0155f, -0.012f};

// Area class of the reduction for 2 to 24 hours: 1 up to 10, 2 up to 20, 3 above.
std::size_t area_class(float A) {
  if (A <= 10.0f) return 0;
  if (A <= 20.0f) return 1;
  return 2;
}

}  // namespace

Depths unreduced_depths(std::int32_t IRI, std::int32_t IZ, std::int32_t IE, std::int32_t METRIC) {
  Depths D{};
  const float E = METRIC == 1 ? static_cast<float>(IE) * 3.28f : static_cast<float>(IE);
  const float zone = at1(ZONEF, IZ);
  for (std::int32_t d = 1; d <= 13; ++d) {
    float depth = PTABLE.DEPTAB(d, IRI);
    if (d <= 5) depth = depth * zone;
    if (IZ == 3) depth = depth + PTABLE.ELVTAB(IRI, d) * E / 1000.0f;
    D[static_cast<std::size_t>(d - 1)] = depth;
  }
  return D;
}

Depths design_depths(std::int32_t IRI, std::int32_t IZ, std::int32_t IE, std::int32_t METRIC,
                     float A) {
  Depths D = unreduced_depths(IRI, IZ, IE, METRIC);
  for (std::int32_t d = 1; d <= 13; ++d) {
    float& depth = D[static_cast<std::size_t>(d - 1)];
    const float U = depth;
    if (d <= 5) {
      depth = depth * at1(FACT8, IRI) * std::pow(A, -0.11f);
    } else if (d <= 10) {
      if (A > 1.0f) {
        const auto row = static_cast<std::size_t>(d - 6);
        const std::size_t c = area_class(A);
        depth = depth * COEF[row][c] * std::pow(A, -EXPO[row][c]);
      }
    } else if (A <= 10.0f) {
      depth = depth * 0.99f;
    } else {
      const auto k = static_cast<std::size_t>(d - 11);
      depth = depth * C3[k] * std::pow(A, E3[k]);
    }
    if (depth > U) depth = U;
  }
  return D;
}

void storm_pattern(std::int32_t ILS, const Depths& D, std::int32_t METOUT, Pattern& P) {
  if (ILS < 1 || ILS > 6) throw std::out_of_range("storm length index out of range");
  P.fill(0.0f);
  // P(i) and D(d) with the 1-based positions and durations of the formulas.
  const auto p = [&P](std::int32_t i) -> float& { return P[static_cast<std::size_t>(i - 1)]; };
  const auto depth = [&D](std::int32_t d) { return D[static_cast<std::size_t>(d - 1)]; };

  if (ILS <= 3) {
    if (ILS == 3) {
      for (std::int32_t i = 1; i <= 72; ++i) p(i) = p(289 - i) = (depth(10) - depth(9)) / 144.0f;
    }
    if (ILS >= 2) {
      for (std::int32_t i = 73; i <= 108; ++i) p(i) = p(289 - i) = (depth(9) - depth(8)) / 72.0f;
    }
    for (std::int32_t i = 109; i <= 180; ++i) {
      if (i <= 126 || i >= 163) {
        p(i) = (depth(8) - depth(7)) / 36.0f;
      } else if (i <= 132 || i >= 157) {
        p(i) = (depth(7) - depth(6)) / 12.0f;
      } else if (i <= 138 || i >= 151) {
        p(i) = (depth(6) - depth(5)) / 12.0f;
      } else if (i <= 141 || i >= 148) {
        p(i) = (depth(5) - depth(4)) / 6.0f;
      } else if (i == 142 || i == 146 || i == 147) {
        p(i) = (depth(4) - depth(3)) / 3.0f;
      }
    }
    p(143) = depth(3) - depth(2);
    p(144) = depth(1);
    p(145) = depth(2) - depth(1);
    // Rising to the peak and falling after it: a block larger than the one nearer the
    // peak is cut down to it.
    for (std::int32_t i = 143; i >= 1; --i) {
      if (p(i + 1) < p(i)) p(i) = p(i + 1);
    }
    for (std::int32_t i = 145; i <= 288; ++i) {
      if (p(i - 1) < p(i)) p(i) = p(i - 1);
    }
  } else if (ILS == 4) {
    for (std::int32_t i = 1; i <= 36; ++i) p(i) = PTABLE.PAT36(i) * depth(11) / 100.0f;
  } else if (ILS == 5) {
    for (std::int32_t i = 1; i <= 120; ++i) p(i) = PTABLE.PAT120(i) * depth(12) / 100.0f;
  } else {
    for (std::int32_t i = 1; i <= 240; ++i) p(i) = PTABLE.PAT240(i) * depth(13) / 100.0f;
  }

  if (METOUT == 1) {
    for (float& v : P) v = v * 25.4f;
  }
}

PatternSpan pi_card_span(std::int32_t ILS) {
  static constexpr std::array<PatternSpan, 6> kSpans = {
      {{109, 72}, {73, 144}, {1, 288}, {1, 36}, {1, 120}, {1, 240}}};
  return kSpans.at(static_cast<std::size_t>(ILS - 1));
}

bool pattern_changed(const Pattern& P, const Pattern& previous) {
  for (std::size_t i = 0; i < P.size(); ++i) {
    if (std::fabs(P[i] - previous[i]) > 0.001f) return true;
  }
  return false;
}

}  // namespace talwen
