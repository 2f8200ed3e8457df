// One run of TALWEN: the shared run state plus the values GLOBAL keeps from one call to the
// next (the other modules keep nothing of their own between calls).
#pragma once

#include "comb.hpp"
#include "context.hpp"
#include "global.hpp"
#include "inter.hpp"
#include "route.hpp"
#include "sbasin.hpp"
#include "variant.hpp"

namespace talwen {

struct Talwen : RunContext {
  using RunContext::RunContext;

  GlobalState global;
  GenerationVariant* variant = nullptr;  // QDX's steps of generation; none in TALWEN
};

}  // namespace talwen
