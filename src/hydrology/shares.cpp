// The sum check, the record factors and the window helpers of land-use shares.
#include "shares.hpp"

#include <cmath>
#include <string>

#include "areas.hpp"
#include "context.hpp"
#include "tables.hpp"

namespace talwen {

ShareTotals share_totals(float AREA, std::int32_t IAU, std::int32_t METRIC) {
  ShareTotals t;
  t.TOL = IAU == 0 ? 0.01f : 0.005f;
  // Converted once here, so that the sum check and its error window compare and print the same
  // area.
  t.ATOT = entered_area(AREA, METRIC, IAU);
  return t;
}

// The order settles overlaps: with TOL 0.005 and ATOT 100.3, a sum of 100.3 is within 0.5 of 100
// and counts as percent, not area.
ShareConvention check_sum(float SUM, const ShareTotals& totals) {
  const float TOL = totals.TOL;
  const float ATOT = totals.ATOT;
  if (std::fabs(SUM - 100.0f) < 100.0f * TOL) return ShareConvention::percent;
  if (std::fabs(SUM - 1.0f) < TOL) return ShareConvention::decimal;
  if (std::fabs(SUM - ATOT) < ATOT * TOL) return ShareConvention::area;
  return ShareConvention::none;
}

void show_sum_error(RunContext& run, const ShareTotals& totals, float SUM, std::int32_t IAU,
                    std::int32_t METRIC) {
  static const Layout kText(
      R"((//////2X,A1,8X,A1,2X,"SUM OF ENTERED VALUES DOES NOT EQUAL EXPECTED TOTAL."/2X,A1,8X,A1,2X,"EXPECTED TOTAL SHOULD BE;"/2X,A1,8X,A1,2X,7X,"100 FOR ENTRY IN PERCENT,"/2X,A1,8X,A1,2X,7X,"1.0 FOR ENTRY IN DECIMAL,"/2X,A1,8X,A1,2X,3X,F7.3," FOR ENTRY IN ",A8/2X,A1,8X,A1,2X,"SUM OF ENTERED VALUES EQUALS ",F7.3//2X,A1,8X,A1,2X,"PRESS RETURN."))");
  // The unit label is looked up by system (1 English, 2 metric) and by IAU counted from 1.
  show_window(run, kErrorWindow, kText, {totals.ATOT, UNLAB(METRIC == 0 ? 1 : 2, IAU + 1), SUM});
}

// F8.3 leaves four digits before the point, so 9999.999 fills the field.
void show_area_refusal(RunContext& run, std::int32_t IAU, std::int32_t METRIC) {
  static const Layout kText(
      R"((///////2X,A1,8X,A1,2X,"LAND-USE AREA TOO LARGE FOR THE INTERMEDIATE FILE."/2X,A1,8X,A1,2X,"EACH AREA MUST BE LESS THAN 10000 ",A8//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT."))");
  show_window(run, kErrorWindow, kText, {UNLAB(METRIC == 0 ? 1 : 2, IAU + 1)});
}

RecordFactors record_factors(float SUM, float ATOT, float tol, ShareConvention accepted) {
  // The band scales with the sum itself, not with the expected total as in check_sum.
  const float band = tol * SUM;
  RecordFactors f;
  bool found = false;
  if (std::fabs(SUM - 1.0f) <= band) {
    f = {ATOT, 100.0f};
    found = true;
  }
  if (std::fabs(SUM - 100.0f) <= band) {
    f = {ATOT / 100.0f, 1.0f};
    found = true;
  }
  // Overrides an earlier match: SUM 100 with ATOT 100.3 and tol 0.005 gives area factor 1, not
  // 1.003.
  if (std::fabs(SUM - ATOT) <= band) {
    f = {1.0f, 100.0f / ATOT};
    found = true;
  }
  if (found) return f;
  // Reached, for example, by SUM 99.2 accepted as percent at TOL 0.01: it is 0.8 off, but the band
  // at tol 0.005 is 0.496.
  switch (accepted) {
    case ShareConvention::decimal:
      return {ATOT, 100.0f};
    case ShareConvention::percent:
      return {ATOT / 100.0f, 1.0f};
    case ShareConvention::area:
      return {1.0f, 100.0f / ATOT};
    case ShareConvention::none:
      break;
  }
  // Both factors are still 0 here.
  return f;
}

}  // namespace talwen
