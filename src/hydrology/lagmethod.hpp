// The parts of LAG that its two methods share: the arguments of one call, the lag forms'
// title line, and the end of every call (lag rules, then the "*S" record in entry mode).
// Each method's entry and compute code is a function of this shape; LAG chooses it by LT.
#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>

#include "lag.hpp"
#include "layout.hpp"

namespace talwen {

struct RunContext;

// The arguments of one LAG call, and ADJ: 0 at the start of the call, 1 once a lag rule
// applied in entry mode; while it is 1 the method writes no lag records of its own, so that
// the "*S" record alone holds the lag.
struct LagCall {
  RunContext& run;
  std::int32_t IRI;
  std::string_view SID;
  std::int32_t MODE;
  std::int32_t MINLAG;
  float MAXLAG;
  std::int32_t& IWARN;
  std::int32_t METRIC;
  std::int32_t IOUT;
  std::int32_t ADJ = 0;

  bool entry() const { return MODE != 1; }
};

// How a method's entry ends: its lag and records are done, or the user left its form for the
// method form LAG1.SCR.
enum class MethodEnd { done, method_form };

// "USE," of one of the lag forms followed by its title line with the subbasin identifier
// (the lag-time calculator's forms too). `where` names the caller in a failure message.
void use_lag_form(RunContext& run, std::string_view form, std::string_view SID,
                  std::source_location where = std::source_location::current());
void use_lag_form(LagCall& call, std::string_view form);

// The result window's text of both methods, with the lag in hours; its reply "1" asks for a
// redo.
const Layout& lag_result_text();

// The end of every LAG call, once a method has put its lag into TLAG: the lag rules (ADJ set
// by them) and, in entry mode, the "*S" record with the zone, elevation and final lag.
// Returns true when the method's own lag records are to follow: entry mode and ADJ 0.
bool finish_lag(LagCall& call, LongLag long_lag);

// The methods. Entry mode shows their forms and windows and ends with finish_lag and their
// records; compute mode works from LAGCOM as the interpreter filled it.
MethodEnd basin_n_method(LagCall& call);
MethodEnd travel_time_method(LagCall& call);

}  // namespace talwen
