// ROUTE: the cards of every method in both unit systems, the windows of the checks with
// their exact texts, and the ways out of the entry.
#include "route.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue.hpp"
#include "forms.hpp"
#include "iofail.hpp"
#include "talwen.hpp"

namespace talwen {
namespace {

using testing::box_line;
using testing::cmd;
using testing::crlf;
using testing::read_file;
using testing::TempDir;

// Console replies, one line each, in the order ROUTE reads them.
struct Replies {
  // Exactly what a user would type, each reply ended by a newline; an empty reply is a blank line,
  // not a missing one.
  std::string text;
  // Returns the object itself so that calls chain, as in Replies()("FK1")("FK0")("3"). The order
  // of the chain is the order of reading, so one reply too many or too few shifts every later
  // answer into the wrong field.
  Replies& operator()(std::string_view line) {
    text.append(line);
    text += '\n';
    return *this;
  }
  // ROUTE0.SCR accepted with the method, identifier and description.
  Replies& method(std::string_view kr, std::string_view id, std::string_view description = "") {
    // Four replies in all: the key FK0 accepts the form, then come its three fields. FK1 in place
    // of FK0 leaves a form, and no field replies follow it. An empty description still has to be
    // sent as a line, and on its own it gives no "KM" card.
    return (*this)("FK0")(kr)(id)(description);
  }
  // Ten rows of a modified Puls page (area, elevation, volume, discharge), blank unless given.
  Replies& puls_rows(const std::map<int, std::vector<std::string>>& rows) {
    // Rows are numbered from 1 as on the form, and a row absent from the map still sends four
    // blank replies. A page therefore takes exactly 40 lines, whatever was given.
    for (int i = 1; i <= 10; ++i) {
      const auto it = rows.find(i);
      // A row that is given must hold all four cells, blanks included, because the index is not
      // checked.
      for (std::size_t c = 0; c < 4; ++c) (*this)(it == rows.end() ? "" : it->second[c]);
    }
    return *this;
  }
  // Ten rows of a pond page (volume, elevation).
  Replies& pond_rows(const std::map<int, std::vector<std::string>>& rows) {
    for (int i = 1; i <= 10; ++i) {
      const auto it = rows.find(i);
      // A pond page takes 20 lines, and a given row must hold both cells.
      for (std::size_t c = 0; c < 2; ++c) (*this)(it == rows.end() ? "" : it->second[c]);
    }
    return *this;
  }
};

// A project being entered, as GLOBAL leaves it for ROUTE: unit 7 open for appending.
struct Project {
  // The member order matters here: dir, in and out are declared before run, so they exist when run
  // is built from them and outlive it when the project is destroyed.
  Project(std::int32_t metric, std::int32_t ilu) : run(in, out, dir.path()), METRIC(metric) {
    run.RUNCOM.BAR = std::string(1, kBar);
    run.RUNCOM.BELL = std::string(1, kBell);
    run.RUNCOM.ILU = ilu;
    // A recognisable earlier identifier, padded to six characters, so that a test can tell whether
    // ROUTE replaced it.
    run.RUNCOM.CURID = "OLD   ";
    // Unit 7 receives the cards. The file starts out empty, so what a test reads back was written
    // during that test.
    run.units.open(7, "P.INT", OpenStatus::new_file);
  }
  // One call of ROUTE; returns its console output.
  std::string route(const Replies& replies) {
    // This replaces the whole input text but does not reset the stream's end or error state, and
    // out keeps what it already holds. Each test therefore makes its single call on a fresh
    // Project, with all the replies joined beforehand.
    in.str(replies.text);
    ROUTE(run, METRIC);
    // The console is flushed before out is read, so that output still held back is part of the
    // returned text.
    run.console.flush();
    return out.str();
  }
  std::string file() {
    // Closing the unit completes the file before it is read. Nothing more can be written to unit 7
    // afterwards, so file() comes after route() in every test.
    run.units.close(7);
    return read_file(dir / "P.INT");
  }
  TempDir dir;
  std::istringstream in;
  std::ostringstream out;
  Talwen run;
  std::int32_t METRIC;
};

// Pads an expected card to its ten values. A card has two characters of identifier, a first value
// of 6 columns and nine more of 8 columns, 80 in all; a card with three values given thus ends in
// zeros(7, ...).
std::string zeros(int n, std::string_view zero) {
  std::string s;
  for (int i = 0; i < n; ++i) s += zero;
  return s;
}
// Both constants are 8 columns wide and serve only for the second to tenth values. The first value
// has 6 columns, so a zero there is written out in the card text, as in "SV   0.0".
const std::string kZ1 = "     0.0";  // F8.1 of 0
const std::string kZ2 = "    0.00";  // F8.2 of 0

struct CardCase {
  const char* name;
  // metric is 0 for English and 1 for metric units. ilu picks the unit of an entered reach length:
  // 0 for feet or metres, 1 for miles or kilometres.
  std::int32_t metric, ilu;
  // For a Puls reach the order after method() is FK0, number of steps, reach length, velocity, the
  // 40 cells, Y or N for a second page, and the next operation. With "Y" the next operation is
  // still asked before the second page, which then starts with its own FK0 or FK1.
  Replies replies;
  // Cards without their line ends. The first value has only 6 columns, which decides its decimals:
  // 9999.9 just fills them, while 12000.0 would need 7 and becomes "12000.". In the second column,
  // 8 wide, 13000.0 keeps its decimal. In the same way a metric 999.99 stays whole and 1500.00 is
  // written as "1500.0".
  std::vector<std::string> cards;
  // The number of the next operation that ROUTE must leave in RUNCOM.NOP, taken from the reply to
  // that question.
  std::int32_t nop;
};

// GoogleTest finds this overload by argument type and prints the case name in a failure message;
// without it the parameter would be dumped as raw bytes.
void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class RouteCards : public ::testing::TestWithParam<CardCase> {};

TEST_P(RouteCards, WritesTheReachCards) {
  const CardCase& c = GetParam();
  Project p(c.metric, c.ilu);
  p.route(c.replies);
  std::string expected;
  // Records end in CR LF on every platform, so the line ends are part of the comparison.
  for (const auto& card : c.cards) expected += card + "\r\n";
  // The whole file is compared, so an extra, missing or reordered card fails just as a wrong
  // column does.
  EXPECT_EQ(p.file(), expected);
  // A correct file is not enough: the caller goes on with the operation number left here.
  EXPECT_EQ(p.run.RUNCOM.NOP, c.nop);
}

// The two fixed lines that follow the capacity line in each pipe note. They do not depend on the
// unit system.
const std::string kPipeNote[] = {
    "*M  HYDROGRAPHS SUBSTANTIALLY EXCEEDING THIS CAPACITY SHOULD BE ROUTED USING",
    "*M  OTHER METHODS SUCH AS MODIFIED PULS FOR PIPE AND OVERFLOW (STREET) SYSTEMS."};

INSTANTIATE_TEST_SUITE_P(
    Methods, RouteCards,
    ::testing::Values(
        CardCase{"PulsVolumesEnglish",
                 0,
                 0,
                 Replies().method("1", "PULS1")("FK0")("0")("2000.")("2.0").puls_rows(
                     {{1, {"", "", "", ""}},
                      {2, {"", "", "50.5", "100."}},
                      {3, {"", "", "120.", "250."}}})("N")("4"),
                 {"KKPULS1 ",
                  "*RS  REACH LENGTH =  2000.000 FT,  AVG. VELOC. =  2.0 FPS,  NO. OF STEPS = 0",
                  "SV   0.0    50.5   120.0" + zeros(7, kZ1),
                  "SQ   0.0   100.0   250.0" + zeros(7, kZ1)},
                 4},
        // Two pages of areas and elevations in kilometres; an elevation with two decimals
        // keeps them; metric discharges of 1000 and more take one decimal less.
        CardCase{"PulsAreasMetricTwoPages",
                 1,
                 1,
                 Replies()
                     .method("1", "P2", "TWO PAGES")("FK0")("2")("1.5")("1.0")
                     .puls_rows({{1, {"1.5", "100.25", "", "1500."}},
                                 {2, {"3.", "101.5", "", "2.25"}}})("y")("3")("FK0")
                     .puls_rows({{1, {"4.", "102.", "", "999.99"}}}),
                 {"KKP2    ", "KM      TWO PAGES" + std::string(41, ' '),
                  "*RS  REACH LENGTH =     1.500 KM,  AVG. VELOC. =  1.0 M/S,  NO. OF STEPS = 2",
                  "SA   1.5     3.0" + zeros(8, kZ1), "SA   4.0" + zeros(9, kZ1),
                  "SE100.25   101.5" + zeros(8, kZ1), "SE 102.0" + zeros(9, kZ1),
                  "SQ1500.0    2.25" + zeros(8, kZ2), "SQ999.99" + zeros(9, kZ2)},
                 3},
        // A first volume of 10000 or more takes no decimals; each card decides on its own.
        CardCase{
            "PulsWideFirstVolume",
            0,
            0,
            Replies()
                .method("1", "P3")("FK0")("3")("")("")
                .puls_rows({{1, {"", "", "12000.", "10."}},
                            {2, {"", "", "13000.", ""}}})("Y")("1")("FK0")
                .puls_rows({{1, {"", "", "9999.9", "5."}}}),
            {"KKP3    ",
             "*RS  REACH LENGTH =     0.000 FT,  AVG. VELOC. =  0.0 FPS,  NO. OF STEPS = 3",
             "SV12000. 13000.0" + zeros(8, kZ1), "SV9999.9" + zeros(9, kZ1),
             "SQ  10.0" + zeros(9, kZ1), "SQ   5.0" + zeros(9, kZ1)},
            1},
        // Leaving the second page writes the cards at once, its rows as they stand (0).
        CardCase{"PulsSecondPageLeft",
                 0,
                 0,
                 Replies().method("1", "P4")("FK0")("1")("")("").puls_rows(
                     {{1, {"", "", "5.", "10."}}})("Y")("2")("FK1"),
                 {"KKP4    ",
                  "*RS  REACH LENGTH =     0.000 FT,  AVG. VELOC. =  0.0 FPS,  NO. OF STEPS = 1",
                  "SV   5.0" + zeros(9, kZ1), "SV   0.0" + zeros(9, kZ1),
                  "SQ  10.0" + zeros(9, kZ1), "SQ   0.0" + zeros(9, kZ1)},
                 2},
        // X of two decimals keeps them; one decimal keeps the card as laid out.
        CardCase{"MuskingumTwoDecimalX",
                 0,
                 0,
                 Replies().method("2", "M1")("FK0")("3")("1.5")("0.25")("4"),
                 {"KKM1    ", "RM     3    1.50    0.25"},
                 4},
        CardCase{"MuskingumMetricOneDecimalX",
                 1,
                 0,
                 Replies().method("2", "M2")("FK0")("12")(".75")("0.2")("5"),
                 {"KKM2    ", "RM    12    0.75     0.2"},
                 5},
        CardCase{
            "BriefPipeEnglish",
            0,
            0,
            Replies().method("3", "PIPE")("FK0")("1000.")("0.01")("0.013")("C")("24.")("")("4"),
            {"KKPIPE  ", "*M", "*M  NOTE: FULL PIPE CAPACITY IS   22.7-CFS.", kPipeNote[0],
             kPipeNote[1], "*M", "RD 1000.  0.0100   0.013            CIRC     2.0     0.0"},
            4},
        CardCase{
            "BriefPipeMetric",
            1,
            0,
            Replies().method("3", "PIPEM")("FK0")("1000.")("0.01")("0.013")("c")("0.60")("")("4"),
            {"KKPIPEM ", "*M", "*M  NOTE: FULL PIPE CAPACITY IS  0.62-CMS.", kPipeNote[0],
             kPipeNote[1], "*M", "RD 1000.  0.0100   0.013            CIRC    0.60     0.0"},
            4},
        // A large culvert is entered: its capacity note, text that no reader takes, takes
        // fewer decimals in its columns, then a whole number, then the columns it needs.
        CardCase{
            "BriefLargePipeEnglish",
            0,
            0,
            Replies().method("3", "BIG")("FK0")("1000.")("0.01")("0.013")("C")("240.")("")("4"),
            {"KKBIG   ", "*M", "*M  NOTE: FULL PIPE CAPACITY IS 10611.-CFS.", kPipeNote[0],
             kPipeNote[1], "*M", "RD 1000.  0.0100   0.013            CIRC    20.0     0.0"},
            4},
        CardCase{"BriefLargePipeSteep",
                 0,
                 0,
                 Replies().method("3", "BIG")("FK0")("1000.")("1.")("0.013")("C")("999.")("")("4"),
                 {"KKBIG   ", "*M", "*M  NOTE: FULL PIPE CAPACITY IS 4779905-CFS.", kPipeNote[0],
                  kPipeNote[1], "*M", "RD 1000.  1.0000   0.013            CIRC   83.25     0.0"},
                 4},
        CardCase{"BriefLargePipeMetric",
                 1,
                 0,
                 Replies().method("3", "BIG")("FK0")("1000.")("0.01")("0.013")("C")("6.")("")("4"),
                 {"KKBIG   ", "*M", "*M  NOTE: FULL PIPE CAPACITY IS 288.0-CMS.", kPipeNote[0],
                  kPipeNote[1], "*M", "RD 1000.  0.0100   0.013            CIRC    6.00     0.0"},
                 4},
        // A 15-inch pipe is 1.25 feet and a slope of 0.00025 keeps its last digit.
        CardCase{
            "BriefPipeKeepsDigits",
            0,
            0,
            Replies().method("3", "P15")("FK0")("500.")("0.00025")("0.013")("C")("15.")("")("4"),
            {"KKP15   ", "*M", "*M  NOTE: FULL PIPE CAPACITY IS    1.0-CFS.", kPipeNote[0],
             kPipeNote[1], "*M", "RD  500. 0.00025   0.013            CIRC    1.25     0.0"},
            4},
        CardCase{
            "BriefChannelMiles",
            0,
            1,
            Replies().method("3", "CH1")("FK0")("2.5")("0.005")("0.035")("t")("10.")("2.")("1"),
            {"KKCH1   ", "RD13200.  0.0050   0.035            TRAP    10.0     2.0"},
            1},
        CardCase{"BriefChannelKilometres",
                 1,
                 1,
                 Replies().method("3", "CH2")("FK0")("3.5")("0.005")("0.035")("s")("5.5")("")("1"),
                 {"KKCH2   ", "RD 3500.  0.0050   0.035            DEEP    5.50     0.0"},
                 1},
        // Incomplete pipe data (a zero, or a negative slope): warning records, and the
        // diameter stays in inches.
        CardCase{"BriefPipeZeroSlope",
                 0,
                 0,
                 Replies().method("3", "PZ")("FK0")("1000.")("")("0.013")("C")("24.")("")("4"),
                 {"KKPZ    ", "*M", "*M WARNING: INCOMPLETE BRIEF MUSKINGUM CUNGE PIPE DATA.",
                  "*M PIPE CAPACITY COMPUTATION NOT CONDUCTED.", "*M",
                  "RD 1000.  0.0000   0.013            CIRC    24.0     0.0"},
                 4},
        CardCase{"BriefPipeNegativeSlope",
                 0,
                 0,
                 Replies().method("3", "PN")("FK0")("1000.")("-0.01")("0.013")("C")("24.")("")("4"),
                 {"KKPN    ", "*M", "*M WARNING: INCOMPLETE BRIEF MUSKINGUM CUNGE PIPE DATA.",
                  "*M PIPE CAPACITY COMPUTATION NOT CONDUCTED.", "*M",
                  "RD 1000. -0.0100   0.013            CIRC    24.0     0.0"},
                 4},
        // Exactly 15000 feet asks nothing; points not entered are 0.
        CardCase{"EightPointEnglish",
                 0,
                 0,
                 Replies().method("4", "X8")("FK0")("15000.")("0.002")(".06")(".035")(".06")("0.")(
                     "110.")("50.")("105.")("80.")("100.")("90.")("95.")("110.")("95.")("120.")(
                     "100.")("150.")("105.")("")("")("4"),
                 {"KKX8    ", "RD", "RC 0.060   0.035   0.060  15000.  0.0020",
                  "RX  0.00   50.00   80.00   90.00  110.00  120.00  150.00    0.00",
                  "RY 110.0   105.0   100.0    95.0    95.0   100.0   105.0     0.0"},
                 4},
        CardCase{"EightPointKilometres",
                 1,
                 1,
                 Replies().method("4", "X8M")("FK0")("2.5")("0.001")(".05")(".03")(".05")("0.")(
                     "10.")("5.")("8.")("")("")("")("")("")("")("")("")("")("")("")("")("6"),
                 {"KKX8M   ", "RD", "RC 0.050   0.030   0.050   2500.  0.0010",
                  "RX  0.00    5.00    0.00    0.00    0.00    0.00    0.00    0.00",
                  "RY  10.0     8.0     0.0     0.0     0.0     0.0     0.0     0.0"},
                 6},
        // A pond always gets the fixed "RS" card and one "SL" and one "SS" card.
        CardCase{"PondAllZero",
                 0,
                 0,
                 Replies().method("5", "POND")("FK0")("")("")("")("")("")("")("")("").pond_rows({})(
                     "")("4"),
                 {"KKPOND  ", "RS     1    STOR       0", "SV   0.0" + zeros(9, kZ1),
                  "SE   0.0" + zeros(9, kZ1), "SL   0.0    0.00    0.00    0.00",
                  "SS   0.0     0.0    0.00    0.00"},
                 4},
        CardCase{
            "PondTwoPagesMetric",
            1,
            0,
            Replies()
                .method("5", "PM",
                        "POND")("FK0")("100.5")("0.75")("0.6")("0.5")("104.")("12.5")("3.1")("1.5")
                .pond_rows({{1, {"0.", "100."}}, {2, {"50.", "102."}}})("y")("3")("FK0")
                .pond_rows({{1, {"9999.9", "110."}}}),
            {"KKPM    ", "KM      POND" + std::string(46, ' '), "RS     1    STOR       0",
             "SV   0.0    50.0" + zeros(8, kZ1), "SV9999.9" + zeros(9, kZ1),
             "SE 100.0   102.0" + zeros(8, kZ1), "SE 110.0" + zeros(9, kZ1),
             "SL 100.5    0.75    0.60    0.50", "SS 104.0    12.5    3.10    1.50"},
            3}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Windows ---------------------------------------------------------------------------

std::string title(std::string_view form, std::string_view id) {
  // The head of a method form as the console shows it, with the identifier in the title line. The
  // identifier must be passed padded to six characters, such as "R7    ", or the comparison fails
  // on the blanks.
  return cmd("USE," + std::string(form)) + "\n " + kBar + std::string(31, ' ') + "REACH " +
         std::string(id) + "\n" + cmd("SCREEN,*") + "\n";
}

// Cuts out the first stretch of s from the start of `from` to the end of the next `to`, both
// included, so that a window can be compared exactly without the forms around it.
std::string text_between(const std::string& s, const std::string& from, const std::string& to) {
  const std::size_t a = s.find(from);
  // A marker instead of an empty string, so that the failing comparison shows which text was not
  // found.
  if (a == std::string::npos) return "<" + from + " not found>";
  // The search starts behind `from`, so a `to` that also occurs inside `from` is not taken for the
  // end. If there is no `to`, the rest of s is returned.
  const std::size_t b = s.find(to, a + from.size());
  return s.substr(a, b == std::string::npos ? std::string::npos : b + to.size() - a);
}

TEST(RouteWindows, IncompleteStepDataComesWithoutTheBellAndShowsThePageAgain) {
  Project p(0, 0);
  Replies r;
  // With 0 steps, the reach length and the velocity have to stand in for the number of steps. The
  // blank velocity counts as 0, so the product is 2000 * 0 = 0 and the entry is refused.
  r.method("1", "S1")("FK0")("0")("2000.")("").puls_rows({{1, {"", "", "5.", "1."}}})("")("4");
  r("");  // the window's reply
  // After the window only the method form is answered again, beginning with its FK0; method and
  // identifier are not asked a second time. The product is now 2000 * -2 = -4000, again refused.
  r("FK0")("0")("2000.")("-2.").puls_rows({{1, {"", "", "5.", "1."}}})("")("4");
  r("");
  // Here the product is -2000 * -2 = 4000. The check looks at the product and not at the sign of
  // each factor, so this entry goes through.
  r("FK0")("0")("-2000.")("-2.").puls_rows({{1, {"", "", "5.", "1."}}})("")("4");
  const std::string out = p.route(r);
  // Eight empty lines stand here, where a window of the same height with a bell has the bell's
  // line and seven empty ones. The text thus starts on the same screen row either way.
  const std::string window = cmd("OPEN,BLANKE.SCR") + "\n" + std::string(8, '\n') +
                             box_line("INCOMPLETE COMPUTATIONAL STEP DATA.") + "\n\n" +
                             box_line("ENTER NUMBER OF STEPS -OR-") + "\n" +
                             box_line("ENTER REACH LENGTH AND AVERAGE VELOCITY.") + "\n\n" +
                             box_line("PRESS RETURN TO CORRECT.") + "\n" + cmd("CLOSE,BLANKE.SCR") +
                             "\n" + cmd("SCREEN,*") + "\n";
  // Compares the first window only; the count below covers the second, which must have exactly the
  // same text.
  EXPECT_EQ(text_between(out, cmd("OPEN,BLANKE.SCR"), cmd("SCREEN,*") + "\n"), window);
  // Two windows (velocity 0, then a negative product); both negative passes.
  std::size_t count = 0;
  for (std::size_t at = out.find(window); at != std::string::npos; at = out.find(window, at + 1))
    ++count;
  EXPECT_EQ(count, 2u);
  // The negative length reaches the card as entered, which proves that the third entry was the one
  // accepted.
  EXPECT_NE(p.file().find("*RS  REACH LENGTH = -2000.000 FT"), std::string::npos);
}

struct PageCase {
  // Cells of the first Puls page in form order: area, elevation, volume, discharge.
  std::map<int, std::vector<std::string>> rows;
  // Only the first line of the window depends on what is missing; the lines below it are the same
  // in all cases.
  const char* first_line;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.first_line; }

class RoutePageCheck : public ::testing::TestWithParam<PageCase> {};

TEST_P(RoutePageCheck, NamesWhatIsMissingAndShowsThePageAgain) {
  Project p(0, 0);
  Replies r;
  // Two steps are given so that the blank length and velocity do not raise the step data window
  // first. The last blank reply closes the page window.
  r.method("1", "PC")("FK0")("2")("")("").puls_rows(GetParam().rows)("")("4")("");
  // An entry with one volume and one discharge, the least that passes, so that the call can end
  // normally.
  r("FK0")("2")("")("").puls_rows({{1, {"", "", "5.", "1."}}})("")("4");
  const std::string out = p.route(r);
  const std::string window =
      cmd("OPEN,BLANKW.SCR") + "\n\a\n" + std::string(6, '\n') + box_line(GetParam().first_line) +
      "\n\n" + box_line("CORRECT ENTRY SHOULD INCLUDE STAGE DATA (VOLUME OR") + "\n" +
      box_line("SURFACE AREA PLUS ELEVATION) AND DISCHARGE DATA") + "\n" +
      box_line("(DISCHARGE).") + "\n\n" + box_line("PRESS RETURN TO CORRECT.") + "\n" +
      cmd("CLOSE,BLANKW.SCR") + "\n" + cmd("SCREEN,*") + "\n";
  EXPECT_EQ(text_between(out, cmd("OPEN,BLANKW.SCR"), cmd("SCREEN,*") + "\n"), window);
}

// Each case fails one condition. 5 and -5 add up to 0, so the total discharge counts as not
// entered. The second case has a discharge but neither volume nor area. The third has an area
// beside a volume, and two kinds of stage data are one too many. The last has an area without its
// elevation.
INSTANTIATE_TEST_SUITE_P(
    FirstLines, RoutePageCheck,
    ::testing::Values(
        // Discharges that cancel count as none.
        PageCase{{{1, {"", "", "5.", "5."}}, {2, {"", "", "", "-5."}}},
                 "NO DISCHARGE DATA ENTERED."},
        PageCase{{{1, {"", "", "", "5."}}}, "NO STAGE DATA ENTERED."},
        PageCase{{{1, {"2.", "", "5.", "5."}}}, "REDUNDANT STAGE DATA ENTERED."},
        PageCase{{{1, {"2.", "", "", "5."}}}, "INADEQUATE STAGE DATA ENTERED."}));

TEST(RouteWindows, SecondPageOfTheOtherStageKindIsRefusedAndLeavingItWritesNoneOfIt) {
  Project p(0, 0);
  Replies r;
  // The first page fixes volumes as the kind of stage data for the whole reach. "Y" asks for a
  // second page, and "4" is the next operation, given before that page.
  r.method("1", "K2")("FK0")("2")("")("").puls_rows({{1, {"", "", "5.", "1."}}})("Y")("4");
  r("FK0").puls_rows({{1, {"2.", "100.", "", "3."}}})("");  // areas after volumes
  // Leaving the page after the refusal ends the entry but keeps the first page.
  r("FK1");
  const std::string out = p.route(r);
  EXPECT_NE(out.find(box_line("STAGE DATA OF ANOTHER KIND THAN ON THE FIRST PAGE ENTERED.")),
            std::string::npos);
  // The second "SV" and "SQ" cards are there but hold only zeros. The discharge 3. from the
  // refused page must not show up, and neither may an "SA" or "SE" card.
  EXPECT_EQ(p.file(),
            crlf({"KKK2    ",
                  "*RS  REACH LENGTH =     0.000 FT,  AVG. VELOC. =  0.0 FPS,  NO. OF STEPS = 2",
                  "SV   5.0" + zeros(9, kZ1), "SV   0.0" + zeros(9, kZ1),
                  "SQ   1.0" + zeros(9, kZ1), "SQ   0.0" + zeros(9, kZ1)}));
}

struct LengthCase {
  std::int32_t metric, ilu;
  const char* length;
  // The length is shown as entered, in the user's own unit, with three decimals. The unit name
  // fills six columns, which is why "METERS" runs straight into "ENTERED." and "KM" is followed by
  // four blanks.
  const char* line;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.line; }

class RouteLengthQuestion : public ::testing::TestWithParam<LengthCase> {};

TEST_P(RouteLengthQuestion, AsksAboutALongReachAndCorrectsOnOne) {
  const LengthCase& c = GetParam();
  Project p(c.metric, c.ilu);
  Replies r;
  r.method("4", "LONG")("FK0")(c.length)("0.001")(".05")(".03")(".05");
  // Sixteen blanks for eight pairs of station and elevation; they count as 0 and let the form
  // pass, so that only the length raises a question.
  for (int i = 0; i < 16; ++i) r("");
  // The question comes after the next operation has been given. "x" repeats the question without
  // going back to the form, and "1" then shows the form again, so its fields are answered anew
  // below.
  r("4")("x")("1");  // not a digit: asked again; then 1 corrects
  r("FK0")(c.length)("0.001")(".05")(".03")(".05");
  for (int i = 0; i < 16; ++i) r("");
  r("4")("");  // an empty reply goes on
  const std::string out = p.route(r);
  // The expected text stops at the prompt, since the reply is read on that same line and the text
  // that closes the window comes only after it.
  const std::string window = cmd("OPEN,BLANKW.SCR") + "\n\a\n" + std::string(7, '\n') +
                             box_line(c.line) + "\n\n" +
                             box_line("ENTER 1 AND PRESS RETURN TO CORRECT OR") + "\n" +
                             box_line("ENTER 0 AND PRESS RETURN TO CONTINUE: ");
  std::size_t count = 0;
  for (std::size_t at = out.find(window); at != std::string::npos; at = out.find(window, at + 1))
    ++count;
  // Three times: after the first entry, after the "x", and after the second entry with its
  // unchanged length.
  EXPECT_EQ(count, 3u);
  // The long reach is written in the end, so going on after the question keeps the data.
  EXPECT_NE(p.file().find("RC 0.050"), std::string::npos);
}

// One case for each combination of unit system and length unit. 3 miles are 15840 feet and so lie
// above 15000, although the number itself is small; the comparison must use the converted length.
// Exactly 15000 feet is covered by the EightPointEnglish case above, which has no reply for this
// question.
INSTANTIATE_TEST_SUITE_P(
    Units, RouteLengthQuestion,
    ::testing::Values(LengthCase{0, 0, "15000.5", "REACH LENGTH OF 15000.500-FEET  ENTERED."},
                      LengthCase{0, 1, "3.", "REACH LENGTH OF     3.000-MILES ENTERED."},
                      LengthCase{1, 0, "16000.", "REACH LENGTH OF 16000.000-METERSENTERED."},
                      LengthCase{1, 1, "20.", "REACH LENGTH OF    20.000-KM    ENTERED."}));

TEST(RouteWindows, UnknownMethodShowsTheMethodFormAgainWithItsValues) {
  Project p(0, 0);
  Replies r;
  // A blank method counts as 0. Each refusal takes one blank reply for its window, then the first
  // form is answered in full again: FK0, method, identifier, description. The third time method 2
  // is accepted, and the Muskingum values follow.
  r.method("",
           "R9")("")("FK0")("7")("R9")("")("")("FK0")("2")("R9")("")("FK0")("1")("1.")(".2")("4");
  const std::string out = p.route(r);
  const std::string window = [](std::string_view digit) {
    return cmd("OPEN,BLANKE.SCR") + "\n\a\n" + std::string(7, '\n') +
           box_line("ROUTING METHOD " + std::string(digit) + " DOES NOT EXIST.") + "\n" +
           box_line("ENTER 1 TO 5 FOR THE ROUTING METHOD.") + "\n\n" +
           box_line("PRESS RETURN TO CORRECT.") + "\n" + cmd("CLOSE,BLANKE.SCR") + "\n" +
           cmd("SCREEN,*") + "\n";
  }("0");
  EXPECT_NE(out.find(window), std::string::npos);
  EXPECT_NE(out.find(box_line("ROUTING METHOD 7 DOES NOT EXIST.")), std::string::npos);
  // One "KK" card only: the two refused attempts leave nothing in the file.
  EXPECT_EQ(p.file(), crlf({"KKR9    ", "RM     1    1.00     0.2"}));
}

TEST(RouteWindows, UnknownSectionTypeShowsTheFormAgainAndWritesNoCard) {
  Project p(0, 0);
  Replies r;
  // The section type is judged after the whole form and the next operation have been entered, so
  // the window's blank reply comes last. The title form is not repeated; the next line starts with
  // the method form's own FK0.
  r.method("3", "B1")("FK0")("100.")("0.01")("0.013")("X")("4.")("")("4")("");
  r("FK0")("100.")("0.01")("0.013")("T")("4.")("")("4");
  const std::string out = p.route(r);
  // The window quotes the type that was entered, which shows the user the reply that was not
  // understood.
  EXPECT_EQ(text_between(out, cmd("OPEN,BLANKE.SCR"), cmd("SCREEN,*") + "\n"),
            cmd("OPEN,BLANKE.SCR") + "\n\a\n" + std::string(7, '\n') +
                box_line("SECTION TYPE \"X\" IS NOT RECOGNIZED.") + "\n" +
                box_line("ENTER T (TRAPEZOIDAL), S (DEEP) OR C (CIRCULAR PIPE).") + "\n\n" +
                box_line("PRESS RETURN TO CORRECT.") + "\n" + cmd("CLOSE,BLANKE.SCR") + "\n" +
                cmd("SCREEN,*") + "\n");
  // The "KK" card appears once and there is no "RD" card for type X, so nothing is written until
  // the form is accepted.
  EXPECT_EQ(p.file(),
            crlf({"KKB1    ", "RD  100.  0.0100   0.013            TRAP     4.0     0.0"}));
}

struct FitCase {
  const char* name;
  std::int32_t metric, ilu;
  Replies refused;  // everything up to the window's reply
  // What follows the window's reply: either the form again with a value that fits, or FK1 to leave
  // a second page. It begins with the key and not with the method, because the refused form itself
  // is shown again.
  Replies accepted;
  // The window's wording for the value. Rows are counted across pages, so the first row of the
  // second page is row 11.
  const char* what;
  // The two or three characters in quotes in the window, naming the card whose field is too
  // narrow.
  const char* card;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class RouteDoesNotFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(RouteDoesNotFit, RefusesAValueTheCardCannotHold) {
  const FitCase& c = GetParam();
  Project p(c.metric, c.ilu);
  Replies r = c.refused;
  r("");
  // Appended to the text directly, because the accepted replies already carry their line ends;
  // passing them through operator() would add a blank reply at the end.
  r.text += c.accepted.text;
  const std::string out = p.route(r);
  EXPECT_EQ(text_between(out, cmd("OPEN,BLANKE.SCR"), cmd("SCREEN,*") + "\n"),
            cmd("OPEN,BLANKE.SCR") + "\n\a\n" + std::string(7, '\n') +
                box_line(std::string(c.what) + " DOES NOT FIT") + "\n" +
                box_line("ITS FIELD ON THE \"" + std::string(c.card) + "\" CARD.") + "\n\n" +
                box_line("PRESS RETURN TO CORRECT.") + "\n" + cmd("CLOSE,BLANKE.SCR") + "\n" +
                cmd("SCREEN,*") + "\n");
  const std::string file = p.file();
  // A row of asterisks is what a Fortran edit descriptor leaves when a number is too wide. Three
  // are searched for, since "*M" and "*RS" cards legitimately hold a single one.
  EXPECT_EQ(file.find("***"), std::string::npos);
  // A width check alone would miss these: "Inf" and "NaN" are short enough to fit a field, so a
  // value that overflowed could still reach a card.
  EXPECT_EQ(file.find("Inf"), std::string::npos);
  EXPECT_EQ(file.find("NaN"), std::string::npos);
}

// Most pairs straddle a width limit. In 6 columns 9000.0 fits and 12000.0 does not; -99.99 fits
// and -100.00 does not; 999.90 fits and 1000.00 does not. The "RD" length is checked after
// conversion: 18 miles are 95040 feet, 19 miles are 100320 and need a column more. For the English
// pipe capacity, 22.7 at n = 0.013 grows to about 3E39 at n = 1E-40, beyond the float limit of
// about 3.4E38.
INSTANTIATE_TEST_SUITE_P(
    Values, RouteDoesNotFit,
    ::testing::Values(
        FitCase{"PondVolume", 0, 0,
                Replies().method("5", "F1")("FK0")("")("")("")("")("")("")("")("").pond_rows(
                    {{1, {"12000.", ""}}})("")("4"),
                Replies()("FK0")("")("")("")("")("")("")("")("").pond_rows({{1, {"9000.", ""}}})(
                    "")("4"),
                "A STORAGE VOLUME FROM ROW 1", "SV"},
        FitCase{"PondSecondPage", 0, 0,
                Replies()
                    .method("5", "F1")("FK0")("")("")("")("")("")("")("")("")
                    .pond_rows({})("Y")("4")("FK0")
                    .pond_rows({{1, {"-1000.", ""}}}),
                Replies()("FK1"), "A STORAGE VOLUME FROM ROW 11", "SV"},
        FitCase{"PulsMetricDischarge", 1, 0,
                Replies().method("1", "F2")("FK0")("1")("")("").puls_rows(
                    {{1, {"", "", "5.", "-100."}}})("")("4"),
                Replies()("FK0")("1")("")("").puls_rows({{1, {"", "", "5.", "-99.99"}}})("")("4"),
                "A DISCHARGE FROM ROW 1", "SQ"},
        FitCase{"BriefLength", 0, 0,
                Replies().method("3", "F3")("FK0")("100000.")("0.01")("0.03")("T")("4.")("")("4"),
                Replies()("FK0")("99999.")("0.01")("0.03")("T")("4.")("")("4"),
                "THE REACH LENGTH OR A CHANNEL VALUE", "RD"},
        FitCase{"BriefLengthInMiles", 0, 1,
                Replies().method("3", "F3")("FK0")("19.")("0.01")("0.03")("T")("4.")("")("4"),
                Replies()("FK0")("18.")("0.01")("0.03")("T")("4.")("")("4"),
                "THE REACH LENGTH OR A CHANNEL VALUE", "RD"},
        // A Manning n that a forms manager passes below its field's last digit makes a
        // capacity beyond the float range.
        FitCase{"PipeCapacityOutOfRange", 0, 0,
                Replies().method("3", "F7")("FK0")("1000.")("0.01")("1E-40")("C")("24.")("")("4"),
                Replies()("FK0")("1000.")("0.01")("0.013")("C")("24.")("")("4"),
                "THE FULL PIPE CAPACITY", "*M"},
        FitCase{"PipeCapacityOutOfRangeMetric", 1, 0,
                Replies().method("3", "F7")("FK0")("1000.")("0.01")("1E-40")("C")("0.60")("")("4"),
                Replies()("FK0")("1000.")("0.01")("0.013")("C")("0.60")("")("4"),
                "THE FULL PIPE CAPACITY", "*M"},
        FitCase{"EightPointStation", 0, 0,
                Replies().method("4", "F4")("FK0")("100.")("0.01")(".05")(".03")(".05")("1000.")(
                    "")("")("")("")("")("")("")("")("")("")("")("")("")("")("")("4"),
                Replies()("FK0")("100.")("0.01")(".05")(".03")(".05")("999.9")("")("")("")("")("")(
                    "")("")("")("")("")("")("")("")("")("")("4"),
                "THE FIRST STATION", "RX"},
        FitCase{"EightPointElevation", 0, 0,
                Replies().method("4", "F4")("FK0")("100.")("0.01")(".05")(".03")(".05")("")(
                    "12000.")("")("")("")("")("")("")("")("")("")("")("")("")("")("")("4"),
                Replies()("FK0")("100.")("0.01")(".05")(".03")(".05")("")("9999.9")("")("")("")("")(
                    "")("")("")("")("")("")("")("")("")("")("4"),
                "AN ELEVATION", "RY"},
        FitCase{"PondOutletElevation", 0, 0,
                Replies().method("5", "F1")("FK0")("12000.")("")("")("")("")("")("")("").pond_rows(
                    {{1, {"5.", "100."}}})("")("4"),
                Replies()("FK0")("9000.")("")("")("")("")("")("")("").pond_rows(
                    {{1, {"5.", "100."}}})("")("4"),
                "THE OUTLET ELEVATION OR AN OUTLET VALUE", "SL"},
        FitCase{"PondCrestElevation", 0, 0,
                Replies().method("5", "F1")("FK0")("")("")("")("")("12000.")("")("")("").pond_rows(
                    {{1, {"5.", "100."}}})("")("4"),
                Replies()("FK0")("")("")("")("")("9000.")("")("")("").pond_rows(
                    {{1, {"5.", "100."}}})("")("4"),
                "THE CREST ELEVATION OR A SPILLWAY VALUE", "SS"},
        FitCase{"PondElevation", 1, 0,
                Replies().method("5", "F1")("FK0")("")("")("")("")("")("")("")("").pond_rows(
                    {{1, {"5.", "12000."}}})("")("4"),
                Replies()("FK0")("")("")("")("")("")("")("")("").pond_rows({{1, {"5.", "100."}}})(
                    "")("4"),
                "AN ELEVATION FROM ROW 1", "SE"},
        FitCase{"PondSecondPageElevation", 0, 0,
                Replies()
                    .method("5", "F1")("FK0")("")("")("")("")("")("")("")("")
                    .pond_rows({})("Y")("4")("FK0")
                    .pond_rows({{1, {"", "10000."}}}),
                Replies()("FK1"), "AN ELEVATION FROM ROW 11", "SE"},
        FitCase{
            "PulsVelocity", 0, 0,
            Replies().method("1", "F2")("FK0")("")("1000.")("999.").puls_rows(
                {{1, {"", "", "5.", "10."}}})("")("4"),
            Replies()("FK0")("")("1000.")("99.9").puls_rows({{1, {"", "", "5.", "10."}}})("")("4"),
            "THE REACH LENGTH OR THE VELOCITY", "*RS"},
        FitCase{
            "PulsLengthInMiles", 1, 1,
            Replies().method("1", "F2")("FK0")("")("999999999")("1.").puls_rows(
                {{1, {"", "", "5.", "10."}}})("")("4"),
            Replies()("FK0")("")("9999999")("1.").puls_rows({{1, {"", "", "5.", "10."}}})("")("4"),
            "THE REACH LENGTH OR THE VELOCITY", "*RS"},
        FitCase{"MuskingumK", 0, 0, Replies().method("2", "M1")("FK0")("1")("1E20")("0.2")("4"),
                Replies()("FK0")("1")("1.5")("0.2")("4"), "THE MUSKINGUM K OR X", "RM"}),
    [](const auto& p) { return std::string(p.param.name); });

// A length that the conversion to feet or metres carries out of the float range is refused
// as one too wide for its columns is, in every length unit; the 8-point reach asks its
// long-reach question first, and 0 keeps the length.
std::vector<FitCase> out_of_range_lengths() {
  // One row for each length unit, with a test name for each of the two methods. The names are
  // string literals, so the pointers copied into the cases stay valid after this function returns.
  struct Unit {
    const char *brief, *eight_point;
    std::int32_t metric, ilu;
  };
  const Unit units[] = {
      {"BriefLengthOutOfRangeInFeet", "EightPointLengthOutOfRangeInFeet", 0, 0},
      {"BriefLengthOutOfRangeInMiles", "EightPointLengthOutOfRangeInMiles", 0, 1},
      {"BriefLengthOutOfRangeInMetres", "EightPointLengthOutOfRangeInMetres", 1, 0},
      {"BriefLengthOutOfRangeInKilometres", "EightPointLengthOutOfRangeInKilometres", 1, 1},
  };
  // Takes the replies by value, so each call extends its own copy. The return type is deduced
  // without the reference that operator() gives back, so the caller receives a copy and not a
  // reference to the dead parameter.
  const auto brief = [](Replies r, std::string_view length) {
    return r("FK0")(length)("0.01")("0.04")("T")("10.")("2.")("4");
  };
  // Serves the refused and the accepted entry alike. It ends with the next operation and leaves
  // out the answer to the long-reach question, which only the refused length raises.
  const auto eight_point = [](Replies r, std::string_view length) {
    r("FK0")(length)("0.01")(".05")(".04")(".05");
    for (int i = 0; i < 16; ++i) r("");
    return r("4");
  };
  std::vector<FitCase> cases;
  for (const Unit& u : units) {
    // 1.E38 is itself a valid float. In miles it becomes 5.28E41 and in kilometres 1E41, both out
    // of range, while in feet and metres it stays finite and is merely too wide for its columns.
    // All four must end in the same window.
    cases.push_back({u.brief, u.metric, u.ilu, brief(Replies().method("3", "F5"), "1.E38"),
                     brief(Replies(), "1."), "THE REACH LENGTH OR A CHANNEL VALUE", "RD"});
    // The extra "0" answers the long-reach question, which comes before the width check. The
    // accepted length of 1 raises no question, so its replies have none.
    cases.push_back({u.eight_point, u.metric, u.ilu,
                     eight_point(Replies().method("4", "F6"), "1.E38")("0"),
                     eight_point(Replies(), "1."), "THE REACH LENGTH OR A CHANNEL VALUE", "RC"});
  }
  return cases;
}

// A second set of cases for the same test body. Its own prefix, Lengths, keeps the test names
// apart from those of the Values set.
INSTANTIATE_TEST_SUITE_P(Lengths, RouteDoesNotFit, ::testing::ValuesIn(out_of_range_lengths()),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Ways out ------------------------------------------------------------------------

TEST(RouteWays, LeavingTheFirstFormKeepsTheIdentifierAndTakesTheNextOperation) {
  Project p(0, 0);
  // FK1 leaves the first form without any field being read, and the next operation is then asked
  // on NOP.SCR. The whole console output is compared, so no identifier line may appear on the
  // first form here.
  EXPECT_EQ(p.route(Replies()("FK1")("FK0")("3")),
            cmd("USE,ROUTE0.SCR") + "\n" + cmd("SCREEN,*") + "\n" + cmd("USE,NOP.SCR") + "\n" +
                cmd("SCREEN,*") + "\n" + cmd("RECOVER,NOP") + "\n");
  EXPECT_EQ(p.run.RUNCOM.CURID, "OLD   ");
  EXPECT_EQ(p.run.RUNCOM.NOP, 3);
  // The file exists because the project opened it, but it must be empty.
  EXPECT_EQ(p.file(), "");
}

TEST(RouteWays, BackFromAMethodFormShowsTheIdentifierAndLeavesWithoutCards) {
  Project p(0, 0);
  // Accepted, back from the method form, then NOP.SCR left once (the method form again)
  // and accepted at the second time.
  const std::string out =
      p.route(Replies().method("2", "R7")("FK1")("FK1")("FK1")("FK1")("FK0")("5"));
  // Once an identifier has been entered, the first form shows it when it comes up again, in six
  // columns.
  const std::string again = cmd("USE,ROUTE0.SCR") + "\n" + std::string(18, '\n') + " " + kBar +
                            std::string(24, ' ') + "Reach Identification: R7    \n" +
                            cmd("SCREEN,*") + "\n";
  // Title and first form are searched for as one string, so nothing may be printed between leaving
  // the method form and showing the first form again.
  EXPECT_NE(out.find(title("ROUTE2.SCR", "R7    ") + again), std::string::npos);
  // The identifier stays changed although no card was written, unlike when the first form is left
  // at once.
  EXPECT_EQ(p.run.RUNCOM.CURID, "R7    ");
  EXPECT_EQ(p.run.RUNCOM.NOP, 5);
  EXPECT_EQ(p.file(), "");
}

TEST(RouteWays, DescriptionOnceGivenGivesAKmCardEvenWhenBlankLater) {
  Project p(0, 0);
  // The first entry gives a description and is left at the method form; the second gives a blank
  // one. The blank text replaces "FIRST", but the fact that a description was given lasts.
  p.route(
      Replies().method("2", "D1", "FIRST")("FK1").method("2", "D1", "")("FK0")("1")("1.")("")("4"));
  // The "KM" card is written with 56 blanks, the same length as a card with text. The blank X is
  // written as 0.0.
  EXPECT_EQ(p.file(), crlf({"KKD1    ", "KM" + std::string(56, ' '), "RM     1    1.00     0.0"}));
}

TEST(RouteWays, EndOfConsoleInputEndsTheRunWithoutCards) {
  Project p(0, 0);
  // The input ends after the number of steps, in the middle of the Puls form. The read fails with
  // IoFailure, which ROUTE must let through; treating the end as blank replies could ask the same
  // question for ever.
  EXPECT_THROW(p.route(Replies().method("1", "E")("FK0")("1")), IoFailure);
  // Not even the "KK" card is there, although the identifier was already accepted: the cards wait
  // for a complete entry.
  EXPECT_EQ(p.file(), "");
}

}  // namespace
}  // namespace talwen
