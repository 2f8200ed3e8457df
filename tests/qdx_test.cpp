// QDX's own computations: the storm-centred reduction with its ellipse and area classes,
// the peak placement of the 6-, 12- and 24-hour patterns, and the coordinate preparation
// with the working file it writes.
#include "qdx.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>

#include "dialogue.hpp"
#include "qdx_control.hpp"
#include "qdx_run.hpp"
#include "qdx_sbasin.hpp"
#include "subdat.hpp"

namespace talwen::qdx {
namespace {

using testing::cmd;
using testing::crlf;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// ---- Storm-centred reduction ---------------------------------------------------------

Stormc storm(std::int32_t ISX, std::int32_t ISY, float THETA, float ASPECT) {
  // The storm centre is fixed at the origin, so ISX and ISY are also the point's offset from the
  // centre in feet.
  Stormc C;
  C.ISCX = 0;
  C.ISCY = 0;
  C.ISX = ISX;
  C.ISY = ISY;
  C.THETA = THETA;
  C.ASPECT = ASPECT;
  return C;
}

struct ReductionCase {
  const char* name;
  Stormc C;
  // Return period index: the cases below use 1 for 2 years and 6 for 100 years. Only the factors
  // under an hour are shown to depend on it, as the two circle cases share their 1-hour and
  // 24-hour factors.
  std::int32_t IRI;
  // Square miles, after the lower bound of 1 has been applied. Across the long axis the point is
  // 10560 ft or 2 miles out on the short half-axis; ASPECT 2 makes the long one 4 miles, and
  // 3.1415 * 2 * 4 = 25.132. Along the long axis the half-axes are 2 and 1, giving 6.283.
  float EAREA;
  float short_factor;  // 5 to 30 minutes
  float hour_factor;   // 1 hour
  float day_factor;    // 24 hours
  float long_factor;   // 10 days
};

void PrintTo(const ReductionCase& c, std::ostream* os) { *os << c.name; }

class Reduction : public ::testing::TestWithParam<ReductionCase> {};

TEST_P(Reduction, ReducesByTheEllipseThroughThePoint) {
  const ReductionCase& c = GetParam();
  EXPECT_NEAR(storm_area(c.C), c.EAREA, 0.0005f);
  Depths PDEP;
  // With a depth of 1 for each duration, what QDX leaves in the array is the reduction factor
  // itself and can be compared directly.
  PDEP.fill(1.0f);
  QDX(PDEP, c.IRI, c.C);
  // The four shortest durations share one factor, so a single expected value serves indexes 0 to
  // 3. The streamed index tells which one failed.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(PDEP[i], c.short_factor, 0.00005f) << i;
  EXPECT_NEAR(PDEP[4], c.hour_factor, 0.00005f);
  EXPECT_NEAR(PDEP[9], c.day_factor, 0.00005f);
  EXPECT_NEAR(PDEP[12], c.long_factor, 0.00005f);
}

INSTANTIATE_TEST_SUITE_P(
    Ellipses, Reduction,
    ::testing::Values(
        // Across the long axis (THETA 0 points it along +Y): the large ellipse, class 3.
        ReductionCase{"AcrossTheLongAxis", storm(10560, 0, 0.0f, 2.0f), 3, 25.132f, 0.7782f,
                      0.8738f, 0.9647f, 0.98741f},
        // Along the long axis: the small ellipse, class 1.
        ReductionCase{"AlongTheLongAxis", storm(0, 10560, 0.0f, 2.0f), 3, 6.2830f, 0.9059f, 0.9598f,
                      0.98802f, 0.99f},
        // Turned by 90 degrees the two points change places.
        ReductionCase{"TurnedAcross", storm(0, 10560, 90.0f, 2.0f), 3, 25.132f, 0.7782f, 0.8738f,
                      0.9647f, 0.98741f},
        ReductionCase{"TurnedAlong", storm(10560, 0, 90.0f, 2.0f), 3, 6.2830f, 0.9059f, 0.9598f,
                      0.98802f, 0.99f},
        // At the centre: nothing but the 36-hour to 10-day depths change.
        ReductionCase{"AtTheCentre", storm(0, 0, 30.0f, 2.0f), 3, 1.0f, 1.0f, 1.0f, 1.0f, 0.99f},
        // A circle of one mile: pi as 3.1415; the 2-year short factor below 1 ...
        ReductionCase{"CircleTwoYears", storm(5280, 0, 0.0f, 1.0f), 1, 3.1415f, 0.8053f, 0.97480f,
                      0.99252f, 0.99f},
        // ... and the 100-year one capped at 1.
        ReductionCase{"CircleHundredYears", storm(5280, 0, 0.0f, 1.0f), 6, 3.1415f, 1.0f, 0.97480f,
                      0.99252f, 0.99f},
        // A negative aspect ratio gives a negative area, which the lower bound makes 1.
        ReductionCase{"NegativeAspect", storm(10560, 0, 0.0f, -2.0f), 3, 1.0f, 1.0f, 1.0f, 1.0f,
                      0.99f},
        // An ellipse smaller than a square mile counts as one.
        ReductionCase{"CloseToTheCentre", storm(100, 0, 0.0f, 2.0f), 3, 1.0f, 1.0f, 1.0f, 1.0f,
                      0.99f}),
    [](const auto& p) { return std::string(p.param.name); });

// A limit is inclusive: 10 square miles is still class 1 and 20 still class 2. The values just
// above, 10.001 and 20.001, pin the comparison, since swapping "less or equal" for "less" would
// change the class exactly at the limit.
TEST(ReductionArea, ClassLimitsBelongToTheSmallerClass) {
  EXPECT_EQ(area_class(1.0f), 1);
  EXPECT_EQ(area_class(10.0f), 1);
  EXPECT_EQ(area_class(10.001f), 2);
  EXPECT_EQ(area_class(20.0f), 2);
  EXPECT_EQ(area_class(20.001f), 3);
}

// ---- Peak placement ------------------------------------------------------------------

// A pattern whose value at position i is i, so every move can be read off.
Pattern positions() {
  Pattern P;
  // Whole numbers up to 288 are exact in a float, so the moved pattern can be compared with
  // EXPECT_EQ or ASSERT_EQ and needs no tolerance.
  std::iota(P.begin(), P.end(), 1.0f);
  return P;
}

struct PlacementCase {
  const char* name;
  // Storm duration index: 1, 2 and 3 are the 6-, 12- and 24-hour storms, whose centred peaks fall
  // at 180, 360 and 720 minutes.
  std::int32_t ILS;
  float PEAK;
  // Minutes from the start of the storm to the peak, rounded to a whole minute: 99.9 percent of
  // 1440 is 1438.56 and gives 1439, while 0.1 percent of 360 is 0.36 and gives 0.
  std::int32_t ITP;
  // Move in 5-minute intervals, positive towards later times. A 6-hour peak at 75 percent is at
  // 270 minutes, 90 after the centre, hence 18; for the day storm (1439 - 720) / 5 = 143.8 becomes
  // 144.
  std::int32_t ISHIFT;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

// The instantiated cases run under the suite name PeakTimes/Placement, while the plain tests named
// Placement further down form a suite of their own; a test filter has to name both to run them
// together.
class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, MovesThePatternToThePeakTime) {
  const PlacementCase& c = GetParam();
  Pattern P = positions();
  const PeakPlacement r = place_peak(P, c.ILS, c.PEAK, 5);
  EXPECT_EQ(r.ITP, c.ITP);
  EXPECT_EQ(r.ISHIFT, c.ISHIFT);
  for (std::int32_t i = 1; i <= 288; ++i) {
    // A move by ISHIFT brings the value at position i - ISHIFT to position i. With 18, position 19
    // receives 1 and position 288 receives 270.
    const std::int32_t from = i - c.ISHIFT;
    // Positions with no source inside the pattern keep their old value and are not set to zero.
    // With a move of 18, positions 1 to 18 still hold 1 to 18; the total of a moved storm depends
    // on this.
    const bool vacated = from < 1 || from > 288;
    const float expected = static_cast<float>(vacated ? i : from);
    // ASSERT stops at the first wrong position; a wrong shift would otherwise report nearly the
    // whole pattern.
    ASSERT_EQ(P[static_cast<std::size_t>(i - 1)], expected) << "position " << i;
  }
}

// The peak sits at position 144 of 288. The 6-hour window starts at position 109, so the earliest
// move is 109 - 144 = -35, although a peak at 0 percent would ask for -36. For the day storm the
// window starts at position 1 and the limit is -143. ITP still reports the requested 0 minutes in
// these cases.
INSTANTIATE_TEST_SUITE_P(
    PeakTimes, Placement,
    ::testing::Values(PlacementCase{"SixHoursCentred", 1, 50.0f, 180, 0},
                      PlacementCase{"TwelveHoursCentred", 2, 50.0f, 360, 0},
                      PlacementCase{"DayCentred", 3, 50.0f, 720, 0},
                      PlacementCase{"SixHoursLate", 1, 75.0f, 270, 18},
                      PlacementCase{"SixHoursEarly", 1, 25.0f, 90, -18},
                      PlacementCase{"DayLatest", 3, 99.9f, 1439, 144},
                      // A peak at the very start lands on the first written interval.
                      PlacementCase{"SixHoursAtTheStart", 1, 0.0f, 0, -35},
                      PlacementCase{"SixHoursTenthOfAPercent", 1, 0.1f, 0, -35},
                      PlacementCase{"DayAtTheStart", 3, 0.0f, 0, -143}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Placement, WrittenWindowOfTheSixHourStorm) {
  // Built pattern: the 72 written values (positions 109 to 180) and zeros around them.
  Pattern P{};
  // Values 1 to 72 number the window positions, so a moved value tells where it came from and 0
  // marks what entered from outside the window.
  for (std::int32_t i = 109; i <= 180; ++i) P[static_cast<std::size_t>(i - 1)] = float(i - 108);
  Pattern late = P;
  place_peak(late, 1, 75.0f, 5);
  Pattern early = P;
  place_peak(early, 1, 25.0f, 5);
  Pattern start = P;
  place_peak(start, 1, 0.0f, 5);
  for (std::int32_t k = 1; k <= 72; ++k) {
    const std::size_t at = static_cast<std::size_t>(108 + k - 1);
    // The late storm moves by 18: the first 18 written values are zeros drawn in from before the
    // window, and the last 18 values of the pattern leave it at the end.
    EXPECT_EQ(late[at], k <= 18 ? 0.0f : float(k - 18)) << k;
    EXPECT_EQ(early[at], k <= 54 ? float(k + 18) : 0.0f) << k;
  }
  // The peak (window position 36) is the 54th, the 18th and the first value written.
  EXPECT_EQ(late[108 + 53], 36.0f);
  EXPECT_EQ(early[108 + 17], 36.0f);
  EXPECT_EQ(start[108], 36.0f);
}

// Durations 4 to 6 take no notice of PEAK: the pattern stays as built and the peak time is read
// from it. The largest value occurs at positions 21 and 31; the first one counts, so ITP is 21 *
// 60 = 1260 minutes at a 60-minute step.
TEST(Placement, LongStormsStayAndPeakAtTheirLargestHour) {
  for (std::int32_t ILS = 4; ILS <= 6; ++ILS) {
    Pattern P{};
    P[9] = 2.0f;
    P[20] = 5.0f;
    P[30] = 5.0f;
    const Pattern before = P;
    const PeakPlacement r = place_peak(P, ILS, 75.0f, 60);
    EXPECT_EQ(P, before);
    EXPECT_EQ(r.ISHIFT, 0);
    EXPECT_EQ(r.ITP, 21 * 60);
  }
}

TEST(Placement, TotalOfAMovedDayStormKeepsItsOuterBand) {
  // A 24-hour pattern whose outermost 72 values on each side are equal keeps its total
  // when moved by up to 72 intervals either way.
  Pattern P;
  // Outer band of 0.01 on positions 1 to 72 and 217 to 288, with 0.05 between them and the peak at
  // position 144. The total is 1.44 + 7.15 + 0.5 = 9.09.
  P.fill(0.01f);
  for (std::int32_t i = 73; i <= 216; ++i) P[static_cast<std::size_t>(i - 1)] = 0.05f;
  P[143] = 0.5f;
  // For a 24-hour storm 25 and 75 percent are 360 and 1080 minutes, moves of -72 and +72. The 72
  // values pushed out on one side equal the 72 old values left standing on the other, so the sum
  // holds.
  for (const float PEAK : {25.0f, 75.0f}) {
    Pattern moved = P;
    place_peak(moved, 3, PEAK, 5);
    EXPECT_NEAR(total_depth(moved), total_depth(P), 0.0001f) << PEAK;
  }
}

// ---- Coordinate preparation ----------------------------------------------------------

// A "*C" record as written: X and Y in ten columns each, the peak time as F4.1.
std::string c_record(std::string_view x, std::string_view y, std::string_view peak) {
  // The text must not be wider than w: the subtraction is unsigned and would wrap to a huge count.
  // X and Y may have up to 10 characters, the peak up to 4.
  auto right = [](std::string_view s, std::size_t w) {
    return std::string(w - s.size(), ' ') + std::string(s);
  };
  // The record is 48 columns long and is not padded. A "*C" record newly written by the
  // preparation is expected in this form, while one copied from the input goes through card() and
  // has 80 columns.
  return "*C" + right(x, 10) + right(y, 10) + "  PEAK TIME = " + right(peak, 4) + "-PERCENT";
}

// A card as the copy writes it: 80 columns.
std::string card(std::string_view text) {
  std::string s(text);
  // Resizing also cuts text longer than 80 columns, so the result is exactly 80 wide for any
  // input.
  s.resize(80, ' ');
  return s;
}

const std::string kS = "*S  ZONE =1,   ELEV =  0 FT,   LAG = 0.35-HOURS";

struct Preparation {
  std::string console;
  int status;
};

// Runs QDX with menu choice 1 on NAME, the form replies `subbasins` (each SCREEN,* answer
// and the values it recovers), then ends at the menu.
Preparation prepare(const TempDir& dir, const std::string& subbasins) {
  // The replies have to follow the dialogue's order: library status 0 and a blank line, then FK0
  // with choice 1 at the menu, FK0 with the file name, the subbasin answers, and finally FK0 with
  // choice 3 and the closing screen. One line too many or too few shifts the later answers to the
  // wrong prompts.
  const std::string replies = "0\n\nFK0\n1\nFK0\nPROJ\n" + subbasins + "FK0\n3\nFK0\n\n";
  std::istringstream in(replies);
  std::ostringstream out;
  // The clock is passed in as a fixed value, which keeps the output the same from run to run.
  const int status = run_qdx(in, out, dir.path(), 1703164020);
  return {out.str(), status};
}

struct CopyCase {
  const char* name;
  std::vector<std::string> input;   // the intermediate file's records
  // One group per "*S" record that has no "*C" record yet: a key, then X, Y and the peak, with FK0
  // to accept or FK1 to leave. A number without a decimal point gets one implied decimal in the
  // peak field, so 505 means 50.5; a blank means 0.
  std::string replies;              // answers to SUBDAT.SCR: key, SX, SY, PEAK
  std::vector<std::string> output;  // the working file's records (cards padded to 80)
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class Copy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(Copy, WritesTheWorkingFile) {
  const CopyCase& c = GetParam();
  TempDir dir;
  std::string content;
  for (const auto& r : c.input) content += r + "\r\n";
  write_file(dir / "PROJ.INT", content);
  const Preparation p = prepare(dir, c.replies);
  ASSERT_EQ(p.status, 0) << p.console;
  std::string expected;
  for (const auto& r : c.output) expected += r + "\r\n";
  // The comparison covers the whole file, so column padding, CRLF line ends and anything written
  // after the last expected record count as well.
  EXPECT_EQ(read_file(dir / "PROJ.QDX"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Copy,
    ::testing::Values(
        CopyCase{"NoSubbasinIsCopiedUnchanged",
                 {"IDTITLE", "KKOUT", "HC     2", "ZZ"},
                 "",
                 {card("IDTITLE"), card("KKOUT"), card("HC     2"), card("ZZ")}},
        CopyCase{"CoordinatesAfterTheSubbasinRecord",
                 {"KKA1", "KM      NORTH", kS, "BA 0.50000", "LU  0.20    0.30   10.00", "ZZ"},
                 "FK0\n1234.95\n-1234.85\n505\n",
                 {card("KKA1"), card("KM      NORTH"), card(kS), c_record("1235", "-1234", "50.5"),
                  card("BA 0.50000"), card("LU  0.20    0.30   10.00"), card("ZZ")}},
        // A negative value moves 0.1 the other way: -3000 stays, -1234.95 is -1235.
        CopyCase{"NegativeCoordinates",
                 {"KKA1", kS, "BA 0.50000", "ZZ"},
                 "FK0\n-3000\n-1234.95\n50.0\n",
                 {card("KKA1"), card(kS), c_record("-3000", "-1235", "50.0"), card("BA 0.50000"),
                  card("ZZ")}},
        CopyCase{
            "ZeroAndBlankValues",
            {"KKA1", kS, "BA 0.50000", "ZZ"},
            "FK0\n0\n1234.85\n\n",
            {card("KKA1"), card(kS), c_record("0", "1234", "0.0"), card("BA 0.50000"), card("ZZ")}},
        CopyCase{
            "ExistingCoordinatesAreKept",
            {"KKA1", kS, c_record("10", "20", "40.0"), "BA 0.50000", "KKA2", kS, "BA 0.25000",
             "ZZ"},
            "FK0\n30\n40\n60.0\n",
            {card("KKA1"), card(kS), card(c_record("10", "20", "40.0")), card("BA 0.50000"),
             card("KKA2"), card(kS), c_record("30", "40", "60.0"), card("BA 0.25000"), card("ZZ")}},
        // A file that ends right after a "*S" record still gets its "*C" record.
        CopyCase{"EndRightAfterTheSubbasinRecord",
                 {"KKA1", kS},
                 "FK0\n5\n6\n50.0\n",
                 {card("KKA1"), card(kS), c_record("5", "6", "50.0")}},
        // Leaving the form keeps the cards copied so far, up to the "*S" record.
        CopyCase{"LeavingTheForm",
                 {"KKA1", kS, "BA 0.50000", "KKA2", kS, "BA 0.25000", "ZZ"},
                 "FK0\n1\n2\n50.0\nFK1\n",
                 {card("KKA1"), card(kS), c_record("1", "2", "50.0"), card("BA 0.50000"),
                  card("KKA2"), card(kS)}}),
    [](const auto& p) { return std::string(p.param.name); });

std::string boxed(std::string_view text) {
  const std::string bar(1, kBar);
  return " " + bar + "        " + bar + "  " + std::string(text);
}

TEST(Copy, AsksWithTheSubbasinIdentifierAndRefusesAPeakTheRecordCannotHold) {
  TempDir dir;
  write_file(dir / "PROJ.INT", crlf({"KKNORTH1", kS, "ZZ"}));
  // 100.0 needs five characters where the record has room for four. The blank line closes the
  // warning window, after which the key and the three values are asked for again, not just the
  // peak.
  const Preparation p = prepare(dir, "FK0\n1\n2\n100.0\n\nFK0\n1\n2\n99.9\n");
  ASSERT_EQ(p.status, 0);
  const std::string bar(1, kBar);
  // The identifier shown is the text behind "KK" on the card before the "*S" record, so KKNORTH1
  // appears as NORTH1.
  const std::string form = cmd("USE,SUBDAT.SCR") + "\n\n\n\n\n\n " + bar + std::string(29, ' ') +
                           "Subbasin:  NORTH1\n" + cmd("SCREEN,*") + "\n" + cmd("RECOVER,SX") +
                           "\n" + cmd("RECOVER,SY") + "\n" + cmd("RECOVER,PEAK") + "\n";
  const std::string window = cmd("OPEN,BLANKW.SCR") + "\n\a\n" + std::string(8, '\n') +
                             boxed("Peak time must be from 0.0 to 99.9 percent of the storm.") +
                             "\n\n" + boxed("Press enter to revise.") + "\n" +
                             cmd("CLOSE,BLANKW.SCR") + "\n";
  // After the window the form is only shown and read again; a second USE command would break the
  // match.
  const std::string again = cmd("SCREEN,*") + "\n" + cmd("RECOVER,SX") + "\n" + cmd("RECOVER,SY") +
                            "\n" + cmd("RECOVER,PEAK") + "\n";
  // The three parts are searched for as one string, so nothing else may be sent between the form,
  // its warning and the repeated questions.
  EXPECT_NE(p.console.find(form + window + again), std::string::npos) << p.console;
  EXPECT_EQ(read_file(dir / "PROJ.QDX"),
            crlf({card("KKNORTH1"), card(kS), c_record("1", "2", "99.9"), card("ZZ")}));
}

TEST(Copy, MissingIntermediateFileShowsTheFormAgain) {
  TempDir dir;
  write_file(dir / "PROJ.INT", crlf({"ZZ"}));
  // NONE has no intermediate file. The blank line after it closes the not-found window, then the
  // same form takes PROJ.
  const std::string replies = "0\n\nFK0\n1\nFK0\nNONE\n\nFK0\nPROJ\nFK0\n3\nFK0\n\n";
  std::istringstream in(replies);
  std::ostringstream out;
  ASSERT_EQ(run_qdx(in, out, dir.path(), 1703164020), 0);
  // A name whose input is missing must not leave an output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "NONE.QDX"));
  EXPECT_EQ(read_file(dir / "PROJ.QDX"), crlf({card("ZZ")}));
  const std::string s = out.str();
  EXPECT_NE(s.find(cmd("USE,EDATA.SCR") + "\n" + cmd("SCREEN,*") + "\n" + cmd("RECOVER,IN1")),
            std::string::npos);
  // The form is not loaded again after the not-found window.
  EXPECT_EQ(s.find(cmd("USE,EDATA.SCR"), s.find(cmd("USE,EDATA.SCR")) + 1), std::string::npos);
}

// ---- Start and menu ------------------------------------------------------------------

struct MenuCase {
  const char* name;
  std::string replies;
  std::string expected;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

// Commands sent when the library opens without error. The LibraryError case can't use this, as no
// banner follows a status other than 0.
std::string opening() { return cmd("LIBRARY,QDX.LBR,RC") + "\n" + cmd("USE,BANNER1.SCR") + "\n"; }
// RECOVER,OP is sent only after FK0. A case that leaves the menu with FK1 therefore spells out the
// USE and SCREEN commands and stops there.
std::string menu_choice() {
  return cmd("USE,CONTROL.SCR") + "\n" + cmd("SCREEN,*") + "\n" + cmd("RECOVER,OP") + "\n";
}
std::string closing() {
  return cmd("USE,BANNER2.SCR") + "\n" + cmd("SCREEN,*") + "\n" + cmd("RECOVER,JUNK") + "\n";
}

class Menu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(Menu, SendsExactlyTheseBytes) {
  TempDir dir;
  std::istringstream in(GetParam().replies);
  std::ostringstream out;
  // The status is 0 in the library error case too: the program says so on the console, shows the
  // closing screen and ends normally.
  EXPECT_EQ(run_qdx(in, out, dir.path(), 1703164020), 0);
  EXPECT_EQ(out.str(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, Menu,
    ::testing::Values(
        MenuCase{"ThreeEnds", "0\n\nFK0\n3\nFK0\n\n", opening() + menu_choice() + closing()},
        // TALWEN's "end" is no choice here: the menu comes again.
        MenuCase{"FourShowsTheMenuAgain", "0\n\nFK0\n4\nFK0\n3\nFK0\n\n",
                 opening() + menu_choice() + menu_choice() + closing()},
        MenuCase{"LeavingThePreparationForm", "0\n\nFK0\n1\nFK1\nFK0\n3\nFK0\n\n",
                 opening() + menu_choice() + cmd("USE,EDATA.SCR") + "\n" + cmd("SCREEN,*") + "\n" +
                     menu_choice() + closing()},
        MenuCase{"LeavingTheMenu", "0\n\nFK1\nFK0\n\n",
                 opening() + cmd("USE,CONTROL.SCR") + "\n" + cmd("SCREEN,*") + "\n" + closing()},
        MenuCase{"LibraryError", "2\n\nFK0\n\n",
                 cmd("LIBRARY,QDX.LBR,RC") +
                     "\nLIBRARY ERROR 2\n\nABORT PROGRAM.\nPRESS RETURN.\n" + closing()}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Storm-centred run -----------------------------------------------------------------

// A 10-year, 6-hour project of two subbasins; `s1` and `s2` are the records after each
// "*S" record (its "*C" record, or nothing).
std::string project(std::string_view s1, std::string_view s2) {
  // The "*G" card announces 2 subbasins and 640 acres, and the two BA values of 0.50 square miles
  // add up to the same area. Tests of the end checks rely on the count, so the cards should be
  // changed together.
  std::string p =
      crlf({"IDTITLE ONE", "IDTITLE TWO", "IDTITLE THREE", "IT     5 21DEC23       1     300",
            "IO     3       0       0", "IN     5",
            "*G  10-YR,  6-HR STORM   2-SUBBASINS     640.000 AC    LENGTHS IN FT   V-2", "KKS1",
            "*S  ZONE =1,   ELEV =  0 FT,   LAG = 0.45-HOURS"});
  // An empty argument leaves the record out altogether; a blank line would be a card of its own.
  if (!s1.empty()) p += std::string(s1) + "\r\n";
  p += crlf({"BA 0.50000", "LU  0.10    0.30   25.00", "KKS2", "KM      SECOND",
             "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS"});
  if (!s2.empty()) p += std::string(s2) + "\r\n";
  p += crlf({"BA 0.50000", "LU  0.10    0.40   10.00", "ZZ"});
  return p;
}

const std::string kC1 = c_record("0", "0", "50.0");
// Two miles from the origin, with the peak at 75 percent of 360 minutes, so S2 is recognisable in
// the output by X 10560 and 270 minutes.
const std::string kC2 = c_record("10560", "0", "75.0");

struct Generation {
  std::string console;
  int status;
  std::string dat, prn;
};

// Menu choice 2 on PROJ.QDX with both outputs: `centre` answers STRCTR.SCR (and whatever
// follows it), then the menu ends the run.
Generation generate(const TempDir& dir, const std::string& working, const std::string& centre,
                    std::string_view switches = "Y\nY\n") {
  // The working file is written directly, so menu choice 2 is tested without running the
  // preparation first.
  write_file(dir / "PROJ.QDX", working);
  // The first line of `switches` asks for the data file and the second for the summary, as the
  // summary-only test shows with N and Y. Two further N answers come before the storm centre form.
  const std::string replies =
      "0\n\nFK0\n2\nFK0\nPROJ\n" + std::string(switches) + "N\nN\n" + centre + "FK0\n3\nFK0\n\n";
  std::istringstream in(replies);
  std::ostringstream out;
  Generation g;
  g.status = run_qdx(in, out, dir.path(), 1703164020);
  g.console = out.str();
  // A file that was not written leaves its string empty, and a search in it then gives npos.
  if (std::filesystem::exists(dir / "PROJ.DAT")) g.dat = read_file(dir / "PROJ.DAT");
  if (std::filesystem::exists(dir / "PROJ.PRN")) g.prn = read_file(dir / "PROJ.PRN");
  return g;
}

// STRCTR.SCR answered: key, SCSID, SCX, SCY, THETA, ASPECT.
std::string centre(std::string_view id, std::string_view x, std::string_view y,
                   std::string_view theta = "0", std::string_view aspect = "2.0") {
  // An empty argument becomes a blank answer, which the form takes as not given. The defaults
  // describe an unturned ellipse twice as long as wide.
  return "FK0\n" + std::string(id) + "\n" + std::string(x) + "\n" + std::string(y) + "\n" +
         std::string(theta) + "\n" + std::string(aspect) + "\n";
}

std::string warning(std::initializer_list<std::string_view> lines) {
  std::string s = cmd("OPEN,BLANKW.SCR") + "\n\a\n" + std::string(8, '\n');
  // An empty entry stands for an empty line without the box characters around it.
  for (auto l : lines) s += (l.empty() ? std::string() : boxed(l)) + "\n";
  return s + cmd("CLOSE,BLANKW.SCR") + "\n";
}

// Takes the first storm centre card from its fixed text up to the line end, or an empty string if
// there is none, so a missing card shows up as a plain mismatch.
std::string storm_card(const std::string& dat) {
  const auto at = dat.find("* STORM CENTER DATA:");
  return at == std::string::npos ? std::string() : dat.substr(at, dat.find('\r', at) - at);
}

const std::string kInsufficient = warning(
    {"Insufficient or redundant storm center location data.", "", "Press enter to revise."});

struct LocationCase {
  const char* name;
  std::string answers;  // STRCTR.SCR and the window replies
  int windows;          // insufficient-data windows shown
  std::string card;     // the storm-centre comment card
};

void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }

class Location : public ::testing::TestWithParam<LocationCase> {};

// The number of windows shows how often an answer was refused, and the card shows which centre was
// finally used. Both are needed, as a wrongly accepted first answer could still yield a card.
TEST_P(Location, TakesExactlyOneWayOfGivingTheCentre) {
  const LocationCase& c = GetParam();
  TempDir dir;
  const Generation g = generate(dir, project(kC1, kC2), c.answers);
  ASSERT_EQ(g.status, 0) << g.console;
  int shown = 0;
  for (auto at = g.console.find(kInsufficient); at != std::string::npos;
       at = g.console.find(kInsufficient, at + 1)) {
    ++shown;
  }
  EXPECT_EQ(shown, c.windows);
  EXPECT_EQ(storm_card(g.dat), c.card);
}

const std::string kByPoint = centre("", "5000", "3000.95", "44.9") + "";

INSTANTIATE_TEST_SUITE_P(
    Rules, Location,
    ::testing::Values(
        LocationCase{"ByCoordinates", centre("", "5000", "3000.95", "44.9"), 0,
                     "* STORM CENTER DATA: X=    5000  Y=    3001 (SUBBASIN:       )  ANGLE=  45"},
        LocationCase{"ByNegativeCoordinates", centre("", "-3000", "-1234.95", "30"), 0,
                     "* STORM CENTER DATA: X=   -3000  Y=   -1235 (SUBBASIN:       )  ANGLE=  30"},
        // A zero coordinate counts as not given.
        LocationCase{"OneCoordinateZero", centre("", "5000", "0") + "\n" + centre("", "5000", "1"),
                     1,
                     "* STORM CENTER DATA: X=    5000  Y=       1 (SUBBASIN:       )  ANGLE=   0"},
        LocationCase{"SubbasinAndCoordinates",
                     centre("S2", "5000", "10") + "\n" + centre("S2", "0", "0", "30"), 1,
                     "* STORM CENTER DATA: X=   10560  Y=       0 (SUBBASIN: S2    )  ANGLE=  30"},
        // One coordinate beside the subbasin is no second centre; the lookup's point stands.
        LocationCase{"SubbasinWithOneCoordinate", centre("S2", "5000", ""), 0,
                     "* STORM CENTER DATA: X=   10560  Y=       0 (SUBBASIN: S2    )  ANGLE=   0"},
        // An aspect ratio of 0 leaves no ellipse: refused like a missing centre.
        LocationCase{"AspectZero",
                     centre("", "5000", "10", "0", "0") + "\n" + centre("", "5000", "10"), 1,
                     "* STORM CENTER DATA: X=    5000  Y=      10 (SUBBASIN:       )  ANGLE=   0"},
        // The comment card is no field that HEC-1 reads: a coordinate too wide for I7 takes
        // the columns it needs and the rest of the card moves right.
        LocationCase{
            "WideCoordinates", centre("", "12345678", "-1234567", "30"), 0,
            "* STORM CENTER DATA: X= 12345678  Y= -1234567 (SUBBASIN:       )  ANGLE=  30"},
        LocationCase{"NothingGiven", centre("", "", "") + "\n" + centre("S1", "", ""), 1,
                     "* STORM CENTER DATA: X=       0  Y=       0 (SUBBASIN: S1    )  ANGLE=   0"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Lookup, MissingSubbasinAndMissingCoordinatesAskAgain) {
  TempDir dir;
  // S2 has no "*C" record: the interpreter asks for its point as well.
  const Generation g = generate(dir, project(kC1, ""),
                                centre("NONE", "", "") + "\n" + centre("S2", "", "") + "\n" +
                                    centre("S1", "", "") + "FK0\n100.95\n-100.95\n");
  ASSERT_EQ(g.status, 0) << g.console;
  EXPECT_NE(g.console.find(warning(
                {"Subbasin \"NONE  \" not found in  data file.", "", "Press enter to revise."})),
            std::string::npos);
  EXPECT_NE(g.console.find(warning({"No coordinate data found for subbasin \"S2    \".", "",
                                    "Press enter to revise."})),
            std::string::npos);
  EXPECT_EQ(storm_card(g.dat),
            "* STORM CENTER DATA: X=       0  Y=       0 (SUBBASIN: S1    )  ANGLE=   0");
  // After the lookups the interpreter starts at the first operation: each header card once.
  EXPECT_EQ(g.dat.find("IDTITLE ONE"), 0u);
  EXPECT_EQ(g.dat.find("IDTITLE ONE", 1), std::string::npos);
  EXPECT_NE(g.dat.find("KKS1"), std::string::npos);
  // The point typed for S2, and the centred peak of a subbasin without "*C".
  EXPECT_NE(g.prn.find("X-Coordinate =     101  Y-Coordinate =    -101  Subbasin total "
                       "precipitation depth = "),
            std::string::npos)
      << g.prn;
  EXPECT_NE(g.prn.find("Time to peak =  180-min."), std::string::npos);
}

TEST(Interpreter, AsksForThePointOfASubbasinWithoutCoordinates) {
  TempDir dir;
  // The first answers place the storm centre; 5 and 6 are the point of S1. S2 has its own record
  // and raises no question.
  const Generation g = generate(dir, project("", kC2), centre("", "1", "1") + "FK0\n5\n6\n");
  ASSERT_EQ(g.status, 0) << g.console;
  const std::string bar(1, kBar);
  // Only X and Y are asked for here, without a peak time. The form rings the bell and names the
  // subbasin, padded to six characters.
  const std::string form =
      cmd("USE,SUBDAT2.SCR") + "\n\a\n" + std::string(7, '\n') + " " + bar +
      "        Coordinate data for Subbasin \"S1    \" not found in data file.\n\n " + bar +
      "           Please enter coordinate data or press \"ESC\" to abort.\n" + cmd("SCREEN,*") +
      "\n" + cmd("RECOVER,SX") + "\n" + cmd("RECOVER,SY") + "\n";
  EXPECT_NE(g.console.find(form), std::string::npos) << g.console;
  EXPECT_EQ(g.console.find("USE,SUBDAT2.SCR", g.console.find("USE,SUBDAT2.SCR") + 1),
            std::string::npos);
  // No "*C" record reaches the data file.
  EXPECT_EQ(g.dat.find("*C"), std::string::npos);
  EXPECT_NE(g.prn.find("X-Coordinate =       5  Y-Coordinate =       6"), std::string::npos);
}

TEST(Interpreter, UnreadableCoordinateRecordAsksAndCentresThePeak) {
  TempDir dir;
  const std::string bad = "*C      10X0         0  PEAK TIME = 25.0-PERCENT";
  // S1 has a readable record, so 7 and 8 go to S2.
  const Generation g = generate(dir, project(kC1, bad), centre("", "1", "1") + "FK0\n7\n8\n");
  ASSERT_EQ(g.status, 0) << g.console;
  EXPECT_NE(g.console.find("\"S2    \" not found in data file."), std::string::npos);
  EXPECT_EQ(g.dat.find("*C"), std::string::npos);
  const auto s2 = g.prn.find("  A   S2");
  ASSERT_NE(s2, std::string::npos);
  EXPECT_NE(g.prn.find("X-Coordinate =       7  Y-Coordinate =       8", s2), std::string::npos);
  // The search starts at the S2 line, because S1 also peaks at 180 minutes. The 25.0 percent in
  // the unreadable record would have given 90 minutes, so this shows that the whole record is set
  // aside and not just its X.
  EXPECT_NE(g.prn.find("Time to peak =  180-min.", s2), std::string::npos);
}

TEST(Interpreter, LeavingTheCoordinateFormEndsWithoutEndChecks) {
  TempDir dir;
  const Generation g = generate(dir, project(kC1, ""), centre("", "1", "1") + "FK1\n");
  ASSERT_EQ(g.status, 0) << g.console;
  // S2's "KK" card was already written when the form came up, so it stays in the data file, but no
  // count of subbasins and no summary line for S2 follow.
  EXPECT_NE(g.dat.find("KKS2"), std::string::npos);
  EXPECT_EQ(g.dat.find("NUMBER OF SUBBASINS"), std::string::npos);
  EXPECT_EQ(g.prn.find("  A   S2"), std::string::npos);
}

// ---- Typed coordinates the records cannot hold ----------------------------------------

// The window that refuses a typed coordinate whose whole feet the "*C" record's I10 fields
// cannot hold within a 32-bit integer.
const std::string kCRecordLimits = warning(
    {"Coordinates must be from -999999999 to 2147483647 feet.", "", "Press enter to revise."});

std::string recovers(std::initializer_list<std::string_view> fields) {
  std::string s;
  for (auto f : fields) s += cmd("RECOVER," + std::string(f)) + "\n";
  return s;
}

struct PreparationLimitCase {
  const char* name;
  std::string SX, SY;  // typed on SUBDAT.SCR
  std::string X, Y;    // their whole feet on the "*C" record; X empty where refused
};

void PrintTo(const PreparationLimitCase& c, std::ostream* os) { *os << c.name; }

class PreparationLimit : public ::testing::TestWithParam<PreparationLimitCase> {};

// A refused point shows the window and the form again; its second answer is 1 and 2.
TEST_P(PreparationLimit, TakesOnlyPointsTheRecordHolds) {
  const PreparationLimitCase& c = GetParam();
  const bool refused = c.X.empty();
  TempDir dir;
  write_file(dir / "PROJ.INT", crlf({"KKA1", kS, "ZZ"}));
  const Preparation p = prepare(
      dir, "FK0\n" + c.SX + "\n" + c.SY + "\n50.0\n" + (refused ? "\nFK0\n1\n2\n50.0\n" : ""));
  ASSERT_EQ(p.status, 0) << p.console;
  const std::string again =
      kCRecordLimits + cmd("SCREEN,*") + "\n" + recovers({"SX", "SY", "PEAK"});
  EXPECT_EQ(p.console.find(again) != std::string::npos, refused) << p.console;
  EXPECT_EQ(read_file(dir / "PROJ.QDX"),
            crlf({card("KKA1"), card(kS),
                  refused ? c_record("1", "2", "50.0") : c_record(c.X, c.Y, "50.0"), card("ZZ")}));
}

INSTANTIATE_TEST_SUITE_P(
    Coordinates, PreparationLimit,
    ::testing::Values(PreparationLimitCase{"FarBelowTheField", "-1.E30", "0", "", ""},
                      PreparationLimitCase{"BelowTheIntegers", "-3.E9", "0", "", ""},
                      PreparationLimitCase{"FarAboveTheIntegers", "1.E30", "0", "", ""},
                      PreparationLimitCase{"AboveTheIntegers", "2.2E9", "0", "", ""},
                      // -1000000000 needs eleven columns.
                      PreparationLimitCase{"BelowTheField", "-1.E9", "0", "", ""},
                      PreparationLimitCase{"YBelowTheIntegers", "0", "-3.E9", "", ""},
                      PreparationLimitCase{"LargestPoint", "2.1E9", "-9.99E8", "2100000000",
                                           "-999000000"}),
    [](const auto& p) { return std::string(p.param.name); });

struct CentreLimitCase {
  const char* name;
  std::string answers;  // STRCTR.SCR (a refused centre: then 1 and 1)
  bool refused;
  std::string card;  // the storm-centre comment card
};

void PrintTo(const CentreLimitCase& c, std::ostream* os) { *os << c.name; }

class CentreLimit : public ::testing::TestWithParam<CentreLimitCase> {};

TEST_P(CentreLimit, TakesOnlyCentresARecordHolds) {
  const CentreLimitCase& c = GetParam();
  TempDir dir;
  const std::string answers = c.answers + (c.refused ? "\n" + centre("", "1", "1") : "");
  const Generation g = generate(dir, project(kC1, kC2), answers);
  ASSERT_EQ(g.status, 0) << g.console;
  const std::string again = kCRecordLimits + cmd("SCREEN,*") + "\n" +
                            recovers({"SCSID", "SCX", "SCY", "THETA", "ASPECT"});
  EXPECT_EQ(g.console.find("Coordinates must be") != std::string::npos, c.refused);
  if (c.refused) {
    EXPECT_NE(g.console.find(again), std::string::npos) << g.console;
  }
  EXPECT_EQ(storm_card(g.dat), c.card);
}

const std::string kCentreOne =
    "* STORM CENTER DATA: X=       1  Y=       1 (SUBBASIN:       )  ANGLE=   0";

INSTANTIATE_TEST_SUITE_P(
    Coordinates, CentreLimit,
    ::testing::Values(
        // The comment card takes every point a "*C" record holds, in the columns it needs.
        CentreLimitCase{
            "Largest", centre("", "2.1E9", "-9.99E8"), false,
            "* STORM CENTER DATA: X= 2100000000  Y= -999000000 (SUBBASIN:       )  ANGLE=   0"},
        CentreLimitCase{"BelowTheField", centre("", "-1.E9", "1"), true, kCentreOne},
        CentreLimitCase{"BelowTheIntegers", centre("", "-2E9", "-2E9"), true, kCentreOne},
        CentreLimitCase{"FarAbove", centre("", "1", "1.E30"), true, kCentreOne},
        // A centre given by its subbasin takes the lookup's point, not the typed value.
        CentreLimitCase{
            "BySubbasin", centre("S2", "1.E30", ""), false,
            "* STORM CENTER DATA: X=   10560  Y=       0 (SUBBASIN: S2    )  ANGLE=   0"}),
    [](const auto& p) { return std::string(p.param.name); });

struct PointLimitCase {
  const char* name;
  std::string SX;    // typed on SUBDAT2.SCR for S1, with SY 6
  bool refused;      // then 5 and 6 are typed
  std::string line;  // S1's coordinates on its summary line, or empty
};

void PrintTo(const PointLimitCase& c, std::ostream* os) { *os << c.name; }

class PointLimit : public ::testing::TestWithParam<PointLimitCase> {};

TEST_P(PointLimit, TakesOnlyPointsARecordHolds) {
  const PointLimitCase& c = GetParam();
  TempDir dir;
  const std::string answers =
      centre("", "1", "1") + "FK0\n" + c.SX + "\n6\n" + (c.refused ? "\nFK0\n5\n6\n" : "");
  const Generation g = generate(dir, project("", kC2), answers);
  ASSERT_EQ(g.status, 0) << g.console;
  EXPECT_EQ(g.console.find("Coordinates must be") != std::string::npos, c.refused);
  const std::string again = kCRecordLimits + cmd("SCREEN,*") + "\n" + recovers({"SX", "SY"});
  if (c.refused) {
    EXPECT_NE(g.console.find(again), std::string::npos) << g.console;
  }
  if (!c.line.empty()) {
    EXPECT_NE(g.prn.find(c.line), std::string::npos) << g.prn;
  }
  // The run goes on to the end of the file.
  EXPECT_NE(g.dat.find("ZZ"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Coordinates, PointLimit,
    ::testing::Values(PointLimitCase{"AboveTheIntegers", "3.E9", true,
                                     "X-Coordinate =       5  Y-Coordinate =       6"},
                      PointLimitCase{"FarBelow", "-1.E30", true,
                                     "X-Coordinate =       5  Y-Coordinate =       6"},
                      PointLimitCase{"InTheSummaryLine", "99999984", false,
                                     "X-Coordinate =99999984  Y-Coordinate =       6"},
                      PointLimitCase{"Largest", "2.1E9", false, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Interpreter, FileEndingAfterASubbasinRecordEndsThePass) {
  TempDir dir;
  std::string working = project(kC1, kC2);
  // Cuts the file just behind S2's "*S" card. The search can't stop at S1's record, whose
  // coordinates and peak differ.
  working = working.substr(0, working.find(kC2));
  const Generation g = generate(dir, working, centre("", "1", "1"));
  ASSERT_EQ(g.status, 0) << g.console;
  // With no card left after "*S" the interpreter must not take the missing "*C" record for a
  // question to the user; no answer is supplied for one.
  EXPECT_EQ(g.console.find("SUBDAT2.SCR"), std::string::npos);
  EXPECT_EQ(g.console.find("FAILURE"), std::string::npos);
  EXPECT_NE(g.prn.find("  A   S1"), std::string::npos);
  EXPECT_EQ(g.prn.find("  A   S2"), std::string::npos);
  // The end checks count one subbasin of the two expected.
  EXPECT_NE(g.dat.find("*  DATA WAS ENTERED FOR  1 SUBBASINS."), std::string::npos);
}

// The error window of a value out of range on `where`, and the menu right after it.
void expect_out_of_range_then_menu(const Generation& g, std::string_view where) {
  const std::string window =
      testing::shown_window("BLANKE.SCR", 7,
                            {"VALUE OUT OF RANGE ON " + std::string(where) + ".",
                             "THE VALUE IS TOO LARGE OR UNDEFINED; CORRECT THE INPUT DATA.", "",
                             "PRESS RETURN TO EXIT."});
  const auto at = g.console.find(window);
  ASSERT_NE(at, std::string::npos) << g.console;
  EXPECT_EQ(g.console.find(cmd("USE,CONTROL.SCR") + "\n" + cmd("SCREEN,*"), at),
            at + window.size());
}

// A working file whose values overflow in 32-bit arithmetic (a share of 640 acres on a
// subbasin of 1E-38 square miles: its percentage on the share line) ends the run in the
// error window, as every fatal error of the interpreter does, and the menu comes again.
TEST(Interpreter, ValueOutOfRangeShowsTheErrorWindowAndTheMenuAgain) {
  const std::string share =
      "*I LU =  9 (Res:   4-6 du/ac             ); SOIL = C; A =  640.000 (100.0%)";
  std::string working = project(kC1 + "\r\n" + share, kC2);
  working.replace(working.find("BA 0.50000"), 10, "BA 1E-38  ");
  TempDir dir;
  const Generation g = generate(dir, working, centre("", "1", "1") + "\n");
  ASSERT_EQ(g.status, 0) << g.console;
  expect_out_of_range_then_menu(g, "SUMMARY LINE OF STATION \"S1\"");
  // The run ends there: no second subbasin and no end checks.
  EXPECT_NE(g.dat.find("KKS2"), std::string::npos);
  EXPECT_EQ(g.dat.find("SECOND"), std::string::npos);
  EXPECT_EQ(g.dat.find("NUMBER OF SUBBASINS"), std::string::npos);
  EXPECT_EQ(g.prn.find("  A   S2"), std::string::npos);
}

// A storm centre so far out that its comment card, with both coordinates and the angle in
// full, would pass column 80: the value-out-of-range error window, and the menu again.
TEST(Interpreter, StormCentreCardPastColumn80IsOutOfRange) {
  TempDir dir;
  const Generation g =
      generate(dir, project(kC1, kC2), centre("", "-9.999E8", "-9.999E8", "9999") + "\n", "Y\nN\n");
  ASSERT_EQ(g.status, 0) << g.console;
  expect_out_of_range_then_menu(g, "\"* \" CARD OF STATION \"\"");
  EXPECT_EQ(storm_card(g.dat), "");
  EXPECT_EQ(g.dat.find("KKS1"), std::string::npos);
}

TEST(Run, SummaryLineAndTitleBlock) {
  TempDir dir;
  const Generation g = generate(dir, project(kC1, kC2), centre("", "1", "1", "30"));
  ASSERT_EQ(g.status, 0) << g.console;
  // Title cards lose their "ID" and are padded to 60 columns: 9 + 51 and 11 + 49. The date and
  // time come from the fixed clock value that generate() passes in.
  const std::string title =
      crlf({std::string(60, ' ') + "VARNOCK DESIGN PRECIPITATION PROGRAM",
            std::string(60, ' ') + "SUMMARY OUTPUT  DECEMBER 21, 2023 13:07",
            std::string(72, ' ') + "FILE: PROJ      ", "", "TITLE ONE" + std::string(51, ' '),
            "TITLE TWO" + std::string(51, ' '), "TITLE THREE" + std::string(49, ' '), "",
            "Storm Recurrence Interval:   10-Years", "Storm Duration:               6-Hours",
            "Model Timestep:               5-Minute(s)", "",
            "Storm Center:  X-Coordinate =       1  Y-Coordinate =       1  (Subbasin       )",
            "Storm Angle:    30", "", ""});
  // Comparing from the first character also proves that nothing precedes the title block. In the
  // S2 line that follows, 320 acres is 0.50 of 640, 10 and 0.40 come from its LU card, and 30 is
  // the lag of 0.50 hours in minutes.
  EXPECT_EQ(g.prn.substr(0, title.size()), title);
  // S2 peaks at 75 percent of 360 minutes.
  EXPECT_NE(g.prn.find("\r\n\r\n  A   S2        320   10   0.40     30  X-Coordinate =   10560  "
                       "Y-Coordinate =       0  Subbasin total precipitation depth = "),
            std::string::npos)
      << g.prn;
  EXPECT_NE(g.prn.find("-in.  Time to peak =  270-min.\r\n"), std::string::npos);
}

TEST(Run, SummaryOnlyOpensNoDataFileAndStillAsksForTheCentre) {
  TempDir dir;
  // The centre is given by name only, so the lookup in the working file has to work without a data
  // file being written.
  const Generation g = generate(dir, project(kC1, kC2), centre("S2", "", ""), "N\nY\n");
  ASSERT_EQ(g.status, 0) << g.console;
  EXPECT_FALSE(std::filesystem::exists(dir / "PROJ.DAT"));
  EXPECT_NE(g.prn.find(
                "Storm Center:  X-Coordinate =   10560  Y-Coordinate =       0  (Subbasin S2    )"),
            std::string::npos);
  EXPECT_NE(g.prn.find("Time to peak =  270-min."), std::string::npos);
}

TEST(Run, UnreadableEncodedRecordExplainsTheIncompatibility) {
  TempDir dir;
  std::string working = project(kC1, kC2);
  const auto g_at = working.find("*G");
  // Replaces three columns with three, " 10" with "1X0", so the later fields keep their columns
  // and only the return period becomes unreadable.
  working.replace(g_at + 3, 3, "1X0");
  // No centre answers are supplied: the run must give up at the "*G" record, before the storm
  // centre form is shown.
  const Generation g = generate(dir, working, "");
  ASSERT_EQ(g.status, 0) << g.console;
  EXPECT_NE(g.console.find("IS NOT COMPATIBLE WITH THE"), std::string::npos);
  EXPECT_EQ(g.console.find("STRCTR.SCR"), std::string::npos);
}

// A version digit other than 1 or 2 is asked for, as TALWEN's generation asks; the run then
// goes on to the storm centre.
TEST(Run, VersionDigitZeroIsAskedFor) {
  TempDir dir;
  std::string working = project(kC1, kC2);
  working.replace(working.find("V-2"), 3, "V-0");
  const Generation g = generate(dir, working, "2\n" + centre("", "1", "1"));
  ASSERT_EQ(g.status, 0) << g.console;
  EXPECT_NE(g.console.find(cmd("OPEN,BLANKE.SCR") + "\n\a\n" + std::string(7, '\n') +
                           boxed("HEC-1 VERSION IDENTIFIER OF \"0\" NOT RECOGNIZED.") + "\n\n" +
                           boxed("ENTER \"1\" FOR HEC-1 VERSION 4.0 OR \"2\" FOR") + "\n" +
                           boxed("HEC-1 VERSION 4.0.1e.") + "\n\n" + boxed("HEC-1 VERSION: ") +
                           cmd("CLOSE,BLANKE.SCR")),
            std::string::npos)
      << g.console;
  EXPECT_EQ(g.console.find("IS NOT COMPATIBLE"), std::string::npos);
  EXPECT_NE(storm_card(g.dat).find("STORM CENTER DATA"), std::string::npos);
  EXPECT_NE(g.dat.find("ZZ"), std::string::npos);
}

TEST(Lookup, SearchesTheWholeFileAndRepositionsPastALongHeader) {
  // 45 comment cards before the first "KK" card, and the centre's subbasin after more than
  // 1000 cards.
  std::string working =
      crlf({"IDTITLE ONE", "IDTITLE TWO", "IDTITLE THREE", "IT     5 21DEC23       1     300",
            "IO     3       0       0", "IN     5"});
  for (int i = 0; i < 45; ++i) working += "* HEADER NOTE " + std::to_string(i) + "\r\n";
  working += "*G  10-YR,  6-HR STORM 200-SUBBASINS     640.000 AC    LENGTHS IN FT   V-2\r\n";
  // Five cards per subbasin put S199 behind 6 + 45 + 1 + 198 * 5 = 1042 cards. Its X is 199 * 100
  // = 19900, which no other subbasin has, and 200 areas of 0.005 square miles again make 640
  // acres.
  for (int i = 1; i <= 200; ++i) {
    working += crlf({"KKS" + std::to_string(i), "*S  ZONE =1,   ELEV =  0 FT,   LAG = 0.45-HOURS",
                     c_record(std::to_string(i * 100), "7", "50.0"), "BA 0.00500",
                     "LU  0.10    0.30   25.00"});
  }
  working += "ZZ\r\n";
  TempDir dir;
  const Generation g = generate(dir, working, centre("S199", "", ""), "Y\nN\n");
  ASSERT_EQ(g.status, 0) << g.console;
  EXPECT_EQ(storm_card(g.dat),
            "* STORM CENTER DATA: X=   19900  Y=       7 (SUBBASIN: S199  )  ANGLE=   0");
  // First and last occurrence agree when the note was written once; a return to the wrong place
  // after the lookup could repeat it. If it were lost, both would be npos, which the order check
  // below catches.
  EXPECT_EQ(g.dat.find("* HEADER NOTE 44"), g.dat.rfind("* HEADER NOTE 44"));
  // The trailing blank keeps KKS1 apart from KKS10, KKS100 and the like.
  const auto first = g.dat.find("KKS1 ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(g.dat.find("* HEADER NOTE 44"), first);
  // The pass has to cover the file to its last subbasin after the lookup stopped at S199.
  EXPECT_NE(g.dat.find("KKS200"), std::string::npos);
}

TEST(Run, EqualDepthsWithAnotherPeakTimeGetTheirOwnPatternCards) {
  // Counts matches by stepping one character past each hit, so it returns 0 when the text is
  // absent.
  auto count = [](const std::string& text, std::string_view what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  for (const char* peak : {"50.0", "75.0"}) {
    std::string working = project(kC1, c_record("0", "0", peak));
    const auto zone = working.find("ZONE =2");
    // With S2 in the zone of S1 and at the same point, both have equal depths, and only the peak
    // time can set their patterns apart.
    working.replace(zone, 7, "ZONE =1");
    TempDir dir;
    const Generation g = generate(dir, working, centre("", "1", "1"));
    ASSERT_EQ(g.status, 0) << g.console;
    // At 50.0 both subbasins peak alike and S2 uses the cards written for S1, so one "PB" card
    // appears. At 75.0 the pattern is moved and S2 needs a set of its own, making two.
    EXPECT_EQ(count(g.dat, "PB  0.00"), std::string_view(peak) == "50.0" ? 1 : 2) << peak;
  }
}

}  // namespace
}  // namespace talwen::qdx
