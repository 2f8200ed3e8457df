// The storm-centred depth-area reduction. All arithmetic is in float, in the order the
// formulas are written, because the printed depths depend on it.
#include "qdx.hpp"

#include <array>
#include <cmath>
#include <cstddef>

namespace talwen::qdx {
namespace {

// Pi as this reduction has always taken it, in the conversion of degrees and in the area.
constexpr float kPi = 3.1415f;
constexpr float kFeetPerMile = 5280.0f;

// FRI: factor of the durations 5 to 30 minutes by recurrence interval 1..8.
constexpr std::array<float, 8> FRI = {0.913f, 1.043f, 1.108f, 1.188f,
                                      1.239f, 1.275f, 1.325f, 1.41f};
// ADA(i - 4, k) and BDA(i - 4, k) for the durations i = 5..13 (1 hour to 10 days) and the
// area classes k = 1..3 (up to 10, up to 20, above 20 square miles).
constexpr std::array<std::array<float, 3>, 9> ADA = {{
    {1.0f, 1.137f, 1.321f},
    {1.0f, 1.067f, 1.23f},
    {1.0f, 1.04f, 1.188f},
    {1.0f, 1.049f, 1.125f},
    {1.0f, 1.014f, 1.101f},
    {1.0f, 1.036f, 1.039f},
    {0.99f, 1.059f, 1.025f},
    {0.99f, 1.024f, 1.02f},
    {0.99f, 0.99f, 1.031f},
}};
constexpr std::array<std::array<float, 3>, 9> BDA = {{
    {0.0223f, 0.078f, 0.1282f},
    {0.0177f, 0.0458f, 0.0934f},
    {0.0132f, 0.0301f, 0.0746f},
    {0.00877f, 0.0297f, 0.0529f},
    {0.00877f, 0.0148f, 0.0423f},
    {0.00656f, 0.0221f, 0.023f},
    {0.0f, 0.0294f, 0.0183f},
    {0.0f, 0.0146f, 0.0135f},
    {0.0f, 0.0f, 0.0134f},
}};

// Offset in miles between two whole-foot coordinates; the difference is taken wide so that
// coordinates far apart cannot overflow it.
float miles(std::int32_t from, std::int32_t to) {
  return static_cast<float>(static_cast<std::int64_t>(from) - static_cast<std::int64_t>(to)) /
         kFeetPerMile;
}

}  // namespace

float storm_area(const Stormc& C) {
  const float dx = miles(C.ISCX, C.ISX);
  const float dy = miles(C.ISCY, C.ISY);
  const float d = std::sqrt(dx * dx + dy * dy);
  if (!(d > 0.0f)) return 1.0f;
  const float t = C.THETA * kPi / 180.0f;
  const float u = dx * std::cos(t) - dy * std::sin(t);
  const float v = dy * std::cos(t) + dx * std::sin(t);
  const float r = std::sqrt(u * u + v * v / (C.ASPECT * C.ASPECT));
  float EAREA = r * (C.ASPECT * r) * kPi;
  if (EAREA < 1.0f) EAREA = 1.0f;
  return EAREA;
}

std::int32_t area_class(float EAREA) {
  std::int32_t k = 1;
  if (EAREA > 10.0f) k = 2;
  if (EAREA > 20.0f) k = 3;
  return k;
}

void QDX(Depths& PDEP, std::int32_t IRI, const Stormc& C) {
  const float EAREA = storm_area(C);
  float f = std::pow(EAREA, -0.1096f) * FRI.at(static_cast<std::size_t>(IRI - 1));
  if (f > 1.0f) f = 1.0f;
  for (std::size_t i = 0; i < 4; ++i) PDEP[i] = PDEP[i] * f;

  const auto k = static_cast<std::size_t>(area_class(EAREA) - 1);
  for (std::size_t i = 4; i < 13; ++i) {
    PDEP[i] = PDEP[i] * std::pow(EAREA, -BDA[i - 4][k]) * ADA[i - 4][k];
  }
}

}  // namespace talwen::qdx
