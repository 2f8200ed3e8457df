// ROUTE: entry of a routing reach.
#pragma once

#include <cstdint>

namespace talwen {

struct Talwen;

// ROUTE's own values, kept from one call to the next.
struct RouteState {};

void ROUTE(Talwen& run, std::int32_t& METRIC);

}  // namespace talwen
