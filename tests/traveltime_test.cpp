// The travel-time equations: the worked overland, gutter, pipe and channel examples with
// their iteration counts, the regional estimate, the working units, and the bound of every
// iteration on input that cannot converge.
#include "traveltime.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace talwen {
namespace {

struct OverlandCase {
  std::string LU;
  float SO;
  std::int32_t IRI;
  float minutes;  // expected time, to the digits given
  float tolerance;
  std::int32_t iterations;
  bool converged;
};

// A case reads as its inputs: land use, slope and recurrence interval.
void PrintTo(const OverlandCase& c, std::ostream* os) {
  *os << "LU \"" << c.LU << "\", SO " << c.SO << ", IRI " << c.IRI;
}

class Overland : public ::testing::TestWithParam<OverlandCase> {};

TEST_P(Overland, TimeAndIterations) {
  const OverlandCase& c = GetParam();
  bool converged = false;
  std::int32_t iterations = -1;
  const float t = overland_time(c.LU, c.SO, c.IRI, converged, &iterations);
  EXPECT_NEAR(t, c.minutes, c.tolerance);
  EXPECT_EQ(iterations, c.iterations);
  EXPECT_EQ(converged, c.converged);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, Overland,
    ::testing::Values(
        // Within 0.5 of the first guess of 5 minutes after one round.
        OverlandCase{"O", 0.01f, 1, 5.22f, 0.005f, 1, true},
        // The 100-year intensity needs a second round.
        OverlandCase{"O", 0.01f, 6, 2.92f, 0.005f, 2, true},
        // 10 years: about 4.03, then 3.84, and it stops there.
        OverlandCase{"O", 0.01f, 3, 3.84f, 0.005f, 2, true},
        OverlandCase{"C", 0.0f, 1, 3.0f, 0.0f, 0, true},
        OverlandCase{"R", 0.5f, 8, 9.0f, 0.0f, 0, true},
        OverlandCase{" ", 0.0f, 1, 0.0f, 0.0f, 0, true},
        OverlandCase{"Q", 0.01f, 1, 0.0f, 0.0f, 0, true},
        // A slope that is not positive never converges: 20 rounds and the 0.20 hours.
        OverlandCase{"O", 0.0f, 1, 12.0f, 0.0f, 20, false},
        OverlandCase{"O", -0.01f, 4, 12.0f, 0.0f, 20, false},
        OverlandCase{"O", kNaN, 1, 12.0f, 0.0f, 20, false}));

TEST(Gutter, WorkedExample) {
  EXPECT_NEAR(gutter_time(500.0f, 0.01f), 2.365f, 0.0005f);
  EXPECT_NEAR(gutter_time(1000.0f, 0.04f), 2.365f, 0.0005f);
}

struct ReachCase {
  const char* name;
  std::string TY;
  float S, XN, L, D, Q;
  std::int32_t IRI;
  float minutes, minutes_tolerance;
  float XN_after;  // n left in the entry
  float D_after, D_tolerance;
  float Q_after, Q_tolerance;
  std::int32_t iterations;
  bool converged;
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class Reach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(Reach, TimeAndCompletedValues) {
  const ReachCase& c = GetParam();
  float XN = c.XN, D = c.D, Q = c.Q;
  bool converged = false;
  std::int32_t iterations = -1;
  const float t = reach_time(c.TY, c.S, XN, c.L, D, Q, c.IRI, converged, &iterations);
  EXPECT_NEAR(t, c.minutes, c.minutes_tolerance);
  EXPECT_FLOAT_EQ(XN, c.XN_after);
  EXPECT_NEAR(D, c.D_after, c.D_tolerance);
  EXPECT_NEAR(Q, c.Q_after, c.Q_tolerance);
  EXPECT_EQ(iterations, c.iterations);
  EXPECT_EQ(converged, c.converged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reach,
    ::testing::Values(
        // A pipe of 24 inches: n raised to 0.013, full capacity 22.7 cfs.
        ReachCase{"pipe", "C", 0.01f, 0.0f, 1000.0f, 24.0f, 0.0f, 1, 2.29f, 0.01f, 0.013f, 24.0f,
                  0.0f, 22.7f, 0.05f, 0, true},
        // The same pipe in a 500-year storm: the time times 1.5.
        ReachCase{"pipe_500_years", "C", 0.01f, 0.0f, 1000.0f, 24.0f, 0.0f, 8, 3.44f, 0.01f, 0.013f,
                  24.0f, 0.0f, 22.7f, 0.05f, 0, true},
        // A larger n stays.
        ReachCase{"pipe_own_n", "C", 0.01f, 0.024f, 1000.0f, 24.0f, 0.0f, 1, 4.24f, 0.01f, 0.024f,
                  24.0f, 0.0f, 12.3f, 0.05f, 0, true},
        // A pipe sized from its flow.
        ReachCase{"pipe_from_flow", "C", 0.01f, 0.0f, 1000.0f, 0.0f, 20.0f, 1, 2.22f, 0.005f,
                  0.013f, 25.2f, 0.05f, 20.0f, 0.0f, 0, true},
        // A rectangular channel sized from its flow, n 0.016 by default.
        ReachCase{"rectangular", "R", 0.005f, 0.0f, 2000.0f, 0.0f, 100.0f, 1, 4.23f, 0.005f, 0.016f,
                  5.20f, 0.005f, 100.0f, 0.0f, 0, true},
        // The n of a trapezoidal channel found in three rounds; the entry keeps 0.
        ReachCase{"trapezoidal_free_width", "T", 0.004f, 0.0f, 3000.0f, 0.0f, 200.0f, 1, 16.1f,
                  0.05f, 0.0f, 4.08f, 0.005f, 200.0f, 0.0f, 3, true},
        // A blank type that the checks let through is a trapezoidal channel.
        ReachCase{"blank_is_trapezoidal", " ", 0.004f, 0.0f, 3000.0f, 0.0f, 200.0f, 1, 16.1f, 0.05f,
                  0.0f, 4.08f, 0.005f, 200.0f, 0.0f, 3, true},
        // A given width below 2.5 feet is raised to it and kept in every round (n near
        // 0.086, reached slowly); the flow follows from width and n.
        ReachCase{"trapezoidal_narrow_width", "T", 0.01f, 0.0f, 1000.0f, 1.0f, 0.0f, 1, 7.77f,
                  0.01f, 0.0f, 2.5f, 0.0f, 53.65f, 0.05f, 8, true},
        // A given n: no iteration.
        ReachCase{"trapezoidal_own_n", "T", 0.004f, 0.035f, 3000.0f, 0.0f, 200.0f, 1, 11.99f,
                  0.005f, 0.035f, 3.53f, 0.005f, 200.0f, 0.0f, 0, true},
        // A bypassed reach counts nothing and changes nothing.
        ReachCase{"bypassed", "X", 0.01f, 0.0f, 1000.0f, 24.0f, 0.0f, 1, 0.0f, 0.0f, 0.0f, 24.0f,
                  0.0f, 0.0f, 0.0f, 0, true}),
    [](const ::testing::TestParamInfo<ReachCase>& case_info) {
      return std::string(case_info.param.name);
    });

TEST(Reach, TrapezoidalFallBackStopsAfterTwentyRounds) {
  // The case the checks never let through; only the bound matters here.
  float XN = 0.0f, D = 0.0f, Q = 0.0f;
  bool converged = true;
  std::int32_t iterations = 0;
  reach_time("T", 0.01f, XN, 1000.0f, D, Q, 1, converged, &iterations);
  EXPECT_FALSE(converged);
  EXPECT_EQ(iterations, 20);
  EXPECT_EQ(XN, 0.0f);
}

TEST(Reach, ComputableNeedsPositiveSlopeLengthAndSize) {
  struct Case {
    float S, XN, L, D, Q;
    bool computable;
  };
  const Case cases[] = {
      {0.01f, 0.0f, 1000.0f, 24.0f, 0.0f, true},   {0.01f, 0.0f, 1000.0f, 0.0f, 20.0f, true},
      {0.0f, 0.0f, 1000.0f, 24.0f, 0.0f, false},   {0.01f, 0.0f, 0.0f, 24.0f, 0.0f, false},
      {0.01f, 0.0f, 1000.0f, 0.0f, 0.0f, false},   {-0.01f, 0.0f, 1000.0f, 24.0f, 0.0f, false},
      {0.01f, 0.0f, -1000.0f, 24.0f, 0.0f, false}, {0.01f, 0.0f, 1000.0f, -24.0f, 20.0f, false},
      {0.01f, 0.0f, 1000.0f, 0.0f, -20.0f, false}, {0.01f, -0.02f, 1000.0f, 24.0f, 0.0f, false},
      {kNaN, 0.0f, 1000.0f, 24.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reach_computable(c.S, c.XN, c.L, c.D, c.Q), c.computable)
        << c.S << " " << c.XN << " " << c.L << " " << c.D << " " << c.Q;
  }
}

TEST(RegionalFlow, WholeCubicFeetPerSecond) {
  struct Case {
    std::int32_t IRI;
    float AREA;
    std::int32_t flow;
  };
  const Case cases[] = {
      {1, 1.0f, 109}, {8, 1.0f, 850}, {1, 0.5f, 69}, {3, 1.0f, 272}, {1, 0.0f, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(regional_flow(c.IRI, c.AREA), c.flow) << c.IRI << " " << c.AREA;
}

TEST(RegionalFlow, StoredInTheEntryUnits) {
  EXPECT_EQ(regional_flow_entry(1, 0.5f, 0), 69.0f);
  EXPECT_NEAR(regional_flow_entry(1, 0.5f, 1), 1.955f, 0.0005f);
  // The conversion to working units gives the whole estimate back.
  EXPECT_NEAR(working_flow(regional_flow_entry(1, 0.5f, 1), 1), 69.0f, 1e-4f);
}

TEST(WorkingUnits, Conversions) {
  EXPECT_EQ(working_length(500.0f, 0, 0), 500.0f);
  EXPECT_EQ(working_length(0.25f, 1, 0), 1320.0f);
  EXPECT_FLOAT_EQ(working_length(100.0f, 0, 1), 328.0f);
  EXPECT_FLOAT_EQ(working_length(0.5f, 1, 1), 1640.0f);
  EXPECT_EQ(working_width("C", 24.0f, 0), 24.0f);
  EXPECT_NEAR(working_width("C", 0.6f, 1), 23.6f, 0.05f);
  EXPECT_FLOAT_EQ(working_width("R", 2.0f, 1), 6.56f);
  EXPECT_FLOAT_EQ(working_width("T", 2.0f, 1), 6.56f);
  EXPECT_EQ(working_flow(20.0f, 0), 20.0f);
  EXPECT_FLOAT_EQ(working_flow(2.0f, 1), 70.58f);
}

}  // namespace
}  // namespace talwen
