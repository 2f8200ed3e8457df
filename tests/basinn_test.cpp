// BASINN: the worked examples of the basin n, its sum check and warning block, and the
// entry dialogue with the error and result windows.
#include "basinn.hpp"

#include <gtest/gtest.h>

#include <string>

#include "hydrology_fixture.hpp"

namespace talwen {
namespace {

using testing::bn_form;
using testing::bn_replies;
using testing::bn_result;
using testing::commands;
using testing::crlf;
using testing::HydrologyRun;
using testing::shown_window;

using Shares = std::array<std::array<float, 18>, 2>;

// Runs BASINN on shares already filled in: the 1 after ATOT, where the entry tests pass 0,
// computes the n without showing a form. SUM and ATOT come back through the references, the n as
// the result.
float compute_n(HydrologyRun& h, Shares& BNSHR, std::int32_t IRI, float& SUM, float& ATOT,
                std::int32_t IOUT = 1) {
  // No case expects -1, so a call that leaves BN unset fails its check.
  float BN = -1.0f;
  BASINN(h.run, h.run.SUBCOM.AREA, BN, "SUB1  ", BNSHR, h.run.RUNCOM.IAU, SUM, ATOT, 1, h.IWARN,
         IRI, 0, IOUT);
  return BN;
}

TEST(BasinnCompute, WorkedExamples) {
  // The expected n is the share-weighted mean of the class values, with the developed ones scaled
  // by IRI. For the mixed case at IRI 6 that is 0.5 x 0.046 x 1.3 + 0.5 x 0.115 = 0.0299 + 0.0575
  // = 0.0874.
  const struct {
    const char* what;
    std::int32_t condition, land_use;  // first share
    float share;
    std::int32_t condition2, land_use2;  // second share, 0 for none
    float share2;
    std::int32_t IRI;
    float BN;
  } cases[] = {
      {"developed class 1, 500 years", 1, 1, 1.0f, 0, 0, 0.0f, 8, 0.045f},
      {"developed class 1, 2 years", 1, 1, 1.0f, 0, 0, 0.0f, 1, 0.030f},
      {"natural class 18 in percent", 2, 18, 100.0f, 0, 0, 0.0f, 8, 0.150f},
      {"developed class 13 is never scaled", 1, 13, 1.0f, 0, 0, 0.0f, 8, 0.056f},
      {"half developed class 10, half natural 16", 1, 10, 0.5f, 2, 16, 0.5f, 6,
       0.5f * 0.046f * 1.3f + 0.5f * 0.115f},
      {"natural class 12 is scaled by 1", 2, 12, 1.0f, 0, 0, 0.0f, 8, 0.093f},
  };
  for (const auto& c : cases) {
    // A new run for each case keeps the warning count and console text of one case out of the
    // next.
    HydrologyRun h;
    Shares BNSHR{};
    // Condition and land use count from 1, the array from 0: condition 2 with class 16 is
    // BNSHR[1][15].
    BNSHR[static_cast<std::size_t>(c.condition - 1)][static_cast<std::size_t>(c.land_use - 1)] =
        c.share;
    // Without this test a case with no second share would convert 0 - 1 to a huge unsigned index.
    if (c.condition2 != 0) {
      BNSHR[static_cast<std::size_t>(c.condition2 - 1)][static_cast<std::size_t>(c.land_use2 - 1)] =
          c.share2;
    }
    const Shares before = BNSHR;
    float SUM = 0.0f, ATOT = 0.0f;
    EXPECT_NEAR(compute_n(h, BNSHR, c.IRI, SUM, ATOT), c.BN, 1e-6f) << c.what;
    // The sum is reported as entered: the percent case gives 100 here although ATOT is 1.
    EXPECT_FLOAT_EQ(SUM, c.share + c.share2) << c.what;
    EXPECT_FLOAT_EQ(ATOT, 1.0f) << c.what;
    // BASINN must not rescale the caller's shares in place; percentages stay percentages.
    EXPECT_EQ(BNSHR, before) << c.what;
    EXPECT_EQ(h.IWARN, 0) << c.what;
    EXPECT_EQ(h.console(), "") << c.what;
  }
}

TEST(BasinnCompute, BadSumWritesItsWarningAndStillGivesTheN) {
  HydrologyRun h;
  // With IAU 0 the expected total is in acres, 640 for each square mile.
  h.run.RUNCOM.IAU = 0;
  Shares BNSHR{};
  BNSHR[0][0] = 600.0f;  // acres of a 1-square-mile subbasin: 640 expected
  float SUM = 0.0f, ATOT = 0.0f;
  // The n is divided by the entered sum, not the expected one: 600 x 0.030 / 600 = 0.030, while
  // dividing by 640 would give 0.028.
  EXPECT_NEAR(compute_n(h, BNSHR, 1, SUM, ATOT), 0.030f, 1e-6f);
  EXPECT_FLOAT_EQ(ATOT, 640.0f);
  EXPECT_EQ(h.IWARN, 1);
  EXPECT_EQ(h.dat_file(),
            crlf({"* ", "*  *** WARNING ***  BASIN-N",
                  "*  SUM OF ENTERED VALUES DOES NOT EQUAL EXPECTED TOTAL.",
                  "*  EXPECTED TOTAL SHOULD BE;", "*         100 FOR ENTRY IN PERCENT,",
                  "*         1.0 FOR ENTRY IN DECIMAL,", "*     640.000 FOR ENTRY IN ACRES.  ",
                  "*  SUM OF ENTERED VALUES EQUALS 600.000", "* "}));
}

// The warning is a comment: a total too wide for F7.3 takes fewer decimals in its columns,
// then a whole number, then the columns it needs.
TEST(BasinnCompute, WarningWidensATotalTooWideForItsField) {
  // 2 square miles are 1280 acres; 1280.000 needs eight columns, so one decimal goes. 200 square
  // miles are 128000 acres, which fill the seven columns with the point. 12345678 has eight digits
  // and takes eight columns.
  const struct {
    float AREA, acres;
    const char* expected;
    const char* sum;
  } cases[] = {
      {2.0f, 1234.5f, "1280.00", "1234.50"},
      {200.0f, 12345678.0f, "128000.", "12345678"},
  };
  for (const auto& c : cases) {
    HydrologyRun h;
    h.run.RUNCOM.IAU = 0;
    h.run.SUBCOM.AREA = c.AREA;
    Shares BNSHR{};
    BNSHR[0][0] = c.acres;
    float SUM = 0.0f, ATOT = 0.0f;
    compute_n(h, BNSHR, 1, SUM, ATOT);
    EXPECT_EQ(h.dat_file(),
              crlf({"* ", "*  *** WARNING ***  BASIN-N",
                    "*  SUM OF ENTERED VALUES DOES NOT EQUAL EXPECTED TOTAL.",
                    "*  EXPECTED TOTAL SHOULD BE;", "*         100 FOR ENTRY IN PERCENT,",
                    "*         1.0 FOR ENTRY IN DECIMAL,",
                    "*     " + std::string(c.expected) + " FOR ENTRY IN ACRES.  ",
                    "*  SUM OF ENTERED VALUES EQUALS " + std::string(c.sum), "* "}));
  }
}

TEST(BasinnCompute, WithoutADataFileNoWarning) {
  HydrologyRun h;
  Shares BNSHR{};
  BNSHR[0][0] = 0.5f;
  float SUM = 0.0f, ATOT = 0.0f;
  // A sum of 0.5 matches no expected total, yet with IOUT 3 nothing is written and IWARN stays 0:
  // it counts warnings written, not bad sums.
  compute_n(h, BNSHR, 1, SUM, ATOT, 3);
  EXPECT_EQ(h.IWARN, 0);
  EXPECT_EQ(h.dat_file(), "");
}

TEST(BasinnEntry, ErrorWindowKeyAndRedoReturnToTheFormAsItIs) {
  // An empty form; then another key (the form is shown again, not loaded); then natural
  // class 18 in percent, a redo, and developed class 1 with natural class 16.
  HydrologyRun h(bn_replies({}) + "\nFK1\n" + bn_replies({{'Y', 6, "100."}}) + "1\n" +
                 bn_replies({{'W', 1, "0.5"}, {'Y', 4, "0.5"}}) + "\n");
  Shares BNSHR{};
  // If this share survived, the first window would report a sum of 7.000 instead of 0.000.
  BNSHR[1][2] = 7.0f;  // cleared on entry
  float BN = 0.0f, SUM = 0.0f, ATOT = 0.0f;
  // The 0 after ATOT starts the dialogue, which reads the replies above in order; one reply too
  // many or too few would shift all later answers.
  BASINN(h.run, 1.0f, BN, "SUB1  ", BNSHR, 1, SUM, ATOT, 0, h.IWARN, 8, 0, 4);
  // Only the first showing loads the form. The later ones pass false, because the form still holds
  // the user's values.
  EXPECT_EQ(
      h.console(),
      bn_form(true) +
          shown_window("BLANKE.SCR", 6,
                       {"SUM OF ENTERED VALUES DOES NOT EQUAL EXPECTED TOTAL.",
                        "EXPECTED TOTAL SHOULD BE;", "       100 FOR ENTRY IN PERCENT,",
                        "       1.0 FOR ENTRY IN DECIMAL,", "     1.000 FOR ENTRY IN SQ MI.  ",
                        "SUM OF ENTERED VALUES EQUALS   0.000", "", "PRESS RETURN."}) +
          commands({"SCREEN,*"}) + bn_form(false) + bn_result("0.150") + bn_form(false) +
          bn_result("0.080"));
  // Only the shares entered after the redo count: 0.5 x 0.045 + 0.5 x 0.115 = 0.080. Class 18 from
  // the first accepted form is gone.
  EXPECT_NEAR(BN, 0.5f * 0.030f * 1.5f + 0.5f * 0.115f, 1e-6f);
  EXPECT_FLOAT_EQ(SUM, 1.0f);
  EXPECT_EQ(BNSHR[1][2], 0.0f);
  EXPECT_EQ(BNSHR[0][0], 0.5f);
  EXPECT_EQ(BNSHR[1][15], 0.5f);
}

TEST(BasinnEntry, MetricFormAndSharesTooLargeForTheRecords) {
  // 130 square kilometres in hectares: one share of 100 percent would be 13000 hectares.
  HydrologyRun h(bn_replies({{'W', 17, "100."}}) + "\n" +
                 bn_replies({{'W', 17, "50."}, {'Y', 5, "50."}}) + "\n");
  Shares BNSHR{};
  float BN = 0.0f, SUM = 0.0f, ATOT = 0.0f;
  // The area is passed in square miles, hence the division by 2.59. At 50 percent each class has
  // 6500 hectares, below the limit of 10000, so the second form is accepted.
  BASINN(h.run, 130.0f / 2.59f, BN, "SUB1  ", BNSHR, 0, SUM, ATOT, 0, h.IWARN, 1, 1, 4, true);
  EXPECT_EQ(h.console(), bn_form(true, "MBN.SCR") +
                             shown_window("BLANKE.SCR", 7,
                                          {"LAND-USE AREA TOO LARGE FOR THE INTERMEDIATE FILE.",
                                           "EACH AREA MUST BE LESS THAN 10000 HECTARES", "",
                                           "PRESS RETURN TO CORRECT."}) +
                             bn_form(false, "MBN.SCR") + bn_result("0.097"));
  // (50 x 0.075 + 50 x 0.120) / 100 = 0.0975, which as a 32-bit real lies just below.
}

// 2000 - 1900 = 100 passes the sum check, so only the check of each single share against its
// record can stop this entry.
TEST(BasinnEntry, PercentagesTooLargeForTheRecords) {
  // Percent shares balanced by a negative one: 2000 percent of the subbasin on one class.
  HydrologyRun h(bn_replies({{'W', 1, "2000."}, {'Y', 6, "-1900."}}) + "\n" +
                 bn_replies({{'W', 17, "100."}}) + "\n");
  Shares BNSHR{};
  float BN = 0.0f, SUM = 0.0f, ATOT = 0.0f;
  BASINN(h.run, 1.0f, BN, "SUB1  ", BNSHR, 1, SUM, ATOT, 0, h.IWARN, 1, 0, 4, true);
  // The refused form comes back without being loaded again, and the n appears only after the
  // corrected entry: class 17 alone, unscaled at IRI 1.
  EXPECT_EQ(h.console(), bn_form(true) + testing::fit_window("A LAND-USE PERCENTAGE", "*LN") +
                             bn_form(false) + bn_result("0.075"));
}

}  // namespace
}  // namespace talwen
