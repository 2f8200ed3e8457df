// One run of QDX: TALWEN's run state (QDX generates through the same interpreter and
// subbasin generation) plus the values QDX's own modules keep from one call to the next.
#pragma once

#include "subdat.hpp"
#include "talwen.hpp"

namespace talwen::qdx {

struct QdxRun : Talwen {
  using Talwen::Talwen;

  SubdatState subdat;
};

}  // namespace talwen::qdx
