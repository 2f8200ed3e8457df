// II: the impervious fraction and loss rate of a subbasin, area-weighted over its land-use
// shares by soil group. Entry mode takes the shares from II.SCR (MII.SCR in metric runs),
// shows the averages with a redo, and writes one "*I" record per nonzero share; compute
// mode works from the shares the interpreter read, with a warning block for a bad sum.
#include "ii.hpp"

#include <array>
#include <string>

#include "blocks.hpp"
#include "context.hpp"
#include "intfile.hpp"
#include "shares.hpp"
#include "tables.hpp"

namespace talwen {
namespace {

constexpr std::int32_t kIntermediateFile = 7;

// IMPFR(class): impervious fraction of land-use class 1..18.
constexpr Table1<18> IMPFR = {{0.95f, 0.90f, 0.85f, 0.80f, 0.75f, 0.70f, 0.60f, 0.50f, 0.40f, 0.30f,
                               0.25f, 0.20f, 0.15f, 0.10f, 0.05f, 0.02f, 0.01f, 0.01f}};

// FINF(soil group, class): loss rate in inches per hour on soil group B, C, D.
constexpr Table2<3, 18> FINF = {
    {{{0.14f, 0.16f, 0.162f, 0.165f, 0.167f, 0.17f, 0.18f, 0.18f, 0.18f, 0.18f, 0.18f, 0.18f, 0.18f,
       0.18f, 0.18f, 0.18f, 0.19f, 0.25f},
      {0.07f, 0.08f, 0.082f, 0.085f, 0.087f, 0.09f, 0.10f, 0.10f, 0.10f, 0.10f, 0.10f, 0.10f, 0.10f,
       0.10f, 0.10f, 0.10f, 0.11f, 0.16f},
      {0.04f, 0.05f, 0.052f, 0.055f, 0.057f, 0.06f, 0.07f, 0.07f, 0.07f, 0.07f, 0.07f, 0.07f, 0.07f,
       0.07f, 0.07f, 0.07f, 0.08f, 0.12f}}}};

using Shares = ShareTable<3>;

struct Sums {
  float SUM = 0;
  float impervious = 0;
  float loss = 0;
};

// The three sums over soil groups B, C, D and, within each group, classes 1..18.
Sums sums(Shares& LUSHR) {
  Sums s;
  for (std::int32_t J = 1; J <= 3; ++J) {
    for (std::int32_t I = 1; I <= 18; ++I) {
      const float x = share(LUSHR, J, I);
      s.SUM = s.SUM + x;
      s.impervious = s.impervious + x * IMPFR(I);
      s.loss = s.loss + x * FINF(J, I);
    }
  }
  return s;
}

// The averages; a sum of 0 (possible only in compute mode, from "*I" records all 0) gives
// 0 for both rather than a value that is not a number.
void averages(Subext& X, const Sums& s, std::int32_t METRIC) {
  if (s.SUM == 0.0f) {
    X.AVIMP = 0.0f;
    X.AVINF = 0.0f;
    return;
  }
  X.AVIMP = s.impervious / s.SUM;
  X.AVINF = s.loss / s.SUM;
  if (METRIC != 0) X.AVINF = X.AVINF * 25.4f;
}

void compute(RunContext& run, const ShareTotals& totals, std::int32_t IAU, float& SUM,
             std::int32_t& IWARN, std::int32_t METRIC, std::int32_t IOUT) {
  const Sums s = sums(run.SUBEXT.LUSHR);
  SUM = s.SUM;
  if (check_sum(SUM, totals) == ShareConvention::none) {
    static const Layout kBlock(
        R"(("* "/"*  *** WARNING ***  I&I"/"*  SUM OF ENTERED VALUES DOES NOT EQUAL EXPECTED TOTAL."/"*  EXPECTED TOTAL SHOULD BE;"/"*         100 FOR ENTRY IN PERCENT,"/"*         1.0 FOR ENTRY IN DECIMAL,"/"*     ",F7.3," FOR ENTRY IN ",A8/"*  SUM OF ENTERED VALUES EQUALS ",F7.3/"* "))");
    write_warning(run, IOUT, IWARN, kBlock,
                  {totals.ATOT, UNLAB(METRIC == 0 ? 1 : 2, IAU + 1), SUM});
  }
  averages(run.SUBEXT, s, METRIC);
}

// The result window; true when the user asks for a redo.
bool result_window(RunContext& run, float SIR, std::int32_t METRIC) {
  static const Layout kBoth(
      R"((////////2X,A1,8X,A1,2X,"Subbasin average infiltration rate equals ",F4.2,1X,A2,"/hr."/2X,A1,8X,A1,2X,"Subbasin impervious area equals ",F4.1," percent."//2X,A1,8X,A1,2X,"Enter ""0"" or press return to continue,"/2X,A1,8X,A1,2X,"enter ""1"" and press return to redo: "\))");
  static const Layout kRate(
      R"((////////2X,A1,8X,A1,2X,"Subbasin average infiltration rate equals ",F4.2,1X,A2,"/hr."//2X,A1,8X,A1,2X,"Enter ""0"" or press return to continue,"/2X,A1,8X,A1,2X,"enter ""1"" and press return to redo: "\))");
  static const Layout kImpervious(
      R"((////////2X,A1,8X,A1,2X,"Subbasin impervious area equals ",F4.1," percent."//2X,A1,8X,A1,2X,"Enter ""0"" or press return to continue,"/2X,A1,8X,A1,2X,"enter ""1"" and press return to redo: "\))");
  static const Layout kNeither(
      R"((////////2X,A1,8X,A1,2X,"Enter ""0"" or press return to continue,"/2X,A1,8X,A1,2X,"enter ""1"" and press return to redo: "\))");
  const Subext& X = run.SUBEXT;
  const std::string_view unit = METRIC == 0 ? "in" : "mm";
  const float percent = 100.0f * X.AVIMP;
  const bool rate = SIR == 0.0f;
  const bool impervious = X.XIMP == 0.0f;
  std::string reply;
  if (rate && impervious) {
    reply = show_window(run, kMessageWindow, kBoth, {X.AVINF, unit, percent});
  } else if (rate) {
    reply = show_window(run, kMessageWindow, kRate, {X.AVINF, unit});
  } else if (impervious) {
    reply = show_window(run, kMessageWindow, kImpervious, {percent});
  } else {
    reply = show_window(run, kMessageWindow, kNeither);
  }
  return redo_alone(reply);
}

// The "LU" record holds the loss rate and the percent impervious as F8.2: averages that do
// not fit (only shares far from the subbasin's, negative ones balancing large ones, give
// them) are refused when the subbasin takes them.
bool averages_fit(const Subext& X, float SIR) {
  static const Layout kLuField("(F8.2)");
  if (SIR == 0.0f && !fits_field(kLuField, X.AVINF)) return false;
  return X.XIMP != 0.0f || fits_field(kLuField, 100.0f * X.AVIMP);
}

const Layout& large_averages_window() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,2X,"LAND-USE AVERAGES TOO LARGE FOR THE INTERMEDIATE FILE."/2X,A1,8X,A1,2X,"CHECK THE NEGATIVE SHARES ENTERED."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT."))");
  return k;
}

