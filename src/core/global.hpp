// GLOBAL: the run driver of menu choices 1 and 2 and of a batch run: project set-up and
// resume, generation set-up, and the operation loop with its checkpoint and end checks.
#pragma once

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

#include "intfile.hpp"
#include "records.hpp"
#include "units.hpp"

namespace talwen {

struct Talwen;

// GLOBAL's own values, kept from one call to the next.
struct GlobalState {
  // Both modes.
  std::int32_t METRIC = 0;        // input units: 0 English, 1 metric
  std::string OUT1 = blanks(10);  // intermediate file (building) or outputs (generation)
  std::int32_t NMINO = 0;         // time interval of the "IT" card read; 0 for a new project
  std::int32_t IOUT = 4;   // outputs: 1 data file, 2 data file and summary, 3 summary, 4 building
  std::int32_t IWARN = 0;  // a warning block was written
  std::int32_t PIUI = 0;
  std::int32_t LINES = 0;  // lines on the current summary page
  std::int32_t NHEAD = 0;  // header records read so far; becomes NCARD
  bool FAILED = false;     // a batch generation ended in a fatal error: exit status 1

  // New-project form.
  std::string T1 = blanks(60), T2 = blanks(60), T3 = blanks(60);  // titles
  std::int32_t IR = 0;  // recurrence interval, years (also from the "*G" record)
  std::int32_t LS = 0;  // storm length, hours or days (also from the "*G" record)
  std::string SWL = blanks(1), SWA = blanks(1);  // length and area unit letters
  float TBA = 0;  // total area in the entered units (also from the "*G" record)
  std::int32_t IPRT = 0;
  std::string DSW = blanks(1);  // "Y" asks for the "*D" marker

  // The "IT" values: written for a new project, read from the header in generation
  // (NMIN there is NMINO; the start day is held apart from the run date).
  ItCard IT;
  std::int32_t JXMIN = 0;  // time interval of the "PI" cards

  // Generation.
  std::string IN1 = blanks(10);  // base name of the intermediate file
  std::string SWP = blanks(1), SWS = blanks(1), SWSRU = blanks(1), SWSLU = blanks(1);
  std::string METOUT_LETTER = blanks(1);  // "S" or "M" asks for metric output
  std::int32_t ISWSRU = 0;                // initial losses from the recurrence-interval table
  std::int32_t ISWLU = 0;                 // standard time interval and number of ordinates
  std::int32_t METOUT = 0;                // metric HEC-1 output
  std::int32_t IR_OVERRIDE = 0, LS_OVERRIDE = 0;  // batch parameters 6 and 7, 0 = none
  float TBA_OVERRIDE = 0;                         // batch parameter 8, 0 = none
  std::string KKTEXT = blanks(78);                // columns 3-80 of the first "KK" card
  std::string AREA_LABEL = blanks(2), LENGTH_LABEL = blanks(2);  // from the "*G" record
};

// The run-state values every call starts from (QDX's run driver starts from them too).
void start_of_call(Talwen& run);

// The steps of an interactive generation set-up that QDX's run driver shares, in their
// order. The header records up to the first "KK" card into CARDS with their checks and
// windows; false: the generation ends.
bool read_generation_header(Talwen& run);
// The total area, the time-step and start-date checks, NMIN and JXMIN.
void settle_generation_header(Talwen& run);
// The header cards to the data file; `in_place_of_g` writes the card that stands where the
// "*G" record was (none: the record is left out).
void write_generation_header(Talwen& run, const std::function<void()>& in_place_of_g);
// PDATA.SCR: the project file NAME.`extension` opened on unit 7, IOUT, ISWSRU, ISWLU and
// METOUT from the output switches (the form asks for metric output when `metric_output`;
// else the output is in English units), and NAME.PRN opened on unit 8 when the summary
// report is wanted. False: back to the menu. `where` names the caller in a failure message
// of the form.
bool generation_outputs(Talwen& run, std::string_view extension, bool metric_output,
                        std::source_location where = std::source_location::current());
// True when the generation writes the summary report (IOUT 2 or 3).
bool generation_summary_wanted(const GlobalState& G);
void generation_lag_limits(Talwen& run);
// The subbasin-count and area checks after the last card, and the errors window.
void generation_end_checks(Talwen& run);
// Table entries of the summary's title block, by index from 1: years of IRI, storm length
// number and its unit word ("Hours" or "Days ") of ILS, and the name of month 1..12.
std::int32_t recurrence_years(std::int32_t IRI);
std::int32_t storm_length(std::int32_t ILS);
std::string_view duration_label(std::int32_t ILS);
std::string_view run_month_name(std::int32_t month);
// The three project title lines (CTEXT 1-3, 60 columns each) to the summary report.
void write_summary_titles(Talwen& run);

// A value of generation that could not be written (ValueOutOfRange) is a fatal error: the
// error window in an interactive run (IBATCH 0), the fatal block in the data file of a
// batch run; NOP is then 6.
void generation_out_of_range(Talwen& run, std::int32_t IBATCH, const ValueOutOfRange& v);

void GLOBAL(Talwen& run, std::int32_t& MODE, std::int32_t& IBATCH);

}  // namespace talwen
