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
  std::int32_t IRI;
  float EAREA;
  float short_factor;  // 5 to 30 minutes
  float hour_factor;   // 1 hour
  float day_factor;    // 24 hours
  float long_factor;   // 10 days
};

class Reduction : public ::testing::TestWithParam<ReductionCase> {};

TEST_P(Reduction, ReducesByTheEllipseThroughThePoint) {
  const ReductionCase& c = GetParam();
  EXPECT_NEAR(storm_area(c.C), c.EAREA, 0.0005f);
  Depths PDEP;
  PDEP.fill(1.0f);
  QDX(PDEP, c.IRI, c.C);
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
  std::iota(P.begin(), P.end(), 1.0f);
  return P;
}

struct PlacementCase {
  const char* name;
  std::int32_t ILS;
  float PEAK;
  std::int32_t ITP;
  std::int32_t ISHIFT;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, MovesThePatternToThePeakTime) {
  const PlacementCase& c = GetParam();
  Pattern P = positions();
  const PeakPlacement r = place_peak(P, c.ILS, c.PEAK, 5);
  EXPECT_EQ(r.ITP, c.ITP);
  EXPECT_EQ(r.ISHIFT, c.ISHIFT);
  for (std::int32_t i = 1; i <= 288; ++i) {
    const std::int32_t from = i - c.ISHIFT;
    const bool vacated = from < 1 || from > 288;
    const float expected = static_cast<float>(vacated ? i : from);
    ASSERT_EQ(P[static_cast<std::size_t>(i - 1)], expected) << "position " << i;
  }
}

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
  for (std::int32_t i = 109; i <= 180; ++i) P[static_cast<std::size_t>(i - 1)] = float(i - 108);
  Pattern late = P;
  place_peak(late, 1, 75.0f, 5);
  Pattern early = P;
  place_peak(early, 1, 25.0f, 5);
  Pattern start = P;
  place_peak(start, 1, 0.0f, 5);
  for (std::int32_t k = 1; k <= 72; ++k) {
    const std::size_t at = static_cast<std::size_t>(108 + k - 1);
    EXPECT_EQ(late[at], k <= 18 ? 0.0f : float(k - 18)) << k;
    EXPECT_EQ(early[at], k <= 54 ? float(k + 18) : 0.0f) << k;
  }
  // The peak (window position 36) is the 54th, the 18th and the first value written.
  EXPECT_EQ(late[108 + 53], 36.0f);
  EXPECT_EQ(early[108 + 17], 36.0f);
  EXPECT_EQ(start[108], 36.0f);
}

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
  P.fill(0.01f);
  for (std::int32_t i = 73; i <= 216; ++i) P[static_cast<std::size_t>(i - 1)] = 0.05f;
  P[143] = 0.5f;
  for (const float PEAK : {25.0f, 75.0f}) {
    Pattern moved = P;
    place_peak(moved, 3, PEAK, 5);
    EXPECT_NEAR(total_depth(moved), total_depth(P), 0.0001f) << PEAK;
  }
}

// ---- Coordinate preparation ----------------------------------------------------------

// A "*C" record as written: X and Y in ten columns each, the peak time as F4.1.
std::string c_record(std::string_view x, std::string_view y, std::string_view peak) {
  auto right = [](std::string_view s, std::size_t w) {
    return std::string(w - s.size(), ' ') + std::string(s);
  };
  return "*C" + right(x, 10) + right(y, 10) + "  PEAK TIME = " + right(peak, 4) + "-PERCENT";
}

// A card as the copy writes it: 80 columns.
std::string card(std::string_view text) {
  std::string s(text);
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
  const std::string replies = "0\n\nFK0\n1\nFK0\nPROJ\n" + subbasins + "FK0\n3\nFK0\n\n";
  std::istringstream in(replies);
  std::ostringstream out;
  const int status = run_qdx(in, out, dir.path(), 1703164020);
  return {out.str(), status};
}

struct CopyCase {
  const char* name;
  std::vector<std::string> input;   // the intermediate file's records
  std::string replies;              // answers to SUBDAT.SCR: key, SX, SY, PEAK
  std::vector<std::string> output;  // the working file's records (cards padded to 80)
};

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
  const Preparation p = prepare(dir, "FK0\n1\n2\n100.0\n\nFK0\n1\n2\n99.9\n");
  ASSERT_EQ(p.status, 0);
  const std::string bar(1, kBar);
  const std::string form = cmd("USE,SUBDAT.SCR") + "\n\n\n\n\n\n " + bar + std::string(29, ' ') +
                           "Subbasin:  NORTH1\n" + cmd("SCREEN,*") + "\n" + cmd("RECOVER,SX") +
                           "\n" + cmd("RECOVER,SY") + "\n" + cmd("RECOVER,PEAK") + "\n";
  const std::string window = cmd("OPEN,BLANKW.SCR") + "\n\a\n" + std::string(8, '\n') +
                             boxed("Peak time must be from 0.0 to 99.9 percent of the storm.") +
                             "\n\n" + boxed("Press enter to revise.") + "\n" +
                             cmd("CLOSE,BLANKW.SCR") + "\n";
  const std::string again = cmd("SCREEN,*") + "\n" + cmd("RECOVER,SX") + "\n" + cmd("RECOVER,SY") +
                            "\n" + cmd("RECOVER,PEAK") + "\n";
  EXPECT_NE(p.console.find(form + window + again), std::string::npos) << p.console;
  EXPECT_EQ(read_file(dir / "PROJ.QDX"),
            crlf({card("KKNORTH1"), card(kS), c_record("1", "2", "99.9"), card("ZZ")}));
}

TEST(Copy, MissingIntermediateFileShowsTheFormAgain) {
  TempDir dir;
  write_file(dir / "PROJ.INT", crlf({"ZZ"}));
  const std::string replies = "0\n\nFK0\n1\nFK0\nNONE\n\nFK0\nPROJ\nFK0\n3\nFK0\n\n";
  std::istringstream in(replies);
  std::ostringstream out;
  ASSERT_EQ(run_qdx(in, out, dir.path(), 1703164020), 0);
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

std::string opening() { return cmd("LIBRARY,QDX.LBR,RC") + "\n" + cmd("USE,BANNER1.SCR") + "\n"; }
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

}  // namespace
}  // namespace talwen::qdx