// The window that refuses averages no subbasin can have, or nullptr when the subbasin can
// take them: a percent impervious from 0 to 100 and a loss rate of 0 or more, each checked
// only when the subbasin takes it. Only negative shares give others.
const Layout* impossible_averages_window(const Subext& X, float SIR) {
  static const Layout kRate(
      R"((///////2X,A1,8X,A1,2X,"LAND-USE AVERAGE LOSS RATE NEGATIVE."/2X,A1,8X,A1,2X,"CHECK THE NEGATIVE SHARES ENTERED."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT."))");
  static const Layout kImpervious(
      R"((///////2X,A1,8X,A1,2X,"LAND-USE AVERAGE IMPERVIOUS AREA OUTSIDE 0 TO 100 PERCENT."/2X,A1,8X,A1,2X,"CHECK THE NEGATIVE SHARES ENTERED."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT."))");
  if (SIR == 0.0f && X.AVINF < 0.0f) return &kRate;
  const float percent = 100.0f * X.AVIMP;
  if (X.XIMP == 0.0f && (percent < 0.0f || percent > 100.0f)) return &kImpervious;
  return nullptr;
}

void enter(RunContext& run, const ShareTotals& totals, std::int32_t IAU, float SIR,
           std::int32_t NOCARD, float& SUM, std::int32_t METRIC) {
  static const Layout kTitle(R"((2X,A1,"SUB:",A6))");
  static const Layout kShare("(F8.3)");
  static const std::array<std::string_view, 3> kFields = {"B", "C", "D"};
  Subext& X = run.SUBEXT;
  const std::string_view form = METRIC == 0 ? "II.SCR" : "MII.SCR";
  RecordFactors factors;
  bool load = true;
  for (;;) {
    if (load) {
      run.forms.use(form);
      run.console.write(kTitle, {std::string_view(run.RUNCOM.BAR), fixed_text(X.SID, 6)});
    }
    load = false;
    if (run.forms.screen() != kAcceptKey) {
      load = true;
      continue;
    }
    for (std::int32_t I = 1; I <= 18; ++I) {
      for (std::int32_t J = 1; J <= 3; ++J) {
        run.forms.recover(kFields[static_cast<std::size_t>(J - 1)], I, kShare,
                          &share(X.LUSHR, J, I));
      }
    }
    const Sums s = sums(X.LUSHR);
    SUM = s.SUM;
    const ShareConvention accepted = check_sum(SUM, totals);
    if (accepted == ShareConvention::none) {
      show_sum_error(run, totals, SUM, IAU, METRIC);
      continue;
    }
    factors = record_factors(SUM, totals.ATOT, totals.TOL, accepted);
    if (NOCARD == 0 && !areas_fit(X.LUSHR, factors)) {
      show_area_refusal(run, IAU, METRIC);
      continue;
    }
    averages(X, s, METRIC);
    if (NOCARD == 0 && !averages_fit(X, SIR)) {
      show_window(run, kErrorWindow, large_averages_window());
      continue;
    }
    // Shares that balance a negative one can give a percentage beyond its field.
    const auto fits = [](std::int32_t, std::int32_t I, float area, float percent) {
      return i_record_fits({I, blanks(29), blanks(1), area, percent});
    };
    if (NOCARD == 0 && !records_fit(X.LUSHR, factors, fits)) {
      show_does_not_fit(run, "A LAND-USE PERCENTAGE", "*I");
      continue;
    }
    if (const Layout* refusal = NOCARD == 0 ? impossible_averages_window(X, SIR) : nullptr) {
      show_window(run, kErrorWindow, *refusal);
      continue;
    }
    if (!result_window(run, SIR, METRIC)) break;
  }
  if (NOCARD != 0) return;
  for (std::int32_t I = 1; I <= 18; ++I) {
    for (std::int32_t J = 1; J <= 3; ++J) {
      const float x = share(X.LUSHR, J, I);
      if (x == 0.0f) continue;
      IRecord r;
      r.land_use = I;
      r.name = LUNAME(I, METRIC == 0 ? 1 : 2);
      r.soil = SOILS(J);
      r.area = x * factors.area;
      r.percent = x * factors.percent;
      write_i_record(run.units, kIntermediateFile, r);
    }
  }
}

}  // namespace

void II(RunContext& run, std::int32_t IAU, std::int32_t MODE, float AREA, float SIR,
        std::int32_t NOCARD, float& SUM, std::int32_t& IWARN, std::int32_t METRIC,
        std::int32_t IOUT) {
  const ShareTotals totals = share_totals(AREA, IAU, METRIC);
  if (MODE == 1) {
    compute(run, totals, IAU, SUM, IWARN, METRIC, IOUT);
  } else {
    enter(run, totals, IAU, SIR, NOCARD, SUM, METRIC);
  }
}

}  // namespace talwen
