// Unit hydrograph ordinates from UGRAPH: ordinate i falls at (NMIN x i) x 100 / L / 5 steps
// of 5 % of L, L being the lag plus half the interval, in minutes. Float arithmetic in the
// order of the formulas, since the printed digits depend on it.
#include "unitgraph.hpp"

#include <cstddef>
#include <stdexcept>

#include "tables.hpp"

namespace talwen {

std::int32_t max_ordinates(std::int32_t IVER) {
  if (IVER == 1) return 150;
  if (IVER == 2) return 300;
  throw std::out_of_range("HEC-1 version out of range");
}

std::int32_t unit_hydrograph(std::int32_t NMIN, float TLAG, float Ao, std::int32_t IVER,
                             UnitHydrograph& U) {
  const std::int32_t N = max_ordinates(IVER);
  U.fill(0.0f);
  const float L = static_cast<float>(NMIN) * 0.5f + TLAG * 60.0f;
  const float divisor = static_cast<float>(NMIN) * 0.5f / 60.0f + TLAG;
  for (std::int32_t i = 1; i <= N; ++i) {
    // The integer product cannot overflow for any interval a card can hold.
    const float x = static_cast<float>(static_cast<std::int64_t>(NMIN) * i * 100) / L / 5.0f;
    // j = x + 0.5 truncated, at least 1; past entry 120 the graph has ended. The test is
    // made on the real value, so a time that is not finite ends the graph too.
    const float rounded = x + 0.5f;
    if (!(rounded < 121.0f)) return i - 1;
    const std::int32_t j = rounded < 1.0f ? 1 : static_cast<std::int32_t>(rounded);
    U[static_cast<std::size_t>(i - 1)] = Ao * PTABLE.UGRAPH(j) * 26.89f / divisor;
  }
  // All N ordinates computed: the recession ends before the first ordinate that is below
  // 1 and smaller than the one before it; the ordinate after the last counts as 0.
  for (std::int32_t i = 2; i <= N + 1; ++i) {
    const float before = U[static_cast<std::size_t>(i - 2)];
    const float here = i <= N ? U[static_cast<std::size_t>(i - 1)] : 0.0f;
    if (before > here && here < 1.0f) {
      for (std::int32_t k = i; k <= N; ++k) U[static_cast<std::size_t>(k - 1)] = 0.0f;
      return i - 1;
    }
  }
  return N;
}

}  // namespace talwen
