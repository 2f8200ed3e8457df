// NLAG: the lag of one subbasin for the lag-time calculator, by the basin-n lag equation
// (NLAG2.SCR, BASINN on request) or by overland, gutter and reach travel times (NLAG3.SCR or
// MNL3.SCR and the continuation pages). It takes the recurrence interval from its own forms,
// applies no lag limits and writes no records. Called by LAGTIME only.
#pragma once

#include <cstdint>
#include <string_view>

namespace talwen {

struct RunContext;

// LT: "C" or "c" travel times, anything else the basin-n equation. AREA: subbasin area,
// square miles. LAGM: working value, 0 on return. SID: subbasin identifier (form titles).
// IOUT: 2 when the calculator's summary file is open on unit 8 (the lag lines are written
// there), 1 otherwise. MAXLIN, LINES: page length and lines used on the current page of that
// file. IAU: area units, passed to BASINN. ILU: 0 feet or metres, 1 miles or kilometres.
// METRIC: 0 English, 1 metric. BAR and BELL come from RUNCOM.
void NLAG(RunContext& run, std::string_view LT, float AREA, std::int32_t& LAGM,
          std::string_view SID, std::int32_t IOUT, std::int32_t MAXLIN, std::int32_t& LINES,
          std::int32_t IAU, std::int32_t ILU, std::int32_t METRIC);

}  // namespace talwen
