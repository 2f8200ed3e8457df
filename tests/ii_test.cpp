// II: the worked examples of the impervious fraction and loss rate, the sum check and its
// window and block, the result window with its redo, and the "*I" records.
#include "ii.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "hydrology_fixture.hpp"
#include "iofail.hpp"

namespace talwen {
namespace {

using testing::commands;
using testing::crlf;
using testing::HydrologyRun;
using testing::right11;
using testing::shown_window;

// Shares by (soil group letter, class).
using Entries = std::map<std::pair<char, int>, std::string>;

// Replies to an accepted II.SCR: the 54 fields row by row, B, C, D.
std::string ii_replies(const Entries& shares) {
  // The reply lines are positional: the key line comes first, then one line per field in the order
  // ii_form lists the RECOVER commands. Changing one loop without the other would feed shares to
  // the wrong class or soil.
  std::string s = "FK0\n";
  for (int I = 1; I <= 18; ++I) {
    for (const char J : {'B', 'C', 'D'}) {
      // A share missing from the map still sends its newline, since dropping it would shift each
      // later reply up by one field.
      const auto it = shares.find({J, I});
      s += (it == shares.end() ? std::string() : it->second) + "\n";
    }
  }
  return s;
}

// `load` tells a first showing, with the USE command and title line, from a repeat showing of the
// form already loaded. The tests pass false after an error window or a redo.
std::string ii_form(bool load, std::string_view form = "II.SCR") {
  std::string s;
  if (load)
    s += commands({"USE," + std::string(form)}) + " " + std::string(1, kBar) + "SUB:SUB1  \n";
  s += commands({"SCREEN,*"});
  // Three fields per row over 18 rows give the 54 replies of ii_replies, with the soil group
  // varying fastest.
  for (int I = 1; I <= 18; ++I) {
    for (const char* J : {"B", "C", "D"}) {
      s += commands({"RECOVER," + std::string(J) + "," + right11(I)});
    }
  }
  return s;
}

const std::string kContinue = "Enter \"0\" or press return to continue,";
const std::string kRedo = "enter \"1\" and press return to redo: ";

// An empty `rate` or `percent` drops that line from the window. At least one must be given: with
// both empty, the first branch would still build a percent line without a number. The rate carries
// its unit, as in "0.10 in", and "/hr." is added here.
std::string ii_result(std::string_view rate, std::string_view percent) {
  if (rate.empty()) {
    return shown_window("MSG.SCR", 8,
                        {"Subbasin impervious area equals " + std::string(percent) + " percent.",
                         "", kContinue, kRedo},
                        true);
  }
  if (percent.empty()) {
    return shown_window("MSG.SCR", 8,
                        {"Subbasin average infiltration rate equals " + std::string(rate) + "/hr.",
                         "", kContinue, kRedo},
                        true);
  }
  return shown_window("MSG.SCR", 8,
                      {"Subbasin average infiltration rate equals " + std::string(rate) + "/hr.",
                       "Subbasin impervious area equals " + std::string(percent) + " percent.", "",
                       kContinue, kRedo},
                      true);
}

// `sum` packs two things: a number in exactly 7 columns, then the unit with its padding. "
// 0.000ACRES.  " splits into "  0.000" for the last line and "ACRES.  " for the expected-total
// line. A string shorter than 7 characters would make substr(7) throw.
std::string sum_error(std::string_view expected, std::string_view sum) {
  return shown_window(
      "BLANKE.SCR", 6,
      {"SUM OF ENTERED VALUES DOES NOT EQUAL EXPECTED TOTAL.", "EXPECTED TOTAL SHOULD BE;",
       "       100 FOR ENTRY IN PERCENT,", "       1.0 FOR ENTRY IN DECIMAL,",
       "   " + std::string(expected) + " FOR ENTRY IN " + std::string(sum.substr(7)),
       "SUM OF ENTERED VALUES EQUALS " + std::string(sum.substr(0, 7)), "", "PRESS RETURN."});
}

// Entry mode with the subbasin's own loss rate SIR (0 = to be computed) and IOUT 4.
float enter_ii(HydrologyRun& h, float SIR = 0.0f, std::int32_t NOCARD = 0,
               std::int32_t METRIC = 0) {
  // Starting from -1 lets a caller see that the sum was really stored, because the expected sums
  // are positive.
  float SUM = -1.0f;
  // The third argument is 0 here for entry mode, while the compute tests pass 1. IAU and AREA are
  // read from the run, so a test must set them before calling this helper.
  II(h.run, h.run.RUNCOM.IAU, 0, h.run.SUBCOM.AREA, SIR, NOCARD, SUM, h.IWARN, METRIC, 4);
  return SUM;
}

TEST(IIEntry, WorkedExampleOfClass9OnSoilC) {
  const struct {
    std::int32_t METRIC;
    std::string form, rate, record;
  } cases[] = {
      {0, "II.SCR", "0.10 in",
       "*I LU =  9 (Res:   4-6 du/ac             ); SOIL = C; A =  640.000 (100.0%)"},
      {1, "MII.SCR", "2.54 mm",
       "*I LU =  9 (Res: 10-15 du/ha             ); SOIL = C; A =  259.000 (100.0%)"},
  };
  for (const auto& c : cases) {
    // The newline after the form replies answers the result window with a plain return, which
    // continues.
    HydrologyRun h(ii_replies({{{'C', 9}, "1.0"}}) + "\n");
    h.run.RUNCOM.IAU = 0;
    EXPECT_FLOAT_EQ(enter_ii(h, 0.0f, 0, c.METRIC), 1.0f) << c.form;
    EXPECT_FLOAT_EQ(h.run.SUBEXT.AVIMP, 0.40f) << c.form;
    EXPECT_FLOAT_EQ(h.run.SUBEXT.AVINF, c.METRIC == 0 ? 0.10f : 2.54f) << c.form;
    EXPECT_EQ(h.console(), ii_form(true, c.form) + ii_result(c.rate, "40.0")) << c.form;
    EXPECT_EQ(h.int_file(), crlf({c.record})) << c.form;
    EXPECT_EQ(h.IWARN, 0) << c.form;
  }
}

// A nonzero XIMP or SIR means the subbasin already has that value, so its line is absent from the
// window. XIMP is in percent, whereas AVIMP is a fraction.
TEST(IIEntry, ResultWindowShowsOnlyTheValuesToBeComputed) {
  {
    HydrologyRun h(ii_replies({{{'C', 9}, "1.0"}}) + "\n");
    h.run.SUBEXT.XIMP = 45.0f;
    enter_ii(h, 0.0f, 1);
    EXPECT_EQ(h.console(), ii_form(true) + ii_result("0.10 in", ""));
  }
  {
    HydrologyRun h(ii_replies({{{'C', 9}, "1.0"}}) + "\n");
    enter_ii(h, 0.30f, 1);
    EXPECT_EQ(h.console(), ii_form(true) + ii_result("", "40.0"));
    EXPECT_EQ(h.int_file(), "");  // NOCARD: the window, but no record
  }
}

// Three passes over one form: sums of 0 and 50 are refused and 100 is accepted. The lone newline
// after each refused form answers "PRESS RETURN.". The last reply set repeats the first 50 because
// the fields are recovered afresh on each pass.
TEST(IIEntry, SumNotAcceptedShowsTheErrorAndTheFormWithItsValues) {
  // An empty form, then a sum of 1000 or more acres expected (2 square miles): asterisks.
  HydrologyRun h("FK0\n" + std::string(54, '\n') + "\n" + ii_replies({{{'B', 1}, "50."}}) + "\n" +
                 ii_replies({{{'B', 1}, "50."}, {{'D', 18}, "50."}}) + "\n");
  h.run.RUNCOM.IAU = 0;
  // 2 square miles are 1280 acres, and "1280.000" needs 8 columns where the window has 7, hence
  // the asterisks.
  h.run.SUBCOM.AREA = 2.0f;
  EXPECT_FLOAT_EQ(enter_ii(h), 100.0f);
  // The final window follows from equal halves of class 1 on B and class 18 on D: (0.14 + 0.12) /
  // 2 = 0.13 in/hr and (95 + 1) / 2 = 48 percent.
  EXPECT_EQ(h.console(), ii_form(true) + sum_error("*******", "  0.000ACRES.  ") + ii_form(false) +
                             sum_error("*******", " 50.000ACRES.  ") + ii_form(false) +
                             ii_result("0.13 in", "48.0"));
  // Percentages of 1280 acres: area factor 12.8.
  EXPECT_EQ(h.int_file(),
            crlf({"*I LU =  1 (Highways, Parking            ); SOIL = B; A =  640.000 ( 50.0%)",
                  "*I LU = 18 (Dense Oak, Shrubs, Vines     ); SOIL = D; A =  640.000 ( 50.0%)"}));
}

// FK1 is followed by a second USE command, while the redo shows the form without one. That
// difference is why the expected text uses ii_form(true) once and ii_form(false) once.
TEST(IIEntry, LeavingTheFormLoadsItAnewAndARedoShowsItAgain) {
  // "12" is not a redo: only "1" is.
  HydrologyRun h("FK1\n" + ii_replies({{{'B', 2}, "1.0"}}) + "1\n" +
                 ii_replies({{{'C', 2}, "1.0"}}) + "12\n");
  enter_ii(h);
  EXPECT_EQ(h.console(), commands({"USE,II.SCR"}) + " " + std::string(1, kBar) + "SUB:SUB1  \n" +
                             commands({"SCREEN,*"}) + ii_form(true) + ii_result("0.16 in", "90.0") +
                             ii_form(false) + ii_result("0.08 in", "90.0"));
  // The shares entered before the redo leave no record: only class 2 on soil C, from the last
  // accepted form, is in the file.
  EXPECT_EQ(h.int_file(),
            crlf({"*I LU =  2 (Commercial, Offices          ); SOIL = C; A =    1.000 (100.0%)"}));
}

TEST(IIEntry, RecordFactorsOfCoincidingConventions) {
  const struct {
    const char* what;
    std::int32_t IAU;
    float AREA;
    Entries shares;
    std::string records;
  } cases[] = {
      {"1 square mile: decimals are areas",
       1,
       1.0f,
       {{{'B', 3}, "0.25"}, {{'B', 4}, "0.75"}},
       crlf({"*I LU =  3 (Intensive Industrial         ); SOIL = B; A =    0.250 ( 25.0%)",
             "*I LU =  4 (Apartments, HDR              ); SOIL = B; A =    0.750 ( 75.0%)"})},
      {"100 acres: percentages are areas",
       0,
       100.0f / 640.0f,
       {{{'D', 16}, "60."}, {{'B', 16}, "40."}},
       crlf({"*I LU = 16 (Open Space, Grassland, Ag    ); SOIL = B; A =   40.000 ( 40.0%)",
             "*I LU = 16 (Open Space, Grassland, Ag    ); SOIL = D; A =   60.000 ( 60.0%)"})},
      {"areas in acres",
       0,
       0.25f,
       {{{'C', 7}, "40."}, {{'C', 8}, "120."}},
       crlf({"*I LU =  7 (Res:  8-10 du/ac, Ext Indust ); SOIL = C; A =   40.000 ( 25.0%)",
             "*I LU =  8 (Res:   6-8 du/ac, LDR, School); SOIL = C; A =  120.000 ( 75.0%)"})},
      {"percent just inside the check of acres: the factors of percentages",
       0,
       1.0f,
       {{{'C', 9}, "99.005"}},
       crlf({"*I LU =  9 (Res:   4-6 du/ac             ); SOIL = C; A =  633.632 ( 99.0%)"})},
      {"negative shares that pass the sum",
       1,
       1.0f,
       {{{'B', 1}, "1.5"}, {{'D', 1}, "-0.5"}},
       crlf({"*I LU =  1 (Highways, Parking            ); SOIL = B; A =    1.500 (150.0%)",
             "*I LU =  1 (Highways, Parking            ); SOIL = D; A =   -0.500 (-50.0%)"})},
  };
  for (const auto& c : cases) {
    HydrologyRun h(ii_replies(c.shares) + "\n");
    h.run.RUNCOM.IAU = c.IAU;
    h.run.SUBCOM.AREA = c.AREA;
    // With XIMP set here and a loss rate passed below, the subbasin takes neither average, so
    // these cases turn on the record factors alone.
    h.run.SUBEXT.XIMP = 50.0f;
    enter_ii(h, 0.2f);
    EXPECT_EQ(h.int_file(), c.records) << c.what;
  }
}

// The area column holds 8 characters, so 9999.999 fits and 10000.000 does not. Both forms pass the
// sum check at 100 percent; splitting the share into two halves of 6400 acres is what makes the
// second one fit.
TEST(IIEntry, AreasTheRecordCannotHoldAreRefused) {
  // 20 square miles in acres: one class of 100 percent would be 12800 acres.
  HydrologyRun h(ii_replies({{{'B', 17}, "100."}}) + "\n" +
                 ii_replies({{{'B', 17}, "50."}, {{'C', 17}, "50."}}) + "\n");
  h.run.RUNCOM.IAU = 0;
  h.run.SUBCOM.AREA = 20.0f;
  enter_ii(h);
  EXPECT_EQ(h.console(), ii_form(true) +
                             shown_window("BLANKE.SCR", 7,
                                          {"LAND-USE AREA TOO LARGE FOR THE INTERMEDIATE FILE.",
                                           "EACH AREA MUST BE LESS THAN 10000 ACRES.  ", "",
                                           "PRESS RETURN TO CORRECT."}) +
                             ii_form(false) + ii_result("0.15 in", " 1.0"));
  EXPECT_EQ(h.int_file(),
            crlf({"*I LU = 17 (Open Space, Woodland, Natural); SOIL = B; A = 6400.000 ( 50.0%)",
                  "*I LU = 17 (Open Space, Woodland, Natural); SOIL = C; A = 6400.000 ( 50.0%)"}));
}

TEST(IIEntry, AveragesTheLuRecordCannotHoldAreRefused) {
  // A large share balanced by negative ones on classes of little impervious area: a percent
  // impervious of about 456000.
  Entries wild = {{{'B', 1}, "5000."}};
  // Five shares of -999.8 bring 5000 down to 5000 - 4999 = 1, so the sum passes as a decimal and
  // the averages are what gets refused.
  for (int I = 14; I <= 18; ++I) wild[{'D', I}] = "-999.8";
  HydrologyRun h(ii_replies(wild) + "\n" + ii_replies({{{'C', 9}, "1.0"}}) + "\n");
  // The given loss rate leaves the percent impervious as the only average taken.
  enter_ii(h, 0.30f);
  EXPECT_EQ(h.console(), ii_form(true) +
                             shown_window("BLANKE.SCR", 7,
                                          {"LAND-USE AVERAGES TOO LARGE FOR THE INTERMEDIATE FILE.",
                                           "CHECK THE NEGATIVE SHARES ENTERED.", "",
                                           "PRESS RETURN TO CORRECT."}) +
                             ii_form(false) + ii_result("", "40.0"));
}

// Negative shares can give averages no subbasin can have; only those the subbasin takes
// (the loss rate when SIR is 0, the percent impervious when XIMP is 0) are checked.
TEST(IIEntry, AveragesNoSubbasinCanHaveAreRefused) {
  const std::string kAgain = "CHECK THE NEGATIVE SHARES ENTERED.";
  const struct {
    const char* what;
    Entries shares;
    float SIR, XIMP;
    std::string first;  // the window's first line, or empty where the averages are taken
  } cases[] = {
      {"142 percent impervious",
       {{{'B', 1}, "1.5"}, {{'B', 18}, "-0.5"}},
       0.30f,
       0.0f,
       "LAND-USE AVERAGE IMPERVIOUS AREA OUTSIDE 0 TO 100 PERCENT."},
      {"-46 percent impervious",
       {{{'B', 18}, "1.5"}, {{'B', 1}, "-0.5"}},
       0.30f,
       0.0f,
       "LAND-USE AVERAGE IMPERVIOUS AREA OUTSIDE 0 TO 100 PERCENT."},
      {"loss rate of -0.065",
       {{{'D', 1}, "1.5"}, {{'B', 18}, "-0.5"}},
       0.0f,
       45.0f,
       "LAND-USE AVERAGE LOSS RATE NEGATIVE."},
      // 142 percent impervious, but the subbasin keeps its own 45 and takes only the rate.
      {"percent impervious not taken", {{{'B', 1}, "1.5"}, {{'B', 18}, "-0.5"}}, 0.0f, 45.0f, ""},
  };
  // Percent cases follow from the class values: 1.5 x 0.95 - 0.5 x 0.01 = 1.42, and 1.5 x 0.01 -
  // 0.5 x 0.95 = -0.46. Each pair of shares sums to 1.0, so the sum check lets it through.
  for (const auto& c : cases) {
    const bool refused = !c.first.empty();
    // A refused case needs replies for the correcting form; an accepted one stops after its result
    // window.
    HydrologyRun h(ii_replies(c.shares) + "\n" +
                   (refused ? ii_replies({{{'C', 9}, "1.0"}}) + "\n" : ""));
    h.run.SUBEXT.XIMP = c.XIMP;
    enter_ii(h, c.SIR);
    // SIR alone picks the expected line because the cases with SIR 0 set XIMP, and those with a
    // SIR leave it 0. After a refusal the values are those of class 9 on C; otherwise 0.09 comes
    // from the shares as entered.
    const std::string result =
        c.SIR == 0.0f ? ii_result(refused ? "0.10 in" : "0.09 in", "") : ii_result("", "40.0");
    const std::string refusal =
        refused ? shown_window("BLANKE.SCR", 7, {c.first, kAgain, "", "PRESS RETURN TO CORRECT."}) +
                      ii_form(false)
                : "";
    EXPECT_EQ(h.console(), ii_form(true) + refusal + result) << c.what;
  }
}

// 2000 - 1900 = 100 passes as a percentage, and 20 square miles would fit the area column, but
// 2000.0 is wider than the percent column. The average would be 1881 percent, outside 0 to 100,
// yet the window expected is the one for the record's percentage, so that check has to come first.
TEST(IIEntry, PercentagesTheRecordsCannotHoldAreRefused) {
  // Percent shares balanced by a negative one: 2000 percent of the subbasin on one class.
  HydrologyRun h(ii_replies({{{'B', 1}, "2000."}, {{'D', 18}, "-1900."}}) + "\n" +
                 ii_replies({{{'C', 9}, "100."}}) + "\n");
  enter_ii(h, 0.30f);
  EXPECT_EQ(h.console(), ii_form(true) + testing::fit_window("A LAND-USE PERCENTAGE", "*I") +
                             ii_form(false) + ii_result("", "40.0"));
  EXPECT_NE(h.int_file().find("; A =    1.000 (100.0%)"), std::string::npos) << h.int_file();
}

// Input stops right after the key line, before the first field reply, and the failure must reach
// the caller instead of the fields being taken as blank.
TEST(IIEntry, EndOfConsoleInputEndsTheRun) {
  HydrologyRun h("FK0\n");
  EXPECT_THROW(enter_ii(h), IoFailure);
}

// ---- Compute mode ------------------------------------------------------------------------

std::string warning_block(std::string_view expected, std::string_view unit, std::string_view sum) {
  // The same message as sum_error, but as comment lines for the data file, each starting with "*"
  // and ending in CRLF. Here the number and unit are separate arguments, and both numbers must
  // already be padded to 7 columns.
  return crlf({"* ", "*  *** WARNING ***  I&I",
               "*  SUM OF ENTERED VALUES DOES NOT EQUAL EXPECTED TOTAL.",
               "*  EXPECTED TOTAL SHOULD BE;", "*         100 FOR ENTRY IN PERCENT,",
               "*         1.0 FOR ENTRY IN DECIMAL,",
               "*     " + std::string(expected) + " FOR ENTRY IN " + std::string(unit),
               "*  SUM OF ENTERED VALUES EQUALS " + std::string(sum), "* "});
}

// The cases bracket the tolerances. With IAU 1, the sum may be off by about 0.5 percent: 100.4 and
// 1.004 pass, 100.6 and 1.006 do not. With IAU 0 it is 1 percent, limit excluded: 99.0 fails and
// 99.01 passes, and for 640 acres the margin of 6.4 puts 646.3 inside and 646.5 outside.
TEST(IICompute, SumCheckLimits) {
  const struct {
    std::int32_t IAU;
    float share;
    bool accepted;
  } cases[] = {
      {1, 100.4f, true},  {1, 100.6f, false}, {1, 99.6f, true},    {1, 1.004f, true},
      {1, 1.006f, false}, {1, 0.996f, true},  {0, 99.0f, false},   {0, 101.0f, false},
      {0, 99.01f, true},  {0, 100.99f, true}, {0, 640.0f, true},   {0, 646.3f, true},
      {0, 646.5f, false}, {1, 0.0f, false},   {1, -100.0f, false},
  };
  for (const auto& c : cases) {
    // A fresh run per case keeps IWARN and the data file from carrying a warning over to the next
    // one.
    HydrologyRun h;
    h.run.RUNCOM.IAU = c.IAU;
    h.run.SUBEXT.LUSHR[1][8] = c.share;  // class 9 on soil group C
    float SUM = 0.0f;
    II(h.run, c.IAU, 1, 1.0f, 0.0f, 0, SUM, h.IWARN, 0, 1);
    // Exact comparison works because the single share is added to zeros, with no rounding.
    EXPECT_EQ(SUM, c.share);
    EXPECT_EQ(h.IWARN, c.accepted ? 0 : 1) << c.IAU << " " << c.share;
    // The block is written exactly when the sum is refused, and compute mode leaves the console
    // silent either way.
    EXPECT_EQ(h.dat_file().empty(), c.accepted) << c.IAU << " " << c.share;
    EXPECT_EQ(h.console(), "");
  }
}

// The averages are divided by the entered sum of 400, not the expected 1280 acres: 286 / 400 =
// 0.715 impervious and 54 / 400 = 0.135 in/hr. The warning does not stop the computation.
TEST(IICompute, WarningBlockAndTheAveragesOfTheSharesAsTheyAre) {
  HydrologyRun h;
  h.run.SUBEXT.LUSHR[0][0] = 300.0f;  // class 1 on B, class 18 on D, in acres
  h.run.SUBEXT.LUSHR[2][17] = 100.0f;
  float SUM = 0.0f;
  II(h.run, 0, 1, 2.0f, 0.0f, 0, SUM, h.IWARN, 0, 2);
  EXPECT_EQ(h.dat_file(), warning_block("1280.00", "ACRES.  ", "400.000"));
  EXPECT_EQ(h.IWARN, 1);
  EXPECT_FLOAT_EQ(h.run.SUBEXT.AVIMP, (300.0f * 0.95f + 100.0f * 0.01f) / 400.0f);
  EXPECT_FLOAT_EQ(h.run.SUBEXT.AVINF, (300.0f * 0.14f + 100.0f * 0.12f) / 400.0f);
}

TEST(IICompute, MetricRunGivesMillimetres) {
  HydrologyRun h;
  // 259 hectares are the 1 square mile passed as the area, so the sum is accepted as an area in
  // metric units.
  h.run.SUBEXT.LUSHR[1][8] = 259.0f;
  float SUM = 0.0f;
  II(h.run, 0, 1, 1.0f, 0.0f, 0, SUM, h.IWARN, 1, 1);
  EXPECT_FLOAT_EQ(h.run.SUBEXT.AVINF, 2.54f);
  EXPECT_EQ(h.IWARN, 0);
}

TEST(IICompute, SharesSummingToZeroGiveZeroAveragesAfterTheWarning) {
  HydrologyRun h;
  // Nonzero starting values show that both averages are overwritten with 0, not left over from
  // before, when a zero sum rules out the division.
  h.run.SUBEXT.AVIMP = 0.5f;
  h.run.SUBEXT.AVINF = 0.2f;
  h.run.SUBEXT.LUSHR[0][3] = 2.0f;
  h.run.SUBEXT.LUSHR[1][3] = -2.0f;
  float SUM = 1.0f;
  II(h.run, 1, 1, 1.0f, 0.0f, 0, SUM, h.IWARN, 1, 1);
  EXPECT_EQ(SUM, 0.0f);
  EXPECT_EQ(h.run.SUBEXT.AVIMP, 0.0f);
  EXPECT_EQ(h.run.SUBEXT.AVINF, 0.0f);
  // The expected total is 1 square mile as 2.590 square kilometres, as this run is metric with IAU
  // 1.
  EXPECT_EQ(h.dat_file(), warning_block("  2.590", "SQ KM.  ", "  0.000"));
}

TEST(IICompute, WithoutADataFileNothingIsWrittenAndNoWarningSet) {
  HydrologyRun h;
  // 50 matches neither 100, 1.0 nor the 1 square mile, so this sum would bring a warning with IOUT
  // 1 or 2. With 3 there is no block and IWARN stays 0, but the averages are still computed.
  h.run.SUBEXT.LUSHR[1][8] = 50.0f;
  float SUM = 0.0f;
  II(h.run, 1, 1, 1.0f, 0.0f, 0, SUM, h.IWARN, 0, 3);
  EXPECT_EQ(h.IWARN, 0);
  EXPECT_EQ(h.dat_file(), "");
  EXPECT_FLOAT_EQ(h.run.SUBEXT.AVIMP, 0.40f);
}

}  // namespace
}  // namespace talwen
