// The travel-time equations of the subbasin lag: regional flow estimate, overland, gutter,
// pipe and channel travel times in minutes, in the working units feet, inches (pipe
// diameters), feet (channel widths), cubic feet per second and ratios, and the conversions
// of the entries into those units. Pure computations, used by LAG and by the lag-time
// calculator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talwen {

// Each iteration of the overland time and of the trapezoidal n stops after this many rounds.
inline constexpr std::int32_t kTravelIterations = 20;
// Overland time, minutes, taken when the overland iteration does not converge: the 0.20
// hours that the no-convergence window states.
inline constexpr float kOverlandFallback = 12.0f;
// Manning n of a trapezoidal channel whose n iteration does not converge.
inline constexpr float kTrapezoidalFallbackN = 0.04f;

// A one-letter code that is a lower-case letter among `letters` becomes upper case; other
// codes stay as entered.
inline void raise_case(std::string& code, std::string_view letters) {
  if (code.size() == 1 && letters.find(code[0]) != std::string_view::npos) {
    code[0] = static_cast<char>(code[0] - 'a' + 'A');
  }
}

// Regional flow estimate in whole cubic feet per second for an area in square miles.
std::int32_t regional_flow(std::int32_t IRI, float AREA);

// Overland time, minutes, for the upper-case code LU: "C" 3, "R" 9, "O" by the kinematic
// iteration from the slope SO; any other code 0. `converged` is false when the iteration
// ended without converging (the fall-back time is returned). `iterations`, when given,
// receives the number of rounds of the iteration (0 for "C", "R" and other codes).
float overland_time(std::string_view LU, float SO, std::int32_t IRI, bool& converged,
                    std::int32_t* iterations = nullptr);

// Gutter time, minutes, for a gutter length in feet and its slope.
float gutter_time(float LG_feet, float SG);

// Reach time, minutes, of one reach of upper-case type TY ("X" bypassed: 0; "C" pipe; "R"
// rectangular channel; anything else trapezoidal channel) with slope S, Manning n XN and the
// working length L, diameter or width D and flow Q. XN takes the pipe and rectangular
// defaults; D and Q are completed as the equations complete them. `converged` is false when
// the trapezoidal n iteration fell back to 0.04. `iterations`, when given, receives the
// rounds of the trapezoidal n iteration (0 when none ran).
float reach_time(std::string_view TY, float S, float& XN, float L, float& D, float& Q,
                 std::int32_t IRI, bool& converged, std::int32_t* iterations = nullptr);

// True when a reach with these working values can be computed: positive slope and length,
// a positive diameter (width) or flow, and neither of them nor the n negative. Any other
// reach would take a power of zero or of a negative number.
bool reach_computable(float S, float XN, float L, float D, float Q);

// True when TY names a reach type: "C" pipe, "R" rectangular or "T" trapezoidal channel.
inline bool is_reach_type(std::string_view TY) { return TY == "C" || TY == "R" || TY == "T"; }

// ---- Working units -------------------------------------------------------------------

// A reach or gutter length in feet from feet or miles (English, by ILU 0 or 1), metres or
// kilometres (metric, METRIC nonzero).
float working_length(float L, std::int32_t ILU, std::int32_t METRIC);
// A pipe diameter in inches (type "C"; metres in metric runs) or a channel bottom width in
// feet (any other type; metres in metric runs).
float working_width(std::string_view TY, float D, std::int32_t METRIC);
// A flow in cubic feet per second from cfs or, in metric runs, cubic metres per second.
float working_flow(float Q, std::int32_t METRIC);
// The regional estimate as stored in the entry units: cfs, or cubic metres per second in
// metric runs (so that working_flow gives the whole estimate back).
float regional_flow_entry(std::int32_t IRI, float AREA, std::int32_t METRIC);

}  // namespace talwen
