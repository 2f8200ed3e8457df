// COMB: entry of a combine operation.
#pragma once

namespace talwen {

struct Talwen;

void COMB(Talwen& run);

}  // namespace talwen
