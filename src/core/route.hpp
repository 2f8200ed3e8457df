// ROUTE: entry of a routing reach.
#pragma once

#include <cstdint>

namespace talwen {

struct Talwen;

void ROUTE(Talwen& run, std::int32_t& METRIC);

}  // namespace talwen
