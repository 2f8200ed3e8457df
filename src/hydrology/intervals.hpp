// Tables of the travel-time lag and of the basin n by recurrence interval. Index IRI = 1..8
// stands for 2, 5, 10, 25, 50, 100, 200 and 500 years. Used by LAG, BASINN and the lag-time
// calculator.
#pragma once

#include "tables.hpp"

namespace talwen {

// Rainfall intensity i = AIDF(IRI) x t^BIDF(IRI), inches per hour, for t in minutes.
inline constexpr Table1<8> AIDF = {{3.76f, 6.29f, 8.13f, 11.02f, 13.62f, 15.75f, 18.41f, 22.07f}};
inline constexpr Table1<8> BIDF = {
    {-0.519f, -0.558f, -0.576f, -0.601f, -0.624f, -0.627f, -0.642f, -0.651f}};

// Regional reach flow Q = AQR(IRI) x A^BQR(IRI), cubic feet per second, for A in square miles.
inline constexpr Table1<8> AQR = {{109.0f, 200.0f, 272.0f, 360.0f, 450.0f, 580.0f, 670.0f, 850.0f}};
inline constexpr Table1<8> BQR = {{0.66f, 0.68f, 0.69f, 0.72f, 0.72f, 0.72f, 0.73f, 0.74f}};

// FACN(row, IRI): row 1 multiplies the pipe travel time and the developed basin n values,
// row 2 the natural ones.
inline constexpr Table2<2, 8> FACN = {{{{1.0f, 1.0f, 1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f},
                                        {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}}}};

}  // namespace talwen
