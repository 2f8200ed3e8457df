// SBASIN: the design depths, storm pattern and unit hydrograph of the worked examples, the
// entry dialogue with every window and the records it writes, and generation with its
// checks, cards and summary line.
#include "sbasin.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue.hpp"
#include "iofail.hpp"
#include "storm.hpp"
#include "talwen.hpp"
#include "unitgraph.hpp"

namespace talwen {
namespace {

using testing::cmd;
using testing::crlf;
using testing::read_file;
using testing::TempDir;

const std::string kBarText(1, kBar);

// ---- Conversation helpers ------------------------------------------------------------

std::string commands(std::initializer_list<std::string_view> texts) {
  std::string s;
  // Every text goes through cmd and ends with a newline, so an expected conversation is written as
  // bare command texts and compares byte for byte with what the console sent.
  for (auto t : texts) s += cmd(t) + "\n";
  return s;
}

// One line of a message window: the box character in columns 3 and 12, the text from 15.
std::string boxed(std::string_view text) {
  return " " + kBarText + "        " + kBarText + "  " + std::string(text);
}

// A message window as shown: "OPEN", the bell alone, seven empty lines, the lines ("" for
// an empty one, the others boxed), the reply, "CLOSE". A question's last line stays on the
// line for the answer.
std::string window(std::string_view name, std::initializer_list<std::string_view> lines,
                   bool question = false) {
  // The seven empty lines follow the line that holds just the bell. Tests compare whole
  // conversations by equality, so one blank line more or fewer in a shown window fails them.
  std::string s = cmd("OPEN," + std::string(name)) + "\n\a\n" + std::string(7, '\n');
  std::size_t k = 0;
  for (auto l : lines) {
    ++k;
    s += l.empty() ? std::string() : boxed(l);
    // A question's answer is read from the input stream and so never appears in the captured
    // output. The closing command therefore follows the prompt text directly on the same line.
    if (!(question && k == lines.size())) s += '\n';
  }
  return s + cmd("CLOSE," + std::string(name)) + "\n";
}

// The order here is the order in which an accepted form is read back, and Form::replies supplies
// its values in the same order. Changing one without the other puts a reply into the wrong field.
const std::string kRecoverAll =
    commands({"RECOVER,SID", "RECOVER,IZ", "RECOVER,IE", "RECOVER,LAG", "RECOVER,IP", "RECOVER,SIR",
              "RECOVER,SA", "RECOVER,NOP", "RECOVER,MSG"});

// The replies to one accepted subbasin form, field by field.
struct Form {
  // The defaults describe a subbasin that is accepted with no window: zone 2 needs no elevation,
  // 0.50 hours lies between the 5-minute minimum and 1.5-hour maximum set in Entry, and the
  // nonzero lag, losses and area keep the computing forms closed.
  std::string SID = "SUB1";
  std::string IZ = "2";
  std::string IE = "0";
  std::string LAG = "0.50";
  std::string IP = "45";
  std::string SIR = "0.30";
  std::string SA = "1.0";
  std::string NOP = "2";
  std::string MSG;
  // The same replies with one field changed.
  Form with(std::string Form::*field, std::string value) const {
    // Works on a copy, so calls can be chained on a temporary, as in Form{}.with(&Form::SA,
    // "100.0").with(&Form::SIR, "7.62"), and the form it starts from keeps its values.
    Form f = *this;
    f.*field = std::move(value);
    return f;
  }
  std::string replies() const {
    // The accepting key comes first, then nine replies of one line each. An empty MSG still gives
    // an empty line; without it the next reply in a longer dialogue would be taken as the message.
    return "FK0\n" + SID + "\n" + IZ + "\n" + IE + "\n" + LAG + "\n" + IP + "\n" + SIR + "\n" + SA +
           "\n" + NOP + "\n" + MSG + "\n";
  }
};

// A run prepared as the operation loop leaves it: a 6-hour, 100-year English project of
// three subbasins entered in square miles, the intermediate file open on unit 7.
struct Entry {
  // Members are built in the order declared and destroyed in reverse. The directory and both
  // streams must stay ahead of run, which is constructed from them.
  TempDir dir;
  std::istringstream in;
  std::ostringstream out;
  Talwen run;
  std::int32_t METRIC = 0;

  explicit Entry(std::string replies, std::int32_t metric = 0)
      : in(std::move(replies)), run(in, out, dir.path()), METRIC(metric) {
    run.RUNCOM.BAR = kBarText;
    run.RUNCOM.BELL = std::string(1, kBell);
    // IAU of 1 means areas are typed in square miles, or square kilometres in a metric run; 0
    // means acres or hectares.
    run.RUNCOM.IAU = 1;
    run.RUNCOM.NOP = 1;
    // More than one subbasin makes a typed area compulsory. Tests of the single-basin rules set NS
    // to 1 after construction.
    run.STORM.NS = 3;
    run.STORM.IRI = 6;
    run.STORM.ILS = 1;
    run.STORM.TOTA = 10.0f;
    run.STORM.IVER = 1;
    // The two limits have different units: MINLAG is in minutes and MAXLAG in hours. A typed lag
    // of 0.07 hours is 4.2 minutes and falls below the first; 1.51 hours exceeds the second.
    run.CARDS.MINLAG = 5;
    run.CARDS.MAXLAG = 1.5f;
    // A non-fatal check is used because GoogleTest's fatal ASSERT macros return from the function
    // and cannot be used in a constructor.
    EXPECT_TRUE(run.units.open(7, "P.INT", OpenStatus::new_file));
  }

