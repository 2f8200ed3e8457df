// GLOBAL of QDX: the run driver of both menu choices. MODE 0 runs the coordinate
// preparation; MODE 1 sets up a run for a storm centred at a chosen point and generates
// the HEC-1 input data file and the summary report through the interpreter.
#pragma once

#include <cstdint>

namespace talwen::qdx {

struct QdxRun;

void GLOBAL(QdxRun& run, std::int32_t& MODE, std::int32_t& IBATCH);

}  // namespace talwen::qdx
