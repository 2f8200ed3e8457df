// COMB: entry of a combine operation.
#pragma once

namespace talwen {

struct Talwen;

// COMB's own values, kept from one call to the next.
struct CombState {};

void COMB(Talwen& run);

}  // namespace talwen