  // Runs SBASIN in entry mode; returns the intermediate file.
  std::string call() {
    // MODE 0 selects entry. The remaining arguments are throwaway locals, since no entry test
    // looks at them afterwards; METRIC alone is taken from the fixture.
    std::int32_t MODE = 0, IOUT = 4, LINES = 0, MAXLIN = 0, IWARN = 0, ISWSRU = 0, IBATCH = 0,
                 METOUT = 0, PIUI = 0;
    SBASIN(run, MODE, IOUT, LINES, MAXLIN, IWARN, ISWSRU, IBATCH, METRIC, METOUT, PIUI);
    // The unit is closed and the console flushed before anything is read, so that P.INT and the
    // out stream hold all that the call wrote.
    run.units.close(7);
    run.console.flush();
    return read_file(dir / "P.INT");
  }
};

const std::string kPlainSubbasin =
    crlf({"KKSUB1  ", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS", "BA 1.00000",
          "LU  0.10    0.30   45.00"});

// ---- Design depths -------------------------------------------------------------------

TEST(DesignDepths, OneSquareMileReducesOnlyThe2YearShortDepthsAndTheLongOnes) {
  // 2 years: the factor 0.92 takes effect up to 1 hour; 100 years: 1.28 is capped.
  const Depths two = design_depths(1, 2, 0, 0, 1.0f);
  // The first argument picks the return period (1 is 2 years, 6 is 100 years) and the index the
  // duration, from 5 minutes at 0 to 10 days at 12. At index 0 the expected depth is 0.13 x 0.92 =
  // 0.1196.
  EXPECT_NEAR(two[0], 0.13 * 0.92, 1e-6);
  EXPECT_NEAR(two[4], 0.45 * 0.92, 1e-6);
  const Depths hundred = design_depths(6, 2, 0, 0, 1.0f);
  const float unreduced[] = {0.44f, 0.62f, 0.73f, 0.94f, 1.21f, 1.59f, 1.85f, 2.50f, 3.30f, 4.25f};
  // Exact equality is intended: a factor capped at 1 has to leave the tabulated float untouched,
  // not merely close to it.
  for (std::size_t d = 0; d < 10; ++d) EXPECT_EQ(hundred[d], unreduced[d]) << "d = " << d + 1;
  // The three longest durations take a flat 0.99 even at one square mile: 36 hours gives 5.09 x
  // 0.99 = 5.0391.
  EXPECT_NEAR(hundred[10], 5.09 * 0.99, 1e-6);
  EXPECT_NEAR(hundred[11], 8.42 * 0.99, 1e-6);
  EXPECT_NEAR(hundred[12], 11.01 * 0.99, 1e-6);
}

// Both limits belong to the lower class, so 10.0 is still class 1 and 20.0 still class 2. The
// 36-hour depth shows the change of rule best: 5.0391 at 10.0 from the flat factor, 5.02115 at
// 10.5 from the coefficients.
TEST(DesignDepths, AreaClassesChangeJustAbove10And20SquareMiles) {
  // 100 years, zone 2: 1 hour, 2 hours, 24 hours and 36 hours by total area.
  const struct {
    float A;
    double d5, d6, d10, d11;
  } cases[] = {
      {10.0f, 1.20225, 1.52545, 4.21104, 5.0391},   // class 1; 36 hours x 0.99
      {10.5f, 1.19582, 1.52260, 4.20407, 5.02115},  // class 2; 36 hours by C3, E3
      {20.0f, 1.11399, 1.47814, 4.12625, 4.95813},  // class 2
      {20.5f, 1.11097, 1.47676, 4.11940, 4.95573},  // class 3
  };
  // The expected values carry at most five decimals, hence the tolerance of 2e-5. It is far
  // smaller than the steps between the cases, such as 1.20225 to 1.19582 for 1 hour.
  for (const auto& c : cases) {
    const Depths D = design_depths(6, 2, 0, 0, c.A);
    EXPECT_NEAR(D[4], c.d5, 2e-5) << "A = " << c.A;
    EXPECT_NEAR(D[5], c.d6, 2e-5) << "A = " << c.A;
    EXPECT_NEAR(D[9], c.d10, 2e-5) << "A = " << c.A;
    EXPECT_NEAR(D[10], c.d11, 2e-5) << "A = " << c.A;
  }
}

TEST(DesignDepths, ZonesAndZone3Elevation) {
  // Zone 1 lowers the five short depths by 5 %; zone 3 raises them by 5 % and then adds
  // the elevation term to every duration (negative at 5 minutes and 100 years).
  const Depths zone1 = design_depths(6, 1, 0, 0, 1.0f);
  EXPECT_NEAR(zone1[0], 0.44 * 0.95, 1e-6);
  // Index 5, the 2-hour depth, is the first one beyond the five short depths, so zone 1 must leave
  // it exactly as tabulated.
  EXPECT_EQ(zone1[5], 1.59f);
  const Depths zone3 = design_depths(6, 3, 300, 0, 1.0f);
  // The elevation enters in thousands of feet. For 300 feet the 5-minute depth is 0.44 x 1.05 -
  // 0.023 x 0.3 = 0.4551, and the 24-hour depth below is 4.25 + 1.983 x 0.3 = 4.8449.
  EXPECT_NEAR(zone3[0], 0.44 * 1.05 - 0.023 * 0.3, 1e-6);
  EXPECT_NEAR(zone3[9], 4.8449, 1e-5);
  // A metric elevation of 100 metres counts as 328 feet.
  const Depths metric = design_depths(6, 3, 100, 1, 1.0f);
  // 100 metres x 3.28 gives 328 feet, so the 24-hour depth becomes 4.25 + 1.983 x 0.328 = 4.9004.
  // Using 100 as feet would give 4.4483.
  EXPECT_NEAR(metric[9], 4.25 + 1.983 * 0.328, 1e-5);
}

TEST(DesignDepths, ReductionNeverRaisesADepth) {
  // A tiny basin makes every factor exceed 1: all depths stay as tabulated (d <= 10).
  const Depths D = design_depths(8, 2, 0, 0, 0.01f);
  EXPECT_EQ(D[0], 0.58f);
  EXPECT_EQ(D[9], 5.20f);
  // The cap at 1 does not shield the long durations. In the smallest area class their 0.99 is a
  // constant, not a function of area, so it applies at 0.01 square miles as it does at 10.
  EXPECT_NEAR(D[12], 13.45 * 0.99, 1e-5);
}

// ---- Storm pattern -------------------------------------------------------------------

TEST(StormPattern, SixHourBlocksAroundThePeakSumToTheSixHourDepth) {
  Pattern P;
  storm_pattern(1, design_depths(6, 2, 0, 0, 1.0f), 0, P);
  // Entries 109 to 180 are 72 steps of 5 minutes, or 6 hours, with the peak at 144. Loops count
  // from 1 as the pattern's positions do, and subtract 1 for the array. Summing in double keeps
  // rounding of the total out of the comparison.
  double sum = 0;
  for (std::int32_t i = 109; i <= 180; ++i) sum += P[static_cast<std::size_t>(i - 1)];
  EXPECT_NEAR(sum, 2.50, 1e-5);
  // The pattern has 288 places, a full day of 5-minute steps. A 6-hour storm has to clear the
  // places on both sides of its own, whatever P held before the call.
  for (std::int32_t i = 1; i <= 108; ++i) EXPECT_EQ(P[static_cast<std::size_t>(i - 1)], 0.0f);
  for (std::int32_t i = 181; i <= 288; ++i) EXPECT_EQ(P[static_cast<std::size_t>(i - 1)], 0.0f);
}

TEST(StormPattern, TwentyFourHoursFrameTheSixHourValues) {
  const Depths D = design_depths(6, 2, 0, 0, 1.0f);
  Pattern six, day;
  storm_pattern(1, D, 0, six);
  storm_pattern(3, D, 0, day);
  for (std::int32_t i = 109; i <= 180; ++i) {
    // The central 6 hours must be identical to the last bit: a longer storm adds blocks outside
    // them and does not reshape the middle.
    EXPECT_EQ(day[static_cast<std::size_t>(i - 1)], six[static_cast<std::size_t>(i - 1)]);
  }
  for (std::int32_t i = 1; i <= 288; ++i) {
    const float v = day[static_cast<std::size_t>(i - 1)];
    if (i <= 72 || i >= 217) {
      // The outermost block spreads the 24-hour less the 12-hour depth over 12 hours: 0.95 / 144 =
      // 0.0066 per step. Entries 1 to 72 and 217 to 288 are those 144 steps.
      EXPECT_NEAR(v, (4.25 - 3.30) / 144, 1e-6) << i;
    } else if (i <= 108 || i >= 181) {
      // The 6-to-12-hour block is 3.30 - 2.50 = 0.80 inches over 72 steps, 36 on each side of the
      // central 6 hours, or 0.0111 per step.
      EXPECT_NEAR(v, 0.80 / 72, 1e-6) << i;
    }
  }
}

TEST(StormPattern, ShapeCutsABlockLargerThanTheOneNearerThePeak) {
  // Depths whose 3-to-6-hour block per 5 minutes exceeds the 2-to-3-hour block.
  Depths D{};
  // In order these are the depths for 5, 10, 15 and 30 minutes and 1, 2, 3, 6, 12 and 24 hours.
  // The jump from 1.8 at 3 hours to 4.0 at 6 hours creates the oversized outer block.
  const float values[] = {0.5f, 0.8f, 1.0f, 1.2f, 1.5f, 1.7f, 1.8f, 4.0f, 4.0f, 4.0f};
  for (std::size_t d = 0; d < 10; ++d) D[d] = values[d];
  Pattern P;
  storm_pattern(1, D, 0, P);
  // Unshaped, 109..126 would hold 2.2 / 36 = 0.061; the 2-3 hour block holds 0.1 / 12.
  EXPECT_NEAR(P[108], 0.1 / 12, 1e-7);
  // Entry 180 closes the storm as 109 opens it; both ends must be cut to the inner block's 0.0083,
  // so shaping has to work on the two sides of the peak.
  EXPECT_NEAR(P[179], 0.1 / 12, 1e-7);
  // From 109 the values may never fall on the way to entry 144, and from there the next loop lets
  // them never rise. Equal neighbours are allowed, since a block holds one value throughout.
  for (std::int32_t i = 109; i < 144; ++i) {
    EXPECT_LE(P[static_cast<std::size_t>(i - 1)], P[static_cast<std::size_t>(i)]);
  }
  for (std::int32_t i = 145; i <= 180; ++i) {
    EXPECT_LE(P[static_cast<std::size_t>(i - 1)], P[static_cast<std::size_t>(i - 2)]);
  }
}

TEST(StormPattern, HourlyPatternsOfTheLongStorms) {
  const Depths D = design_depths(6, 2, 0, 0, 1.0f);
  const struct {
    std::int32_t ILS;
    std::size_t hours;
    double depth;
  } cases[] = {{4, 36, 5.09 * 0.99}, {5, 120, 8.42 * 0.99}, {6, 240, 11.01 * 0.99}};
  // These storms use one place per hour instead of per 5 minutes: 36 hours, 5 days and 10 days
  // fill 36, 120 and 240 places. Storm lengths 4, 5 and 6 take the depths at indices 10, 11 and
  // 12.
  for (const auto& c : cases) {
    Pattern P;
    storm_pattern(c.ILS, D, 0, P);
    double sum = 0;
    for (std::size_t i = 0; i < c.hours; ++i) sum += P[i];
    EXPECT_NEAR(sum, c.depth, 1e-4) << "ILS " << c.ILS;
    // The places after the last hour must be zero: the array is the same 288 places for hourly and
    // 5-minute storms, and leftovers would also disturb the comparison with the next pattern.
    for (std::size_t i = c.hours; i < 288; ++i) EXPECT_EQ(P[i], 0.0f);
  }
}

TEST(StormPattern, ChangeTestIgnoresDifferencesOfAtMostOneThousandth) {
  // Both patterns start as all zeros, so the one value set in b is the whole difference. At
  // exactly 0.001 the patterns count as equal; at 0.0011 in a single place they count as changed.
  Pattern a{}, b{};
  b[100] = 0.001f;
  EXPECT_FALSE(pattern_changed(a, b));
  b[100] = 0.0011f;
  EXPECT_TRUE(pattern_changed(a, b));
}

// ---- Unit hydrograph -----------------------------------------------------------------

TEST(UnitHydrograph, HalfHourLagOnOneSquareMile) {
  UnitHydrograph U;
  // The arguments are the interval in minutes, the lag in hours, the area in square miles and the
  // program version; the result is the number of ordinates. These 39 fill four "UI" cards of ten
  // in the generation test.
  EXPECT_EQ(unit_hydrograph(5, 0.5f, 1.0f, 1, U), 39);
  const long first[] = {125, 288, 490, 754, 980, 957, 649};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(std::lround(U[i]), first[i]) << i + 1;
  // Index 39 is the fortieth place, the first one after the returned count, and has to be zero.
  EXPECT_EQ(U[39], 0.0f);
}

TEST(UnitHydrograph, LongLagIsCutInItsRecessionOrEndsAtEntry120) {
  UnitHydrograph U;
  // Version 4.0: all 150 computed, cut at the first falling ordinate below 1.
  EXPECT_EQ(unit_hydrograph(5, 2.5f, 0.1f, 1, U), 116);
  // Ordinate 116 is the last one kept, at 1.03. The next would fall below 1, so the count stops
  // there and that place is cleared.
  EXPECT_NEAR(U[115], 1.03, 0.005);
  EXPECT_LT(U[116], 1.0f);
  EXPECT_EQ(U[116], 0.0f);  // cleared beyond the cut
  // Version 4.0.1e: the index passes 120 at ordinate 184.
  EXPECT_EQ(unit_hydrograph(5, 2.5f, 0.1f, 2, U), 183);
}

TEST(UnitHydrograph, DegenerateLagsEndWithoutFault) {
  UnitHydrograph U;
  EXPECT_EQ(unit_hydrograph(0, 0.0f, 1.0f, 1, U), 0);  // 0 / 0: no time at all
  // With a lag this long, 5-minute steps hardly advance along the curve. The result of 300 shows
  // that a limit on the number of ordinates ends the loop.
  EXPECT_EQ(unit_hydrograph(5, 1e30f, 1.0f, 2, U), 300);
}

// ---- Entry mode ----------------------------------------------------------------------

TEST(SbasinEntry, AcceptedFormWritesTheSubbasinAndAdvancesTheCounters) {
  Form f;
  f.MSG = "UPPER BASIN";
  Entry e(f.replies());
  // Starting from nonzero totals shows that the call adds to them: the area goes from 2.0 to 3.0
  // and the hydrograph count from 1 to 2.
  e.run.STORM.SUMA = 2.0f;
  e.run.RUNCOM.NHYD = 1;
  // A message gives a "KM" record right after "KK", with the text padded to 50 columns: 11
  // characters and 39 blanks. When the message is empty the record is left out, as in the tests
  // below.
  EXPECT_EQ(e.call(), crlf({"KKSUB1  ", "KM      UPPER BASIN" + std::string(39, ' '),
                            "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS", "BA 1.00000",
                            "LU  0.10    0.30   45.00"}));
  EXPECT_EQ(e.out.str(), commands({"USE,SBASIN.SCR", "SCREEN,*"}) + kRecoverAll);
  EXPECT_EQ(e.run.RUNCOM.NOP, 2);
  EXPECT_EQ(e.run.RUNCOM.CURID, "SUB1  ");
  EXPECT_EQ(e.run.RUNCOM.NHYD, 2);
  EXPECT_EQ(e.run.STORM.SUMA, 3.0f);
  EXPECT_EQ(e.run.SUBCOM.IP, 45);
  // The percent impervious is held twice, as the integer IP and as the real XIMP. Generation
  // prints from XIMP, so entry has to set both.
  EXPECT_EQ(e.run.SUBEXT.XIMP, 45.0f);
}

TEST(SbasinEntry, AreaUnitsAndTheMetricRecords) {
  // Areas are converted to the unit of the "BA" record: 64 acres / 640 = 0.1 square mile, and 100
  // hectares = 1 square kilometre. The first "LU" value is not on the form; it is 0.10 inch, or
  // 0.10 x 25.4 = 2.54 millimetres.
  const struct {
    std::int32_t METRIC, IAU;
    std::string SA;
    std::string SIR;
    std::string file;
  } cases[] = {
      {0, 0, "64.0", "0.30",
       crlf({"KKSUB1  ", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS", "BA 0.10000",
             "LU  0.10    0.30   45.00"})},
      {1, 0, "100.0", "7.62",
       crlf({"KKSUB1  ", "*S  ZONE =2,   ELEV =  0 M ,   LAG = 0.50-HOURS", "BA 1.00000",
             "LU  2.54    7.62   45.00"})},
      {1, 1, "2.59", "7.62",
       crlf({"KKSUB1  ", "*S  ZONE =2,   ELEV =  0 M ,   LAG = 0.50-HOURS", "BA 2.59000",
             "LU  2.54    7.62   45.00"})},
  };
  for (const auto& c : cases) {
    Form f;
    f.SA = c.SA;
    f.SIR = c.SIR;
    Entry e(f.replies(), c.METRIC);
    e.run.RUNCOM.IAU = c.IAU;
    EXPECT_EQ(e.call(), c.file) << "METRIC " << c.METRIC << " IAU " << c.IAU;
    EXPECT_TRUE(e.out.str().starts_with(cmd(c.METRIC == 0 ? "USE,SBASIN.SCR" : "USE,MSB.SCR")));
  }
}

TEST(SbasinEntry, LeavingTheFormAsksForTheNextOperationAndWritesNothing) {
  // SBASIN.SCR left, NOP.SCR left: the form is loaded again; then NOP.SCR accepted.
  Entry e("FK9\nFK9\nFK9\nFK0\n3\n");
  e.run.RUNCOM.NHYD = 4;
  EXPECT_EQ(e.call(), "");
  // Leaving a form reads nothing back, so no field is recovered for it. The single RECOVER belongs
  // to NOP.SCR, which was accepted on its second showing with operation 3.
  EXPECT_EQ(e.out.str(),
            commands({"USE,SBASIN.SCR", "SCREEN,*", "USE,NOP.SCR", "SCREEN,*", "USE,SBASIN.SCR",
                      "SCREEN,*", "USE,NOP.SCR", "SCREEN,*", "RECOVER,NOP"}));
  EXPECT_EQ(e.run.RUNCOM.NOP, 3);
  EXPECT_EQ(e.run.RUNCOM.NHYD, 4);
}

TEST(SbasinEntry, Zone3ElevationLimits) {
  // Both limits are inclusive, and the units follow the run: 100 to 500 in feet, 30 to 150 in
  // metres. The values one step outside each limit must be refused.
  const struct {
    std::int32_t METRIC;
    std::string IE;
    bool accepted;
  } cases[] = {{0, "100", true}, {0, "500", true}, {0, "99", false}, {0, "501", false},
               {1, "30", true},  {1, "150", true}, {1, "29", false}, {1, "151", false}};
  for (const auto& c : cases) {
    Form f;
    f.IZ = "3";
    f.IE = c.IE;
    f.SIR = "7.62";
    // A refused entry is left through NOP.SCR after its window.
    Entry e(f.replies() + (c.accepted ? "" : "\nFK9\nFK0\n6\n"), c.METRIC);
    const std::string file = e.call();
    // An empty intermediate file is the sign of refusal, since the first record of an accepted
    // subbasin is written after the checks have passed.
    EXPECT_EQ(!file.empty(), c.accepted) << c.IE;
  }
}

TEST(SbasinEntry, ElevationWindowReturnsToTheFormWithItsValues) {
  Form bad;
  bad.IZ = "4";  // any zone above 2 needs the zone-3 elevation
  bad.IE = "99";
  Form good = bad;
  good.IE = "250";
  // The lone newline between the two sets of replies answers the window's request to press Return.
  // Without it the next form's FK0 would be used up by the window.
  Entry e(bad.replies() + "\n" + good.replies());
  EXPECT_EQ(e.call(), crlf({"KKSUB1  ", "*S  ZONE =4,   ELEV =250 FT,   LAG = 0.50-HOURS",
                            "BA 1.00000", "LU  0.10    0.30   45.00"}));
  // After the window the form is shown again by SCREEN alone. A second USE would load a fresh
  // form; leaving it out keeps the values already typed on the screen.
  EXPECT_EQ(e.out.str(),
            commands({"USE,SBASIN.SCR", "SCREEN,*"}) + kRecoverAll +
                window("BLANKE.SCR", {"ZONE 3 INVESTIGATIONS REQUIRE ENTRY OF AN ELEVATION",
                                      "BETWEEN 100- AND 500-FEET.", "",
                                      "PRESS RETURN TO CORRECT SUBBASIN ENTRY."}) +
                commands({"SCREEN,*"}) + kRecoverAll);
  // The form was accepted twice but counted once: the count moves when the records are written,
  // not when the form is read.
  EXPECT_EQ(e.run.RUNCOM.NHYD, 1);
}

TEST(SbasinEntry, MetricElevationWindow) {
  Form bad;
  bad.IZ = "3";
  bad.IE = "20";
  bad.SIR = "7.62";
  Entry e(bad.replies() + "\nFK9\nFK0\n6\n", 1);
  e.call();
  // A search for the window is enough here, because the full order of the conversation is checked
  // in the test before this one.
  EXPECT_NE(
      e.out.str().find(window("BLANKE.SCR", {"ZONE 3 INVESTIGATIONS REQUIRE ENTRY OF AN ELEVATION",
                                             "BETWEEN 30- AND 150-METERS.", "",
                                             "PRESS RETURN TO CORRECT SUBBASIN ENTRY."})),
      std::string::npos);
  // Left after the window: NOP.SCR, and nothing written.
  EXPECT_EQ(e.run.RUNCOM.NOP, 6);
  EXPECT_EQ(e.run.RUNCOM.NHYD, 0);
}

TEST(SbasinEntry, AreaRequiredForMultipleBasinsTotalAreaForASingleBasin) {
  Form f;
  f.SA = "0";
  Form fixed = f;
  fixed.SA = "2.5";
  // The window has to come from a run of several subbasins; there is then no other source for the
  // area, and a 0 cannot be filled in.
  Entry multiple(f.replies() + "\n" + fixed.replies());
  EXPECT_EQ(multiple.call(), crlf({"KKSUB1  ", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS",
                                   "BA 2.50000", "LU  0.10    0.30   45.00"}));
  EXPECT_NE(multiple.out.str().find(
                window("BLANKE.SCR", {"SUBBASIN AREA REQUIRED FOR MULTIPLE BASIN RUNS.", "",
                                      "PRESS RETURN TO CORRECT SUBBASIN ENTRY."})),
            std::string::npos);

  // In a run of one basin a typed 0 stands for the total area: 3.25 goes into the "BA" record and
  // into the running sum, and no window is shown.
  Entry single(f.replies());
  single.run.STORM.NS = 1;
  single.run.STORM.TOTA = 3.25f;
  // The previous pattern is filled with ones so that its clearing can be seen; a fresh run may
  // already hold zeros.
  single.run.PREVPI.fill(1.0f);
  EXPECT_EQ(single.call(), crlf({"KKSUB1  ", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS",
                                 "BA 3.25000", "LU  0.10    0.30   45.00"}));
  EXPECT_EQ(single.run.STORM.SUMA, 3.25f);
  EXPECT_EQ(single.run.PREVPI[0], 0.0f);  // cleared at every call of a single-basin run
}

// A typed lag below the minimum is set to it; the window names the lag in whole minutes
// unless those already reach the minimum (0.08 hours, as the "*S" record holds 5 minutes).
TEST(SbasinEntry, LagBelowTheMinimumIsSetToIt) {
  // The window's minutes are rounded: 0.04 hours is 2.4 minutes and shows 2, 0.07 is 4.2 and shows
  // 4. 0.08 is 4.8, which rounds to 5 and reaches the minimum, so the lag is raised with no
  // window.
  const struct {
    const char* LAG;
    const char* minutes;  // nullptr: raised without a window
  } cases[] = {{"0.04", "  2"}, {"0.07", "  4"}, {"0.08", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.LAG);
    Form f;
    f.LAG = c.LAG;
    // The extra newline answers the window and is added just for the cases that show one.
    Entry e(f.replies() + (c.minutes != nullptr ? "\n" : ""));
    EXPECT_EQ(e.call(), crlf({"KKSUB1  ", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.08-HOURS",
                              "BA 1.00000", "LU  0.10    0.30   45.00"}));
    const std::string shown =
        c.minutes == nullptr
            ? std::string()
            : window("BLANKW.SCR", {"SUBBASIN LAG OF " + std::string(c.minutes) +
                                        "-MINUTES IS LESS THAN THE MINIMUM",
                                    "LAG ESTABLISHED FOR ACCURATE HYDROGRAPH REPRESENTATION",
                                    "BY THIS PREPROCESSOR.", "",
                                    "LAG TIME FOR THIS SUBBASIN HAS BEEN SET TO  5-MINUTES.", "",
                                    "PRESS RETURN TO CONTINUE."});
    EXPECT_EQ(e.out.str(), commands({"USE,SBASIN.SCR", "SCREEN,*"}) + kRecoverAll + shown);
    // The stored lag is exactly 5/60 of an hour, even where 0.08 was typed. The record shows 0.08
    // for both, so this check is what tells them apart.
    EXPECT_EQ(e.run.SUBCOM.TLAG, 5.0f / 60.0f);
  }
}

TEST(SbasinEntry, LagAboveTheMaximumIsReportedAndKept) {
  Form at;
  at.LAG = "1.50";
  // A lag equal to the maximum passes in silence. 1.50 has an exact binary value, so the
  // comparison at the limit does not depend on rounding.
  Entry equal(at.replies());
  equal.call();
  EXPECT_EQ(equal.out.str(), commands({"USE,SBASIN.SCR", "SCREEN,*"}) + kRecoverAll);

  Form above;
  above.LAG = "1.51";
  Entry e(above.replies() + "\n");
  // Unlike the minimum, the maximum is advice: the typed 1.51 goes into the record unchanged once
  // the window is answered.
  EXPECT_EQ(e.call(), crlf({"KKSUB1  ", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 1.51-HOURS",
                            "BA 1.00000", "LU  0.10    0.30   45.00"}));
  EXPECT_EQ(e.out.str(),
            commands({"USE,SBASIN.SCR", "SCREEN,*"}) + kRecoverAll +
                window("BLANKW.SCR", {"SUBBASIN LAG OF  1.51-HOURS IS GREATER THAN THE MAXIMUM",
                                      "LAG RECOMMENDED FOR ACCURATE HYDROGRAPH REPRESENTATION",
                                      "FOR THE SELECTED STORM DURATION.",
                                      "SUBDIVIDING THE SUBBASIN MAY BE APPROPRIATE.", "",
                                      "PRESS RETURN TO CONTINUE."}));
}

// Values that LAG and II would compute, and values that the intermediate file's records
// cannot hold, send the user back to the form; nothing is written until they are right.
TEST(SbasinEntry, RefusalsKeepUnwritableSubbasinsOutOfTheFile) {
  // The upper limits follow from the record's columns. The area has 8 columns with five decimals,
  // so 99.99000 fits and 100.00000 does not; the lag has 5 with two decimals, and the loss rate 8
  // with two.
  const struct {
    const char* what;
    std::int32_t METRIC, IAU, NS;
    // Entries without a decimal point take two implied decimals, as Fortran input does. 1E4 is
    // therefore read as a lag of 100 hours and 1E9 as a loss rate of 1E7, which is why the names
    // of the cases differ from the typed text.
    Form form;
    std::vector<std::string> lines;
  } cases[] = {
      {"100 square miles",
       0,
       1,
       3,
       Form{}.with(&Form::SA, "100.0"),
       {"SUBBASIN AREA TOO LARGE FOR THE INTERMEDIATE FILE.",
        "THE AREA MUST BE LESS THAN 100 SQUARE MILES."}},
      {"100 square kilometres",
       1,
       1,
       3,
       Form{}.with(&Form::SA, "100.0").with(&Form::SIR, "7.62"),
       {"SUBBASIN AREA TOO LARGE FOR THE INTERMEDIATE FILE.",
        "THE AREA MUST BE LESS THAN 100 SQUARE KILOMETERS."}},
      {"single basin of 120 square miles",
       0,
       1,
       1,
       Form{}.with(&Form::SA, "0"),
       {"SUBBASIN AREA TOO LARGE FOR THE INTERMEDIATE FILE.",
        "THE AREA MUST BE LESS THAN 100 SQUARE MILES."}},
      {"negative single-basin area",
       0,
       1,
       1,
       Form{}.with(&Form::SA, "-1.0"),
       {"SUBBASIN AREA MAY NOT BE NEGATIVE."}},
      {"lag of 100 hours",
       0,
       1,
       3,
       Form{}.with(&Form::LAG, "1E4"),
       {"SUBBASIN LAG TOO LARGE FOR THE INTERMEDIATE FILE.",
        "THE LAG MUST BE LESS THAN 100 HOURS."}},
      {"loss rate of 1E7",
       0,
       1,
       3,
       Form{}.with(&Form::SIR, "1E9"),
       {"LOSS RATE TOO LARGE FOR THE INTERMEDIATE FILE.",
        "THE LOSS RATE MUST BE LESS THAN 100000."}},
      {"percent impervious of 150",
       0,
       1,
       3,
       Form{}.with(&Form::IP, "150"),
       {"PERCENT IMPERVIOUS MUST BE FROM 0 TO 100.", "ENTER 0 TO COMPUTE IT FROM THE LAND USE."}},
      {"percent impervious of 101 in a metric run",
       1,
       1,
       3,
       Form{}.with(&Form::IP, "101"),
       {"PERCENT IMPERVIOUS MUST BE FROM 0 TO 100.", "ENTER 0 TO COMPUTE IT FROM THE LAND USE."}},
      {"negative percent impervious",
       0,
       1,
       3,
       Form{}.with(&Form::IP, "-5"),
       {"PERCENT IMPERVIOUS MUST BE FROM 0 TO 100.", "ENTER 0 TO COMPUTE IT FROM THE LAND USE."}},
      {"negative loss rate",
       0,
       1,
       3,
       Form{}.with(&Form::SIR, "-.01"),
       {"LOSS RATE MAY NOT BE NEGATIVE.", "ENTER 0 TO COMPUTE IT FROM THE LAND USE."}},
      {"negative loss rate in a metric run",
       1,
       1,
       3,
       Form{}.with(&Form::SIR, "-7.62"),
       {"LOSS RATE MAY NOT BE NEGATIVE.", "ENTER 0 TO COMPUTE IT FROM THE LAND USE."}},
      // Negative before too large for its field.
      {"loss rate of -1E9",
       0,
       1,
       3,
       Form{}.with(&Form::SIR, "-1E9"),
       {"LOSS RATE MAY NOT BE NEGATIVE.", "ENTER 0 TO COMPUTE IT FROM THE LAND USE."}},
  };
  for (const auto& c : cases) {
    // The refused form, its window, then the form left through NOP.SCR.
    Entry e(c.form.replies() + "\nFK9\nFK0\n5\n", c.METRIC);
    e.run.RUNCOM.IAU = c.IAU;
    e.run.STORM.NS = c.NS;
    // The total of 120 matters for the single-basin case with area 0: the total is taken first and
    // then fails the same size limit as a typed area.
    e.run.STORM.TOTA = 120.0f;
    EXPECT_EQ(e.call(), "") << c.what;
    // The two calls differ just in the number of lines. window takes an initializer list, whose
    // length is fixed where it is written, so the vector cannot be passed on directly.
    const std::string shown =
        c.lines.size() == 1
            ? window("BLANKE.SCR", {c.lines[0], "", "PRESS RETURN TO CORRECT SUBBASIN ENTRY."})
            : window("BLANKE.SCR",
                     {c.lines[0], c.lines[1], "", "PRESS RETURN TO CORRECT SUBBASIN ENTRY."});
    EXPECT_EQ(e.out.str(),
              commands({c.METRIC == 0 ? "USE,SBASIN.SCR" : "USE,MSB.SCR", "SCREEN,*"}) +
                  kRecoverAll + shown +
                  commands({"SCREEN,*", "USE,NOP.SCR", "SCREEN,*", "RECOVER,NOP"}))
        << c.what;
    EXPECT_EQ(e.run.RUNCOM.NHYD, 0) << c.what;
    // A refused subbasin must leave the area sum and the count alone; otherwise correcting the
    // form would count the same subbasin twice.
    EXPECT_EQ(e.run.STORM.SUMA, 0.0f) << c.what;
    EXPECT_EQ(e.run.RUNCOM.NOP, 5) << c.what;
    // The accepted form named the last operation before its values were refused.
    EXPECT_EQ(e.run.RUNCOM.CURID, "SUB1  ") << c.what;
  }
}

TEST(SbasinEntry, LargestAreasTheRecordHolds) {
  Form f;
  // The largest value with two decimals below the limit fills all 8 columns of its field, so no
  // blank is left after "BA".
  f.SA = "99.99";
  Entry e(f.replies());
  EXPECT_EQ(e.call(), crlf({"KKSUB1  ", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS",
                            "BA99.99000", "LU  0.10    0.30   45.00"}));
}

TEST(SbasinEntry, WhollyImperviousSubbasinIsTaken) {
  // 100 is inside the allowed range; the refusals above start at 101. The value also still fits
  // its 8-column field in "LU".
  Entry e(Form{}.with(&Form::IP, "100").replies());
  EXPECT_EQ(e.call(), crlf({"KKSUB1  ", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS",
                            "BA 1.00000", "LU  0.10    0.30  100.00"}));
}

// Replies to II.SCR with class 9 on soil group C as 1.0, and to its result window.
std::string class9_on_c() {
  std::string s = "FK0\n";
  // All 54 fields need a reply, blank or not. Reply 26 lands on class 9 and soil C: eight classes
  // with three soil groups each take 24 replies, and C is the second group of the ninth. The
  // newline added at the end answers the result window.
  for (int k = 1; k <= 54; ++k) s += k == 26 ? "1.0\n" : "\n";
  return s + "\n";
}

TEST(SbasinEntry, LagAndLossesLeft0AreComputedAndTheirRecordsWritten) {
  Form f;
  f.LAG = "0";
  f.IP = "0";
  f.SIR = "0";
  // LAG1.SCR, LAG2.SCR in feet, the lag's result window, then II.SCR.
  Entry e(f.replies() + "FK0\nN\nFK0\n10560.\n5280.\n0.01\n0.05\n\n" + class9_on_c());
  // The computed values bring their own records: "*LN" with the lag's inputs follows "*S", and
  // "*I" with the land use comes before "BA". The full area of 1.000 falls in one class, so the
  // averages are that class's own 0.10 and 40.
  EXPECT_EQ(e.call(),
            crlf({"KKSUB1  ", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.85-HOURS",
                  "*LN  L = 10560.000;  LC =  5280.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
                  "*I LU =  9 (Res:   4-6 du/ac             ); SOIL = C; A =    1.000 (100.0%)",
                  "BA 1.00000", "LU  0.10    0.10   40.00"}));
  const std::string conversation = e.out.str();
  // The lag form has to open before the land-use form, because the replies were queued in that
  // order. If LAG1.SCR were never used, find would return npos, the largest value, and the check
  // would fail.
  EXPECT_LT(conversation.find(cmd("USE,LAG1.SCR")), conversation.find(cmd("USE,II.SCR")));
  EXPECT_EQ(e.run.SUBCOM.IP, 40);
  EXPECT_EQ(e.run.RUNCOM.NHYD, 1);
}

TEST(SbasinEntry, OnlyTheValueLeft0TakesTheLandUseAverage) {
  // One zero is enough to open II.SCR, but the typed value beside it has to survive: 45 percent
  // stays with the computed loss of 0.10, and the typed loss of 0.30 stays with the computed 40
  // percent.
  const struct {
    std::string IP, SIR, LU;
    std::int32_t ip;
  } cases[] = {
      {"45", "0", "LU  0.10    0.10   45.00", 45},
      {"0", "0.30", "LU  0.10    0.30   40.00", 40},
  };
  for (const auto& c : cases) {
    Form f;
    f.IP = c.IP;
    f.SIR = c.SIR;
    Entry e(f.replies() + class9_on_c());
    EXPECT_EQ(e.call(), crlf({"KKSUB1  ", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS",
                              "*I LU =  9 (Res:   4-6 du/ac             ); SOIL = C; A =    1.000 "
                              "(100.0%)",
                              "BA 1.00000", c.LU}))
        << c.IP;
    EXPECT_EQ(e.run.SUBCOM.IP, c.ip) << c.IP;
  }
}

TEST(SbasinEntry, EndOfConsoleInputEndsTheRun) {
  Form f;
  f.LAG = "0";
  Entry e(f.replies());  // the lag method form gets no reply
  // With the input used up, the read fails with an exception that leaves SBASIN. Asking again
  // instead would never end.
  EXPECT_THROW(e.call(), IoFailure);
}

// ---- Generation mode -----------------------------------------------------------------

// A run as the interpreter leaves it before a generation call: a 6-hour 100-year English
// project of three subbasins, total area 1 square mile, a 5-minute interval; the data file
// (unit 6) and summary report (unit 8) open.
struct Generation {
  TempDir dir;
  std::istringstream in;
  std::ostringstream out;
  Talwen run;
  // IOUT picks the output: 1 the data file, 2 both, 3 the summary alone. METRIC is the project's
  // unit system and METOUT that of the cards, set independently. LINES is the number of lines used
  // on the summary page, out of MAXLIN.
  std::int32_t MODE = 1, IOUT = 2, LINES = 10, MAXLIN = 52, IWARN = 0, ISWSRU = 0, IBATCH = 1,
               METRIC = 0, METOUT = 0, PIUI = 0;

