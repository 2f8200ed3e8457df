// One run of TALWEN: the shared run state plus the values each module of the preprocessor
// keeps from one call to the next.
#pragma once

#include "comb.hpp"
#include "context.hpp"
#include "global.hpp"
#include "inter.hpp"
#include "route.hpp"
#include "sbasin.hpp"

namespace talwen {

struct Talwen : RunContext {
  using RunContext::RunContext;

  GlobalState global;
  SbasinState sbasin;
  InterState inter;
  RouteState route;
  CombState comb;
};

}  // namespace talwen
