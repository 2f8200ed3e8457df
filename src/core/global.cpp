// GLOBAL: project set-up, generation set-up and the operation loop. Not built yet.
#include "global.hpp"

#include "talwen.hpp"

namespace talwen {

void GLOBAL(Talwen& /*run*/, std::int32_t& /*MODE*/, std::int32_t& /*IBATCH*/) {}

}  // namespace talwen
