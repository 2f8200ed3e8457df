// COMB: entry of a combine operation.
#pragma once

namespace talwen {

struct Talwen;

// COMB's own values, kept from one call to the next. None: its counters live in COMBST,
// because the state record carries them through a pause.
struct CombState {};

void COMB(Talwen& run);

}  // namespace talwen
