// GLOBAL of QDX: MODE 0 hands over to SUBDAT; MODE 1 is the storm-centred run.
#include "qdx_global.hpp"

#include "global.hpp"
#include "qdx_run.hpp"
#include "subdat.hpp"

namespace talwen::qdx {

void GLOBAL(QdxRun& run, std::int32_t& MODE, std::int32_t& IBATCH) {
  start_of_call(run);
  run.global.IOUT = 2;
  IBATCH = 0;
  if (MODE == 0) {
    SUBDAT(run, run.subdat);
    return;
  }
}

}  // namespace talwen::qdx
