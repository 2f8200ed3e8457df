// LAGTIME: the stand-alone lag-time calculator of menu choice 3. NPMAIN.SCR chooses the
// unit system and, optionally, a summary file; then NLAG1.SCR takes one subbasin after
// another, whose lag NLAG computes and whose loss rate and impervious share II computes on
// request. With a summary file every subbasin gets its lines there, on pages of 51 lines.
// Called by CONTROL.
#include "lagtime.hpp"

#include <array>
#include <string>

#include "areas.hpp"
#include "context.hpp"
#include "files.hpp"
#include "forms.hpp"
#include "header.hpp"
#include "ii.hpp"
#include "layout.hpp"
#include "nlag.hpp"
#include "tables.hpp"
#include "whole.hpp"

namespace talwen {
namespace {

constexpr std::int32_t kSummaryUnit = 8;
// Lines of the title block and the first heading.
constexpr std::int32_t kFirstPageStart = 8;

constexpr std::array<std::string_view, 12> MONTHS = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Area and length units from the letters of the set-up form, -1 when a letter does not
// belong to the chosen unit system. SWL and SWA are the replies' first four characters, so
// a letter counts only when it stands alone.
struct UnitChoice {
  std::int32_t IAU = -1;
  std::int32_t ILU = -1;
};

UnitChoice unit_choice(std::int32_t METRIC, std::string_view SWL, std::string_view SWA) {
  UnitChoice u;
  if (METRIC == 0) {
    if (SWA == "A   " || SWA == "a   ") u.IAU = 0;
    if (SWA == "S   " || SWA == "s   ") u.IAU = 1;
    if (SWL == "F   " || SWL == "f   ") u.ILU = 0;
    if (SWL == "M   " || SWL == "m   ") u.ILU = 1;
  } else {
    if (SWA == "H   " || SWA == "h   ") u.IAU = 0;
    if (SWA == "S   " || SWA == "s   ") u.IAU = 1;
    if (SWL == "M   " || SWL == "m   ") u.ILU = 0;
    if (SWL == "K   " || SWL == "k   ") u.ILU = 1;
  }
  return u;
}

void title_block(RunContext& run) {
  static const Layout kTitle(
      R"((57X,"VARNOCK CITY AND COUNTY LAG TIME CALCUALATOR"/57X,"SUMMARY OUTPUT   ",A10,1X,I2,", ",I4,2X,I4,":",I2/))");
  const Dattim& t = run.DATTIM;
  const std::string_view month =
      t.IMONTH >= 1 && t.IMONTH <= 12 ? MONTHS[static_cast<std::size_t>(t.IMONTH - 1)] : "";
  run.units.write(kSummaryUnit, kTitle, {month, t.IDAY, t.IYEAR, t.IHOUR, t.IMINUT});
}

// Whole acres (English) or whole hectares (metric), the unit of the page heading.
std::int32_t area_for_summary(float AREA, std::int32_t METRIC) {
  const float area = METRIC == 0 ? AREA * 640.0f : AREA * 259.0f;
  return nearest(area);
}

// The loss rate and impervious share of one subbasin: II's form and window, then the I&I
// line and one line per land use and soil group that holds a share.
void losses(RunContext& run, float AREA, std::int32_t IAU, std::int32_t METRIC, std::int32_t IOUT,
            std::int32_t MAXLIN, std::int32_t& LINES) {
  static const Layout kIILine(R"((" I&I  ",16X,I2,3X,F4.2))");
  static const Layout kLandUseLine("(109X,I3,3X,A29,7X,A1)");
  const float SIR = 0;
  float SUM = 0;
  std::int32_t IWARN = 0;
  run.SUBEXT.XIMP = 0;
  II(run, IAU, 0, AREA, SIR, 1, SUM, IWARN, METRIC, 4);
  const std::int32_t percent = whole(run.SUBEXT.AVIMP * 100.0f + 0.5f);
  if (IOUT != 2) return;
  reserve_lines(run, LINES, 1, MAXLIN, METRIC);
  run.units.write(kSummaryUnit, kIILine, {percent, run.SUBEXT.AVINF});
  if (!(SUM > 0.0f)) return;
  for (std::int32_t cls = 1; cls <= kLandUseClasses; ++cls) {
    for (std::int32_t group = 1; group <= 3; ++group) {
      const float share =
          run.SUBEXT.LUSHR[static_cast<std::size_t>(group - 1)][static_cast<std::size_t>(cls - 1)];
      const std::int32_t share_percent = whole(share * 100.0f / SUM + 0.5f);
      if (share_percent == 0) continue;
      reserve_lines(run, LINES, 1, MAXLIN, METRIC);
      run.units.write(kSummaryUnit, kLandUseLine,
                      {share_percent, LUNAME(cls, METRIC + 1), SOILS(group)});
    }
  }
}

// The subbasin loop on NLAG1.SCR, until the user leaves the form.
void subbasins(RunContext& run, std::int32_t METRIC, std::int32_t IOUT, std::int32_t MAXLIN,
               std::int32_t& LINES) {
  static const Layout kA6("(A6)");
  static const Layout kF83("(F8.3)");
  static const Layout kA("(A)");
  static const Layout kSubbasinLine("(/6X,A6,2X,I5)");
  const std::int32_t IAU = run.RUNCOM.IAU;
  const std::int32_t ILU = run.RUNCOM.ILU;
  // Every turn reads a key code from the console, whose end ends the run.
  for (;;) {
    run.forms.use("NLAG1.SCR");
    if (run.forms.screen() != kAcceptKey) return;
    float SA = 0;
    std::string LT = blanks(1);
    std::string ISWII = blanks(1);
    run.forms.recover("SID", kA6, Text{&run.SUBEXT.SID, 6});
    run.forms.recover("SA", kF83, &SA);
    run.forms.recover("LT", kA, Text{&LT, 1});
    run.forms.recover("ISWII", kA, Text{&ISWII, 1});

    const float AREA = square_miles(SA, METRIC, IAU);
    if (IOUT == 2) {
      reserve_lines(run, LINES, 2, MAXLIN, METRIC);
      run.units.write(kSummaryUnit, kSubbasinLine,
                      {std::string_view(run.SUBEXT.SID), area_for_summary(AREA, METRIC)});
    }
    if (LT == "C" || LT == "c" || LT == "N" || LT == "n") {
      std::int32_t LAGM = 0;
      NLAG(run, LT, AREA, LAGM, run.SUBEXT.SID, IOUT, MAXLIN, LINES, IAU, ILU, METRIC);
    }
    if (ISWII == "Y" || ISWII == "y") losses(run, AREA, IAU, METRIC, IOUT, MAXLIN, LINES);
    for (auto& group : run.SUBEXT.LUSHR) group.fill(0.0f);
  }
}

}  // namespace

void LAGTIME(RunContext& run) {
  static const Layout kA10("(A10)");
  static const Layout kA("(A)");
  run.RUNCOM.BELL = std::string(1, kBell);
  run.RUNCOM.BAR = std::string(1, kBar);
  const std::int32_t MAXLIN = kCalculatorPageLines;
  std::int32_t LINES = 0;

  // Every turn of the set-up loop reads a key code from the console, whose end ends the run.
  for (;;) {
    run.forms.use("NPMAIN.SCR");
    std::int32_t METRIC = 0;
    std::int32_t IOUT = 1;
    for (;;) {
      if (run.forms.screen() != kAcceptKey) return;
      std::string OUT = blanks(10);
      std::string system = blanks(1);
      std::string SWL = blanks(4);
      std::string SWA = blanks(4);
      run.forms.recover("OUT", kA10, Text{&OUT, 10});
      run.forms.recover("METRIC", kA, Text{&system, 1});
      run.forms.recover("SWL", kA, Text{&SWL, 4});
      run.forms.recover("SWA", kA, Text{&SWA, 4});

      METRIC = system == "S" || system == "s" || system == "M" || system == "m" ? 1 : 0;
      run.RUNCOM.IAU = -1;
      run.RUNCOM.ILU = -1;
      const UnitChoice units = unit_choice(METRIC, SWL, SWA);
      run.RUNCOM.IAU = units.IAU;
      run.RUNCOM.ILU = units.ILU;
      // A letter of the other unit system, or none: the form again, as it stands.
      if (units.IAU == -1 || units.ILU == -1) continue;

      if (OUT == "NULL      ") {
        IOUT = 1;
        break;
      }
      IOUT = 2;
      std::int32_t IERR = 0;
      FILES(run, OUT, "PRN", "NEW", kSummaryUnit, IERR, 0);
      // Not even overwriting opened it: FILES has said so; the form again, as it stands.
      if (IERR != 0) continue;
      title_block(run);
      HEADER(run, LINES, METRIC);
      LINES = kFirstPageStart;
      break;
    }

    subbasins(run, METRIC, IOUT, MAXLIN, LINES);
    run.units.close(kSummaryUnit);
    LINES = 0;
    run.PAGE.IPAGE = 0;
  }
}

}  // namespace talwen