  explicit Generation(std::string replies = "") : in(std::move(replies)), run(in, out, dir.path()) {
    run.RUNCOM.BAR = kBarText;
    run.RUNCOM.BELL = std::string(1, kBell);
    run.RUNCOM.NMIN = 5;
    run.RUNCOM.IAU = 1;
    run.RUNCOM.NOP = 4;
    run.STORM.NS = 3;
    run.STORM.IRI = 6;
    run.STORM.ILS = 1;
    run.STORM.TOTA = 1.0f;
    run.STORM.IVER = 1;
    // The values go in by position: zone, elevation, lag in hours, area in square miles, loss rate
    // and percent impervious. Reordering the members of Subcom would shift them without a compile
    // error where the types allow it.
    run.SUBCOM = Subcom{2, 0, 0.5f, 1.0f, 0.3f, 45};
    run.SUBEXT.SID = "SUB1  ";
    run.SUBEXT.XIMP = 45.0f;
    // 0.2 is chosen apart from the 0.10 that the recurrence table gives for 100 years, so a test
    // can tell which source the "LU" card used.
    run.SUBEXT.INLOSS = 0.2f;
    hold({"BA  1.0", "LU    0.20    0.30   45.00", "ZZ"});
    EXPECT_TRUE(run.units.open(6, "P.DAT", OpenStatus::new_file));
    EXPECT_TRUE(run.units.open(8, "P.PRN", OpenStatus::new_file));
  }

