// Subbasin detail lines of the summary report: lag data and land-use shares, placed under
// the columns of the page heading.
#include "details.hpp"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "areas.hpp"
#include "header.hpp"
#include "tables.hpp"
#include "talwen.hpp"
#include "whole.hpp"

namespace talwen {
namespace {

constexpr std::int32_t kSummaryFile = 8;

// LUTNAME: the overland land use of a travel-time subbasin.
std::string_view LUTNAME(std::int32_t I) {
  static constexpr std::array<std::string_view, 3> kNames = {"RESIDENTIAL", " COMMERCIAL",
                                                             " OPEN SPACE"};
  return kNames[static_cast<std::size_t>(I - 1)];
}

// CHANLAB: the channelization of a basin-n share, 1 developed, 2 natural.
std::string_view CHANLAB(std::int32_t I) {
  static constexpr std::array<std::string_view, 2> kLabels = {"   DEVELOPED  ", "NATURAL GROWTH"};
  return kLabels[static_cast<std::size_t>(I - 1)];
}

// LENUNT(METRIC + 1, 2): the long length unit.
std::string_view long_length_label(std::int32_t METRIC) { return METRIC == 0 ? "mi" : "km"; }

// A length of the project's length unit in feet or metres, cut to its whole part.
std::int32_t whole_length(float L, std::int32_t METRIC, std::int32_t ILU) {
  if (ILU == 1) L = METRIC == 0 ? L * 5280.0f : L * 1000.0f;
  return whole(L);
}

// The share lines of `shares` (classes 1..18 by `kinds` conditions or soil groups), each
// as a percentage: shares that sum to about 1 are fractions, to about 100 percentages,
// any other sum areas of the subbasin. Shares of areas on a subbasin without area give no
// line.
template <std::size_t Kinds>
void share_lines(Talwen& run, std::int32_t& LINES, std::int32_t METRIC,
                 const std::array<std::array<float, 18>, Kinds>& shares, const Layout& line,
                 std::string_view (*label)(std::int32_t)) {
  const float area = entered_area(run.SUBCOM.AREA, METRIC, run.RUNCOM.IAU);
  float sum = 0.0f;
  for (const auto& kind : shares)
    for (float v : kind) sum += v;
  const float tolerance = 0.005f * sum;
  float factor = 0.0f;
  if (std::fabs(sum - 1.0f) <= tolerance) {
    factor = 100.0f;
  } else if (std::fabs(sum - 100.0f) <= tolerance) {
    factor = 1.0f;
  } else if (area > 0.0f) {
    factor = 100.0f / area;
  } else {
    return;
  }
  for (std::int32_t I = 1; I <= 18; ++I) {
    for (std::size_t J = 0; J < Kinds; ++J) {
      const float percent = shares[J][static_cast<std::size_t>(I - 1)] * factor;
      if (percent - 0.1f < 0.0f) continue;
      reserve_lines(run, LINES, 1, kSummaryPageLines, METRIC);
      run.units.write(kSummaryFile, line,
                      {percent, LUNAME(I, METRIC + 1), label(static_cast<std::int32_t>(J + 1))});
    }
  }
}

void travel_time_lines(Talwen& run, std::int32_t& LINES, std::int32_t METRIC) {
  static const Layout kLines(
      "(42X,A11,2X,F6.4,3X,I6,1X,F6.4,3X,A1,2X,F5.3,2X,I6,2X,F5.3,1X,F6.2/"
      "(80X,A1,2X,F5.3,2X,I6,2X,F5.3,1X,F6.2))");
  const Lagcom& G = run.LAGCOM;
  const std::int32_t ILU = run.RUNCOM.ILU;
  std::int32_t land_use = 1;
  if (G.LU == "C") land_use = 2;
  if (G.LU == "O") land_use = 3;
  std::vector<Value> values = {LUTNAME(land_use), G.SO, whole_length(G.LG, METRIC, ILU), G.SG};
  for (std::int32_t k = 0; k < G.NR; ++k) {
    const auto r = static_cast<std::size_t>(k);
    values.insert(values.end(), {std::string_view(G.TY[r]), G.XN[r],
                                 whole_length(G.L[r], METRIC, ILU), G.S[r], G.D[r]});
  }
  // The block counts one line a reach; without reaches its one line is not counted. A lone
  // reach shares the first line and ends the block there: the full layout would go on past
  // its slash and leave an empty record that the page count does not hold.
  static const Layout kOneReach(
      "(42X,A11,2X,F6.4,3X,I6,1X,F6.4,3X,A1,2X,F5.3,2X,I6,2X,F5.3,1X,F6.2)");
  reserve_lines(run, LINES, G.NR, kSummaryPageLines, METRIC);
  run.units.write(kSummaryFile, G.NR == 1 ? kOneReach : kLines, values);
}

void basin_n_lines(Talwen& run, std::int32_t& LINES, std::int32_t METRIC) {
  static const Layout kLines(
      R"((40X,"Subbasin 'n' Lag; L = ",F5.3,1X,A2,", Lc = ",F5.3,1X,A2/58X,"Slope = ",F6.4,", Basin n = ",F5.3))");
  static const Layout kShare("(111X,F5.1,3X,A29,2X,A14)");
  const Lagcom& G = run.LAGCOM;
  float CL = G.CL, XLC = G.XLC;
  if (run.RUNCOM.ILU == 0) {
    const float per = METRIC == 0 ? 5280.0f : 1000.0f;
    CL = CL / per;
    XLC = XLC / per;
  }
  const std::string_view label = long_length_label(METRIC);
  reserve_lines(run, LINES, 2, kSummaryPageLines, METRIC);
  run.units.write(kSummaryFile, kLines, {CL, label, XLC, label, G.SB, G.BN});
  share_lines(run, LINES, METRIC, G.BNSHR, kShare, CHANLAB);
}

}  // namespace

void subbasin_details(Talwen& run, std::int32_t& LINES, std::int32_t METRIC, bool lag,
                      bool shares) {
  if (lag) {
    if (run.LAGCOM.LT == "C") travel_time_lines(run, LINES, METRIC);
    if (run.LAGCOM.LT == "N") basin_n_lines(run, LINES, METRIC);
  }
  if (shares) {
    static const Layout kShare("(111X,F5.1,3X,A29,8X,A1)");
    share_lines(run, LINES, METRIC, run.SUBEXT.LUSHR, kShare, SOILS);
  }
}

}  // namespace talwen
