// GLOBAL: called by CONTROL for menu choices 1 (build or resume an intermediate file) and 2
// (generate the HEC-1 input data file and the summary report), and once by a batch run.
// Each call starts from the same run-state values and goes to one of GLOBAL's two jobs:
// building a project (global.building.cpp) or its generation (global.generation.cpp).
#include "global.hpp"

#include <cstdint>

#include "global.building.hpp"
#include "global.generation.hpp"
#include "records.hpp"
#include "talwen.hpp"
#include "units.hpp"

namespace talwen {

void start_of_call(Talwen& run) {
  GlobalState& G = run.global;
  Runcom& R = run.RUNCOM;
  R.BELL = std::string(1, kBell);
  R.BAR = std::string(1, kBar);
  R.NHYD = 0;
  G.IT.start_time = 1;
  G.METRIC = 0;
  G.METOUT = 0;
  R.IAU = 1;
  R.ILU = 0;
  G.PIUI = 0;
  G.ISWSRU = 0;
  G.ISWLU = 0;
  G.IWARN = 0;
  R.NOP = 1;
  run.STORM.SUMA = 0.0f;
  G.NHEAD = 0;
  G.NMINO = 0;
  G.LINES = 0;
  G.IOUT = 4;
}

namespace {

// A value that cannot stand in its record was about to be written (ValueOutOfRange). In
// generation it is a fatal error; while a file is being built the operation is dropped and
// the file keeps its last checkpoint.
void out_of_range(Talwen& run, std::int32_t MODE, std::int32_t IBATCH, const ValueOutOfRange& v) {
  if (MODE != 0) {
    generation_out_of_range(run, IBATCH, v);
    return;
  }
  building_out_of_range(run, v);
}

}  // namespace

void GLOBAL(Talwen& run, std::int32_t& MODE, std::int32_t& IBATCH) {
  for (;;) {
    start_of_call(run);
    try {
      if (MODE == 1) {
        // A batch run that ends in a fatal error exits with a failure status.
        if (!generate(run, MODE, IBATCH) && IBATCH != 0) run.global.FAILED = true;
        return;
      }
      const SetUp next = edata(run);
      if (next == SetUp::menu) return;
      if (next != SetUp::again) {
        // A resumed file and a new one are both positioned on their state record.
        build(run, MODE);
        return;
      }
    } catch (const ValueOutOfRange& value) {
      out_of_range(run, MODE, IBATCH, value);
      if (IBATCH != 0) run.global.FAILED = true;
      return;
    }
  }
}

}  // namespace talwen
