// Spot checks of the fixed tables against the values and worked examples they come with,
// so that a slip in copying a value shows up.
#include "tables.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

namespace talwen {
namespace {

template <class Table>
float sum(const Table& t) {
  return std::accumulate(t.begin(), t.end(), 0.0f);
}

TEST(Tables, HourlyPatternsSumToOneHundredPercent) {
  EXPECT_NEAR(sum(PTABLE.PAT36), 100.0f, 1e-3f);
  EXPECT_NEAR(sum(PTABLE.PAT120), 100.0f, 1e-3f);
  EXPECT_NEAR(sum(PTABLE.PAT240), 100.0f, 1e-3f);
}

// First, last and peak hour of each pattern, so a shifted or dropped row shows up even
// where it leaves the sum unchanged.
TEST(Tables, HourlyPatternsKeepTheirHours) {
  struct Case {
    const char* name;
    float first, last, peak;
    std::int32_t peak_hour;
    float (*at)(std::int32_t);
    std::int32_t size;
  };
  const Case cases[] = {
      {"PAT36", 1.3f, 1.4f, 9.7f, 29, [](std::int32_t i) { return PTABLE.PAT36(i); }, 36},
      {"PAT120", 0.2f, 0.1f, 7.8f, 87, [](std::int32_t i) { return PTABLE.PAT120(i); }, 120},
      {"PAT240", 0.3f, 0.2f, 6.7f, 153, [](std::int32_t i) { return PTABLE.PAT240(i); }, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(c.at(1), c.first);
    EXPECT_FLOAT_EQ(c.at(c.size), c.last);
    std::int32_t peak_hour = 1;
    for (std::int32_t i = 1; i <= c.size; ++i) {
      if (c.at(i) > c.at(peak_hour)) peak_hour = i;
    }
    EXPECT_EQ(peak_hour, c.peak_hour);
    EXPECT_FLOAT_EQ(c.at(peak_hour), c.peak);
  }
  EXPECT_FLOAT_EQ(PTABLE.PAT36(27), 6.1f);
  EXPECT_FLOAT_EQ(PTABLE.PAT120(114), 5.0f);
  EXPECT_FLOAT_EQ(PTABLE.PAT240(103), 5.3f);
  EXPECT_FLOAT_EQ(PTABLE.PAT240(189), 3.9f);
}

// Each entry weighted by its index (hour or j): the sum moves when two unequal entries
// trade places, which the plain sums cannot show. Divided by the plain sum it is the
// table's centre of mass, for example hour 21.389 of the 36-hour storm.
template <class Table>
double moment(const Table& t) {
  double m = 0;
  for (std::int32_t i = 1; i <= t.size(); ++i) m += i * static_cast<double>(t(i));
  return m;
}

TEST(Tables, EntriesStandInTheirPlaces) {
  EXPECT_NEAR(moment(PTABLE.PAT36), 2138.9, 3e-3);
  EXPECT_NEAR(moment(PTABLE.PAT120), 6834.9, 3e-3);
  EXPECT_NEAR(moment(PTABLE.PAT240), 13171.2, 3e-3);
  EXPECT_NEAR(moment(PTABLE.UGRAPH), 13388.06, 3e-3);
}

TEST(Tables, UnitGraphRisesToItsPeakAtSixteenThenFalls) {
  EXPECT_EQ(PTABLE.UGRAPH.size(), 120);
  EXPECT_FLOAT_EQ(PTABLE.UGRAPH(1), 0.64f);
  EXPECT_FLOAT_EQ(PTABLE.UGRAPH(16), 20.00f);
  EXPECT_FLOAT_EQ(PTABLE.UGRAPH(120), 0.21f);
  for (std::int32_t j = 2; j <= 16; ++j) EXPECT_LT(PTABLE.UGRAPH(j - 1), PTABLE.UGRAPH(j)) << j;
  for (std::int32_t j = 17; j <= 120; ++j) EXPECT_LE(PTABLE.UGRAPH(j), PTABLE.UGRAPH(j - 1)) << j;
  // Ordinates 26.89 x UGRAPH at steps of 5 % of the lag hold one inch over one square
  // mile: 645.33 cfs-hours, so the entries sum to about 480.
  EXPECT_NEAR(sum(PTABLE.UGRAPH), 479.71f, 1e-3f);
  EXPECT_NEAR(sum(PTABLE.UGRAPH) * 26.89f * 0.05f, 645.33f, 0.5f);
}

// Unit hydrograph of 1 square mile, NMIN 5, lag 0.5 hours: its first seven ordinates are
// 125, 288, 490, 754, 980, 957, 649, and the graph ends after ordinate 39.
TEST(Tables, UnitGraphGivesTheWorkedHydrograph) {
  const float NMIN = 5, TLAG = 0.5f;
  const float L = NMIN * 0.5f + TLAG * 60;
  const float expected[] = {125, 288, 490, 754, 980, 957, 649};
  for (std::int32_t i = 1; i <= 7; ++i) {
    const float x = (NMIN * static_cast<float>(i)) * 100 / L / 5;
    const auto j = static_cast<std::int32_t>(x + 0.5f);
    const float ordinate = PTABLE.UGRAPH(j) * 26.89f / (NMIN * 0.5f / 60 + TLAG);
    EXPECT_NEAR(ordinate, expected[i - 1], 0.5f) << "ordinate " << i;
  }
  EXPECT_EQ(static_cast<std::int32_t>(NMIN * 40 * 100 / L / 5 + 0.5f), 123);
}

TEST(Tables, DepthsGrowWithDurationAndRecurrenceInterval) {
  for (std::int32_t d = 1; d <= 13; ++d) {
    for (std::int32_t iri = 1; iri <= 8; ++iri) {
      if (iri > 1) {
        EXPECT_LT(PTABLE.DEPTAB(d, iri - 1), PTABLE.DEPTAB(d, iri)) << d << "," << iri;
      }
      if (d > 1) {
        EXPECT_LT(PTABLE.DEPTAB(d - 1, iri), PTABLE.DEPTAB(d, iri)) << d << "," << iri;
      }
    }
  }
  EXPECT_FLOAT_EQ(PTABLE.DEPTAB(1, 1), 0.13f);
  EXPECT_FLOAT_EQ(PTABLE.DEPTAB(1, 8), 0.58f);
  EXPECT_FLOAT_EQ(PTABLE.DEPTAB(10, 6), 4.25f);
  EXPECT_FLOAT_EQ(PTABLE.DEPTAB(12, 8), 10.29f);
  EXPECT_FLOAT_EQ(PTABLE.DEPTAB(13, 1), 4.73f);
  EXPECT_FLOAT_EQ(PTABLE.DEPTAB(13, 8), 13.45f);
}

// The 6-hour, 100-year pattern of a zone-2 subbasin of 1 square mile: its increments,
// rounded to three decimals as on the "PI" cards, and their sum, the 6-hour depth.
TEST(Tables, DepthsGiveTheWorkedSixHourPattern) {
  const auto D = [](std::int32_t d) { return PTABLE.DEPTAB(d, 6); };
  struct Block {
    float increment;
    int count;
    float printed;
  };
  const Block blocks[] = {
      {(D(8) - D(7)) / 36, 36, 0.018f},
      {(D(7) - D(6)) / 12, 12, 0.022f},
      {(D(6) - D(5)) / 12, 12, 0.032f},
      {(D(5) - D(4)) / 6, 6, 0.045f},
      {(D(4) - D(3)) / 3, 3, 0.070f},
      {D(3) - D(2), 1, 0.110f},
      {D(1), 1, 0.440f},
      {D(2) - D(1), 1, 0.180f},
  };
  float total = 0;
  for (const Block& b : blocks) {
    EXPECT_NEAR(b.increment, b.printed, 0.0005f);
    total += b.increment * static_cast<float>(b.count);
  }
  EXPECT_NEAR(total, 2.50f, 1e-4f);
}

TEST(Tables, ElevationTableIsIndexedByRecurrenceIntervalThenDuration) {
  EXPECT_EQ(PTABLE.ELVTAB.rows(), 8);
  EXPECT_EQ(PTABLE.ELVTAB.columns(), 13);
  EXPECT_FLOAT_EQ(PTABLE.ELVTAB(1, 1), 0.007f);
  EXPECT_FLOAT_EQ(PTABLE.ELVTAB(8, 1), -0.037f);  // 500 years, 5 minutes
  EXPECT_FLOAT_EQ(PTABLE.ELVTAB(1, 13), 3.490f);  // 2 years, 10 days
  EXPECT_FLOAT_EQ(PTABLE.ELVTAB(8, 13), 11.683f);
  EXPECT_FLOAT_EQ(PTABLE.ELVTAB(3, 2), 0.000f);
  EXPECT_FLOAT_EQ(PTABLE.ELVTAB(2, 3), 0.013f);
  // The 6-hour row falls from 100 to 200 years; both values stand as tabulated.
  EXPECT_FLOAT_EQ(PTABLE.ELVTAB(6, 8), 0.757f);
  EXPECT_FLOAT_EQ(PTABLE.ELVTAB(7, 8), 0.733f);
  // Zone 3 at 300 feet, 100 years, 24 hours: 4.25 + 1.983 x 0.3 = 4.8449 inches.
  EXPECT_NEAR(PTABLE.DEPTAB(10, 6) + PTABLE.ELVTAB(6, 10) * 300 / 1000, 4.8449f, 1e-5f);
}

// Sum over the eight recurrence intervals of each duration's depth and elevation change,
// so that a value copied wrong anywhere in either table shows up.
TEST(Tables, DepthAndElevationRowsSumAsTabulated) {
  const double depth_sums[13] = {2.79,  3.98,  4.71,  6.11,  7.94,  10.59, 12.36,
                                 16.63, 22.16, 28.74, 34.42, 56.67, 74.05};
  const double elevation_sums[13] = {-0.107, -0.134, -0.001, 0.320,  0.970,  1.897, 2.709,
                                     4.493,  8.310,  12.990, 17.560, 39.667, 60.784};
  for (std::int32_t d = 1; d <= 13; ++d) {
    double depth = 0;
    double elevation = 0;
    for (std::int32_t iri = 1; iri <= 8; ++iri) {
      depth += PTABLE.DEPTAB(d, iri);
      elevation += PTABLE.ELVTAB(iri, d);
    }
    EXPECT_NEAR(depth, depth_sums[d - 1], 1e-5) << "duration " << d;
    EXPECT_NEAR(elevation, elevation_sums[d - 1], 1e-5) << "duration " << d;
  }
}

TEST(Tables, IndexesOutsideATableThrow) {
  EXPECT_THROW(PTABLE.DEPTAB(0, 1), std::out_of_range);
  EXPECT_THROW(PTABLE.DEPTAB(14, 1), std::out_of_range);
  EXPECT_THROW(PTABLE.ELVTAB(9, 1), std::out_of_range);
  EXPECT_THROW(PTABLE.UGRAPH(121), std::out_of_range);
  EXPECT_THROW(PTABLE.PAT36(37), std::out_of_range);
  EXPECT_THROW(LUNAME(19, 1), std::out_of_range);
  EXPECT_THROW(LUNAME(1, 3), std::out_of_range);
}

TEST(LandUseNames, EveryNameIsTwentyNineCharactersBlankPadded) {
  for (std::int32_t i = 1; i <= kLandUseClasses; ++i) {
    for (std::int32_t column = 1; column <= 2; ++column) {
      const std::string_view name = LUNAME(i, column);
      EXPECT_EQ(name.size(), 29u) << i << "," << column;
      EXPECT_NE(name.front(), ' ') << i << "," << column;
    }
  }
}

TEST(LandUseNames, NamesReadAsTabulated) {
  struct Case {
    std::int32_t I, column;
    std::string text;  // without its trailing blanks
  };
  const Case cases[] = {
      {1, 1, "Highways, Parking"},
      {5, 2, "Mobil Home Park"},
      {7, 1, "Res:  8-10 du/ac, Ext Indust"},
      {7, 2, "Res: 20-25 du/ha, Ext Indust"},
      {8, 1, "Res:   6-8 du/ac, LDR, School"},
      {9, 1, "Res:   4-6 du/ac"},
      {9, 2, "Res: 10-15 du/ha"},
      {10, 2, "Res:7.5-10 du/ha"},
      {13, 1, "Res:  .5-1 du/ac"},
      {14, 2, "Res:  .5-1 du/ha, Ag Res"},
      {15, 1, "Res:   <.2 du/ac, Recreation"},
      {17, 2, "Open Space, Woodland, Natural"},
      {18, 1, "Dense Oak, Shrubs, Vines"},
  };
  for (const Case& c : cases) {
    std::string padded = c.text;
    padded.resize(29, ' ');
    EXPECT_EQ(LUNAME(c.I, c.column), padded) << c.I << "," << c.column;
  }
}

// The residential densities line up: "du/ac" and "du/ha" start in the same column of
// every residential name; the other classes have one name for both columns.
TEST(LandUseNames, ResidentialDensitiesLineUp) {
  for (std::int32_t i = 1; i <= kLandUseClasses; ++i) {
    if (i >= 7 && i <= 15) {
      EXPECT_EQ(LUNAME(i, 1).find("du/ac"), 11u) << i;
      EXPECT_EQ(LUNAME(i, 2).find("du/ha"), 11u) << i;
    } else {
      EXPECT_EQ(LUNAME(i, 1), LUNAME(i, 2)) << i;
    }
  }
}

// Labels printed in windows, comment cards and records keep their trailing blanks.
TEST(Labels, TextsKeepTheirWidths) {
  EXPECT_EQ(CFNAME(1), "DEV.");
  EXPECT_EQ(CFNAME(2), "NAT.");
  EXPECT_EQ(std::string(SOILS(1)) + std::string(SOILS(2)) + std::string(SOILS(3)), "BCD");
  EXPECT_EQ(UNLAB(1, 1), "ACRES.  ");
  EXPECT_EQ(UNLAB(1, 2), "SQ MI.  ");
  EXPECT_EQ(UNLAB(2, 1), "HECTARES");
  EXPECT_EQ(UNLAB(2, 2), "SQ KM.  ");
  EXPECT_THROW(CFNAME(3), std::out_of_range);
}

}  // namespace
}  // namespace talwen
