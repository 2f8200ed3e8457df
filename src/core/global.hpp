// GLOBAL: the run driver of menu choices 1 and 2 and of a batch run: project set-up and
// resume, generation set-up, and the operation loop with its checkpoint and end checks.
#pragma once

#include <cstdint>
#include <string>

#include "records.hpp"

namespace talwen {

struct Talwen;

// GLOBAL's own values, kept from one call to the next.
struct GlobalState {};

void GLOBAL(Talwen& run, std::int32_t& MODE, std::int32_t& IBATCH);

}  // namespace talwen
