// Placeholders of the lag and loss computations while they are being written: they
// compute nothing.
#include <array>
#include <cstdint>
#include <string_view>

#include "basinn.hpp"
#include "ii.hpp"
#include "lag.hpp"

namespace talwen {

void II(RunContext&, std::int32_t, std::int32_t, float, float, std::int32_t, float& SUM,
        std::int32_t&, std::int32_t, std::int32_t) {
  SUM = 0.0f;
}

void BASINN(RunContext&, float, float& BN, std::string_view, std::array<std::array<float, 18>, 2>&,
            std::int32_t, float& SUM, float& ATOT, std::int32_t, std::int32_t&, std::int32_t,
            std::int32_t, std::int32_t) {
  BN = 0.0f;
  SUM = 0.0f;
  ATOT = 0.0f;
}

void LAG(RunContext&, std::int32_t, std::string_view, std::int32_t, std::int32_t, float,
         std::int32_t&, std::int32_t, std::int32_t) {}

}  // namespace talwen
