// GLOBAL: the run driver of menu choices 1 and 2 and of a batch run. Its two jobs each have
// a file and a header of their own: building a project (global.building.*: project set-up
// and resume, the operation loop with its checkpoint and end checks) and setting up a
// generation, which QDX's run driver shares (global.generation.*).
#pragma once

#include <cstdint>
#include <string>

#include "intfile.hpp"
#include "records.hpp"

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

void GLOBAL(Talwen& run, std::int32_t& MODE, std::int32_t& IBATCH);

}  // namespace talwen
