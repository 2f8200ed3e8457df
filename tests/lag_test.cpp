// LAG: the basin-n lag equation in compute mode from every unit form, incomplete data, the
// lag rules of both methods, and the entry dialogue with its windows and records.
#include "lag.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hydrology_fixture.hpp"
#include "iofail.hpp"

namespace talwen {
namespace {

using testing::bn_form;
using testing::bn_replies;
using testing::bn_result;
using testing::commands;
using testing::crlf;
using testing::HydrologyRun;
using testing::lag_title;
using testing::shown_window;

// ---- Compute mode ------------------------------------------------------------------------

void compute_lag(HydrologyRun& h, std::int32_t METRIC = 0, std::int32_t IOUT = 1) {
  // The fourth argument, 1, selects compute mode; enter_lag passes 0 there. IWARN goes in as the
  // fixture's own field, which the tests read afterwards. IOUT 1 has the message blocks land in
  // the data file, and 3 stands for a run without one.
  LAG(h.run, h.run.STORM.IRI, h.run.SUBEXT.SID, 1, h.run.CARDS.MINLAG, h.run.CARDS.MAXLAG, h.IWARN,
      METRIC, IOUT);
}

// Basin-n data as the interpreter leaves them from an "*LN" record.
Lagcom& basin_n_data(HydrologyRun& h, float CL, float XLC, float SB, float BN) {
  // G refers to the run's own LAGCOM, so a test that keeps the returned reference sees what LAG
  // writes back, such as the slope as a ratio or a basin n worked out from shares. It must not
  // outlive h.
  Lagcom& G = h.run.LAGCOM;
  G.LT = "N";
  G.CL = CL;
  G.XLC = XLC;
  G.SB = SB;
  G.BN = BN;
  return G;
}

TEST(LagCompute, BasinNEquationGivesTheSameLagFromEveryUnitForm) {
  const struct {
    const char* what;
    // ILU picks the length unit within the system: 0 is feet or metres, 1 is miles or kilometres.
    std::int32_t METRIC, ILU;
    float CL, XLC, SB;
  } cases[] = {
      {"miles", 0, 1, 2.0f, 1.0f, 0.01f},
      {"feet", 0, 0, 10560.0f, 5280.0f, 0.01f},
      {"feet per mile", 0, 1, 2.0f, 1.0f, 52.8f},
      {"metres, metres per kilometre", 1, 0, 3220.0f, 1610.0f, 10.0f},
      {"kilometres", 1, 1, 3.22f, 1.61f, 0.01f},
  };
  for (const auto& c : cases) {
    // A fresh run for each case is needed because LAG changes its input: a second call on the same
    // run would find the slope already turned into a ratio.
    HydrologyRun h;
    h.run.RUNCOM.ILU = c.ILU;
    Lagcom& G = basin_n_data(h, c.CL, c.XLC, c.SB, 0.05f);
    compute_lag(h, c.METRIC);
    // The tolerance absorbs the rounded metric lengths, as 1610 metres is slightly more than a
    // mile.
    EXPECT_NEAR(h.run.SUBCOM.TLAG, 0.849f, 0.0005f) << c.what;
    EXPECT_FLOAT_EQ(G.SB, 0.01f) << c.what;  // a slope above 1 is stored as a ratio
    // The lengths stay in their entry units, unlike the slope; a conversion written back here
    // would also change the "*LN" record of entry mode.
    EXPECT_EQ(G.CL, c.CL) << c.what;
    EXPECT_EQ(h.IWARN, 0) << c.what;
    EXPECT_EQ(h.dat_file(), "") << c.what;
  }
}

TEST(LagCompute, SlopeOfExactlyOneIsARatio) {
  // The two values sit on either side of the boundary: 1.0 stays as it is, while 1.0001 is read as
  // feet per mile and divided by 5280.
  for (const float SB : {1.0f, 1.0001f}) {
    HydrologyRun h;
    Lagcom& G = basin_n_data(h, 2.0f, 1.0f, SB, 0.05f);
    compute_lag(h);
    EXPECT_FLOAT_EQ(G.SB, SB == 1.0f ? 1.0f : 1.0001f / 5280.0f);
  }
}

// The comparison is exact, blanks included: this block opens with a bare "*", whereas the lag rule
// blocks open with "* ".
const std::string kIncompleteBlock = crlf({"*", "*  INCOMPLETE SUBBASIN-N LAG EQUATION DATA.",
                                           "*  SUBBASIN LAG SET TO MIMIMUM ALLOWABLE LAG.", "* "});

TEST(LagCompute, IncompleteDataGivesItsBlockAndTheMinimumLag) {
  // Each row spoils the data differently. The row with two negative lengths has the product (-2) x
  // (-1) = 2, the same as valid data, so a test of the product alone would let it through.
  const struct {
    const char* what;
    float CL, XLC, SB, BN;
  } cases[] = {
      {"centroid length 0", 2.0f, 0.0f, 0.01f, 0.05f},
      {"lengths and slope 0", 0.0f, 0.0f, 0.0f, 0.05f},
      {"negative length", -2.0f, 1.0f, 0.01f, 0.05f},
      {"negative lengths, positive product", -2.0f, -1.0f, 0.01f, 0.05f},
      {"negative slope", 2.0f, 1.0f, -0.01f, 0.05f},
      {"negative basin n", 2.0f, 1.0f, 0.01f, -0.05f},
  };
  for (const auto& c : cases) {
    HydrologyRun h;
    basin_n_data(h, c.CL, c.XLC, c.SB, c.BN);
    compute_lag(h);
    // 5 minutes; the minimum rule does not apply to it again.
    EXPECT_FLOAT_EQ(h.run.SUBCOM.TLAG, 5.0f / 60.0f) << c.what;
    // With the lag already set to the minimum, the block about a short lag must not follow this
    // one, which the exact file comparison below confirms.
    EXPECT_EQ(h.IWARN, 1) << c.what;
    EXPECT_EQ(h.dat_file(), kIncompleteBlock) << c.what;
  }
}

// A computed lag below the minimum is raised to it; the block is left out when its whole
// minutes already reach the minimum.
TEST(LagCompute, LagJustBelowTheMinimum) {
  // The minutes are right-justified in three columns and the minimum in two, hence the runs of
  // blanks before 4 and 5.
  const std::string four_minutes =
      crlf({"* ", "*  SUBBASIN LAG OF   4-MINUTES IS LESS THAN THE MINIMUM",
            "*  LAG ESTABLISHED FOR ACCURATE HYDROGRAPH REPRESENTATION", "*  BY THIS PREPROCESSOR.",
            "* ", "*  LAG TIME FOR THIS SUBBASIN HAS BEEN SET TO  5-MINUTES.", "* "});
  // The lag is proportional to the basin n, so the second row gives 0.849 x 0.004 / 0.05 = 0.068
  // hours, or 4.1 minutes, which rounds to 4 and is reported. The first row's 4.7 minutes rounds
  // to 5 and is raised silently.
  const struct {
    const char* what;
    float CL, BN;
    std::string block;
  } cases[] = {
      {"4.7 minutes", 1.6f, 0.005f, ""},
      {"4.1 minutes", 2.0f, 0.004f, four_minutes},
  };
  for (const auto& c : cases) {
    HydrologyRun h;
    basin_n_data(h, c.CL, 1.0f, 0.01f, c.BN);
    compute_lag(h);
    EXPECT_FLOAT_EQ(h.run.SUBCOM.TLAG, 5.0f / 60.0f) << c.what;
    EXPECT_EQ(h.IWARN, c.block.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(h.dat_file(), c.block) << c.what;
  }
}

TEST(LagCompute, WithoutADataFileNoBlockIsWrittenAndNoWarningSet) {
  HydrologyRun h;
  basin_n_data(h, 2.0f, 0.0f, 0.0f, 0.05f);  // incomplete
  // IOUT 3 means no data file. The lag still falls back to the minimum, but the warning flag goes
  // with the written block, so neither appears.
  compute_lag(h, 0, 3);
  EXPECT_FLOAT_EQ(h.run.SUBCOM.TLAG, 5.0f / 60.0f);
  EXPECT_EQ(h.IWARN, 0);
  EXPECT_EQ(h.dat_file(), "");
}

TEST(LagCompute, BasinNFromLandUseShares) {
  // Developed class 1 and natural class 18, 0.5 each: (0.5 x 0.030 x 1.3 + 0.5 x 0.150) / 1.
  HydrologyRun h;
  // A basin n of 0 is what makes LAG work it out from the shares; a value above 0 would be used
  // directly.
  Lagcom& G = basin_n_data(h, 2.0f, 1.0f, 0.01f, 0.0f);
  // The first index is 0 for developed and 1 for natural land, the second is the class number less
  // 1, so natural class 18 is [1][17].
  G.BNSHR[0][0] = 0.5f;
  G.BNSHR[1][17] = 0.5f;
  // The expected lag is about 1.60 hours. The higher maximum keeps the rule for long lags from
  // adding a block and setting IWARN.
  h.run.CARDS.MAXLAG = 3.0f;
  compute_lag(h);
  EXPECT_NEAR(G.BN, 0.0945f, 1e-6f);
  // Expected by proportion from the reference basin: 0.0945 / 0.05 = 1.89 times 0.849 hours.
  EXPECT_NEAR(h.run.SUBCOM.TLAG, 0.0945f / 0.05f * 0.849f, 0.001f);
  EXPECT_EQ(h.IWARN, 0);
}

TEST(LagCompute, SharesSummingToZeroGiveTheWarningAndTheIncompleteData) {
  HydrologyRun h;
  // With a basin n of 0 and no shares entered, the sum is 0. The basin n therefore stays 0, and
  // the equation data count as incomplete after the warning about the sum.
  const Lagcom& G = basin_n_data(h, 2.0f, 1.0f, 0.01f, 0.0f);
  compute_lag(h);
  EXPECT_EQ(G.BN, 0.0f);
  // IWARN is a flag and not a count: two blocks are written and it is still 1.
  EXPECT_EQ(h.IWARN, 1);
  EXPECT_EQ(h.dat_file(),
            crlf({"* ", "*  *** WARNING ***  BASIN-N",
                  "*  SUM OF ENTERED VALUES DOES NOT EQUAL EXPECTED TOTAL.",
                  "*  EXPECTED TOTAL SHOULD BE;", "*         100 FOR ENTRY IN PERCENT,",
                  "*         1.0 FOR ENTRY IN DECIMAL,", "*       1.000 FOR ENTRY IN SQ MI.  ",
                  "*  SUM OF ENTERED VALUES EQUALS   0.000", "* "}) +
                kIncompleteBlock);
}

// ---- Lag rules ---------------------------------------------------------------------------

const std::string kShortBlock35 =
    crlf({"* ", "*  SUBBASIN LAG OF   3-MINUTES IS LESS THAN THE MINIMUM",
          "*  LAG ESTABLISHED FOR ACCURATE HYDROGRAPH REPRESENTATION", "*  BY THIS PREPROCESSOR.",
          "* ", "*  LAG TIME FOR THIS SUBBASIN HAS BEEN SET TO  5-MINUTES.", "* "});

// The caller passes the hours already laid out, normally in five columns such as " 2.50", so that
// the cases too wide for that field can state their exact text.
std::string long_block(std::string_view hours) {
  return crlf({"* ",
               "*  SUBBASIN LAG OF " + std::string(hours) + "-HOURS IS GREATER THAN THE MAXIMUM",
               "*  LAG RECOMMENDED FOR ACCURATE HYDROGRAPH REPRESENTATION",
               "*  FOR THE SELECTED STORM DURATION.",
               "*  SUBDIVIDING THE SUBBASIN MAY BE APPROPRIATE.", "* "});
}

// The caller supplies the padding: three columns for the minutes, two for the minimum.
std::string short_window(std::string_view minutes, std::string_view minimum) {
  return shown_window(
      "BLANKW.SCR", 7,
      {"SUBBASIN LAG OF " + std::string(minutes) + "-MINUTES IS LESS THAN THE MINIMUM",
       "LAG ESTABLISHED FOR ACCURATE HYDROGRAPH REPRESENTATION", "BY THIS PREPROCESSOR.", "",
       "LAG TIME FOR THIS SUBBASIN HAS BEEN SET TO " + std::string(minimum) + "-MINUTES.", "",
       "PRESS RETURN TO CONTINUE."});
}

// The same message as long_block, but shown as a window that waits for a return, so a test
// expecting it has to queue one more empty reply.
std::string long_window(std::string_view hours) {
  return shown_window(
      "BLANKW.SCR", 7,
      {"SUBBASIN LAG OF " + std::string(hours) + "-HOURS IS GREATER THAN THE MAXIMUM",
       "LAG RECOMMENDED FOR ACCURATE HYDROGRAPH REPRESENTATION", "FOR THE SELECTED STORM DURATION.",
       "SUBDIVIDING THE SUBBASIN MAY BE APPROPRIATE.", "", "PRESS RETURN TO CONTINUE."});
}

// These cases set TLAG by hand and call lag_limits directly, without the equation. LongLag decides
// what happens above the maximum: kept leaves 2.5 hours alone, capped cuts it to 1.5, and both
// write the same block.
TEST(LagLimits, RulesInComputeMode) {
  const struct {
    const char* what;
    float TLAG;
    LongLag long_lag;
    float after;
    std::string block;
  } cases[] = {
      {"0.05 hours", 0.05f, LongLag::kept, 5.0f / 60.0f, kShortBlock35},
      {"4 minutes", 4.0f / 60.0f, LongLag::kept, 5.0f / 60.0f,
       crlf({"* ", "*  SUBBASIN LAG OF   4-MINUTES IS LESS THAN THE MINIMUM",
             "*  LAG ESTABLISHED FOR ACCURATE HYDROGRAPH REPRESENTATION",
             "*  BY THIS PREPROCESSOR.", "* ",
             "*  LAG TIME FOR THIS SUBBASIN HAS BEEN SET TO  5-MINUTES.", "* "})},
      // Whole minutes that reach the minimum: raised without a block or a warning.
      {"4.7 minutes", 4.7f / 60.0f, LongLag::kept, 5.0f / 60.0f, ""},
      {"0.08 hours, the minimum as the *S record holds it", 0.08f, LongLag::kept, 5.0f / 60.0f, ""},
      {"exactly the minimum", 5.0f / 60.0f, LongLag::kept, 5.0f / 60.0f, ""},
      {"exactly the maximum", 1.5f, LongLag::capped, 1.5f, ""},
      {"basin-n lag above the maximum", 2.5f, LongLag::kept, 2.5f, long_block(" 2.50")},
      {"travel-time lag above the maximum", 2.5f, LongLag::capped, 1.5f, long_block(" 2.50")},
      // A comment has no reader: a lag too wide for F5.2 takes fewer decimals, then a whole
      // number, then the columns it needs.
      {"100 hours", 100.0f, LongLag::kept, 100.0f, long_block("100.0")},
      {"1000 hours", 1000.0f, LongLag::kept, 1000.0f, long_block("1000.")},
      {"123456 hours", 123456.0f, LongLag::kept, 123456.0f, long_block("123456")},
  };
  for (const auto& c : cases) {
    HydrologyRun h;
    h.run.SUBCOM.TLAG = c.TLAG;
    // The minimum is given in minutes and the maximum in hours. The return value is 0 here even
    // when the lag was changed, because it reports an adjustment in entry mode alone.
    EXPECT_EQ(lag_limits(h.run, c.long_lag, 1, 5, 1.5f, h.IWARN, 1), 0) << c.what;
    EXPECT_FLOAT_EQ(h.run.SUBCOM.TLAG, c.after) << c.what;
    EXPECT_EQ(h.IWARN, c.block.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(h.dat_file(), c.block) << c.what;
    EXPECT_EQ(h.console(), "") << c.what;
  }
}

TEST(LagLimits, RulesInEntryModeShowTheirWindowsAndSetAdj) {
  const struct {
    const char* what;
    float TLAG;
    LongLag long_lag;
    float after;
    std::string shown;
  } cases[] = {
      {"0.05 hours", 0.05f, LongLag::kept, 5.0f / 60.0f, short_window("  3", " 5")},
      {"4 minutes", 4.0f / 60.0f, LongLag::kept, 5.0f / 60.0f, short_window("  4", " 5")},
      // Whole minutes that reach the minimum: raised without a window, still an adjustment.
      {"4.7 minutes", 4.7f / 60.0f, LongLag::kept, 5.0f / 60.0f, ""},
      {"0.08 hours", 0.08f, LongLag::kept, 5.0f / 60.0f, ""},
      {"basin-n lag above the maximum", 2.5f, LongLag::kept, 2.5f, long_window(" 2.50")},
      {"travel-time lag above the maximum", 2.5f, LongLag::capped, 1.5f, long_window(" 2.50")},
  };
  for (const auto& c : cases) {
    // One return answers the window. Cases without a window leave it unread, which does no harm.
    HydrologyRun h("\n");
    h.run.SUBCOM.TLAG = c.TLAG;
    // The result is 1 for each rule that applies, including a long lag that is kept unchanged and
    // a raise that shows no window.
    EXPECT_EQ(lag_limits(h.run, c.long_lag, 0, 5, 1.5f, h.IWARN, 4), 1) << c.what;
    EXPECT_FLOAT_EQ(h.run.SUBCOM.TLAG, c.after) << c.what;
    // In entry mode the user sees the window, and the warning flag stays untouched.
    EXPECT_EQ(h.IWARN, 0) << c.what;
    EXPECT_EQ(h.console(), c.shown) << c.what;
  }
}

TEST(LagLimits, NoRuleInEntryModeLeavesAdjZero) {
  // No replies are queued, so a window shown by mistake would run into the end of the input. A lag
  // equal to the maximum does not count as above it.
  HydrologyRun h;
  h.run.SUBCOM.TLAG = 1.5f;
  EXPECT_EQ(lag_limits(h.run, LongLag::capped, 0, 5, 1.5f, h.IWARN, 4), 0);
  EXPECT_EQ(h.console(), "");
}

// ---- Entry mode --------------------------------------------------------------------------

std::string method_form() {
  // The method letter is recovered after the accept key; a test therefore replies "FK0" and then
  // the letter.
  return commands({"USE,LAG1.SCR"}) + lag_title() + commands({"SCREEN,*", "RECOVER,LT"});
}

// With load false the form is shown again as it stands, without USE and without the title, as
// after a correction or a plain redo.
std::string basin_n_form(bool load = true) {
  return (load ? commands({"USE,LAG2.SCR"}) + lag_title() : std::string()) +
         commands({"SCREEN,*", "RECOVER,CL", "RECOVER,XLC", "RECOVER,SB", "RECOVER,BN"});
}

// The hours take seven columns, as in "   0.85". An empty reply or "0" goes on to the lag rules
// and the records, while "1" returns to the form.
std::string lag_result(std::string_view hours) {
  return shown_window("MSG.SCR", 8,
                      {"      Calculated lag equals " + std::string(hours) + " hours.", "",
                       "      Enter \"0\" or press return to continue,",
                       "      enter \"1\" and press return to redo: "},
                      true);
}

// Where compute mode falls back to the minimum lag, entry mode shows this window and asks for the
// data again.
const std::string kIncompleteWindow = shown_window(
    "BLANKE.SCR", 7, {"INCOMPLETE SUBBASIN-N LAG EQUATION DATA.", "", "PRESS RETURN TO CORRECT."});

// Replies to LAG2.SCR accepted with its four values.
std::string basin_n_values(std::string_view CL, std::string_view XLC, std::string_view SB,
                           std::string_view BN) {
  // One line per field, in the order of the RECOVER commands. An empty value still takes its line:
  // left blank, the centroid length counts as missing, and a blank basin n opens the land-use
  // form.
  return "FK0\n" + std::string(CL) + "\n" + std::string(XLC) + "\n" + std::string(SB) + "\n" +
         std::string(BN) + "\n";
}

void enter_lag(HydrologyRun& h, std::int32_t METRIC = 0) {
  LAG(h.run, h.run.STORM.IRI, h.run.SUBEXT.SID, 0, h.run.CARDS.MINLAG, h.run.CARDS.MAXLAG, h.IWARN,
      METRIC, 4);
}

// The record holds the lag to two decimals, so 0.849 appears as 0.85.
const std::string kSRecord085 = "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.85-HOURS";
// The slope is printed as the stored ratio, so 52.8 feet per mile and 0.01 lead to the same
// record.
const std::string kLnHead =
    "*LN  L =     2.000;  LC =     1.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.050";

TEST(LagEntry, BasinNLagWithTheBasinNEntered) {
  // The last empty line accepts the calculated lag. One reply too few would end the run with
  // IoFailure instead of a failed comparison.
  HydrologyRun h("FK0\nN\n" + basin_n_values("2.0", "1.0", "52.8", "0.05") + "\n");
  enter_lag(h);
  EXPECT_EQ(h.console(), method_form() + basin_n_form() + lag_result("   0.85"));
  EXPECT_EQ(h.int_file(), crlf({kSRecord085, kLnHead}));
  EXPECT_NEAR(h.run.SUBCOM.TLAG, 0.849f, 0.0005f);
}

TEST(LagEntry, MetricRecordsKeepTheEntryUnits) {
  HydrologyRun h("FK0\nn\n" + basin_n_values("3220.", "1610.", "10.", "0.05") + "\n");
  // ILU 0 in a metric run means metres. The record repeats the 3220 and 1610 as typed, while the
  // slope of 10 metres per kilometre becomes 0.0100.
  h.run.RUNCOM.ILU = 0;
  enter_lag(h, 1);
  EXPECT_EQ(h.int_file(),
            crlf({"*S  ZONE =2,   ELEV =  0 M ,   LAG = 0.85-HOURS",
                  "*LN  L =  3220.000;  LC =  1610.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.050"}));
}

TEST(LagEntry, OtherMethodLettersAndLeavingTheForms) {
  // A key other than the accept key loads LAG1.SCR anew; "x" shows it again as it is;
  // leaving the travel-time page or LAG2.SCR goes back to LAG1.SCR.
  HydrologyRun h("FK1\nFK0\nx\nFK0\nC\nFK1\nFK0\nN\nFK1\nFK0\nN\n" +
                 basin_n_values("2.0", "1.0", "0.01", "0.05") + "\n");
  enter_lag(h);
  // The console text tells the two returns to LAG1.SCR apart: a reload sends USE and the title,
  // while the reply "x" brings SCREEN alone. A form left with FK1 sends no RECOVER commands.
  EXPECT_EQ(h.console(),
            commands({"USE,LAG1.SCR"}) + lag_title() + commands({"SCREEN,*"}) + method_form() +
                commands({"SCREEN,*", "RECOVER,LT"}) + commands({"USE,LAG3.SCR"}) + lag_title() +
                commands({"SCREEN,*"}) + method_form() + commands({"USE,LAG2.SCR"}) + lag_title() +
                commands({"SCREEN,*"}) + method_form() + basin_n_form() + lag_result("   0.85"));
  EXPECT_EQ(h.int_file(), crlf({kSRecord085, kLnHead}));
}

TEST(LagEntry, IncompleteDataShowsTheFormAgainForCorrection) {
  // The first attempt leaves the centroid length blank and the second makes it negative. After
  // each, one return closes the window and the four values are typed again.
  HydrologyRun h("FK0\nN\n" + basin_n_values("2.0", "", "0.01", "0.05") + "\n" +
                 basin_n_values("2.0", "-1.0", "0.01", "0.05") + "\n" +
                 basin_n_values("2.0", "1.0", "0.01", "0.05") + "\n");
  enter_lag(h);
  EXPECT_EQ(h.console(), method_form() + basin_n_form() + kIncompleteWindow + basin_n_form(false) +
                             kIncompleteWindow + basin_n_form(false) + lag_result("   0.85"));
  // The refused attempts leave no trace: the file holds one pair of records, from the accepted
  // data.
  EXPECT_EQ(h.int_file(), crlf({kSRecord085, kLnHead}));
}

TEST(LagEntry, RedoShowsTheFormAgain) {
  // The first lag is 0.849 x 0.06 / 0.05 = 1.02 hours and "1" rejects it; "0" then accepts the
  // second, as an empty reply would.
  HydrologyRun h("FK0\nN\n" + basin_n_values("2.0", "1.0", "0.01", "0.06") + "1\n" +
                 basin_n_values("2.0", "1.0", "0.01", "0.05") + "0\n");
  enter_lag(h);
  EXPECT_EQ(h.console(), method_form() + basin_n_form() + lag_result("   1.02") +
                             basin_n_form(false) + lag_result("   0.85"));
  EXPECT_EQ(h.int_file(), crlf({kSRecord085, kLnHead}));
}

TEST(LagEntry, LagBelowTheMinimumWritesTheSRecordAlone) {
  // A basin n of 0.003 gives 0.849 x 0.003 / 0.05 = 0.051 hours, about 3 minutes. The two returns
  // answer the result and then the window of the minimum rule.
  HydrologyRun h("FK0\nN\n" + basin_n_values("2.0", "1.0", "0.01", "0.003") + "\n\n");
  enter_lag(h);
  EXPECT_EQ(h.console(),
            method_form() + basin_n_form() + lag_result("   0.05") + short_window("  3", " 5"));
  // The record rounds 5 minutes to 0.08 hours, while TLAG keeps 5/60. Taken back as 0.08 hours, or
  // 4.8 minutes, the lag is raised to 5 minutes again without a message, as the compute mode cases
  // show.
  EXPECT_EQ(h.int_file(), crlf({"*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.08-HOURS"}));
  EXPECT_FLOAT_EQ(h.run.SUBCOM.TLAG, 5.0f / 60.0f);
}

// A computed lag of 4.7 minutes rounds to the minimum: raised without a window, and the
// "*S" record alone holds it, as after any raise.
TEST(LagEntry, LagRoundingToTheMinimumIsRaisedWithoutAWindow) {
  // A single return follows the values, for the calculated lag; no window is there to take a
  // second one.
  HydrologyRun h("FK0\nN\n" + basin_n_values("1.6", "1.0", "0.01", "0.005") + "\n");
  enter_lag(h);
  EXPECT_EQ(h.console(), method_form() + basin_n_form() + lag_result("   0.08"));
  EXPECT_EQ(h.int_file(), crlf({"*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.08-HOURS"}));
  EXPECT_FLOAT_EQ(h.run.SUBCOM.TLAG, 5.0f / 60.0f);
}

TEST(LagEntry, BasinNLagAboveTheMaximumIsKeptOnTheSRecordAlone) {
  // The lag is 0.849 x 0.147 / 0.05 = 2.50 hours. Although the basin-n method keeps it, the rule
  // has applied, and that is enough to leave out the "*LN" record.
  HydrologyRun h("FK0\nN\n" + basin_n_values("2.0", "1.0", "0.01", "0.147") + "\n\n");
  enter_lag(h);
  EXPECT_EQ(h.console(),
            method_form() + basin_n_form() + lag_result("   2.50") + long_window(" 2.50"));
  EXPECT_EQ(h.int_file(), crlf({"*S  ZONE =2,   ELEV =  0 FT,   LAG = 2.50-HOURS"}));
}

// Each case breaks a different limit. A basin n of 9.999 gives roughly 170 hours, and 528000 /
// 5280 = 100 is too wide for the slope field, which is checked on the ratio and not on the typed
// value.
TEST(LagEntry, ValuesTooLargeForTheRecordsAreRefused) {
  const struct {
    const char* what;
    std::string replies;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"lag of 100 hours or more",
       basin_n_values("2.0", "1.0", "0.01", "9.999"),
       {"SUBBASIN LAG TOO LARGE FOR THE INTERMEDIATE FILE.",
        "THE LAG MUST BE LESS THAN 100 HOURS."}},
      {"length of 100000",
       basin_n_values("100000000", "1.0", "0.01", "0.05"),
       {"LAG EQUATION DATA TOO LARGE FOR THE INTERMEDIATE FILE.",
        "EACH LENGTH MUST BE LESS THAN 100000, THE BASIN \"N\" LESS THAN 10."}},
      {"slope of 100 as a ratio (528000 feet per mile)",
       basin_n_values("2.0", "1.0", "528000.", "0.05"),
       {"THE BASIN SLOPE DOES NOT FIT", "ITS FIELD ON THE \"*LN\" CARD."}},
  };
  for (const auto& c : cases) {
    // The empty line after the refused values closes the refusal window; the valid set then shows
    // that entry can go on.
    HydrologyRun h("FK0\nN\n" + c.replies + "\n" + basin_n_values("2.0", "1.0", "0.01", "0.05") +
                   "\n");
    enter_lag(h);
    // The refusal comes before the calculated lag is shown, so lag_result appears once, for the
    // corrected values.
    EXPECT_EQ(h.console(),
              method_form() + basin_n_form() +
                  shown_window("BLANKE.SCR", 7,
                               {c.lines[0], c.lines[1], "", "PRESS RETURN TO CORRECT."}) +
                  basin_n_form(false) + lag_result("   0.85"))
        << c.what;
    EXPECT_EQ(h.int_file(), crlf({kSRecord085, kLnHead})) << c.what;
  }
}

TEST(LagEntry, BasinNFromLandUseWritesItsSharesAsRecords) {
  // 640 acres in percent: area factor 6.4, percent factor 1. Developed class 3 25 % (n 0.032
  // x 1.3), natural class 10 75 % (0.088): basin n 0.0764. A sum of 99.3 passes the check of
  // acres (within 1 of 100) but none of the record factors' tests (within 0.005 x 99.3): the
  // records take the factors of percentages, which the check accepted.
  const struct {
    std::string natural;
    std::string records;
  } cases[] = {
      {"75.",
       crlf({"*S  ZONE =2,   ELEV =  0 FT,   LAG = 1.30-HOURS",
             "*LN  L =     2.000;  LC =     1.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.076",
             "*LN LU = 3 (Intensive Industrial         ); CF = 1 (DEV.); A =  160.000 ( 25.0%)",
             "*LN LU =10 (Res:   3-4 du/ac             ); CF = 2 (NAT.); A =  480.000 ( 75.0%)"})},
      {"74.3",
       crlf({"*S  ZONE =2,   ELEV =  0 FT,   LAG = 1.30-HOURS",
             "*LN  L =     2.000;  LC =     1.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.076",
             "*LN LU = 3 (Intensive Industrial         ); CF = 1 (DEV.); A =  160.000 ( 25.0%)",
             "*LN LU =10 (Res:   3-4 du/ac             ); CF = 2 (NAT.); A =  475.520 ( 74.3%)"})},
  };
  for (const auto& c : cases) {
    // The basin n is left blank to open the land-use form. Of the two final returns, the first
    // closes the basin n result and the second accepts the lag.
    HydrologyRun h("FK0\nN\n" + basin_n_values("2.0", "1.0", "0.01", "") +
                   bn_replies({{'W', 3, "25."}, {'X', 10, c.natural}}) + "\n\n");
    h.run.RUNCOM.IAU = 0;
    enter_lag(h);
    EXPECT_EQ(h.console(), method_form() + basin_n_form() + bn_form(true) + bn_result("0.076") +
                               lag_result("   1.30"))
        << c.natural;
    // The second case has basin n (25 x 0.0416 + 74.3 x 0.088) / 99.3 = 0.0763, which prints as
    // 0.076 like the first. The natural area tells them apart: 74.3 x 6.4 = 475.52 acres, so the
    // shares are not scaled up to 100 %.
    EXPECT_EQ(h.int_file(), c.records) << c.natural;
  }
}

TEST(LagEntry, RedoAfterBasinnLoadsTheFormAgainAndATypedNWritesNoShares) {
  // The first pass computes the basin n from shares; after the redo the basin n is typed,
  // so the file holds no shares from which generation would compute another lag.
  HydrologyRun h("FK0\nN\n" + basin_n_values("2.0", "1.0", "0.01", "") +
                 bn_replies({{'W', 1, "1.0"}}) + "\n1\n" +
                 basin_n_values("2.0", "1.0", "0.01", "0.05") + "\n");
  enter_lag(h);
  // The share of 1.0 in developed class 1 gives 0.030 x 1.3 = 0.039 and a lag of 0.66 hours. The
  // land-use form has replaced LAG2.SCR by then, so the redo sends USE and the title again, unlike
  // a redo with a typed basin n.
  EXPECT_EQ(h.console(), method_form() + basin_n_form() + bn_form(true) + bn_result("0.039") +
                             lag_result("   0.66") + basin_n_form() + lag_result("   0.85"));
  EXPECT_EQ(h.int_file(), crlf({kSRecord085, kLnHead}));
}

TEST(LagEntry, EndOfConsoleInputEndsTheRun) {
  // The replies stop once the method is chosen, so the first read for LAG2.SCR meets the end of
  // the input. The exception has to leave LAG; treated as a wrong key, it would bring the forms
  // back without end.
  HydrologyRun h("FK0\nN\n");
  EXPECT_THROW(enter_lag(h), IoFailure);
}

}  // namespace
}  // namespace talwen
