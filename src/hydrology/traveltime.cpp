// The travel-time equations of the subbasin lag and the conversions of the entries into
// their working units. Every product is evaluated in 32-bit reals from left to right, as
// the equations are written, so that the printed digits come out the same everywhere.
#include "traveltime.hpp"

#include <cmath>

#include "intervals.hpp"
#include "whole.hpp"

namespace talwen {
namespace {

float power(float base, float exponent) { return std::pow(base, exponent); }

// The trapezoidal width from the flow for the channel n `n`.
float trapezoidal_width(float S, float Q, float n) {
  return 0.59f * power(S, -0.19f) * power(Q, 0.38f) * power(n, 0.38f);
}

float pipe_time(float S, float& XN, float L, float& D, float& Q, std::int32_t IRI) {
  if (XN < 0.013f) XN = 0.013f;
  if (Q == 0.0f) Q = 0.000615f * power(S, 0.5f) * power(D, 2.667f) / XN;
  if (D == 0.0f) D = 17.55f * power(XN * Q, 0.38f) * power(S, -0.19f);
  return 0.147f * power(S, -0.5f) * power(D, -0.667f) * XN * L * FACN(1, IRI);
}

float rectangular_time(float S, float& XN, float L, float& D, float& Q) {
  if (XN == 0.0f) XN = 0.016f;
  if (Q == 0.0f) Q = 0.307f * power(S, 0.5f) * power(D, 2.667f) / XN;
  if (D == 0.0f) D = 1.59f * power(XN * Q, 0.38f) * power(S, -0.19f);
  return 0.0281f * power(S, -0.5f) * power(D, -0.667f) * XN * L;
}

// A channel n of 0 is found by iteration from the width (recomputed from the flow in every
// round when the width was not given); XN itself stays 0.
float trapezoidal_time(float S, float XN, float L, float& D, float& Q, bool& converged,
                       std::int32_t& iterations) {
  float n = 0.0f;
  if (XN == 0.0f) {
    n = 0.04f;
    const bool free_width = D == 0.0f;
    if (D < 2.5f) D = 2.5f;
    converged = false;
    while (iterations < kTravelIterations) {
      iterations = iterations + 1;
      if (free_width) D = trapezoidal_width(S, Q, n);
      const float V = 0.995f * power(S, 0.5f) * power(D, 0.667f) / n;
      const float previous = n;
      n = 0.16f * power(D * V * 0.546f, -0.58f);
      if (std::fabs(n - previous) < 0.001f) {
        converged = true;
        break;
      }
    }
    if (!converged) n = kTrapezoidalFallbackN;
  } else {
    n = XN;
    if (D == 0.0f) D = trapezoidal_width(S, Q, n);
  }
  if (Q == 0.0f) Q = 3.98f * power(S, 0.5f) * power(D, 2.667f) / n;
  return power(S, -0.5f) * power(D, -0.667f) * L * n / 59.7f;
}

}  // namespace

std::int32_t regional_flow(std::int32_t IRI, float AREA) {
  return whole(AQR(IRI) * power(AREA, BQR(IRI)) + 0.5f);
}

float overland_time(std::string_view LU, float SO, std::int32_t IRI, bool& converged,
                    std::int32_t* iterations) {
  converged = true;
  if (iterations != nullptr) *iterations = 0;
  if (LU == "C") return 3.0f;
  if (LU == "R") return 9.0f;
  if (LU != "O") return 0.0f;
  // Kinematic wave over 200 feet with an overland n of 0.03, from a first guess of 5
  // minutes for the duration of the rainfall intensity.
  float T = 5.0f;
  for (std::int32_t k = 1; k <= kTravelIterations; ++k) {
    if (iterations != nullptr) *iterations = k;
    const float i = AIDF(IRI) * power(T, BIDF(IRI));
    const float previous = T;
    T = 0.66f * power(SO, -0.31f) * power(200.0f, 0.5f) * power(0.03f, 0.52f) * power(i, -0.38f);
    if (std::fabs(previous - T) < 0.5f) return T;
  }
  converged = false;
  return kOverlandFallback;
}

float gutter_time(float LG_feet, float SG) { return 0.000473f * LG_feet * power(SG, -0.5f); }

float reach_time(std::string_view TY, float S, float& XN, float L, float& D, float& Q,
                 std::int32_t IRI, bool& converged, std::int32_t* iterations) {
  converged = true;
  std::int32_t rounds = 0;
  float time = 0.0f;
  if (TY == "X") {
    time = 0.0f;
  } else if (TY == "C") {
    time = pipe_time(S, XN, L, D, Q, IRI);
  } else if (TY == "R") {
    time = rectangular_time(S, XN, L, D, Q);
  } else {
    time = trapezoidal_time(S, XN, L, D, Q, converged, rounds);
  }
  if (iterations != nullptr) *iterations = rounds;
  return time;
}

bool reach_computable(float S, float XN, float L, float D, float Q) {
  return S > 0.0f && L > 0.0f && XN >= 0.0f && D >= 0.0f && Q >= 0.0f && (D > 0.0f || Q > 0.0f);
}

float working_length(float L, std::int32_t ILU, std::int32_t METRIC) {
  if (METRIC == 0) return ILU == 1 ? L * 5280.0f : L;
  return ILU == 1 ? L * 3280.0f : L * 3.28f;
}

float working_width(std::string_view TY, float D, std::int32_t METRIC) {
  if (METRIC == 0) return D;
  return TY == "C" ? D * 39.36f : D * 3.28f;
}

float working_flow(float Q, std::int32_t METRIC) { return METRIC == 0 ? Q : Q * 35.29f; }

float regional_flow_entry(std::int32_t IRI, float AREA, std::int32_t METRIC) {
  const auto estimate = static_cast<float>(regional_flow(IRI, AREA));
  return METRIC == 0 ? estimate : estimate / 35.29f;
}

}  // namespace talwen