  // The cards the interpreter holds after the "*S" record, the closing card last.
  void hold(std::initializer_list<std::string> cards) {
    // Starting again from zero lets a test replace the cards that the constructor put in.
    run.CARDS.NCARD = 0;
    for (const std::string& card : cards) {
      std::string c = card;
      // Padding to 80 columns makes the fixed substr positions valid for short cards. Either
      // branch below then gives 78 characters: 80 - 2 for most cards, 70 + 8 blanks for "BA".
      c.resize(80, ' ');
      const auto j = static_cast<std::size_t>(run.CARDS.NCARD++);
      run.CARDS.CID[j] = c.substr(0, 2);
      // A "BA" card keeps the text after its area field, columns 11 to 80.
      run.CARDS.CTEXT[j] =
          c.substr(0, 2) == "BA" ? c.substr(10) + std::string(8, ' ') : c.substr(2);
    }
  }

  void call() {
    // The arguments are members, so a changed LINES can be read after the call, and repeated calls
    // on one object go on with the same files, totals and previous pattern.
    SBASIN(run, MODE, IOUT, LINES, MAXLIN, IWARN, ISWSRU, IBATCH, METRIC, METOUT, PIUI);
  }
  std::string data() {
    // Closing the unit ends the writing, so data() belongs after the last call(); summary() does
    // the same with unit 8.
    run.units.close(6);
    return read_file(dir / "P.DAT");
  }
  std::string summary() {
    run.units.close(8);
    return read_file(dir / "P.PRN");
  }
  std::string console() {
    run.console.flush();
    return out.str();
  }
};

// The 72 steps of 5 minutes around the peak, ten to a card. The outermost 0.018 is (2.50 - 1.85) /
// 36 from the 6- and 3-hour depths. The 0.440 is value 36 here, entry 144 of the pattern, and is
// the 5-minute depth itself.
const std::vector<std::string> kSixHourPI = {
    "PI 0.018   0.018   0.018   0.018   0.018   0.018   0.018   0.018   0.018   0.018",
    "PI 0.018   0.018   0.018   0.018   0.018   0.018   0.018   0.018   0.022   0.022",
    "PI 0.022   0.022   0.022   0.022   0.032   0.032   0.032   0.032   0.032   0.032",
    "PI 0.045   0.045   0.045   0.070   0.110   0.440   0.180   0.070   0.070   0.045",
    "PI 0.045   0.045   0.032   0.032   0.032   0.032   0.032   0.032   0.022   0.022",
    "PI 0.022   0.022   0.022   0.022   0.018   0.018   0.018   0.018   0.018   0.018",
    "PI 0.018   0.018   0.018   0.018   0.018   0.018   0.018   0.018   0.018   0.018",
    "PI 0.018   0.018",
};

std::vector<std::string> lines_of(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < file.size()) {
    const std::size_t end = file.find("\r\n", start);
    // A last piece without CR LF is dropped, so a card whose line ending is missing shows up as a
    // wrong card count.
    if (end == std::string::npos) break;
    lines.push_back(file.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> cards_with(const std::vector<std::string>& lines, std::string_view id) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    if (l.substr(0, 2) == id) out.push_back(l);
  }
  return out;
}

TEST(SbasinGeneration, SixHour100YearSubbasinOfTheWorkedExamples) {
  Generation g;
  g.call();
  const std::vector<std::string> cards = lines_of(g.data());
  // One "PB", eight "PI", then "BA" and "LU", four "UI" and the closing card. The "UI" cards
  // follow "LU" and come before the card that ends the subbasin.
  ASSERT_EQ(cards.size(), 1u + 8u + 2u + 4u + 1u);
  EXPECT_EQ(cards[0], "PB  0.00");
  EXPECT_EQ(std::vector<std::string>(cards.begin() + 1, cards.begin() + 9), kSixHourPI);
  // The rewritten area takes 8 columns and is followed by all 78 characters kept from the held
  // card, so this line is 86 columns long.
  EXPECT_EQ(cards[9], "BA 1.000" + std::string(78, ' '));
  EXPECT_EQ(cards[10], "LU  0.20    0.30   45.00");
  // These are the ordinates checked in the unit hydrograph test for the same lag, area and
  // interval, here rounded as the card prints them.
  EXPECT_EQ(cards[11].substr(0, 56), "UI  125.    288.    490.    754.    980.    957.    649.");
  EXPECT_EQ(cards[14].substr(0, 2), "UI");
  EXPECT_EQ(cards[15], "ZZ");
  EXPECT_EQ(g.run.RUNCOM.NHYD, 1);
  EXPECT_EQ(g.run.STORM.SUMA, 1.0f);
  EXPECT_EQ(g.run.RUNCOM.NOP, 4);
  EXPECT_EQ(g.console(), "");  // a batch run shows nothing
}

TEST(SbasinGeneration, TwentyFourHourStormWritesTheWholeFrame) {
  Generation g;
  g.run.STORM.ILS = 3;
  g.call();
  const std::vector<std::string> pi = cards_with(lines_of(g.data()), "PI");
  // 288 values at ten to a card need 28 full cards and one with eight. Card 8 holds entries 71 to
  // 80, so its third value is the first of the 6-to-12-hour block.
  ASSERT_EQ(pi.size(), 29u);
  EXPECT_EQ(pi[0],
            "PI 0.007   0.007   0.007   0.007   0.007   0.007   0.007   0.007   0.007   0.007");
  EXPECT_EQ(pi[7],
            "PI 0.007   0.007   0.011   0.011   0.011   0.011   0.011   0.011   0.011   0.011");
  EXPECT_EQ(pi[10],
            "PI 0.011   0.011   0.011   0.011   0.011   0.011   0.011   0.011   0.018   0.018");
  EXPECT_EQ(pi[28], "PI 0.007   0.007   0.007   0.007   0.007   0.007   0.007   0.007");
}

TEST(SbasinGeneration, CardCountsOfEveryStormLength) {
  const struct {
    std::int32_t ILS;
    std::size_t cards;
  } cases[] = {{1, 8}, {2, 15}, {3, 29}, {4, 4}, {5, 12}, {6, 24}};
  for (const auto& c : cases) {
    Generation g;
    g.run.STORM.ILS = c.ILS;
    g.call();
    EXPECT_EQ(cards_with(lines_of(g.data()), "PI").size(), c.cards) << "ILS " << c.ILS;
  }
}

TEST(SbasinGeneration, TenDayStormIsMostlyZeros) {
  Generation g;
  g.run.STORM.ILS = 6;
  g.call();
  const std::vector<std::string> pi = cards_with(lines_of(g.data()), "PI");
  ASSERT_EQ(pi.size(), 24u);
  // The third card covers hours 21 to 30. Stretches without rain are written out as zeros, because
  // a value's place on the cards is what gives its time.
  EXPECT_EQ(pi[2],
            "PI 0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000");
}

TEST(SbasinGeneration, PatternCardsOnlyWhenThePatternChanges) {
  Generation g;
  g.call();
  // A second subbasin with the same depths: no "PB" or "PI".
  g.run.SUBCOM.AREA = 1.0f;
  g.call();
  // With PIUI: written again.
  g.PIUI = 1;
  g.call();
  // Another zone: a new pattern.
  g.PIUI = 0;
  // Zone 1 lowers the 5-minute depth from 0.44 to 0.418. That difference at the peak is well above
  // the 0.001 that counts as a change.
  g.run.SUBCOM.IZ = 1;
  g.call();
  const std::vector<std::string> cards = lines_of(g.data());
  // Three of the four calls write the pattern: the first, the one with PIUI and the one with the
  // new zone. That makes 3 "PB" and 3 x 8 = 24 "PI" cards.
  EXPECT_EQ(cards_with(cards, "PB").size(), 3u);
  EXPECT_EQ(cards_with(cards, "PI").size(), 24u);
  EXPECT_EQ(cards[16], "BA 1.000" + std::string(78, ' '));  // second subbasin starts directly
  EXPECT_EQ(g.run.RUNCOM.NHYD, 4);
}

TEST(SbasinGeneration, SingleBasinRunWritesThePatternEveryTime) {
  Generation g;
  // A single-basin run clears the previous pattern at every call, so the second, identical call
  // again finds a difference and writes its cards.
  g.run.STORM.NS = 1;
  g.call();
  g.call();
  EXPECT_EQ(cards_with(lines_of(g.data()), "PB").size(), 2u);
}

TEST(SbasinGeneration, SummaryOnlyWritesNoCardButKeepsThePattern) {
  Generation g;
  g.IOUT = 3;
  g.call();
  EXPECT_EQ(g.data(), "");
  // Index 143 is entry 144, the peak. The previous pattern is updated even when no card is
  // written.
  EXPECT_NEAR(g.run.PREVPI[143], 0.44, 1e-6);
  // The fields after the name are 1 square mile x 640 = 640 acres, the percent impervious, the
  // loss rate, and the lag of 0.5 hour as 30 minutes.
  EXPECT_EQ(g.summary(), crlf({"", "  A   SUB1      640   45   0.30     30"}));
}

TEST(SbasinGeneration, MetricOutputWritesMillimetresAndSquareKilometres) {
  Generation g;
  g.METOUT = 1;
  g.call();
  const std::vector<std::string> cards = lines_of(g.data());
  // Index 4 is the fourth "PI" card, as "PB" comes first. Depths are multiplied by 25.4: 0.045
  // becomes 1.143 and the peak of 0.44 becomes 11.176.
  EXPECT_EQ(cards[4].substr(0, 56), "PI 1.143   1.143   1.143   1.778   2.794  11.176   4.572");
  EXPECT_EQ(cards[9], "BA 2.590" + std::string(78, ' '));
  EXPECT_EQ(cards[10], "LU  5.08    7.62   45.00");
  // The unit depth changes along with the flow unit: 125 cubic feet per second for one inch is
  // 3.54 cubic metres per second, and for one millimetre 3.54 / 25.4 = 0.14.
  EXPECT_EQ(cards[11].substr(0, 8), "UI  0.14");
  // The summary stays in the project's units.
  EXPECT_EQ(g.summary(), crlf({"", "  A   SUB1      640   45   0.30     30"}));
}

TEST(SbasinGeneration, MetricProjectWithEnglishOutput) {
  Generation g;
  g.METRIC = 1;
  // The losses are in the project's millimetres and are divided by 25.4 for the cards: 7.62 gives
  // 0.30 and 2.54 gives 0.10.
  g.run.SUBCOM.SIR = 7.62f;
  g.run.SUBEXT.INLOSS = 2.54f;
  g.call();
  const std::vector<std::string> cards = lines_of(g.data());
  EXPECT_EQ(cards[9], "BA 1.000" + std::string(78, ' '));
  EXPECT_EQ(cards[10], "LU  0.10    0.30   45.00");
  // The area is held in square miles in a metric project too: 1.0 goes to the card as it is and
  // shows here as 259 hectares.
  EXPECT_EQ(g.summary(), crlf({"", "  A   SUB1      259   45   7.62     30"}));
  EXPECT_EQ(g.run.SUBCOM.SIR, 7.62f);  // kept in the project's units
}

TEST(SbasinGeneration, InitialLossFromTheRecurrenceTable) {
  Generation g;
  g.ISWSRU = 1;
  g.call();
  // ISWSRU of 1 makes the table's 0.10 replace the 0.20 that the run held, both on the card and in
  // INLOSS.
  EXPECT_EQ(cards_with(lines_of(g.data()), "LU"),
            std::vector<std::string>{"LU  0.10    0.30   45.00"});
  EXPECT_EQ(g.run.SUBEXT.INLOSS, 0.10f);
}

TEST(SbasinGeneration, HeldCardsAreRewrittenLeftOutOrCopied) {
  Generation g;
  g.hold({"KM      SECOND DESCRIPTION", "*I LU =  1 (...)", "*LN  L = ...", "*S  ZONE =2",
          "BA  1.0     TEXT FROM COLUMN 13", "XX USER CARD", "LU    0.20    0.30   45.00",
          "KKNEXT  ROUTE TEXT"});
  g.call();
  const std::vector<std::string> cards = lines_of(g.data());
  // "PB" and the "PI" cards make 9; the four kept cards are "KM", "BA", "XX" and "LU"; four "UI"
  // and the next "KK" card follow. The three starred cards are left out of the data file.
  ASSERT_EQ(cards.size(), 9u + 4u + 4u + 1u);
  EXPECT_EQ(cards[9], "KM      SECOND DESCRIPTION" + std::string(54, ' '));
  EXPECT_EQ(cards[10], "BA 1.000  TEXT FROM COLUMN 13" + std::string(57, ' '));
  EXPECT_EQ(cards[11], "XX USER CARD" + std::string(68, ' '));
  EXPECT_EQ(cards[12], "LU  0.20    0.30   45.00");
  EXPECT_EQ(cards[17], "KKNEXT  ROUTE TEXT" + std::string(62, ' '));
}

TEST(SbasinGeneration, SummaryLineAndItsPageBreak) {
  const struct {
    std::int32_t LINES_before, LINES_after;
    bool heading;
  } cases[] = {{50, 52, false}, {51, 7, true}};
  for (const auto& c : cases) {
    Generation g;
    g.IOUT = 3;
    g.LINES = c.LINES_before;
    g.run.PAGE.IPAGE = 1;
    g.call();
    EXPECT_EQ(g.LINES, c.LINES_after);
    const std::string prn = g.summary();
    EXPECT_EQ(prn.find("SUBBASIN DATA") != std::string::npos, c.heading);
    EXPECT_TRUE(prn.ends_with(crlf({"", "  A   SUB1      640   45   0.30     30"})));
  }
}

TEST(SbasinGeneration, SummaryFieldsTooWideShowAsterisks) {
  Generation g;
  g.IOUT = 3;
  g.METRIC = 1;
  // 10.20 needs five characters in a field of four, and 100 needs three in a field of two. As in
  // Fortran output, such a field is filled with asterisks, so a cut-off number is never shown.
  g.run.SUBCOM.SIR = 10.2f;
  g.run.SUBEXT.XIMP = 100.0f;
  g.call();
  EXPECT_EQ(g.summary(), crlf({"", "  A   SUB1      259   **   ****     30"}));
}

TEST(SbasinGeneration, SummaryOnlyAndDataFileOnly) {
  Generation only_data;
  only_data.IOUT = 1;
  only_data.call();
  EXPECT_EQ(only_data.summary(), "");
  EXPECT_FALSE(only_data.data().empty());
}

TEST(SbasinGeneration, CompletionTruncatesThePercentImpervious) {
  Generation g;
  g.IOUT = 3;
  // IP starts at 38 and must end at 37, which shows that it is set again from XIMP by dropping the
  // fraction, not kept and not rounded.
  g.run.SUBEXT.XIMP = 37.5f;
  g.run.SUBCOM.IP = 38;
  g.call();
  EXPECT_EQ(g.run.SUBCOM.IP, 37);
  EXPECT_EQ(g.summary(), crlf({"", "  A   SUB1      640   37   0.30     30"}));
}

TEST(SbasinGeneration, BatchChecksEndTheGenerationWithAFatalBlock) {
  const struct {
    const char* what;
    std::int32_t IZ, IE, NS;
    float AREA, TOTA;
    std::string block;
  } cases[] = {
      {"zone 0", 0, 0, 3, 1.0f, 1.0f, "*  *** FATAL ERROR ***  UNSUPPORTED SUBBASIN ZONE (0)."},
      {"zone 4", 4, 200, 3, 1.0f, 1.0f, "*  *** FATAL ERROR ***  UNSUPPORTED SUBBASIN ZONE (4)."},
      {"zone 3 at 99 feet", 3, 99, 3, 1.0f, 1.0f,
       "*  *** FATAL ERROR ***  ZONE 3 ELEVATION OF  99 OUT OF RANGE."},
      {"no area", 2, 0, 3, 0.0f, 1.0f, "*  *** FATAL ERROR ***  SUBBASIN AREA MISSING."},
      {"negative single-basin area", 2, 0, 1, -1.0f, 1.0f,
       "*  *** FATAL ERROR ***  SUBBASIN AREA NEGATIVE."},
      {"no total area", 2, 0, 3, 1.0f, 0.0f,
       "*  *** FATAL ERROR ***  TOTAL BASIN AREA MUST BE GREATER THAN 0."},
  };
  for (const auto& c : cases) {
    Generation g;
    g.run.SUBCOM.IZ = c.IZ;
    g.run.SUBCOM.IE = c.IE;
    g.run.STORM.NS = c.NS;
    g.run.SUBCOM.AREA = c.AREA;
    g.run.STORM.TOTA = c.TOTA;
    g.call();
    // The block is all that the data file holds: the checks come before the first pattern card, so
    // a failed subbasin leaves no partial set of cards behind.
    EXPECT_EQ(g.data(), crlf({"* ", c.block, ""})) << c.what;
    EXPECT_EQ(g.summary(), "") << c.what;
    // Operation 6 is how the failure reaches the caller. No exception is thrown, and the count and
    // IWARN stay at 0.
    EXPECT_EQ(g.run.RUNCOM.NOP, 6) << c.what;
    EXPECT_EQ(g.run.RUNCOM.NHYD, 0) << c.what;
    EXPECT_EQ(g.IWARN, 0) << c.what;
    EXPECT_EQ(g.console(), "") << c.what;
  }
}

TEST(SbasinGeneration, BatchFatalBlockNeedsTheDataFile) {
  Generation g;
  g.IOUT = 3;
  g.run.SUBCOM.IZ = 0;
  g.call();
  EXPECT_EQ(g.data(), "");
  // With the summary alone selected there is no place for the block, so the operation code is the
  // one sign left that the generation failed.
  EXPECT_EQ(g.run.RUNCOM.NOP, 6);
}

TEST(SbasinGeneration, SingleBasinTakesTheTotalAreaForAMissingOne) {
  Generation g;
  g.run.STORM.NS = 1;
  g.run.STORM.TOTA = 0.5f;
  g.run.SUBCOM.AREA = 0.0f;
  g.IOUT = 3;
  g.call();
  EXPECT_EQ(g.run.SUBCOM.AREA, 0.5f);
  // The total replaces the missing area before anything is computed from it: 0.5 square mile x 640
  // shows as 320 acres.
  EXPECT_EQ(g.summary(), crlf({"", "  A   SUB1      320   45   0.30     30"}));
}

// The last argument marks a question, so the prompt stays open for an answer. The texts are
// spelled out in full, trailing blanks included, because the comparison is exact.
const std::string kZoneQuestion =
    window("BLANKE.SCR",
           {"UNSUPPORTED SUBBASIN ZONE.  VALID SUBBASIN ZONES ARE ", "\"1\", \"2\", AND \"3\".", "",
            "ENTER SUBBASIN ZONE OR \"0\" TO QUIT AND PRESS \"RETURN\".", "", "SUBBASIN ZONE: "},
           true);

TEST(SbasinGenerationDialogue, CorrectedZoneGoesOnThroughTheOtherChecks) {
  // Zone 5 corrected to 3, whose elevation 0 is then asked for.
  Generation g("x\n3\n250\n");
  g.IBATCH = 0;
  g.run.SUBCOM.IZ = 5;
  g.call();
  // The zone question appears twice because "x" is not a number and is asked again. The accepted 3
  // then meets the elevation check, so a correction has to run through the checks that follow it.
  EXPECT_EQ(g.console(), kZoneQuestion + kZoneQuestion +
                             window("BLANKE.SCR",
                                    {"ZONE 3 INVESTIGATIONS REQUIRE ENTRY OF AN ELEVATION",
                                     "BETWEEN 100- AND 500-FEET.", "",
                                     "ENTER ELEVATION IN FEET OR ENTER \"0\" TO QUIT AND PRESS",
                                     "\"RETURN\".", "", "ELEVATION: "},
                                    true) +
                             commands({"USE,BLANK.SCR"}));
  EXPECT_EQ(g.run.SUBCOM.IZ, 3);
  EXPECT_EQ(g.run.SUBCOM.IE, 250);
  EXPECT_EQ(g.run.RUNCOM.NOP, 4);
  EXPECT_EQ(g.run.RUNCOM.NHYD, 1);
  EXPECT_FALSE(g.data().empty());
}

TEST(SbasinGenerationDialogue, ZeroQuitsBeforeAnythingIsWritten) {
  const struct {
    const char* what;
    std::int32_t IZ, IE, METRIC;
    float AREA;
    std::string shown;
  } cases[] = {
      {"zone", 0, 0, 0, 1.0f, kZoneQuestion},
      {"metric elevation", 3, 10, 1, 1.0f,
       window("BLANKE.SCR",
              {"ZONE 3 INVESTIGATIONS REQUIRE ENTRY OF AN ELEVATION", "BETWEEN 30- AND 150-METERS.",
               "", "ENTER ELEVATION IN METERS OR ENTER \"0\" TO QUIT AND PRESS", "\"RETURN\".", "",
               "ELEVATION: "},
              true)},
      {"area", 2, 0, 0, 0.0f,
       window("BLANKE.SCR",
              {"SUBBASIN AREA REQUIRED FOR MULTIPLE BASIN RUNS.", "",
               "ENTER SUBBASIN AREA OR ENTER \"0\" TO QUIT AND PRESS",
               "\"RETURN\" (INCLUDE DECIMAL POINT IN SUBBASIN AREA ENTRY).", "", "SUBBASIN AREA: "},
              true)},
  };
  for (const auto& c : cases) {
    // The one reply "0" has to be enough: a further question would meet the end of the input.
    Generation g("0\n");
    g.IBATCH = 0;
    g.METRIC = c.METRIC;
    g.run.SUBCOM.IZ = c.IZ;
    g.run.SUBCOM.IE = c.IE;
    g.run.SUBCOM.AREA = c.AREA;
    g.call();
    EXPECT_EQ(g.console(), c.shown + commands({"USE,BLANK.SCR"})) << c.what;
    // In an interactive run the user has seen the window, so no fatal block goes into the data
    // file, unlike in batch.
    EXPECT_EQ(g.data(), "") << c.what;
    EXPECT_EQ(g.run.RUNCOM.NOP, 6) << c.what;
    EXPECT_EQ(g.run.RUNCOM.NHYD, 0) << c.what;
  }
}

TEST(SbasinGenerationDialogue, AreaAnswerWithoutPointHasThreeDecimals) {
  Generation g("12\n");
  g.IBATCH = 0;
  g.IOUT = 3;
  g.run.SUBCOM.AREA = 0.0f;
  g.call();
  // Without a decimal point the last three digits count as decimals, so 12 is read as 0.012; this
  // is why the question asks for the point. The sum below has to use the corrected area too.
  EXPECT_FLOAT_EQ(g.run.SUBCOM.AREA, 0.012f);
  EXPECT_FLOAT_EQ(g.run.STORM.SUMA, 0.012f);
}

TEST(SbasinGenerationDialogue, NoTotalAreaIsFatal) {
  // This window offers no correction, so one Return answers it. The total of -2 covers the
  // negative side; the batch cases use 0.
  Generation g("\n");
  g.IBATCH = 0;
  g.run.STORM.TOTA = -2.0f;
  g.call();
  EXPECT_EQ(g.console(), window("BLANKE.SCR", {"TOTAL BASIN AREA MUST BE GREATER THAN 0.",
                                               "THE DESIGN STORM CANNOT BE REDUCED FOR ITS AREA.",
                                               "", "PRESS RETURN TO EXIT."}) +
                             commands({"USE,BLANK.SCR"}));
  EXPECT_EQ(g.data(), "");
  EXPECT_EQ(g.run.RUNCOM.NOP, 6);
}

TEST(SbasinGenerationDialogue, InteractiveGenerationShowsTheEmptyForm) {
  Generation g;
  g.IBATCH = 0;
  g.call();
  // A subbasin that passes its checks asks nothing: the input is empty here, and loading BLANK.SCR
  // is all that reaches the console. A batch run omits even that.
  EXPECT_EQ(g.console(), commands({"USE,BLANK.SCR"}));
}

}  // namespace
}  // namespace talwen
