#include "route.hpp"

#include "talwen.hpp"

namespace talwen {

void ROUTE(Talwen&, std::int32_t&) {}

}  // namespace talwen
