// GLOBAL's building of a project (menu choice 1), which GLOBAL calls: EDATA.SCR with the
// new-project form or the resume, then the operation loop.
#pragma once

#include <cstdint>

#include "units.hpp"

namespace talwen {

struct Talwen;

// What the set-up leads to: the menu, the call over again (or, inside EDATA.SCR, the form
// again), or the operation loop on a resumed or on a new file.
enum class SetUp { menu, again, resumed, created };

// EDATA.SCR and what its name asks for.
SetUp edata(Talwen& run);
// The operation loop of a file being built, which stands on its state record.
void build(Talwen& run, std::int32_t& MODE);
// A value that could not be written while a file is being built: the operation is dropped
// and the file keeps its last checkpoint.
void building_out_of_range(Talwen& run, const ValueOutOfRange& v);

}  // namespace talwen
