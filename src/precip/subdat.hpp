// SUBDAT: QDX's coordinate preparation (menu choice 1). Copies an intermediate file card by
// card into the QDX working file NAME.QDX and puts after every subbasin's "*S" record a
// "*C" record with the plan coordinates of the subbasin's point and its peak time, asked
// on SUBDAT.SCR. Also the "*C" record itself, which QDX's run reads back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "context.hpp"
#include "records.hpp"

namespace talwen::qdx {

// A "*C" record: the subbasin's point in whole feet and the time of its precipitation
// peak in percent of the storm duration.
struct CRecord {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  float PEAK = 0;
};

void write_c_record(UnitTable& units, std::int32_t unit, const CRecord& record);
// Reads X, Y and the peak time of a "*C" record, as the interpreter does; `record` is
// changed only when the whole card reads.
ReadStatus read_c_record(std::string_view card, CRecord& record);
// The storm-centre lookup's read of X and Y.
ReadStatus read_c_point(std::string_view card, std::int32_t& X, std::int32_t& Y);

// A coordinate typed into a form, in whole feet: the value moved 0.1 away from zero (plus
// 0.1, or minus 0.1 for a negative value) and truncated toward zero, so that a whole number
// whose binary value falls just short of it keeps it on either side of zero: -3000 stays
// -3000, -1234.95 becomes -1235 as 1234.95 becomes 1235.
std::int32_t whole_feet(float value);

// True when a coordinate typed into a form is finite and its whole feet fit the "*C"
// record's I10 fields within a 32-bit integer: -999999999 to 2147483647.
bool coordinate_fits(float value);

// The warning window that refuses a coordinate that does not fit; the caller then shows its
// form again with the values it holds.
void refuse_coordinate(RunContext& run);

// SUBDAT's own values kept from call to call.
struct SubdatState {
  std::string KK = blanks(6);  // identifier of the last "KK" card read
};

// Runs the coordinate preparation: EDATA.SCR for the base name, then the copy. Units 6
// (the intermediate file) and 7 (the working file) are left open for the main program to
// close.
void SUBDAT(RunContext& run, SubdatState& state);

}  // namespace talwen::qdx
