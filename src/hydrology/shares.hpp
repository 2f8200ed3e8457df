// Land-use shares of a subbasin, as II and BASINN take them: decimal fractions (sum 1),
// percentages (sum 100) or areas in the entry units (sum = the subbasin area in acres,
// square miles, hectares or square kilometres). The sum check, its error window, the
// factors that turn shares into the areas and percentages of the land-use records, and the
// check that those areas fit their record field. Used by II, BASINN and LAG.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "layout.hpp"
#include "windows.hpp"

namespace talwen {

struct RunContext;

// The convention a sum of shares was accepted as, or none.
enum class ShareConvention { none, percent, decimal, area };

// TOL: 0.005, or 0.01 for areas in acres or hectares (IAU 0). ATOT: the subbasin area in
// the entry units of the shares, from AREA in square miles.
struct ShareTotals {
  float TOL = 0;
  float ATOT = 0;
};
ShareTotals share_totals(float AREA, std::int32_t IAU, std::int32_t METRIC);

// The sum check: the first of the percent, decimal and area tests that holds (strict
// comparisons), or none. A sum of 0 never passes.
ShareConvention check_sum(float SUM, const ShareTotals& totals);

// The error window of a sum that was not accepted (entry mode), with its reply.
void show_sum_error(RunContext& run, const ShareTotals& totals, float SUM, std::int32_t IAU,
                    std::int32_t METRIC);

// Factors from a share to the record's area (entry units) and percentage of the subbasin.
struct RecordFactors {
  float area = 0;
  float percent = 0;
};
// The decimal, percent and area tests within `tol` x SUM, in this order, the last that
// holds winning. When none holds (a sum just inside the check's wider band), the factors of
// the convention `accepted` that the sum check found.
RecordFactors record_factors(float SUM, float ATOT, float tol, ShareConvention accepted);

// The tolerance of the factors of the "*LN" land-use records, a fraction of the sum.
inline constexpr float kLandUseRecordTolerance = 0.005f;

// The error window that refuses shares whose record areas would not fit the intermediate
// file's F8.3 field (entry mode), with its reply.
void show_area_refusal(RunContext& run, std::int32_t IAU, std::int32_t METRIC);

// Shares of a subbasin by row (soil group or drainage condition) and land-use class 1..18.
template <std::size_t Rows>
using ShareTable = std::array<std::array<float, 18>, Rows>;

// The share of row J and class I, both counted from 1.
template <std::size_t Rows>
float& share(ShareTable<Rows>& shares, std::int32_t J, std::int32_t I) {
  return shares[static_cast<std::size_t>(J - 1)][static_cast<std::size_t>(I - 1)];
}

// True when the record of every nonzero share fits: `fits(J, I, area, percent)` is the
// record's check for the share of row J and class I.
template <std::size_t Rows, class Fits>
bool records_fit(ShareTable<Rows>& shares, const RecordFactors& f, Fits fits) {
  for (std::int32_t I = 1; I <= 18; ++I) {
    for (std::int32_t J = 1; J <= static_cast<std::int32_t>(Rows); ++J) {
      const float x = share(shares, J, I);
      if (x != 0.0f && !fits(J, I, x * f.area, x * f.percent)) return false;
    }
  }
  return true;
}

// The land-use records hold the area as F8.3; true when every nonzero share's area fits.
template <std::size_t Rows>
bool areas_fit(ShareTable<Rows>& shares, const RecordFactors& f) {
  static const Layout kArea("(F8.3)");
  for (std::int32_t I = 1; I <= 18; ++I) {
    for (std::int32_t J = 1; J <= static_cast<std::int32_t>(Rows); ++J) {
      const float x = share(shares, J, I);
      if (x != 0.0f && !fits_field(kArea, x * f.area)) return false;
    }
  }
  return true;
}

}  // namespace talwen
