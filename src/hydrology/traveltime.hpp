// The travel-time equations of the subbasin lag: regional flow estimate, overland, gutter,
// pipe and channel travel times in minutes, in the working units feet, inches (pipe
// diameters), feet (channel widths), cubic feet per second and ratios. Pure computations,
// used by LAG and by the lag-time calculator.
#pragma once

#include <cstdint>
#include <string_view>

namespace talwen {

// Regional flow estimate in whole cubic feet per second for an area in square miles.
std::int32_t regional_flow(std::int32_t IRI, float AREA);

// Overland time, minutes, for the upper-case code LU: "C" 3, "R" 9, "O" by the kinematic
// iteration from the slope SO; any other code 0. `converged` is false when the iteration
// ended without converging (the fall-back time is returned).
float overland_time(std::string_view LU, float SO, std::int32_t IRI, bool& converged);

// Gutter time, minutes, for a gutter length in feet and its slope.
float gutter_time(float LG_feet, float SG);

// Reach time, minutes, of one reach of upper-case type TY ("X" bypassed: 0; "C" pipe; "R"
// rectangular channel; anything else trapezoidal channel) with slope S, Manning n XN and the
// working length L, diameter or width D and flow Q. XN takes the pipe and rectangular
// defaults; D and Q are completed as the equations complete them. `converged` is false when
// the trapezoidal n iteration fell back to 0.04.
float reach_time(std::string_view TY, float S, float& XN, float L, float& D, float& Q,
                 std::int32_t IRI, bool& converged);

}  // namespace talwen
