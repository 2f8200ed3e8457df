// BASINN: the basin "n" of the basin-n lag equation, the area-weighted mean of the n values
// of the land-use classes in their developed or natural condition. Entry mode takes the
// shares from BN.SCR (MBN.SCR in metric runs) and shows the result with a redo; compute
// mode works from the shares the interpreter read, with a warning block for a bad sum.
#include "basinn.hpp"

#include <string>

#include "blocks.hpp"
#include "context.hpp"
#include "intervals.hpp"
#include "intfile.hpp"
#include "shares.hpp"
#include "tables.hpp"

namespace talwen {
namespace {

// BNTAB(condition, class): basin n of land-use class 1..18, developed (1) or natural (2).
constexpr Table2<2, 18> BNTAB = {
    {{{0.030f, 0.031f, 0.032f, 0.033f, 0.034f, 0.035f, 0.037f, 0.040f, 0.042f, 0.046f, 0.050f,
       0.053f, 0.056f, 0.060f, 0.065f, 0.070f, 0.075f, 0.080f},
      {0.067f, 0.070f, 0.071f, 0.072f, 0.073f, 0.074f, 0.076f, 0.080f, 0.084f, 0.088f, 0.090f,
       0.093f, 0.096f, 0.100f, 0.110f, 0.115f, 0.120f, 0.150f}}}};

using Shares = ShareTable<2>;

// SUM of the 36 shares and the basin n weighted by them, summed condition by condition
// (developed, then natural), classes 1 to 12 and then 13 to 18: the n values of classes 1
// to 12 are scaled by the recurrence-interval factor FACN, those of 13 to 18 never. A sum
// of 0 (possible only in compute mode) gives the basin n 0, which the lag takes as
// incomplete.
float basin_n(Shares& BNSHR, std::int32_t IRI, float& SUM) {
  SUM = 0.0f;
  float weighted = 0.0f;
  for (std::int32_t J = 1; J <= 2; ++J) {
    for (std::int32_t I = 1; I <= 12; ++I) {
      const float x = share(BNSHR, J, I);
      SUM = SUM + x;
      weighted = weighted + FACN(J, IRI) * x * BNTAB(J, I);
    }
    for (std::int32_t I = 13; I <= 18; ++I) {
      const float x = share(BNSHR, J, I);
      SUM = SUM + x;
      weighted = weighted + x * BNTAB(J, I);
    }
  }
  return SUM == 0.0f ? 0.0f : weighted / SUM;
}

void enter(RunContext& run, float& BN, std::string_view SID, Shares& BNSHR, std::int32_t IAU,
           float& SUM, const ShareTotals& totals, std::int32_t IRI, std::int32_t METRIC,
           bool for_records) {
  static const Layout kTitle(R"((2X,A1,"  SUBBASIN ",A6))");
  static const Layout kShare("(F8.3)");
  static const Layout kResult(
      R"((////////2X,A1,8X,A1,8X,"Calculated basin ""n"" equals ",F5.3,"."//2X,A1,8X,A1,8X,"Enter ""0"" or press return to continue,"/2X,A1,8X,A1,8X,"enter ""1"" and press return to redo: "\))");
  for (auto& row : BNSHR) row.fill(0.0f);
  run.forms.use(METRIC == 0 ? "BN.SCR" : "MBN.SCR");
  run.console.write(kTitle, {std::string_view(run.RUNCOM.BAR), fixed_text(SID, 6)});
  for (;;) {
    if (run.forms.screen() != kAcceptKey) continue;
    for (std::int32_t I = 1; I <= 12; ++I) {
      run.forms.recover("W", I, kShare, &share(BNSHR, 1, I));
      run.forms.recover("X", I, kShare, &share(BNSHR, 2, I));
    }
    for (std::int32_t I = 1; I <= 6; ++I) {
      run.forms.recover("W", I + 12, kShare, &share(BNSHR, 1, I + 12));
      run.forms.recover("Y", I, kShare, &share(BNSHR, 2, I + 12));
    }
    BN = basin_n(BNSHR, IRI, SUM);
    const ShareConvention accepted = check_sum(SUM, totals);
    if (accepted == ShareConvention::none) {
      show_sum_error(run, totals, SUM, IAU, METRIC);
      continue;
    }
    const RecordFactors factors =
        record_factors(SUM, totals.ATOT, kLandUseRecordTolerance, accepted);
    if (for_records && !areas_fit(BNSHR, factors)) {
      show_area_refusal(run, IAU, METRIC);
      continue;
    }
    // Shares that balance a negative one can give a percentage beyond its field.
    const auto fits = [](std::int32_t J, std::int32_t I, float area, float percent) {
      return ln_land_use_fits({blanks(1), I, blanks(29), J, blanks(4), area, percent});
    };
    if (for_records && !records_fit(BNSHR, factors, fits)) {
      show_does_not_fit(run, "A LAND-USE PERCENTAGE", "*LN");
      continue;
    }
    if (!redo_reply(show_window(run, kMessageWindow, kResult, {BN}))) return;
  }
}

}  // namespace

void BASINN(RunContext& run, float AREA, float& BN, std::string_view SID,
            std::array<std::array<float, 18>, 2>& BNSHR, std::int32_t IAU, float& SUM, float& ATOT,
            std::int32_t MODE, std::int32_t& IWARN, std::int32_t IRI, std::int32_t METRIC,
            std::int32_t IOUT, bool for_records) {
  const ShareTotals totals = share_totals(AREA, IAU, METRIC);
  ATOT = totals.ATOT;
  if (MODE != 1) {
    enter(run, BN, SID, BNSHR, IAU, SUM, totals, IRI, METRIC, for_records);
    return;
  }
  BN = basin_n(BNSHR, IRI, SUM);
  if (check_sum(SUM, totals) == ShareConvention::none) {
    static const Layout kBlock(
        R"(("* "/"*  *** WARNING ***  BASIN-N"/"*  SUM OF ENTERED VALUES DOES NOT EQUAL EXPECTED TOTAL."/"*  EXPECTED TOTAL SHOULD BE;"/"*         100 FOR ENTRY IN PERCENT,"/"*         1.0 FOR ENTRY IN DECIMAL,"/"*     ",F7.3," FOR ENTRY IN ",A8/"*  SUM OF ENTERED VALUES EQUALS ",F7.3/"* "))");
    write_warning(run, IOUT, IWARN, kBlock, {ATOT, UNLAB(METRIC == 0 ? 1 : 2, IAU + 1), SUM});
  }
}

}  // namespace talwen
