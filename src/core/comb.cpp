#include "comb.hpp"

#include "talwen.hpp"

namespace talwen {

void COMB(Talwen&) {}

}  // namespace talwen
