// The interpreter of generation on small hand-written intermediate files: which cards reach
// the HEC-1 input data file and how, what a subbasin hands to SBASIN, the progress lines,
// the warning and fatal-error blocks and windows, and the ends of a pass.
#include "inter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue.hpp"
#include "intfile.hpp"
#include "iofail.hpp"
#include "tables.hpp"
#include "talwen.hpp"

namespace talwen {
namespace {

using testing::cmd;
using testing::TempDir;

using Lines = std::vector<std::string>;

// A card as the interpreter copies it: columns 1-80, blank-padded.
std::string card80(std::string_view text) {
  // Cutting before padding keeps the result at exactly 80 characters for long and short text
  // alike. The expected card built from kLong relies on the cut, and the short cards on the blanks
  // that follow.
  std::string s(text.substr(0, 80));
  s.resize(80, ' ');
  return s;
}

// A "BA" card written as ("BA",F6.3,A78): the area field and 78 columns of text.
std::string ba_out(std::string_view area6, std::string_view text = "") {
  // The two-letter identifier and six columns of area put the text at column 9, while the input
  // card has it from column 11. This is why "BA 0.25000  EAST SLOPE" is expected as "BA 0.250
  // EAST SLOPE": the area field is two columns narrower and the text moves with it.
  std::string s = "BA" + std::string(area6) + std::string(text);
  // 2 + 6 + 78 columns make 86, so a "BA" record is longer than an 80-column card even when its
  // text is blank. Comparisons are made on whole strings, so the blanks count.
  s.resize(86, ' ');
  return s;
}

// Splits a file's text at CR LF pairs. An empty record between two others is kept as an empty
// string, a terminator at the very end adds no record, and a last piece without a terminator is
// still returned. Empty text gives no records, so an empty data file compares equal to Lines{}.
Lines split_records(const std::string& text) {
  Lines out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// Concatenates the parts in the order given. An empty part adds nothing, which lets an expectation
// hold an optional block in place, as in `c.warned ? warning : Lines{}`.
Lines join(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// These records stand before the first "KK" card and the Generation constructor reads past them.
// Nothing in them sets the run state there: the constructor assigns it by hand, with values that
// agree with this header, such as the 5-minute step, 5 subbasins and 10.000 SM. A change here
// needs the same change there.
const Lines kHeader = {
    "IDVARNOCK TEST BASIN",
    "IDNORTH FORK",
    "ID100-YEAR 6-HOUR STORM",
    "IT     5  1JAN99       1     300",
    "IO     5       0       0",
    "IN     5                ",
    "*G 100-YR,  6-HR STORM   5-SUBBASINS       10.000 SM    LENGTHS IN FT   V-1",
};

// 186 lies above 127, so where char is signed it does not fit and the cast is written out. The
// tests compare it as one byte, both in the progress line and in the frame of the error window.
const char kBar = static_cast<char>(186);

// The defaults give a batch run in English units with the data file open, so a test names just
// what it changes. IOUT and open_data_file must agree: the tests that set IOUT to 3 also leave the
// data file closed.
struct Options {
  // The tests use 1 and 2 for passes that write the data file and 3 for the summary alone. Those
  // that compare summary lines set 2 or 3.
  std::int32_t IOUT = 1;
  // 1 is a batch run, where an error goes to the data file as a block. 0 is an interactive run,
  // where the error opens a window on the console and waits for a reply, so `replies` must then
  // hold a line for it.
  std::int32_t IBATCH = 1;
  // METRIC gives the units of the intermediate file and METOUT those of the output, with 0 for
  // English and 1 for metric. Values are converted when the two differ.
  std::int32_t METRIC = 0;
  std::int32_t METOUT = 0;
  std::string replies;  // console input of an interactive run
  // When false, unit 6 is not connected and TEST.DAT is not created, so a stray write to the data
  // file fails the test instead of passing unseen.
  bool open_data_file = true;
};

// One generation pass as GLOBAL sets it up: the intermediate file TEST.INT on unit 7,
// positioned after its first "KK" card, the data file TEST.DAT on unit 6 and the summary
// TEST.PRN on unit 8, and the run state of a 100-year 6-hour storm with 5-minute steps.
class Generation {
 public:
  // `operations` is the intermediate file from its first "KK" card on.
  explicit Generation(const Lines& operations, Options o = {})
      : options_(std::move(o)), in_(options_.replies), run_(in_, out_, dir_.path()) {
    // The header comes first and the operations follow, each record ended by CR LF, the same pair
    // at which split_records cuts the output.
    std::string file;
    for (const Lines* part : {&kHeader, &operations}) {
      for (const std::string& r : *part) file += r + "\r\n";
    }
    // The file has to exist before unit 7 is opened, because that unit is opened as an old file.
    testing::write_file(dir_ / "TEST.INT", file);

    // The run state is set before INTER starts. Tests that need other values change them through
    // run() between construction and inter(), as the routing-step cases do with NMIN.
    run_.RUNCOM.NMIN = 5;
    run_.RUNCOM.IAU = 1;
    // 0 goes with lengths in feet. Tests of a project with lengths in miles set it to 1 after
    // construction, and the travel-time lines then show 0.100 as 528 feet.
    run_.RUNCOM.ILU = 0;
    // In a batch run the bar is a blank, so the progress line starts with four blanks. In an
    // interactive run the same position holds the box character.
    run_.RUNCOM.BAR = std::string(1, options_.IBATCH == 0 ? kBar : ' ');
    run_.RUNCOM.BELL = std::string(1, kBell);
    run_.STORM.NS = 5;
    run_.STORM.IRI = 6;
    run_.STORM.ILS = 1;
    run_.STORM.TOTA = 10.0f;
    run_.STORM.IVER = 1;
    // The two limits have different units: MINLAG is in minutes and MAXLAG in hours. A lag of 0.05
    // hours is 3 minutes and falls below 5, while 1.60 hours exceeds 1.5.
    run_.CARDS.MINLAG = 5;
    run_.CARDS.MAXLAG = 1.5f;
    run_.PAGE.IPAGE = 1;

    // EXPECT is used here because the fatal ASSERT macros return from the function, which a
    // constructor does not allow. A unit that fails to open is recorded as a failure and the
    // construction goes on.
    EXPECT_TRUE(run_.units.open(7, "TEST.INT", OpenStatus::old_file));
    if (options_.open_data_file) {
      EXPECT_TRUE(run_.units.open(6, "TEST.DAT", OpenStatus::new_file));
    }
    EXPECT_TRUE(run_.units.open(8, "TEST.PRN", OpenStatus::new_file));
    // Reads up to and including the first "KK" card, so INTER begins with the first card inside
    // the operation. KKTEXT is left with that card's text, which names the operation. This is also
    // why the first "KK" card is absent from every expected data file. The loop also stops at the
    // end of the file.
    std::string record, id;
    while (run_.units.read(7, record) == UnitRead::ok) {
      EXPECT_EQ(read_card(record, id, KKTEXT), ReadStatus::ok);
      if (id == "KK") break;
    }
  }

  // Gives access to the shared records in both directions: tests plant values before inter() and
  // examine what the pass left behind after it.
  Talwen& run() { return run_; }

  // Runs INTER and closes the output files.
  void inter() {
    // These two are local, so whatever they hold after the call is dropped. KKTEXT, LINES and
    // IWARN are members because the tests set or inspect them.
    std::int32_t MODE = 1, ISWSRU = 0;
    INTER(run_, MODE, KKTEXT, options_.IOUT, LINES, IWARN, ISWSRU, options_.IBATCH, options_.METRIC,
          options_.METOUT);
    // The console is flushed before its text is taken from out_, and the units are closed before
    // dat() and prn() read the files from disk. If INTER throws, neither step runs, so the tests
    // of unreadable cards look at the exception alone.
    run_.console.flush();
    run_.units.close_all();
  }

  // Reads the file from disk, so it is meant to be called after inter(). Tests with IOUT 3 leave
  // before reaching it, since no data file was opened.
  Lines dat() const { return split_records(testing::read_file(dir_ / "TEST.DAT")); }
  Lines prn() const { return split_records(testing::read_file(dir_ / "TEST.PRN")); }
  std::string console() const { return out_.str(); }
  // How the pass ended: the tests expect 4 after a normal end, including a file that stops early,
  // and 6 after a fatal error.
  std::int32_t NOP() const { return run_.RUNCOM.NOP; }

  // Before the pass, the text of the first "KK" card; afterwards, the text of the last boundary
  // card read. After a "ZZ" card that is 78 blanks.
  std::string KKTEXT;
  // The number of lines already used on the summary page when the pass starts. The page-rule tests
  // raise it to 40 or 50 so that a block comes near the limit of 52.
  std::int32_t LINES = 18;
  // A flag and not a count: a pass that writes two warning blocks still leaves 1. Fatal errors
  // leave it at 0.
  std::int32_t IWARN = 0;

 private:
  // The order of these members matters. They are initialised as declared: in_ takes its text from
  // options_, and run_ is built from in_, out_ and the directory's path. Destruction runs the
  // other way, so run_ goes before the streams and the directory it was given.
  TempDir dir_;
  Options options_;
  std::istringstream in_;
  std::ostringstream out_;
  Talwen run_;
};

// The progress line of a subbasin in a batch run, as the console shows it.
std::string progress(std::string_view id10) {
  // The caller passes the name already padded or cut to ten columns, as nothing is adjusted here.
  // "SB1" is therefore written with seven blanks behind it, and a longer text such as "SB2
  // UPPER BASIN" as "SB2     UP".
  return "    PROCESSING SUBBASIN " + std::string(id10) + "\n";
}

// An error window as the console shows it: the window opened, the bell, seven empty lines,
// the message lines, an empty line, the last line, one reply read, the window closed.
std::string error_window(const Lines& message) {
  // A blank, the bar, eight blanks, the second bar and two blanks come before the message text on
  // each framed line.
  const std::string frame = std::string(" ") + kBar + "        " + kBar + "  ";
  // The window is checked as one exact run of bytes, the order of the bell and the empty lines
  // included. The message lines vary in number, from one to three in the fatal cases, and the
  // seven empty lines above them stay the same.
  std::string s = cmd("OPEN,BLANKE.SCR") + "\n\a\n" + std::string(7, '\n');
  for (const std::string& m : message) s += frame + m + "\n";
  s += "\n" + frame + "PRESS RETURN TO EXIT.\n";
  s += cmd("CLOSE,BLANKE.SCR") + "\n";
  return s;
}

// ---- Cards that pass, and cards that do not -------------------------------------------

struct CardCase {
  // Also used as the test's name by the generator at the end of the instantiation, so it must be
  // unique within the suite and hold nothing but letters, digits and underscores.
  const char* name;
  std::string card;  // the card in the intermediate file, in a reach operation
  Lines written;     // what the data file gets for it
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name. Without it
// the framework falls back to dumping the bytes of the struct, pointers included.
void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class OneCard : public ::testing::TestWithParam<CardCase> {};

// The card stands alone in an operation without an "*S" record, so it is handled at once and not
// held. The closing "ZZ" card must follow in its eight columns, which shows that the card did not
// disturb the boundary. No warning flag and no console output are allowed either.
TEST_P(OneCard, ReachesTheDataFileAsStated) {
  const CardCase& c = GetParam();
  Generation g({"KKR1", c.card, "ZZ"});
  g.inter();
  EXPECT_EQ(g.dat(), join({c.written, {"ZZ      "}}));
  EXPECT_EQ(g.NOP(), 4);
  EXPECT_EQ(g.IWARN, 0);
  EXPECT_EQ(g.console(), "");
}

// The first piece is 71 characters long, so nine characters of the second piece still fit before
// column 80. The written card ends in "WHICH HEC".
const std::string kLong =
    "* A COMMENT CARD THAT A USER TYPED FAR PAST COLUMN EIGHTY OF THE CARD, "
    "WHICH HEC-1 WOULD NOT READ";

// Cards fall into three groups: copied as 80 columns, written again from their values, or dropped.
// The rewritten ones show it in their decimals: "RY 105.0" becomes "RY105.00" and the zero of "DI
// 0" becomes "0.". In the "*RS" case the steps are 2000 / (5 x 2.0 x 120) + 0.5 = 2.17, cut to 2,
// on a card of 78 columns instead of 80.
INSTANTIATE_TEST_SUITE_P(
    Inter, OneCard,
    ::testing::Values(
        CardCase{"KM", "KM      REACH FROM SB1 TO C1", {card80("KM      REACH FROM SB1 TO C1")}},
        CardCase{"HC", "HC     2", {card80("HC     2")}},
        CardCase{"RM", "RM     3    0.50     0.2", {card80("RM     3    0.50     0.2")}},
        // Reach and diversion cards are written again in their generation layouts, the
        // tables with as many values as they hold.
        CardCase{"RD",
                 "RD 1500.  0.0100   0.013            TRAP    10.0     2.0",
                 {"RD 1500.  0.0100  0.0130            TRAP   10.00    2.00"}},
        CardCase{"BareRD", "RD", {"RD"}},
        CardCase{"RC",
                 "RC 0.050   0.035   0.050   2000.  0.0050",
                 {"RC 0.050   0.035   0.050   2000.  0.0050    0.00"}},
        CardCase{"RX",
                 "RX  0.00   10.00   20.00   25.00   35.00   40.00   50.00   60.00",
                 {"RX  0.00   10.00   20.00   25.00   35.00   40.00   50.00   60.00"}},
        CardCase{"RY",
                 "RY 105.0   103.0   102.0   100.0   100.0   102.0   103.0   105.0",
                 {"RY105.00  103.00  102.00  100.00  100.00  102.00  103.00  105.00"}},
        CardCase{"RS", "RS     1    STOR       0", {"RS     1    STOR    0.00        "}},
        CardCase{"SA", "SA   0.0     1.5     2.0", {"SA  0.00    1.50    2.00"}},
        CardCase{"SE", "SE 100.0   102.0   104.0", {"SE 100.0   102.0   104.0"}},
        CardCase{"SQ", "SQ   0.0    50.0   100.0", {"SQ   0.0    50.0   100.0"}},
        CardCase{"SV", "SV   0.0    10.0    25.0", {"SV   0.0    10.0    25.0"}},
        CardCase{"SL", "SL 100.0    3.14    0.60    0.50", {"SL 100.0    3.14    0.60    0.50"}},
        CardCase{"SS", "SS 104.0    20.0    2.60    1.50", {"SS 104.0    20.0    2.60    1.50"}},
        CardCase{"DI", "DI     0     100     200", {"DI    0.    100.    200."}},
        CardCase{"DQ", "DQ     0      20      50", {"DQ    0.     20.     50."}},
        CardCase{"PI", "PI 0.010   0.020   0.030", {card80("PI 0.010   0.020   0.030")}},
        CardCase{"UI", "UI   10.     50.     20.", {card80("UI   10.     50.     20.")}},
        CardCase{"LUOutsideASubbasinUnchanged",
                 "LU  0.10    0.25   30.00",
                 {card80("LU  0.10    0.25   30.00")}},
        CardCase{"UserHec1Card", "PB  1.50", {card80("PB  1.50")}},
        CardCase{"Comment",
                 "* CHECK THIS REACH AFTER THE SURVEY",
                 {card80("* CHECK THIS REACH AFTER THE SURVEY")}},
        CardCase{"DMarker", "*D", {card80("*D")}},
        CardCase{"StateRecordOfAPausedFile",
                 "*!  5 6 1  5 0 1    10.000  2     2.500  0  0  0  SB2      0",
                 {card80("*!  5 6 1  5 0 1    10.000  2     2.500  0  0  0  SB2      0")}},
        CardCase{"LowerCaseSRecordIsAComment",
                 "*s  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS",
                 {card80("*s  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS")}},
        CardCase{"CardPastColumn80IsCut", kLong, {card80(kLong)}},
        CardCase{"MNoteDropped", "*M  NOTE: FULL PIPE CAPACITY IS   67.0-CFS.", {}},
        CardCase{"BareMNoteDropped", "*M", {}},
        CardCase{"LagRecordMarkedInColumn4PassedOver", "*LN* OLD LAG DATA", {}},
        CardCase{"LagRecordOfAnotherMethodPassedOver", "*LX  L =  5280.000", {}},
        CardCase{"LandUseRecordNotWritten",
                 "*I LU =  5 (Res:   6-8 du/ac, LDR, School); SOIL = B; A =   12.000 ( 60.0%)",
                 {}},
        CardCase{"BAOutsideASubbasin", "BA 0.25000", {ba_out(" 0.250")}},
        CardCase{"BAKeepsItsTextMovedTwoColumnsLeft",
                 "BA 0.25000  EAST SLOPE",
                 {ba_out(" 0.250", "  EAST SLOPE")}},
        CardCase{"RSRecordBecomesRSCard",
                 "*RS  REACH LENGTH =  2000.000 FT,  AVG. VELOC. =  2.0 FPS,  NO. OF STEPS = 0",
                 {card80("RS     2    FLOW      -1").substr(0, 78)}}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Operation boundaries ---------------------------------------------------------------

TEST(Inter, BoundaryCardsOfOperationsThatAreNotSubbasinsKeepTheirFirstEightColumns) {
  // "KKR2    MUSKINGUM REACH" both closes the combine and opens the reach, and reaches the data
  // file as its first eight columns, without the description. Reading goes on past "ZZ": the
  // comment after it is still copied.
  Generation g({"KKC1", "KM      COMBINE AT THE OUTLET", "HC     2", "KKR2    MUSKINGUM REACH",
                "KM      REACH TO THE RIVER", "RM     3    0.50     0.2", "ZZ", "* AFTER THE END"});
  g.inter();
  EXPECT_EQ(g.dat(),
            (Lines{card80("KM      COMBINE AT THE OUTLET"), card80("HC     2"), "KKR2    ",
                   card80("KM      REACH TO THE RIVER"), card80("RM     3    0.50     0.2"),
                   "ZZ      ", card80("* AFTER THE END")}));
  EXPECT_EQ(g.NOP(), 4);
  EXPECT_EQ(g.KKTEXT, std::string(78, ' '));  // the last boundary card read was "ZZ"
}

// ---- "*RS" records ------------------------------------------------------------------

struct RsCase {
  const char* name;
  std::string record;
  // The time step in minutes, put in place of the 5 that the constructor sets. The case with 0
  // covers a step count that has no interval to divide by.
  std::int32_t NMIN;
  // The test pads this to 78 columns, the width of the card that is built from a record.
  std::string card;  // columns 1-24 of the "RS" card
  bool warned;
};

void PrintTo(const RsCase& c, std::ostream* os) { *os << c.name; }

class RsRecordToCard : public ::testing::TestWithParam<RsCase> {};

// A record without usable data yields the assumed 3 steps, and its four comment lines must come
// directly before the "RS" card. The time step has to be set before inter(), since the count is
// worked out during the pass.
TEST_P(RsRecordToCard, GivesItsRoutingSteps) {
  const RsCase& c = GetParam();
  Generation g({"KKR1", c.record, "ZZ"});
  g.run().RUNCOM.NMIN = c.NMIN;
  g.inter();
  const Lines warning = {"* ", "* INCOMPLETE MODIFIED PULS ROUTING DATA", "* NSTPS = 3 ASSUMED",
                         "* "};
  std::string rs = c.card;
  rs.resize(78, ' ');
  EXPECT_EQ(g.dat(), join({c.warned ? warning : Lines{}, {rs, "ZZ      "}}));
  EXPECT_EQ(g.IWARN, c.warned ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Inter, RsRecordToCard,
    ::testing::Values(
        // 1.5 miles = 7920 feet: 7920 / (5 x 2.0 x 120) + 0.5 = 7.1 steps, at most 5.
        RsCase{"MilesTooManySteps",
               "*RS  REACH LENGTH =     1.500 MI,  AVG. VELOC. =  2.0 FPS,  NO. OF STEPS = 0", 5,
               "RS     5    FLOW      -1", false},
        RsCase{"FeetTwoSteps",
               "*RS  REACH LENGTH =  2000.000 FT,  AVG. VELOC. =  2.0 FPS,  NO. OF STEPS = 0", 5,
               "RS     2    FLOW      -1", false},
        RsCase{"KilometresOneStep",
               "*RS  REACH LENGTH =     0.500 KM,  AVG. VELOC. =  1.0 M/S,  NO. OF STEPS = 0", 5,
               "RS     1    FLOW      -1", false},
        RsCase{"StepsOnTheRecord",
               "*RS  REACH LENGTH =  3000.000 FT,  AVG. VELOC. =  1.5 FPS,  NO. OF STEPS = 4", 5,
               "RS     4    FLOW      -1", false},
        RsCase{"StepsOnTheRecordAtMostFive",
               "*RS  REACH LENGTH =  2000.000 FT,  AVG. VELOC. =  2.0 FPS,  NO. OF STEPS = 7", 5,
               "RS     5    FLOW      -1", false},
        RsCase{"NoVelocity",
               "*RS  REACH LENGTH =  1200.000 FT,  AVG. VELOC. =  0.0 FPS,  NO. OF STEPS = 0", 5,
               "RS     3    FLOW      -1", true},
        RsCase{"NoLength",
               "*RS  REACH LENGTH =     1.000 FT,  AVG. VELOC. =  2.0 FPS,  NO. OF STEPS = 0", 5,
               "RS     3    FLOW      -1", true},
        RsCase{"NoTimeInterval",
               "*RS  REACH LENGTH =  2000.000 FT,  AVG. VELOC. =  2.0 FPS,  NO. OF STEPS = 0", 0,
               "RS     5    FLOW      -1", false}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- "BA" cards outside a subbasin: in the output units ---------------------------------

struct BaCase {
  const char* name;
  std::int32_t METRIC, METOUT;
  std::string card;
  std::string area6;
  float AREA;  // square miles
};

void PrintTo(const BaCase& c, std::ostream* os) { *os << c.name; }

class BaOutsideASubbasin : public ::testing::TestWithParam<BaCase> {};

// Two results are checked for one card: the area written, which follows METOUT, and the area kept
// in SUBCOM, which is in square miles whatever the units of input and output.
TEST_P(BaOutsideASubbasin, IsWrittenInTheOutputUnits) {
  const BaCase& c = GetParam();
  Options o;
  o.METRIC = c.METRIC;
  o.METOUT = c.METOUT;
  Generation g({"KKX1", c.card, "ZZ"}, o);
  g.inter();
  EXPECT_EQ(g.dat(), (Lines{ba_out(c.area6), "ZZ      "}));
  EXPECT_FLOAT_EQ(g.run().SUBCOM.AREA, c.AREA);
  EXPECT_EQ(g.IWARN, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Inter, BaOutsideASubbasin,
    ::testing::Values(BaCase{"English", 0, 0, "BA 0.25000", " 0.250", 0.25f},
                      BaCase{"EnglishToMetric", 0, 1, "BA 1.00000", " 2.590", 1.0f},
                      BaCase{"MetricToEnglish", 1, 0, "BA 2.59000", " 1.000", 1.0f},
                      BaCase{"Metric", 1, 1, "BA 2.59000", " 2.590", 1.0f}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Subbasins ----------------------------------------------------------------------

TEST(Inter, SubbasinCardsAreHeldFromTheSRecordToTheClosingCard) {
  // The "*S" record divides the operation: cards before it are written at once, and those after it
  // are held until the closing card. The closing card is held as well, as the last entry. The "*S"
  // record itself is not among the held cards, but its zone, elevation and lag are in SUBCOM.
  Generation g({"KKSB1", "KM      NORTH SLOPE", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS",
                "KM      BELOW THE DAM", "* SURVEYED 1994", "BA 0.25000",
                "LU  0.10    0.25   30.00", "ZZ"});
  g.inter();
  const Talwen& run = g.run();
  EXPECT_EQ(g.NOP(), 4);
  EXPECT_EQ(g.console(), progress("SB1       "));

  const Cards& C = run.CARDS;
  // An ASSERT, because the entries read next have no meaning if a different number of cards was
  // held.
  ASSERT_EQ(C.NCARD, 5);
  // A comment card is held under the identifier "* ", its first two columns, and its text starts
  // at column 3 like that of the other cards.
  EXPECT_EQ((Lines{C.CID.begin(), C.CID.begin() + 5}), (Lines{"KM", "* ", "BA", "LU", "ZZ"}));
  EXPECT_EQ(C.CTEXT[0], card80("      BELOW THE DAM").substr(0, 78));
  EXPECT_EQ(C.CTEXT[1], card80("SURVEYED 1994").substr(0, 78));
  EXPECT_EQ(C.CTEXT[2], std::string(78, ' '));  // the "BA" card's columns 11-80
  EXPECT_EQ(C.CTEXT[4], std::string(78, ' '));

  // The name comes from the "KK" card's text and is kept in six columns. The three numbers of the
  // "LU" card go to INLOSS, SIR and XIMP in that order.
  EXPECT_EQ(run.SUBEXT.SID, "SB1   ");
  EXPECT_EQ(run.SUBCOM.IZ, 2);
  EXPECT_EQ(run.SUBCOM.IE, 0);
  EXPECT_FLOAT_EQ(run.SUBCOM.TLAG, 0.5f);
  EXPECT_FLOAT_EQ(run.SUBCOM.AREA, 0.25f);
  EXPECT_FLOAT_EQ(run.SUBCOM.SIR, 0.25f);
  EXPECT_FLOAT_EQ(run.SUBEXT.XIMP, 30.0f);
  EXPECT_FLOAT_EQ(run.SUBEXT.INLOSS, 0.10f);

  // The "KM" card before "*S" is written at once; the held ones are SBASIN's to write.
  const Lines dat = g.dat();
  // Stops the test here when nothing was written, because front() on an empty vector is undefined.
  ASSERT_FALSE(dat.empty());
  EXPECT_EQ(dat.front(), card80("KM      NORTH SLOPE"));
  // Exactly one copy: a count of two would mean that the card was written when it was read and
  // again when SBASIN wrote the held cards.
  EXPECT_EQ(std::count(dat.begin(), dat.end(), card80("KM      BELOW THE DAM")), 1);
}

TEST(Inter, OperationAfterASubbasinFollowsItsClosingCard) {
  // The closing card of a subbasin is written in all its 80 columns, description included. This
  // differs from the boundary of other operations, where the first eight columns are kept. The
  // cards of the combine then have to be written at once again, not held.
  Generation g({"KKSB1", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS", "BA 0.25000",
                "LU  0.10    0.25   30.00", "KKC1    COMBINE", "KM      COMBINE", "HC     2",
                "ZZ"});
  g.inter();
  EXPECT_EQ(g.NOP(), 4);
  const Lines dat = g.dat();
  // Guards the iterator arithmetic below, which steps back four records from the end.
  ASSERT_GE(dat.size(), 4u);
  // SBASIN copies the closing card whole; the next operation's cards follow it.
  EXPECT_EQ(Lines(dat.end() - 4, dat.end()),
            (Lines{card80("KKC1    COMBINE"), card80("KM      COMBINE"), card80("HC     2"),
                   "ZZ      "}));
  EXPECT_EQ(g.KKTEXT, std::string(78, ' '));
}

// A "BA" card edited longer than a card keeps its text up to column 80, held in a
// subbasin or written at once outside one.
TEST(Inter, BaCardTakesNothingPastColumnEighty) {
  // The first 80 columns are a complete card and the extra text starts in column 81, so any of it
  // in the output shows that the cut failed.
  const std::string ba = card80("BA 0.25000  NOTE") + "PAST COLUMN 80";
  Generation g({"KKSB1", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS", ba,
                "LU  0.10    0.25   30.00", "KKR1", ba, "ZZ"});
  g.inter();
  const Lines dat = g.dat();
  // One copy comes from the subbasin, through SBASIN, and one from the reach, where the card is
  // written directly. The same text is expected from both paths.
  EXPECT_EQ(std::count(dat.begin(), dat.end(), ba_out(" 0.250", "  NOTE")), 2);
}

// In the usual form columns 37-41 hold " 0.50" and the hyphen stands in column 42. Here there is
// no blank after the equals sign, so the number ends in column 40 and column 41 holds the hyphen,
// which must not be read as part of the number.
TEST(Inter, SRecordInItsShortFormGivesTheLag) {
  Generation g({"KKSB1", "*S  ZONE =2,   ELEV =  0 FT,   LAG =0.75-HOURS", "BA 0.25000",
                "LU  0.10    0.25   30.00", "ZZ"});
  g.inter();
  EXPECT_FLOAT_EQ(g.run().SUBCOM.TLAG, 0.75f);
  EXPECT_EQ(g.NOP(), 4);
}

// 2.59 square kilometres are held as 1.0 square mile although the output is metric too. Code that
// reads SUBCOM.AREA can therefore count on square miles, and the conversion for output comes
// later.
TEST(Inter, MetricBaCardInASubbasinIsHeldInSquareMiles) {
  Options o;
  o.METRIC = 1;
  o.METOUT = 1;
  Generation g({"KKSB1", "*S  ZONE =2,   ELEV =  0 M ,   LAG = 0.50-HOURS", "BA 2.59000",
                "LU  2.54    6.35   30.00", "ZZ"},
               o);
  g.inter();
  EXPECT_FLOAT_EQ(g.run().SUBCOM.AREA, 1.0f);
  EXPECT_EQ(g.IWARN, 0);
}

// A subbasin without its closing card. It holds two basin-n lines that differ in class and channel
// type, two "*I" records for the same class and soil with different areas, and a soil letter in
// lower case. Each of these is checked by an expectation of its own in the test that uses it.
const Lines kLagAndLandUse = {
    "*S  ZONE =3,   ELEV =250 FT,   LAG = 0.35-HOURS",
    "*LN  L =  5280.000;  LC =  2640.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
    "*LN LU = 5 (Res:   6-8 du/ac, LDR, School); CF = 1 (DEV.); A =   10.000 ( 50.0%)",
    "*LN LU =12 (Res:   1-2 du/ac             ); CF = 2 (NAT.); A =   10.000 ( 50.0%)",
    "*I LU =  5 (Res:   6-8 du/ac, LDR, School); SOIL = B; A =   12.000 ( 60.0%)",
    "*I LU =  5 (Res:   6-8 du/ac, LDR, School); SOIL = B; A =   14.000 ( 70.0%)",
    "*I LU = 12 (Res:   1-2 du/ac             ); SOIL = d; A =    6.000 ( 30.0%)",
    "BA 0.03125",
    "LU  0.10    0.25   30.00",
};

// Nothing reaches the data file or the console, because the held cards and the progress line both
// wait for a boundary that does not come. The pass still ends normally.
TEST(Inter, LagAndLandUseRecordsFillTheSharedRecordsAndAreNotWritten) {
  // The file ends before the subbasin is closed, so nothing clears what its records left.
  Generation g(join({{"KKSB1"}, kLagAndLandUse}));
  g.inter();
  const Talwen& run = g.run();
  EXPECT_EQ(g.NOP(), 4);
  EXPECT_EQ(g.dat(), Lines{});
  EXPECT_EQ(g.console(), "");

  const Lagcom& G = run.LAGCOM;
  EXPECT_EQ(G.LT, "N");
  EXPECT_FLOAT_EQ(G.CL, 5280.0f);
  EXPECT_FLOAT_EQ(G.XLC, 2640.0f);
  EXPECT_FLOAT_EQ(G.SB, 0.01f);
  EXPECT_FLOAT_EQ(G.BN, 0.0f);  // land-use lines came: BASINN computes it
  // The first index is the channel type less one and the second the land use class less one: CF =
  // 1 with class 5 goes to [0][4], and CF = 2 with class 12 to [1][11]. The zero at [0][11] shows
  // that a share is not entered under the other channel type.
  EXPECT_FLOAT_EQ(G.BNSHR[0][4], 10.0f);
  EXPECT_FLOAT_EQ(G.BNSHR[1][11], 10.0f);
  EXPECT_FLOAT_EQ(G.BNSHR[0][11], 0.0f);

  const Subext& X = run.SUBEXT;
  // Soil groups B, C and D take the rows 0, 1 and 2, and the class less one is the column. The
  // second record for class 5 on soil B replaces 12 by 14; the two are not added up to 26.
  EXPECT_FLOAT_EQ(X.LUSHR[0][4], 14.0f);  // the later record for the same pair wins
  // The record has a lower-case "d", which must land in the same row as "D".
  EXPECT_FLOAT_EQ(X.LUSHR[2][11], 6.0f);
  EXPECT_FLOAT_EQ(X.LUSHR[1][4], 0.0f);

  // The head record and the "*I" records are held; the land-use lines are not.
  EXPECT_EQ((Lines{run.CARDS.CID.begin(), run.CARDS.CID.begin() + 6}),
            (Lines{"*L", "*I", "*I", "*I", "BA", "LU"}));
  EXPECT_EQ(run.SUBCOM.IZ, 3);
  EXPECT_EQ(run.SUBCOM.IE, 250);
}

// With no land-use lines after the head record there is nothing to compute n from, so the 0.050 on
// the record stands. When such lines follow, BN is set to 0 first and worked out later. The four
// held cards are the "*L" head, "BA", "LU" and "ZZ".
TEST(Inter, BasinNRecordWithoutLandUseLinesKeepsItsN) {
  Generation g({"KKSB1", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.35-HOURS",
                "*LN  L =  5280.000;  LC =  2640.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
                "BA 0.03125", "LU  0.10    0.25   30.00", "ZZ"});
  g.inter();
  EXPECT_FLOAT_EQ(g.run().LAGCOM.BN, 0.05f);
  EXPECT_EQ(g.run().CARDS.NCARD, 4);
  EXPECT_EQ(g.NOP(), 4);
}

// One head record gives the overland data and the rows after it fill the reach arrays in order,
// with NR as their count. The rows are taken into the table and do not count as held cards.
TEST(Inter, TravelTimeRecordsFillTheReachTable) {
  Generation g({"KKSB1", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.35-HOURS",
                "*LC  LU =R  SO =0.020  LG =  400.000  SG =0.010  SS =0.000",
                "*LC   1  TYPE = P  L = 1200.000  S =0.005  D/W =  2.0  Q =   0.0  n =0.013",
                "*LC   2  TYPE = C  L =  800.000  S =0.010  D/W = 10.0  Q =   0.0  n =0.035",
                "BA 0.03125", "LU  0.10    0.25   30.00", "ZZ"});
  // Values are planted in the third row, beyond the two that this subbasin has. They must be
  // cleared to a blank type and a zero length, otherwise a reach of an earlier subbasin would be
  // left in the table.
  g.run().LAGCOM.TY[2] = "X";  // left from an earlier subbasin
  g.run().LAGCOM.L[2] = 99.0f;
  g.inter();
  const Lagcom& G = g.run().LAGCOM;
  EXPECT_EQ(G.LT, "C");
  EXPECT_EQ(G.LU, "R");
  EXPECT_FLOAT_EQ(G.SO, 0.02f);
  EXPECT_FLOAT_EQ(G.LG, 400.0f);
  EXPECT_FLOAT_EQ(G.SG, 0.01f);
  EXPECT_EQ(G.NR, 2);
  EXPECT_EQ(G.TY[0], "X");  // read as "P"; the lag computation bypasses the unknown type
  EXPECT_EQ(G.TY[1], "C");
  EXPECT_EQ(G.TY[2], " ");
  EXPECT_FLOAT_EQ(G.L[0], 1200.0f);
  EXPECT_FLOAT_EQ(G.L[2], 0.0f);
  EXPECT_FLOAT_EQ(G.S[1], 0.01f);
  EXPECT_FLOAT_EQ(G.D[1], 10.0f);
  EXPECT_FLOAT_EQ(G.XN[0], 0.013f);
  EXPECT_EQ(g.run().CARDS.NCARD, 4);  // "*L" head, "BA", "LU", "ZZ"
}

// A subbasin whose "LU" card holds no loss rate and no percent impervious keeps them at 0,
// whatever averages an earlier subbasin left; one with "*I" records gets them from its
// own land use.
TEST(Inter, ZeroLossesOfTheLuCardAreKeptOrComputedFromTheLandUse) {
  // Both runs start with the same stale averages and the same "LU" card, so the land-use record is
  // the one difference between them.
  for (const bool with_land_use : {false, true}) {
    Lines ops = {"KKSB1", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS"};
    if (with_land_use) {
      // The area equals that of the "BA" card, so the single class covers the whole subbasin and
      // its values come through unmixed.
      ops.push_back("*I LU =  5 (Res:   6-8 du/ac, LDR, School); SOIL = B; A =    0.250 (100.0%)");
    }
    ops.insert(ops.end(), {"BA 0.25000", "LU  0.10    0.00    0.00", "ZZ"});
    Generation g(ops);
    // Averages that would give 45 percent impervious and a loss rate of 0.30 if a zero on the "LU"
    // card were taken as a request to use them.
    g.run().SUBEXT.AVIMP = 0.45f;
    g.run().SUBEXT.AVINF = 0.30f;
    g.inter();
    // Class 5 on soil group B: impervious 0.75, 0.167 inches per hour.
    EXPECT_FLOAT_EQ(g.run().SUBCOM.SIR, with_land_use ? 0.167f : 0.0f) << with_land_use;
    EXPECT_FLOAT_EQ(g.run().SUBEXT.XIMP, with_land_use ? 75.0f : 0.0f) << with_land_use;
    EXPECT_EQ(g.run().SUBCOM.IP, with_land_use ? 75 : 0) << with_land_use;
  }
}

// The area of both land-use records equals the 0.250 of the "BA" card, so neither sum is reported
// and the warning flag stays 0. The lag on the "*S" record is 0.50 and the n on the head record
// 0.050; both must give way to the computed 0.4192 and 0.039.
TEST(Inter, LossesAndLagAreRecomputedFromTheLandUseAndLagRecords) {
  // Basin n from developed class 1 (0.030 x 1.3 for 100 years); L 1 mile, Lc 0.5 mile,
  // slope 52.8 feet per mile: lag 26 x 0.039 x (0.5 / 52.8^0.5)^0.33 = 0.4192 hours. The
  // "LU" card's loss rate and percent impervious give way to class 9 on soil group C.
  Generation g({"KKSB1", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS",
                "*LN  L =  5280.000;  LC =  2640.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
                "*LN LU = 1 (Highways, Parking            ); CF = 1 (DEV.); A =    0.250 (100.0%)",
                "*I LU =  9 (Res:   4-6 du/ac             ); SOIL = C; A =    0.250 (100.0%)",
                "BA 0.25000", "LU  0.10    0.45   45.00", "ZZ"});
  g.inter();
  EXPECT_NEAR(g.run().LAGCOM.BN, 0.039f, 1e-6f);
  EXPECT_NEAR(g.run().SUBCOM.TLAG, 0.4192f, 0.0001f);
  EXPECT_FLOAT_EQ(g.run().SUBCOM.SIR, 0.10f);
  EXPECT_FLOAT_EQ(g.run().SUBEXT.XIMP, 40.0f);
  EXPECT_EQ(g.IWARN, 0);
  const Lines dat = g.dat();
  // The initial loss of 0.10 is taken from the card, while the other two fields show the computed
  // values in place of 0.45 and 45.00. This checks what is written, beyond the values left in
  // memory.
  EXPECT_NE(std::find(dat.begin(), dat.end(), "LU  0.10    0.10   40.00"), dat.end());
}

// L is 2 miles, Lc 1 mile and the slope 52.8 feet per mile: 26 x 0.147 x (2 / 52.8^0.5)^0.33 =
// 2.497 hours, above the maximum of 1.5. The lag is reported but not reduced.
TEST(Inter, ComputedLagAboveTheMaximumIsReportedByLagAndAgainByTheLagCheck) {
  // Basin n 0.147: lag 2.50 hours, kept by the basin-n method.
  Generation g({"KKSB1", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 2.50-HOURS",
                "*LN  L = 10560.000;  LC =  5280.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.147",
                "BA 1.00000", "LU  0.10    0.45   45.00", "ZZ"});
  g.inter();
  const Lines block = {"* ",
                       "*  SUBBASIN LAG OF  2.50-HOURS IS GREATER THAN THE MAXIMUM",
                       "*  LAG RECOMMENDED FOR ACCURATE HYDROGRAPH REPRESENTATION",
                       "*  FOR THE SELECTED STORM DURATION.",
                       "*  SUBDIVIDING THE SUBBASIN MAY BE APPROPRIATE.",
                       "* "};
  const Lines dat = g.dat();
  // The same six lines twice, first from the lag computation and then from the check before
  // generation. Two blocks still leave the warning flag at 1.
  EXPECT_EQ(Lines(dat.begin(), dat.begin() + 12), join({block, block}));
  EXPECT_NEAR(g.run().SUBCOM.TLAG, 2.497f, 0.001f);
  EXPECT_EQ(g.IWARN, 1);
}

// Two things are incomplete at once: the areas of the land use add up to 12.000 against an area of
// 0.250, and LC is zero. The blocks must come in that order, and the lag falls back to 5 minutes.
TEST(Inter, LandUseWarningComesBeforeTheLagsAndNeedsTheDataFile) {
  const Lines ops = {"KKSB1",
                     "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS",
                     "*LN  L =  5280.000;  LC =     0.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
                     "*I LU =  9 (Res:   4-6 du/ac             ); SOIL = C; A =   12.000 (100.0%)",
                     "BA 0.25000",
                     "LU  0.10    0.45   45.00",
                     "ZZ"};
  // The computed values have to be the same in both passes. With IOUT 3 there is no data file, so
  // no block is written and the warning flag stays 0 even though the lag was replaced.
  for (const std::int32_t IOUT : {1, 3}) {
    Options o;
    o.IOUT = IOUT;
    o.open_data_file = IOUT != 3;
    Generation g(ops, o);
    g.inter();
    EXPECT_FLOAT_EQ(g.run().SUBCOM.TLAG, 5.0f / 60.0f) << IOUT;
    EXPECT_FLOAT_EQ(g.run().SUBCOM.SIR, 0.10f) << IOUT;
    EXPECT_EQ(g.IWARN, IOUT == 3 ? 0 : 1) << IOUT;
    if (IOUT == 3) continue;
    const Lines dat = g.dat();
    // Nine lines for the land-use sum and four for the lag equation make the thirteen compared
    // here.
    const Lines blocks(dat.begin(), dat.begin() + 13);
    EXPECT_EQ(blocks,
              (Lines{"* ", "*  *** WARNING ***  I&I",
                     "*  SUM OF ENTERED VALUES DOES NOT EQUAL EXPECTED TOTAL.",
                     "*  EXPECTED TOTAL SHOULD BE;", "*         100 FOR ENTRY IN PERCENT,",
                     "*         1.0 FOR ENTRY IN DECIMAL,", "*       0.250 FOR ENTRY IN SQ MI.  ",
                     "*  SUM OF ENTERED VALUES EQUALS  12.000", "* ", "*",
                     "*  INCOMPLETE SUBBASIN-N LAG EQUATION DATA.",
                     "*  SUBBASIN LAG SET TO MIMIMUM ALLOWABLE LAG.", "* "}));
    // The subbasin's own cards follow directly. The lag was already set to the minimum, so the
    // later check of the limits adds no block of its own.
    EXPECT_EQ(dat[13].substr(0, 2), "PB");
  }
}

// The file ends in a "*!" state record instead of "ZZ", and that record does not close an
// operation. SB1 is closed by the "KKSB2" card and generated; SB2 has all its cards but no
// boundary, so it is left out and the pass ends normally.
TEST(Inter, PausedProjectLeavesItsLastOperationOut) {
  Generation g({"KKSB1", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS", "BA 0.25000",
                "LU  0.10    0.25   30.00", "KKSB2",
                "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.40-HOURS", "BA 0.50000",
                "LU  0.10    0.25   30.00",
                "*!  5 6 1  5 0 1    10.000  2     0.750  0  0  0  SB2      0"});
  g.inter();
  EXPECT_EQ(g.NOP(), 4);
  EXPECT_EQ(g.console(), progress("SB1       "));  // SB2 is not generated
  EXPECT_EQ(g.run().CARDS.NCARD, 3);               // SB1's "BA", "LU" and closing "KK"
  const Lines dat = g.dat();
  ASSERT_FALSE(dat.empty());
  EXPECT_EQ(dat.back(), card80("KKSB2"));  // SB1's closing card, the last one written
}

// The ten columns of the name cut the description of SB2 and pad the others, and a control
// character in a name is shown as "?". The literal is split after \x13 because a hexadecimal
// escape takes all the digits that follow, and B and 3 would be read as part of it.
TEST(Inter, ProgressLinesNameEverySubbasin) {
  Generation g({"KKSB1", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS", "BA 0.25000",
                "LU  0.10    0.25   30.00", "KKSB2     UPPER BASIN",
                "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.40-HOURS", "BA 0.50000",
                "LU  0.10    0.25   30.00",
                "KKS\x13"
                "B3",
                "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.40-HOURS", "BA 0.50000",
                "LU  0.10    0.25   30.00", "ZZ"});
  g.inter();
  EXPECT_EQ(g.console(), progress("SB1       ") + progress("SB2     UP") + progress("S?B3      "));
}

// Just the start of the console text is compared, so output after the progress line does not
// matter here. No reply is supplied, since a run without an error does not ask for one.
TEST(Inter, ProgressLineOfAnInteractiveRunCarriesTheBoxCharacter) {
  Options o;
  o.IBATCH = 0;
  Generation g({"KKSB1", "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS", "BA 0.25000",
                "LU  0.10    0.25   30.00", "ZZ"},
               o);
  g.inter();
  const std::string line = std::string(" ") + kBar + "  PROCESSING SUBBASIN SB1       \n";
  EXPECT_EQ(g.console().substr(0, line.size()), line);
}

// ---- Lag limits ---------------------------------------------------------------------

struct LagCase {
  const char* name;
  // Five characters exactly, because the text is pasted into a record read by columns. The shorter
  // values have a leading blank, as in " 0.05", and "0.084" fills the field.
  std::string lag;  // columns 37-41 of the "*S" record
  std::int32_t IOUT;
  Lines warning;
  float TLAG;  // the lag handed to SBASIN
};

void PrintTo(const LagCase& c, std::ostream* os) { *os << c.name; }

class LagLimits : public ::testing::TestWithParam<LagCase> {};

// Covers both effects of a limit: the block at the head of the data file and the lag that SBASIN
// receives. The warning flag follows from whether a block is expected.
TEST_P(LagLimits, AreCheckedBeforeTheSubbasinIsGenerated) {
  const LagCase& c = GetParam();
  Options o;
  o.IOUT = c.IOUT;
  o.open_data_file = c.IOUT != 3;
  Generation g({"KKSB1", "*S  ZONE =2,   ELEV =  0 FT,   LAG =" + c.lag + "-HOURS", "BA 0.25000",
                "LU  0.10    0.25   30.00", "ZZ"},
               o);
  g.inter();
  EXPECT_FLOAT_EQ(g.run().SUBCOM.TLAG, c.TLAG);
  EXPECT_EQ(g.IWARN, c.warning.empty() ? 0 : 1);
  if (c.IOUT == 3) return;
  const Lines dat = g.dat();
  // Without this check the range below could run past the end of a short file.
  ASSERT_GE(dat.size(), c.warning.size());
  EXPECT_EQ(Lines(dat.begin(), dat.begin() + static_cast<std::ptrdiff_t>(c.warning.size())),
            c.warning);
  // An empty expected block compares equal to any file, so the absence of a warning needs its own
  // check: the first record must not start a comment block.
  if (c.warning.empty()) {
    EXPECT_TRUE(dat.empty() || dat.front().substr(0, 2) != "* ");
  }
}

// The comparison with the minimum is made in whole minutes for the report: 0.07 x 60 = 4.2 shows
// as 4 and is reported, while 0.08 x 60 = 4.8 rounds to 5 and is not. 0.084 x 60 = 5.04 is over
// the minimum and keeps its value. A lag above the maximum is reported and kept, and one equal to
// it passes. With IOUT 3 even 0.05 goes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Inter, LagLimits,
    ::testing::Values(LagCase{"BelowTheMinimum",
                              " 0.05",
                              1,
                              {"* ", "*  SUBBASIN LAG OF   3-MINUTES IS LESS THAN THE MINIMUM",
                               "*  LAG ESTABLISHED FOR ACCURATE HYDROGRAPH REPRESENTATION",
                               "*  BY THIS PREPROCESSOR.", "* ",
                               "*  LAG TIME FOR THIS SUBBASIN HAS BEEN SET TO  5-MINUTES.", "* "},
                              5.0f / 60.0f},
                      LagCase{"FourMinutesBelowTheMinimum",
                              " 0.07",
                              1,
                              {"* ", "*  SUBBASIN LAG OF   4-MINUTES IS LESS THAN THE MINIMUM",
                               "*  LAG ESTABLISHED FOR ACCURATE HYDROGRAPH REPRESENTATION",
                               "*  BY THIS PREPROCESSOR.", "* ",
                               "*  LAG TIME FOR THIS SUBBASIN HAS BEEN SET TO  5-MINUTES.", "* "},
                              5.0f / 60.0f},
                      // 0.08 hours, the minimum as entry stores it, rounds to 5 minutes: it
                      // is raised to 5 minutes without a block or a warning.
                      LagCase{"RoundsToTheMinimum", " 0.08", 1, {}, 5.0f / 60.0f},
                      LagCase{"AboveTheMaximum",
                              " 1.60",
                              2,
                              {"* ", "*  SUBBASIN LAG OF  1.60-HOURS IS GREATER THAN THE MAXIMUM",
                               "*  LAG RECOMMENDED FOR ACCURATE HYDROGRAPH REPRESENTATION",
                               "*  FOR THE SELECTED STORM DURATION.",
                               "*  SUBDIVIDING THE SUBBASIN MAY BE APPROPRIATE.", "* "},
                              1.6f},
                      LagCase{"AtTheMaximum", " 1.50", 1, {}, 1.5f},
                      LagCase{"AtTheMinimum", "0.084", 1, {}, 0.084f},
                      LagCase{"NotCheckedForTheSummaryOnly", " 0.05", 3, {}, 0.05f}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Fatal errors -------------------------------------------------------------------

struct FatalCase {
  const char* name;
  Lines operations;
  // Cards written ahead of the failure stay in the data file; a fatal error does not take them
  // back.
  Lines before;   // written to the data file before the error
  // The batch test compares the first line alone, so a case gives one line here. The window may
  // say the same in two or three lines, which is why it has a list of its own.
  Lines message;  // the fatal error's text
  Lines window;   // the error window's message lines
  // Errors found while a record is read, or when the card count is exceeded, come before the
  // progress line. A missing "BA" or "LU" card is noticed when the subbasin is closed, after that
  // line was shown.
  bool subbasin;  // the error comes at a subbasin's boundary, after its progress line
};

void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }

class FatalError : public ::testing::TestWithParam<FatalCase> {};

// The block is the last thing in the data file: a comment line, the message and an empty record.
// No "ZZ" card follows, because the pass stops before the boundary is written.
TEST_P(FatalError, EndsThePassWithItsBlockInABatchRun) {
  const FatalCase& c = GetParam();
  Generation g(c.operations);
  g.inter();
  EXPECT_EQ(g.NOP(), 6);
  EXPECT_EQ(g.dat(), join({c.before, {"* ", "*  *** FATAL ERROR ***  " + c.message.front(), ""}}));
  EXPECT_EQ(g.console(), c.subbasin ? progress("SB1       ") : "");
  EXPECT_EQ(g.IWARN, 0);
}

// The same operations with IBATCH 0. The message goes to the console in place of the data file,
// which keeps just the cards written before. The single empty reply answers the prompt at the foot
// of the window.
TEST_P(FatalError, EndsThePassWithItsWindowInAnInteractiveRun) {
  const FatalCase& c = GetParam();
  Options o;
  o.IBATCH = 0;
  o.replies = "\n";
  Generation g(c.operations, o);
  g.inter();
  EXPECT_EQ(g.NOP(), 6);
  EXPECT_EQ(g.dat(), c.before);
  const std::string line = std::string(" ") + kBar + "  PROCESSING SUBBASIN SB1       \n";
  EXPECT_EQ(g.console(), (c.subbasin ? line : "") + error_window(c.window));
}

// Unit 6 is not open, so an attempt to write the block there would raise an input/output failure
// and the test would end with an exception. The pass must still report the fatal end through NOP.
TEST_P(FatalError, WritesNothingWhenOnlyTheSummaryIsWanted) {
  const FatalCase& c = GetParam();
  Options o;
  o.IOUT = 3;
  o.open_data_file = false;
  Generation g(c.operations, o);
  g.inter();
  EXPECT_EQ(g.NOP(), 6);
}

// n comment cards, as they stand in the intermediate file or, `written`, in the data file.
Lines comments(int n, bool written = false) {
  // The cards are numbered from 1, so a card that is lost, doubled or out of order shows up in the
  // comparison.
  Lines out;
  for (int i = 1; i <= n; ++i) {
    const std::string c = "* NOTE " + std::to_string(i);
    out.push_back(written ? card80(c) : c);
  }
  return out;
}

Lines reach_rows(int n) {
  Lines out;
  for (int i = 1; i <= n; ++i) {
    // The row number is set flush right in three columns, as 1, 10 and 100 need two, one and no
    // blanks before them. The fields after it are read by column and would shift without this.
    out.push_back("*LC " +
                  std::string(i < 10    ? "  "
                              : i < 100 ? " "
                                        : "") +
                  std::to_string(i) +
                  "  TYPE = P  L =  100.000  S =0.005  D/W =  2.0  Q =   0.0  n =0.013");
  }
  return out;
}

// A valid record for subbasins where the lag is not the point: 0.50 hours lies between the
// 5-minute minimum and the 1.5-hour maximum, so it adds no warning block.
const std::string kS = "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS";
const std::string kLcHead = "*LC  LU =R  SO =0.020  LG =  400.000  SG =0.010  SS =0.000";

// The records with a bad class, channel type or soil fail as they are read, so those cases need no
// closing card. The closing card counts toward the limit of 100: 100 comments and "ZZ" make 101,
// and so do 98 comments with "BA", "LU" and "ZZ". The "*S" record does not count.
INSTANTIATE_TEST_SUITE_P(
    Inter, FatalError,
    ::testing::Values(
        FatalCase{"UnsupportedSoil",
                  {"KKSB1", "KM      NORTH", kS,
                   "*I LU =  9 (Res:   4-6 du/ac             ); SOIL = A; A =   20.000 (100.0%)"},
                  {card80("KM      NORTH")},
                  {"UNSUPPORTED SOIL TYPE - \"A\"."},
                  {"UNSUPPORTED SOIL TYPE - \"A\"."},
                  false},
        FatalCase{"LandUseClassOutOfRange",
                  {"KKSB1", kS,
                   "*I LU = 19 (                             ); SOIL = B; A =   20.000 (100.0%)"},
                  {},
                  {"LAND USE INDEX OF 19 IS OUT OF RANGE."},
                  {"LAND USE INDEX OUT OF RANGE.", "LAND USE INDEX = 19 (1-18 ACCEPTABLE)."},
                  false},
        FatalCase{
            "BasinNLandUseClassOutOfRange",
            {"KKSB1", kS,
             "*LN  L =  5280.000;  LC =  2640.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
             "*LN LU = 0 (                             ); CF = 1 (DEV.); A =   10.000 ( 50.0%)"},
            {},
            {"LAND USE INDEX ( 0) OR CHANNEL TYPE INDEX (1) OUT OF RANGE."},
            {"LAND USE OR CHANNEL TYPE INDEX OUT OF RANGE.",
             "LAND USE INDEX =  0 (1-18 ACCEPTABLE).", "CHANNEL TYPE INDEX = 1 (1-2 ACCEPTABLE)."},
            false},
        FatalCase{
            "ChannelTypeOutOfRange",
            {"KKSB1", kS,
             "*LN  L =  5280.000;  LC =  2640.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
             "*LN LU =12 (Res:   1-2 du/ac             ); CF = 3 (NAT.); A =   10.000 ( 50.0%)"},
            {},
            {"LAND USE INDEX (12) OR CHANNEL TYPE INDEX (3) OUT OF RANGE."},
            {"LAND USE OR CHANNEL TYPE INDEX OUT OF RANGE.",
             "LAND USE INDEX = 12 (1-18 ACCEPTABLE).", "CHANNEL TYPE INDEX = 3 (1-2 ACCEPTABLE)."},
            false},
        FatalCase{"TooManyReachRows",
                  join({{"KKSB1", kS, kLcHead}, reach_rows(101)}),
                  {},
                  {"TO MANY *LC CARDS."},
                  {"TO MANY *LC CARDS."},
                  false},
        FatalCase{"NoBaCard",
                  {"KKSB1", kS, "LU  0.10    0.25   30.00", "ZZ"},
                  {},
                  {"NO \"BA\" CARD FOUND IN SUBBASIN DATA."},
                  {"NO \"BA\" CARD FOUND IN SUBBASIN DATA."},
                  true},
        FatalCase{"NoBaCardComesBeforeNoLuCard",
                  {"KKSB1", kS, "ZZ"},
                  {},
                  {"NO \"BA\" CARD FOUND IN SUBBASIN DATA."},
                  {"NO \"BA\" CARD FOUND IN SUBBASIN DATA."},
                  true},
        FatalCase{"NoLuCard",
                  {"KKSB1", kS, "BA 0.25000", "ZZ"},
                  {},
                  {"NO \"LU\" CARD FOUND IN SUBBASIN DATA."},
                  {"NO \"LU\" CARD FOUND IN SUBBASIN DATA."},
                  true},
        // After a "PI" card the subbasin's "BA" and "LU" cards are written at once, so the
        // subbasin has none held.
        FatalCase{"PiCardBeforeTheAreaCard",
                  {"KKSB1", kS, "PI 0.010   0.020   0.030", "BA 0.25000",
                   "LU  0.10    0.25   30.00", "ZZ"},
                  {ba_out(" 0.250"), card80("LU  0.10    0.25   30.00")},
                  {"NO \"BA\" CARD FOUND IN SUBBASIN DATA."},
                  {"NO \"BA\" CARD FOUND IN SUBBASIN DATA."},
                  true},
        FatalCase{"MoreThan100CardsInAnOperation",
                  join({{"KKC1"}, comments(100), {"ZZ"}}),
                  comments(100, true),
                  {"MORE THAN 100 CARDS FOUND IN OPERATION \"C1\"."},
                  {"MORE THAN 100 CARDS FOUND IN OPERATION \"C1\"."},
                  false},
        FatalCase{
            "MoreThan100CardsInASubbasin",
            join({{"KKSB1", kS}, comments(98), {"BA 0.25000", "LU  0.10    0.25   30.00", "ZZ"}}),
            {},
            {"MORE THAN 100 CARDS FOUND IN OPERATION \"SB1\"."},
            {"MORE THAN 100 CARDS FOUND IN OPERATION \"SB1\"."},
            false}),
    [](const auto& p) { return std::string(p.param.name); });

// The largest operations that pass, each one card below its fatal case: 99 comments with "ZZ", and
// 97 comments with "BA", "LU" and "ZZ", make exactly 100.
TEST(Inter, HundredCardsFitInAnOperation) {
  Generation reach(join({{"KKC1"}, comments(99), {"ZZ"}}));
  reach.inter();
  EXPECT_EQ(reach.NOP(), 4);
  EXPECT_EQ(reach.dat(), join({comments(99, true), {"ZZ      "}}));

  Generation subbasin(
      join({{"KKSB1", kS}, comments(97), {"BA 0.25000", "LU  0.10    0.25   30.00", "ZZ"}}));
  subbasin.inter();
  EXPECT_EQ(subbasin.NOP(), 4);
  // The held cards fill all 100 places, with the closing card in the last one. A smaller table or
  // an earlier limit would lose the card that closes the subbasin.
  EXPECT_EQ(subbasin.run().CARDS.NCARD, 100);
  EXPECT_EQ(subbasin.run().CARDS.CID[99], "ZZ");
}

// The other side of the case with 101 rows, which is fatal: 100 rows are all taken and counted.
TEST(Inter, HundredReachRowsFitATravelTimeRecord) {
  Generation g(join(
      {{"KKSB1", kS, kLcHead}, reach_rows(100), {"BA 0.25000", "LU  0.10    0.25   30.00", "ZZ"}}));
  g.inter();
  EXPECT_EQ(g.NOP(), 4);
  EXPECT_EQ(g.run().LAGCOM.NR, 100);
}

// ---- Cards that do not read, and files that end early -----------------------------------

class BadCard : public ::testing::TestWithParam<std::string> {};

// A field that does not read is not a fatal error of the interpreter with its block or window; it
// leaves INTER as an exception that carries the error, the unit and the message.
TEST_P(BadCard, EndsTheProgramWithTheInputOutputFailure) {
  Generation g({"KKX1", GetParam(), "ZZ"});
  try {
    g.inter();
    // Reached when INTER returns normally. FAIL records a fatal failure and returns from the test,
    // so the handler below is not involved.
    FAIL() << "the card read";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.error(), IoError::bad_field);
    EXPECT_EQ(failure.unit(), 7);
    const std::string m = failure.message();
    // rfind with position 0 tests for a prefix. The line number between the prefix and the tail is
    // left open, so the test does not depend on its value.
    EXPECT_EQ(m.rfind("INPUT/OUTPUT FAILURE IN INTER AT LINE ", 0), 0u) << m;
    const std::string tail = ": ERROR 2, READ ON UNIT 7.";
    EXPECT_EQ(m.substr(m.size() - tail.size()), tail) << m;
  }
}

// Each record has one letter inside a numeric field and is otherwise well formed. They stand in an
// operation with no "*S" record, or bring it themselves, so the fields are read whether or not a
// subbasin is open. With no name generator given, GoogleTest numbers the cases.
INSTANTIATE_TEST_SUITE_P(
    Inter, BadCard,
    ::testing::Values(
        "*S  ZONE =X,   ELEV =  0 FT,   LAG = 0.50-HOURS",
        "*S  ZONE =2,   ELEV =  0 FT,   LAG = A.50-HOURS",
        "*I LU = X5 (Res:   6-8 du/ac, LDR, School); SOIL = B; A =   12.000 ( 60.0%)",
        "*LN  L =  52X0.000;  LC =  2640.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
        "*LC  LU =R  SO =0.0X0  LG =  400.000  SG =0.010  SS =0.000", "BA 0.2X000",
        "LU  0.10    0.X5   30.00",
        "*RS  REACH LENGTH =  2000.000 FT,  AVG. VELOC. =  X.0 FPS,  NO. OF STEPS = 0"));

// The head record of each group is valid and the line after it is not. The failure must therefore
// also come through from the reading of the lines that belong to a head record.
TEST(Inter, BadLinesInsideLagRecordGroupsEndTheProgram) {
  for (const Lines& group :
       {Lines{"*LN  L =  5280.000;  LC =  2640.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
              "*LN LU = 5 (Res:   6-8 du/ac, LDR, School); CF = 1 (DEV.); A =   1X.000 ( 50.0%)"},
        Lines{kLcHead,
              "*LC   1  TYPE = P  L = 1200.000  S =0.0X5  D/W =  2.0  Q =   0.0  n =0.013"}}) {
    Generation g(join({{"KKSB1", kS}, group, {"ZZ"}}));
    EXPECT_THROW(g.inter(), IoFailure);
  }
}

// A file that ends inside an operation, even in the middle of a record group, ends the
// pass normally: everything before that operation is in the data file.
TEST(Inter, FileEndingInsideAnOperationKeepsWhatCameBefore) {
  // Two complete sets of cards without a final "ZZ". Outside a subbasin cards are written as they
  // come, so those of the second operation are in the file although it is not closed.
  const Lines before = {"KKC1", "KM      COMBINE", "HC     2", "KKR2", "RM     3    0.50     0.2"};
  const Lines written = {card80("KM      COMBINE"), card80("HC     2"), "KKR2    ",
                         card80("RM     3    0.50     0.2")};
  // The four endings are: inside the reach, after an "*S" record, after a basin-n head that may be
  // followed by more lines, and after a reach row. In the last three the "KKSB3" card closes the
  // reach and is written in eight columns, while the subbasin itself leaves no trace, not even a
  // progress line.
  for (const Lines& rest :
       {Lines{}, Lines{"KKSB3", kS},
        Lines{"KKSB3", kS,
              "*LN  L =  5280.000;  LC =  2640.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.050"},
        Lines{"KKSB3", kS, kLcHead, reach_rows(1).front()}}) {
    Generation g(join({before, rest}));
    g.inter();
    EXPECT_EQ(g.NOP(), 4);
    EXPECT_EQ(g.dat(), join({written, rest.empty() ? Lines{} : Lines{"KKSB3   "}}));
    EXPECT_EQ(g.console(), "");
  }
}

// ---- Units and outputs --------------------------------------------------------------

TEST(Inter, SubbasinDataWrittenInTheInputUnitsIsReported) {
  // The reach comes first and has no cards with units, so its boundary gets no warning. The "LU"
  // card in the second operation is copied as it stands, outside a subbasin, and the warning is
  // placed before the card that closes that operation.
  const Lines ops = {"KKR1", "RM     3    0.50     0.2", "KKX1", "LU  0.10    0.25   30.00", "ZZ"};
  const Lines warning = {"* ", "*  NO \"*S\" CARD WAS FOUND FOR THIS SUBBASIN.",
                         "*  DATA IN THIS SUBBASIN HAS NOT BEEN CONVERTED TO THE DESIRED",
                         "*  SYSTEM OF UNITS.", "* "};
  Options metric_output;
  metric_output.METOUT = 1;
  Generation g(ops, metric_output);
  g.inter();
  EXPECT_EQ(
      g.dat(),
      join({{card80("RM     3    0.50     0.2"), "KKX1    ", card80("LU  0.10    0.25   30.00")},
            warning,
            {"ZZ      "}}));
  EXPECT_EQ(g.IWARN, 1);

  // The same operations with equal input and output units as a control: the four records are the
  // "RM", "KKX1", "LU" and "ZZ" cards, with nothing between them.
  Generation same_units(ops);
  same_units.inter();
  EXPECT_EQ(same_units.IWARN, 0);
  EXPECT_EQ(same_units.dat().size(), 4u);
}

const Lines kUnitsWarning = {"* ", "*  NO \"*S\" CARD WAS FOUND FOR THIS SUBBASIN.",
                             "*  DATA IN THIS SUBBASIN HAS NOT BEEN CONVERTED TO THE DESIRED",
                             "*  SYSTEM OF UNITS.", "* "};

struct UnitsCase {
  const char* name;
  std::int32_t METRIC, METOUT;
  // Generation reads past the "KK" card and the test adds the closing "ZZ", so a case lists what
  // lies between them.
  Lines cards;    // the operation's cards after its "KK" card
  Lines written;  // what the data file gets for them
  bool warned;
};

void PrintTo(const UnitsCase& c, std::ostream* os) { *os << c.name; }

class UnitsWarning : public ::testing::TestWithParam<UnitsCase> {};

// An operation that copied cards in the input units gets the warning at its closing card,
// when the output units differ; cards that carry no units, or were converted (reach and
// diversion cards among them), do not.
TEST_P(UnitsWarning, FollowsTheCardsCopiedUnconverted) {
  // The warning, when there is one, has to stand between the operation's last card and its closing
  // card, so the whole file is compared in order.
  const UnitsCase& c = GetParam();
  Options o;
  o.METRIC = c.METRIC;
  o.METOUT = c.METOUT;
  Lines ops = {"KKX1"};
  ops.insert(ops.end(), c.cards.begin(), c.cards.end());
  ops.push_back("ZZ");
  Generation g(ops, o);
  g.inter();
  EXPECT_EQ(g.dat(), join({c.written, c.warned ? kUnitsWarning : Lines{}, {"ZZ      "}}));
  EXPECT_EQ(g.IWARN, c.warned ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Inter, UnitsWarning,
    ::testing::Values(
        UnitsCase{"ChannelCardToMetric",
                  0,
                  1,
                  {"RD 1500.  0.0100   0.013            TRAP    10.0     2.0"},
                  {"RD  457.  0.0100  0.0130            TRAP    3.05    2.00"},
                  false},
        UnitsCase{"StorageTableToEnglish",
                  1,
                  0,
                  {"SV   0.0    10.0    25.0"},
                  {"SV   0.0     8.1    20.2"},
                  false},
        UnitsCase{"DiversionTableToMetric",
                  0,
                  1,
                  {"DI     0     100     200"},
                  {"DI  0.00    2.83    5.67"},
                  false},
        UnitsCase{"ChannelCardSameUnits",
                  0,
                  0,
                  {"RD 1500.  0.0100   0.013            TRAP    10.0     2.0"},
                  {"RD 1500.  0.0100  0.0130            TRAP   10.00    2.00"},
                  false},
        UnitsCase{"MuskingumCardHasNoUnits",
                  0,
                  1,
                  {"KM      REACH", "RM     3    0.50     0.2"},
                  {card80("KM      REACH"), card80("RM     3    0.50     0.2")},
                  false},
        UnitsCase{"CombineHasNoUnits", 0, 1, {"HC     2"}, {card80("HC     2")}, false},
        UnitsCase{"AreaCardIsConverted", 0, 1, {"BA 1.00000"}, {ba_out(" 2.590")}, false}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Reach and diversion cards in generation -------------------------------------------

std::string tens(std::string_view zero, int n) {
  // Repeats the given field n times, so a full card can be written as its first values and a run
  // of equal ones. The caller supplies the field's full width of eight columns, blanks included.
  std::string s;
  for (int i = 0; i < n; ++i) s += zero;
  return s;
}

struct ReachCase {
  const char* name;
  std::int32_t METRIC, METOUT;
  Lines cards;    // the reach's cards after its "KK" card
  Lines written;  // what the data file gets for them
  std::int32_t IWARN;
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class ReachCard : public ::testing::TestWithParam<ReachCase> {};

// The whole data file is compared, so notes and warnings that a reach card brings with it have to
// appear in the right place around the card.
TEST_P(ReachCard, IsWrittenInTheOutputUnits) {
  const ReachCase& c = GetParam();
  Options o;
  o.METRIC = c.METRIC;
  o.METOUT = c.METOUT;
  Lines ops = {"KKR1"};
  ops.insert(ops.end(), c.cards.begin(), c.cards.end());
  ops.push_back("ZZ");
  Generation g(ops, o);
  g.inter();
  EXPECT_EQ(g.dat(), join({c.written, {"ZZ      "}}));
  EXPECT_EQ(g.IWARN, c.IWARN);
}

// A full card of ten values: two columns of identifier, one field of six and nine fields of eight
// make 80 columns. A table with more values has to go on to a second card.
const std::string kSvTwelve =
    "SV   0.0     1.0     2.0     3.0     4.0     5.0     6.0     7.0     8.0     9.0";
const Lines kNoSteps = {"* ", "* INCOMPLETE MODIFIED PULS ROUTING DATA", "* NSTPS = 3 ASSUMED",
                        "* "};

// Unlike copied cards, an "RS" card built from a record is 78 columns wide, so card80 would not
// match it.
std::string rs78(std::string_view text) {
  std::string s(text);
  s.resize(78, ' ');
  return s;
}

// Zeros at the end of a table are dropped, and with them a second card that holds nothing else;
// zeros followed by a value on the second card are kept. In the wide discharge case the layout is
// chosen for both cards, so the 5.0 of the second becomes "5.". Storage is converted by 0.81, as
// 9000 x 0.81 = 7290, and the flow of a routing card by 35.28, as 2.0 x 35.28 = 70.56. A flow of
// -1 is not converted.
INSTANTIATE_TEST_SUITE_P(
    Inter, ReachCard,
    ::testing::Values(
        ReachCase{"TrailingZerosDropped",
                  0,
                  0,
                  {"SQ   0.0    50.0   100.0" + tens("     0.0", 7)},
                  {"SQ   0.0    50.0   100.0"},
                  0},
        ReachCase{"SecondCardWithTwoValues",
                  0,
                  0,
                  {kSvTwelve, "SV  10.0    11.0"},
                  {kSvTwelve, "SV  10.0    11.0"},
                  0},
        ReachCase{"EmptySecondCardGivesOneCard",
                  0,
                  0,
                  {"SA   1.0" + tens("     2.0", 9), "SA   0.0     0.0"},
                  {"SA  1.00" + tens("    2.00", 9)},
                  0},
        ReachCase{
            "ElevationsBelowTheDatumKept", 0, 0, {"SE -10.0   -12.0"}, {"SE -10.0   -12.0"}, 0},
        ReachCase{"StorageToEnglish", 1, 0, {"SV9000.0"}, {"SV7290.0"}, 0},
        ReachCase{"StorageToEnglishWide", 1, 0, {"SV12500."}, {"SV10125."}, 0},
        ReachCase{"WideDischargeForBothCards",
                  0,
                  0,
                  {"SQ12000.    10.0", "SQ   5.0"},
                  {"SQ12000." + tens("    10.0", 1) + tens("     0.0", 8), "SQ    5."},
                  0},
        ReachCase{"MetricDischargeWide", 1, 1, {"SQ1500.0    2.25"}, {"SQ1500.0    2.25"}, 0},
        // Values that do not fit the first field take fewer decimals, never asterisks.
        ReachCase{"LargeAreaFewerDecimals", 0, 0, {"SA1000.0"}, {"SA1000.0"}, 0},
        ReachCase{"StorageToMetricFewerDecimals", 0, 1, {"SV8100.0"}, {"SV10000."}, 0},
        ReachCase{"NegativeStationFewerDecimals",
                  1,
                  1,
                  {"RX-100.0    5.00"},
                  {"RX-100.0    5.00    0.00    0.00    0.00    0.00    0.00    0.00"},
                  0},
        ReachCase{
            "DiversionOf1000Cms", 1, 1, {"DI1000.0", "DQ 100.0"}, {"DI1000.0", "DQ100.00"}, 0},
        ReachCase{"HighElevationWide",
                  0,
                  0,
                  {"RY1250.0"},
                  {"RY1250.0    0.00    0.00    0.00    0.00    0.00    0.00    0.00"},
                  0},
        ReachCase{"TwoDiversionCards",
                  0,
                  0,
                  {"DI   10." + tens("     10.", 9), "DI   20.     30."},
                  {"DI   10." + tens("     10.", 9), "DI   20.     30."},
                  0},
        ReachCase{
            "StorageTypeWithoutLeadingBlanks",
            0,
            1,
            {"RS     1STOR           5"},
            {"RS     1STOR        5.00        ", "* ", "* ERROR - ITYP ON RS CARD NOT RECOGNIZED.",
             "* CONVERSION OF UNITS NOT PERFORMED.", "* "},
            1},
        ReachCase{"StorageTypeConverted",
                  1,
                  0,
                  {"RS     1    STOR     100"},
                  {"RS     1    STOR     81.        "},
                  0},
        ReachCase{"FlowOfMinusOneKept",
                  0,
                  1,
                  {"RS     2    FLOW      -1"},
                  {"RS     2    FLOW     -1.        "},
                  0},
        ReachCase{"FlowConvertedBy3528",
                  1,
                  0,
                  {"RS     1    FLOW     2.0"},
                  {"RS     1    FLOW   70.56        "},
                  0},
        ReachCase{"PipeNoteOfThreeFeet",
                  0,
                  0,
                  {"RD 1000.  0.0100   0.013            CIRC     3.0     0.0"},
                  {"* ", "* NOTE: FULL PIPE CAPACITY IS   67.0-CFS.",
                   "* HYDROGRAPHS SUBSTANTIALLY EXCEEDING THIS CAPACITY SHOULD BE ROUTED USING",
                   "* OTHER METHODS SUCH AS MODIFIED PULS FOR PIPE AND OVERFLOW (STREET) SYSTEMS.",
                   "* ", "RD 1000.  0.0100  0.0130            CIRC    3.00    0.00"},
                  0},
        // The note is a comment: a capacity too wide for F6.1 (or F6.2) takes fewer decimals,
        // then a whole number, then the columns it needs; its card is unchanged.
        ReachCase{"PipeNoteOfALargeCulvert",
                  0,
                  0,
                  {"RD 1000.  0.0100   0.013            CIRC    20.0     0.0"},
                  {"* ", "* NOTE: FULL PIPE CAPACITY IS 10611.-CFS.",
                   "* HYDROGRAPHS SUBSTANTIALLY EXCEEDING THIS CAPACITY SHOULD BE ROUTED USING",
                   "* OTHER METHODS SUCH AS MODIFIED PULS FOR PIPE AND OVERFLOW (STREET) SYSTEMS.",
                   "* ", "RD 1000.  0.0100  0.0130            CIRC   20.00    0.00"},
                  0},
        ReachCase{"PipeNoteInFull",
                  0,
                  0,
                  {"RD 1000.  1.0000   0.013            CIRC   83.25     0.0"},
                  {"* ", "* NOTE: FULL PIPE CAPACITY IS 4779905-CFS.",
                   "* HYDROGRAPHS SUBSTANTIALLY EXCEEDING THIS CAPACITY SHOULD BE ROUTED USING",
                   "* OTHER METHODS SUCH AS MODIFIED PULS FOR PIPE AND OVERFLOW (STREET) SYSTEMS.",
                   "* ", "RD 1000.  1.0000  0.0130            CIRC   83.25    0.00"},
                  0},
        ReachCase{"MetricPipeNoteOfALargeCulvert",
                  1,
                  1,
                  {"RD 1000.  0.0100   0.013            CIRC    20.0     0.0"},
                  {"* ", "* NOTE: FULL PIPE CAPACITY IS 7169.3-CMS.",
                   "* HYDROGRAPHS SUBSTANTIALLY EXCEEDING THIS CAPACITY SHOULD BE ROUTED USING",
                   "* OTHER METHODS SUCH AS MODIFIED PULS FOR PIPE AND OVERFLOW (STREET) SYSTEMS.",
                   "* ", "RD 1000.  0.0100  0.0130            CIRC   20.00    0.00"},
                  0},
        // A negative diameter has no capacity: the incomplete-pipe block, which sets no
        // warning flag.
        ReachCase{"PipeOfNegativeDiameter",
                  0,
                  0,
                  {"RD 1000.  0.0100   0.013            CIRC    -3.0     0.0"},
                  {"* ", "* WARNING: INCOMPLETE BRIEF MUSKINGUM CUNGE PIPE DATA.",
                   "* PIPE CAPACITY COMPUTATION NOT CONDUCTED.", "* ",
                   "RD 1000.  0.0100  0.0130            CIRC   -3.00    0.00"},
                  0},
        ReachCase{"StepsFromMiles",
                  0,
                  0,
                  {"*RS  REACH LENGTH =     1.500 MI,  AVG. VELOC. =  2.0 FPS,  NO. OF STEPS = 0"},
                  {rs78("RS     5    FLOW      -1")},
                  0},
        ReachCase{"StepsFromFeet",
                  0,
                  0,
                  {"*RS  REACH LENGTH =  2000.000 FT,  AVG. VELOC. =  2.0 FPS,  NO. OF STEPS = 0"},
                  {rs78("RS     2    FLOW      -1")},
                  0},
        ReachCase{"NoVelocity",
                  0,
                  0,
                  {"*RS  REACH LENGTH =  2000.000 FT,  AVG. VELOC. =  0.0 FPS,  NO. OF STEPS = 0"},
                  join({kNoSteps, {rs78("RS     3    FLOW      -1")}}),
                  1},
        ReachCase{"SevenStepsBecomeFive",
                  0,
                  0,
                  {"*RS  REACH LENGTH =  2000.000 FT,  AVG. VELOC. =  0.0 FPS,  NO. OF STEPS = 7"},
                  {rs78("RS     5    FLOW      -1")},
                  0}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Values too wide for their fields -------------------------------------------------

// A card whose values do not fit the Part's layout: every field too wide for its columns
// takes fewer decimals, a whole number as the last resort, in the same columns; nothing
// carries asterisks. Each row overflows every numeric field of its card. The "PI" values
// (design depths) and those of "IT" and "IN" (fixed tables, or fields read as wide as they
// are written) cannot outgrow their fields; "PB", "RM" and copied cards carry no number.
struct FitCase {
  const char* name;
  std::int32_t METRIC, METOUT;
  Lines cards;    // the operation's cards after its "KK" card
  Lines written;  // the first cards written with the identifier of written[0]
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class CardFit : public ::testing::TestWithParam<FitCase> {};

// Looks at the cards of one kind and ignores the rest of the data file, because an operation also
// writes cards that are not the subject of the case. The pass must end normally: an overflowing
// value is not an error.
TEST_P(CardFit, TakesFewerDecimalsInTheSameColumns) {
  const FitCase& c = GetParam();
  Options o;
  o.METRIC = c.METRIC;
  o.METOUT = c.METOUT;
  Lines ops = {"KKA1"};
  ops.insert(ops.end(), c.cards.begin(), c.cards.end());
  ops.push_back("ZZ");
  Generation g(ops, o);
  g.inter();
  ASSERT_EQ(g.NOP(), 4);
  // The identifier is taken from the expected text, so the cards of one case must share the same
  // first two columns.
  const std::string id = c.written.front().substr(0, 2);
  Lines got;
  for (const std::string& r : g.dat()) {
    // Stops collecting once enough cards were found, so later cards of the same kind are not
    // compared.
    if (r.substr(0, 2) == id && got.size() < c.written.size()) got.push_back(r);
    // A record that starts with an asterisk is a comment and may hold more of them. In the others
    // an asterisk would be the mark of a number that did not fit its field.
    if (!r.starts_with("*")) {
      EXPECT_EQ(r.find('*'), std::string::npos) << r;
    }
  }
  EXPECT_EQ(got, c.written);
}

const std::string kLu = "LU  0.10    0.30   25.00";

INSTANTIATE_TEST_SUITE_P(
    Inter, CardFit,
    ::testing::Values(
        FitCase{"SubbasinAreaToMetric", 0, 1, {kS, "BA 90.0000", kLu}, {ba_out("233.10")}},
        FitCase{"SubbasinArea", 0, 0, {kS, "BA 1234.56", kLu}, {ba_out("1234.6")}},
        FitCase{"AreaOutsideASubbasin", 0, 0, {"BA 123456."}, {ba_out("123456")}},
        FitCase{"LossesToMetric",
                0,
                1,
                {kS, "BA 0.10000", "LU  40.0 4000.00 100000."},
                {"LU1016.0101600.0100000.0"}},
        // Every card's first field is six columns wide.
        FitCase{
            "UnitGraph",
            0,
            0,
            {kS, "BA 500.000", kLu},
            {"UI62550. 143965. 244989. 376791. 489977. 478311. 324666. 254917. 205274. 167545.",
             "UI137760 114924.  97549.  83649.  72727.  62798.  57090.  50636.  45423.  39714."}},
        FitCase{
            "UnitGraphMetric",
            0,
            1,
            {"*S  ZONE =2,   ELEV =  0 FT,   LAG = 2.00-HOURS", "BA 386100.", kLu},
            {"UI3630.8 8850.03 8850.0314296.2120252.9624734.7132903.9839428.0439428.0447540.57",
             "UI55993.65354.1174828.1774828.1786117.6498258.07109320.6111987.0113462.0113462.0",
             "UI111987109320.6100527.391450.3691450.3682259.9374204.1369155.0864162.7564162.75"}},
        FitCase{"AreaTable", 0, 0, {"SA1000.0100000.0"}, {"SA1000.0100000.0"}},
        FitCase{"ElevationTable", 0, 0, {"SE10000010000000"}, {"SE10000010000000"}},
        FitCase{"DischargeTable", 0, 0, {"SQ123456 1234567"}, {"SQ1234561234567."}},
        FitCase{"DischargeTableMetric", 1, 1, {"SQ12345.123456.7"}, {"SQ12345.123456.7"}},
        FitCase{"NarrowDischargeTable", 0, 0, {"SQ   1.010000000"}, {"SQ   1.010000000"}},
        FitCase{"NarrowDischargeTableMetric", 1, 1, {"SQ   1.0123456.7"}, {"SQ  1.00123456.7"}},
        FitCase{"StorageTableToEnglish", 1, 0, {"SV999999 9999999"}, {"SV8099998099999."}},
        FitCase{"NarrowStorageTable", 0, 0, {"SV   1.0 9999999"}, {"SV   1.09999999."}},
        FitCase{"InflowToEnglish", 1, 0, {"DI 10000 1000000", "DQ    1"}, {"DI35290035290000"}},
        FitCase{"DiversionToMetric", 0, 1, {"DI    1", "DQ 35290 3529000"}, {"DQ1000.0100000.0"}},
        FitCase{"StationsToMetric",
                0,
                1,
                {"RX  3280  328000  328000  328000  328000  328000  328000  328000"},
                {"RX1000.0100000.0100000.0100000.0100000.0100000.0100000.0100000.0"}},
        FitCase{"ElevationsToEnglish",
                1,
                0,
                {"RY 30488 3048800 3048800 3048800 3048800 3048800 3048800 3048800"},
                {"RY10000110000064100000641000006410000064100000641000006410000064"}},
        FitCase{"Outlet",
                1,
                0,
                {"SL 30488  100000 1234567 1234567"},
                {"SL1000011076000.1234567.1234567."}},
        FitCase{"Spillway",
                1,
                0,
                {"SS 30488 3048800 1234567 1234567"},
                {"SS100001100000641234567.1234567."}},
        FitCase{"Channel",
                0,
                0,
                {"RC  1000  100000  10000012345678  1234.5123456.7"},
                {"RC1000.0100000.0100000.0123456781234.500123456.7"}},
        FitCase{"Pipe",
                0,
                0,
                {"RD123456  1234.5  1234.5            TRAP123456.7123456.7"},
                {"RD1234561234.5001234.500            TRAP123456.7123456.7"}},
        FitCase{"StorageRouting",
                1,
                0,
                {"RS     1    STOR20000000"},
                {"RS     1    STOR16200000        "}},
        FitCase{"FlowRouting",
                0,
                0,
                {"RS     1    FLOW123456.7"},
                {"RS     1    FLOW123456.7        "}}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Summary lines of reaches, diversions and combines ---------------------------------

// The summary report of one pass with IOUT 2, from the line after the first `skip`.
Lines summary(const Lines& ops, std::int32_t LINES = 18, std::int32_t METRIC = 0,
              std::int32_t ILU = 0) {
  // Input and output units are set alike, so the figures in the summary are those on the cards,
  // without a conversion between them.
  Options o;
  o.IOUT = 2;
  o.METRIC = METRIC;
  o.METOUT = METRIC;
  Generation g(ops, o);
  // LINES and ILU are set after construction, where the defaults were given, and before the pass
  // that uses them.
  g.LINES = LINES;
  g.run().RUNCOM.ILU = ILU;
  g.inter();
  return g.prn();
}

// The row layout of a diversion block: 44 blanks, the inflow, six blanks and the diversion. Both
// values are passed as eight columns of text.
std::string at44(std::string_view a, std::string_view b) {
  return std::string(44, ' ') + std::string(a) + std::string(6, ' ') + std::string(b);
}

// Every block begins with an empty line. The two summaries differ in their units, which show in
// the heading as CFS or CMS; the values are those on the cards.
TEST(InterSummary, CombineLineAndDiversionBlock) {
  EXPECT_EQ(summary({"KKC1", "KM      JOIN", "HC     2", "KKD1", "DI     0     100",
                     "DQ     0      20", "ZZ"}),
            (Lines{"", "  C   C1      Combine previous  2 hydrographs.", "",
                   "  D   D1      Diversion.                  Inflow (CFS)  Diversion (CFS)",
                   at44("    0.00", "    0.00"), at44("  100.00", "   20.00")}));
  EXPECT_EQ(summary({"KKD1", "DI     0     1.5", "DQ     0     0.5", "ZZ"}, 18, 1),
            (Lines{"", "  D   D1      Diversion.                  Inflow (CMS)  Diversion (CMS)",
                   at44("    0.00", "    0.00"), at44("    1.50", "    0.50")}));
}

// A lone "DI" and an incomplete reach are forgotten at their boundary: the next operation
// is judged on its own cards.
TEST(InterSummary, IncompleteOperationsLeaveNothingForTheNext) {
  // "DI" in one operation and "DQ" in the next must not be joined into one diversion, so both are
  // reported as incomplete. The same goes for a storage table without routing data. The complete
  // Muskingum reach in between is shown normally, which proves that the leftovers do not spoil it.
  const std::string unprocessed = "  *** Unprocessed or incomplete operation. ***";
  EXPECT_EQ(
      summary({"KKD1", "DI     0     100", "KKD2", "DQ     0      20", "KKP1", "SV   0.0    10.0",
               "SQ   0.0     5.0", "KKM1", "RM     3    0.50     0.2", "KKU1", "PB  1.50", "ZZ"}),
      (Lines{
          "", "  KK  D1    " + unprocessed, "", "  KK  D2    " + unprocessed, "",
          "  KK  P1    " + unprocessed, "", "  R   M1      Muskingum Routing.",
          std::string(40, ' ') + "Number of subreaches = 3  Muskingum K = 0.50  Muskingum X = 0.20",
          "", "  KK  U1    " + unprocessed}));
}

// 1.500 miles x 5280 = 7920 feet, and 1.200 kilometres are shown as 1200.0 metres. Where the reach
// has no area or elevation cards, those columns show zeros beside the storage and discharge
// values.
TEST(InterSummary, ModifiedPulsBlockShowsTheLengthInFeet) {
  const Lines prn = summary(
      {"KKP1", "*RS  REACH LENGTH =     1.500 MI,  AVG. VELOC. =  2.0 FPS,  NO. OF STEPS = 4",
       "SV   0.0    10.0", "SQ   0.0     5.0", "ZZ"});
  EXPECT_EQ(prn, (Lines{"",
                        "  R   P1      Modified Puls Routing.    4-Steps.  Reach Length =     "
                        "7920. ft,  Average Velocity =  2.0 fps",
                        std::string(44, ' ') +
                            "Area (ac)   Elevation (ft)    Storage (ac-ft)   Discharge (CFS)",
                        std::string(44, ' ') + "    0.00          0.00               0.0      "
                                               "         0.00",
                        std::string(44, ' ') + "    0.00          0.00              10.0      "
                                               "         5.00"}));
  const Lines metric = summary(
      {"KKP1", "*RS  REACH LENGTH =     1.200 KM,  AVG. VELOC. =  1.5 M/S,  NO. OF STEPS = 2",
       "SA   1.0", "SE  10.0", "SQ   2.0", "ZZ"},
      18, 1);
  // An empty line, the title, the column headings and a single row, since each table here has one
  // value.
  ASSERT_EQ(metric.size(), 4u);
  EXPECT_EQ(metric[1],
            "  R   P1      Modified Puls Routing.    2-Steps.  Reach Length =    1200.0 m ,  "
            "Average Velocity =  1.5 m/s");
  EXPECT_EQ(metric[2], std::string(44, ' ') +
                           "Area (ha)   Elevation (m)    Storage (1000m^3)  Discharge (CMS)");
}

// A channel given by one "RD" card gets the brief block. A blank "RD" card followed by "RC", "RX"
// and "RY" gives the full block, in which the eight points are labelled from the left overbank
// through the channel to the right overbank.
TEST(InterSummary, MuskingumCungeBlocks) {
  const std::string at40(40, ' ');
  EXPECT_EQ(summary({"KKB1", "RD 1500.  0.0100   0.013            TRAP    10.0     2.0", "ZZ"}),
            (Lines{"", "  R   B1      Brief Muskingum Cunge Routing.",
                   at40 + "Channel length =  1500.000 ft  Channel slope = 0.01000  Mannings "
                          "roughness = 0.013",
                   at40 + "Channel type = TRAP  Width or diameter = 10.00 ft  Side slope =  2.0"}));
  // An 8-point reach of a project with lengths in miles: its length is in feet.
  EXPECT_EQ(summary({"KKX1", "RD", "RC 0.050   0.035   0.050  15840.  0.0050",
                     "RX  0.00   10.00   20.00   25.00   35.00   40.00   50.00   60.00",
                     "RY 105.0   103.0   102.0   100.0   100.0   102.0   103.0   105.0", "ZZ"},
                    18, 0, 1),
            (Lines{"", "  R   X1      Muskingum Cunge Routing.",
                   at40 + "Mannings roughness: Left overbank = 0.050  Channel = 0.035  Right "
                          "overbank = 0.050",
                   at40 + "Channel length = 15840.000 ft  Channel slope = 0.00500",
                   at40 + "  Location     Station (feet)    Elevation (feet)",
                   at40 + "Left overbank         0.0              105.0",
                   at40 + "Left overbank        10.0              103.0",
                   at40 + "Left bank            20.0              102.0",
                   at40 + "Channel              25.0              100.0",
                   at40 + "Channel              35.0              100.0",
                   at40 + "Right bank           40.0              102.0",
                   at40 + "Right overbank       50.0              103.0",
                   at40 + "Right overbank       60.0              105.0"}));
}

// The two pipes differ in slope alone. The first has a capacity to report; the second has a slope
// of zero, so its capacity is not computed and a warning takes the place of the note. In both
// cases the text comes before the reach's own lines.
TEST(InterSummary, PipeNotesAndRetentionPond) {
  const std::string at40(40, ' ');
  const Lines pipe =
      summary({"KKB1", "RD 1000.  0.0100   0.013            CIRC     3.0     0.0", "KKB2",
               "RD 1000.  0.0000   0.013            CIRC     3.0     0.0", "ZZ"});
  ASSERT_EQ(pipe.size(), 13u);
  EXPECT_EQ(pipe[1],
            "*  NOTE: Full pipe capacity is   67.0-CFS.  Hydrographs substantially exceeding this "
            "capacity should be routed using other methods such as modified puls for pipe");
  EXPECT_EQ(pipe[2], "         and overflow (street) systems.");
  EXPECT_EQ(pipe[8],
            "*  WARNING: Incomplete Brief Muskingum Cunge pipe data.  Pipe capacity "
            "computation not conducted.");
  const Lines pond =
      summary({"KKP1", "RS     1    STOR       0", "SV   0.0    50.0", "SE 100.0   102.0",
               "SL 100.0    3.14    0.60    0.50", "SS 104.0    20.0    2.60    1.50", "ZZ"},
              18, 1);
  EXPECT_EQ(
      pond,
      (Lines{"", "  R   P1      Retention Pond Routing",
             at40 + "Orifice data:  Elevation =  100.0 m    Area =   3.14 m^2   Coefficient = "
                    "0.60  Exponent =  0.5",
             at40 + "Spillway data: Elevation =  104.0 m  Length =   20.0 m     Coefficient = "
                    "2.60  Exponent =  1.5",
             at40 + "Elevation (meters)  Volume (1000m^3)",
             std::string(46, ' ') + " 100.0" + std::string(12, ' ') + "   0.0",
             std::string(46, ' ') + " 102.0" + std::string(12, ' ') + "  50.0"}));
}

// Before each block the page rule: a block that would pass line 52 starts a new page.
TEST(InterSummary, BlocksKeepThePageRule) {
  // The combine block takes two lines, so from 50 it ends exactly at 52 and stays on the page. The
  // next block would go beyond and starts with a form feed.
  const Lines combine_then_line = summary({"KKC1", "HC     2", "KKU1", "PB  1.50", "ZZ"}, 50);
  ASSERT_EQ(combine_then_line.size(), 10u);
  EXPECT_EQ(combine_then_line[1], "  C   C1      Combine previous  2 hydrographs.");
  EXPECT_EQ(combine_then_line[2], " \f");
  // The eight-point block has 13 lines: the empty line, the title, two lines of data, the headings
  // and eight points. 40 + 13 = 53 passes the limit by one, so the new page comes before the block
  // and not in the middle of it.
  const Lines eight_point = summary(
      {"KKX1", "RD", "RC 0.050   0.035   0.050   1000.  0.0050", "RX  0.00", "RY 105.0", "ZZ"}, 40);
  ASSERT_GE(eight_point.size(), 6u);
  EXPECT_EQ(eight_point[0], " \f");
  EXPECT_EQ(eight_point[7], "  R   X1      Muskingum Cunge Routing.");
}

// ---- Subbasin detail lines ------------------------------------------------------------

std::string i_record(int land_use, char soil, std::string_view area8) {
  // The columns of the record are fixed: two for the class, 29 for the name, one for the soil and
  // eight for the area, which the caller supplies in full. The text comes to 75 characters and
  // fits the buffer. The percentage is written as 0.0 on purpose of the format here, so the shares
  // shown in the summary have to come from the areas.
  char text[100];
  std::snprintf(text, sizeof text, "*I LU = %2d (%-29s); SOIL = %c; A = %s (  0.0%%)", land_use,
                "NAME", soil, std::string(area8).c_str());
  return text;
}

// The 111 leading blanks also serve the tests as the mark by which share lines are picked out of
// the report. The class name is looked up by number and not taken from the record, which says
// "NAME".
std::string share_line(std::string_view percent, int land_use, std::string_view soil) {
  return std::string(111, ' ') + std::string(percent) + "   " + std::string(LUNAME(land_use, 1)) +
         std::string(8, ' ') + std::string(soil);
}

struct ShareCase {
  const char* name;
  // 0 goes with shares entered as acres, which are set against the subbasin's area. 1 goes with
  // shares that are already parts of a whole.
  std::int32_t IAU;
  // Pasted directly behind "BA", so it has to fill the columns 3-10, its leading blank included.
  const char* area;  // the "BA" card's area, square miles
  Lines shares;
  Lines lines;  // the share lines after the subbasin's "A" line
};

void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class ShareLines : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ShareLines, AreShownAsPercentages) {
  const ShareCase& c = GetParam();
  Options o;
  o.IOUT = 2;
  Generation g(join({{"KKSB1", kS},
                     c.shares,
                     {"BA" + std::string(c.area), "LU  0.10    0.25   30.00", "ZZ"}}),
               o);
  // Replaces the 1 set by the constructor, before the pass reads the shares.
  g.run().RUNCOM.IAU = c.IAU;
  g.inter();
  Lines shown;
  for (const std::string& line : g.prn()) {
    // Keeps the lines that start with 111 blanks. The subbasin's other lines have text further
    // left and fall out.
    if (line.rfind(std::string(111, ' '), 0) == 0) shown.push_back(line);
  }
  EXPECT_EQ(shown, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Inter, ShareLines,
    ::testing::Values(ShareCase{"Decimals",
                                1,
                                " 0.25000",
                                {i_record(5, 'B', "   0.250"), i_record(7, 'C', "   0.750")},
                                {share_line(" 25.0", 5, "B"), share_line(" 75.0", 7, "C")}},
                      ShareCase{"PercentagesSummingTo99_8",
                                1,
                                " 0.25000",
                                {i_record(5, 'B', "  40.000"), i_record(5, 'D', "  59.800")},
                                {share_line(" 40.0", 5, "B"), share_line(" 59.8", 5, "D")}},
                      ShareCase{"AcresOfA160AcreSubbasin",
                                0,
                                " 0.25000",
                                {i_record(2, 'B', "  40.000"), i_record(3, 'B', " 120.000")},
                                {share_line(" 25.0", 2, "B"), share_line(" 75.0", 3, "B")}},
                      ShareCase{"TenthOfAPercentIsTheLeastShown",
                                1,
                                " 0.25000",
                                {i_record(1, 'B', "   0.090"), i_record(2, 'B', "   0.100"),
                                 i_record(3, 'B', "  99.810")},
                                {share_line("  0.1", 2, "B"), share_line(" 99.8", 3, "B")}},
                      ShareCase{"AreasOnASubbasinWithoutArea",
                                0,
                                " 0.00000",
                                {i_record(2, 'B', "  40.000"), i_record(3, 'B', " 120.000")},
                                {}}),
    [](const auto& p) { return std::string(p.param.name); });

// ILU is 1, so the lengths on the records are miles: 0.100 is shown as 528 feet, 0.500 as 2640 and
// 0.250 as 1320. The diameters are not scaled.
TEST(InterSummary, TravelTimeLinesShowFeetInAProjectOfMiles) {
  Options o;
  o.IOUT = 2;
  Generation g({"KKSB1", kS, "*LC  LU =C  SO =0.020  LG =    0.100  SG =0.010  SS =0.000",
                "*LC   1  TYPE = P  L =    0.500  S =0.005  D/W =  2.0  Q =   0.0  n =0.013",
                "*LC   2  TYPE = C  L =    0.250  S =0.010  D/W = 10.0  Q =   0.0  n =0.035",
                "BA 0.25000", "LU  0.10    0.25   30.00", "ZZ"},
               o);
  g.run().RUNCOM.ILU = 1;
  g.inter();
  const Lines prn = g.prn();
  ASSERT_EQ(prn.size(), 4u);
  // The unknown type "P" shows as the "X" of the reach that the lag computation bypassed.
  EXPECT_EQ(prn[2], std::string(42, ' ') +
                        " COMMERCIAL  0.0200      528 0.0100   X  0.013    2640  0.005   2.00");
  EXPECT_EQ(prn[3], std::string(80, ' ') + "C  0.035    1320  0.010  10.00");
}

// The travel-time block is one line a reach, the first reach on the overland line; a lone
// reach or none leaves no empty line after it.
TEST(InterSummary, TravelTimeBlockHasOneLineAReach) {
  // The same row is used for each reach, its number 1 included, so the lines counted below depend
  // on how many rows were read and not on the numbers written in them.
  const std::string row =
      "*LC   1  TYPE = C  L =  800.000  S =0.010  D/W = 10.0  Q =   0.0  n =0.035";
  // With no reach the overland line is still printed, and the first reach shares it, so 0 and 1
  // both give one line. From there each reach adds one.
  const struct {
    int reaches;
    std::size_t lines;  // after the empty line and the "A" line
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}};
  for (const auto& c : cases) {
    Options o;
    o.IOUT = 2;
    Lines cards = {"KKSB1", kS, "*LC  LU =C  SO =0.020  LG =  100.000  SG =0.010  SS =0.000"};
    for (int k = 0; k < c.reaches; ++k) cards.push_back(row);
    cards.insert(cards.end(), {"BA 0.25000", "LU  0.10    0.25   30.00", "ZZ"});
    Generation g(cards, o);
    g.inter();
    const Lines prn = g.prn();
    ASSERT_EQ(prn.size(), 2 + c.lines) << c.reaches << " reaches";
    EXPECT_EQ(prn.back().substr(0, 42), std::string(42, ' ')) << c.reaches << " reaches";
    EXPECT_NE(prn.back(), "") << c.reaches << " reaches";
  }
}

// The record's lengths in feet are shown in miles: 5280 as 1.000 and 2640 as 0.500. With no
// land-use lines the n shown is the 0.050 on the record.
TEST(InterSummary, BasinNLagLines) {
  Options o;
  o.IOUT = 2;
  Generation g(
      {"KKSB1", kS, "*LN  L =  5280.000;  LC =  2640.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
       "BA 0.25000", "LU  0.10    0.25   30.00", "ZZ"},
      o);
  g.inter();
  const Lines prn = g.prn();
  ASSERT_EQ(prn.size(), 4u);
  EXPECT_EQ(prn[2], std::string(40, ' ') + "Subbasin 'n' Lag; L = 1.000 mi, Lc = 0.500 mi");
  EXPECT_EQ(prn[3], std::string(58, ' ') + "Slope = 0.0100, Basin n = 0.050");
}

// With the summary only, no reach or diversion card goes to the data file, which is not
// open; the summary is complete.
TEST(InterSummary, SummaryOnlyWritesNoCard) {
  // METOUT differs from METRIC and the first reach has no velocity, conditions that write notes or
  // warnings when a data file is wanted. Here they must neither try to write nor set the warning
  // flag.
  Options o;
  o.IOUT = 3;
  o.open_data_file = false;
  o.METOUT = 1;
  Generation g({"KKP1",
                "*RS  REACH LENGTH =  2000.000 FT,  AVG. VELOC. =  0.0 FPS,  NO. OF STEPS = 0",
                "SV   0.0    10.0",
                "SQ   0.0     5.0",
                "KKB1",
                "RD 1000.  0.0100   0.013            CIRC     3.0     0.0",
                "KKD1",
                "DI     0     100",
                "DQ     0      20",
                "KKX1",
                "RD",
                "RC 0.050   0.035   0.050   1000.  0.0050",
                "RX  0.00",
                "RY 105.0",
                "KKS1",
                "RS     1    STOR       0",
                "SV   0.0    50.0",
                "SE 100.0   102.0",
                "SL 100.0    3.14    0.60    0.50",
                "SS 104.0    20.0    2.60    1.50",
                "KKM1",
                "RM     3    0.50     0.2",
                "KKC1",
                "HC     2",
                "ZZ"},
               o);
  g.inter();
  EXPECT_EQ(g.NOP(), 4);
  EXPECT_EQ(g.IWARN, 0);
  // Counts the title lines by the letter in their third column. The seven are the storage reach,
  // the pipe, the diversion, the eight-point channel, the pond, the Muskingum reach and the
  // combine.
  std::size_t blocks = 0;
  for (const std::string& line : g.prn()) {
    if (line.rfind("  R   ", 0) == 0 || line.rfind("  D   ", 0) == 0 ||
        line.rfind("  C   ", 0) == 0)
      ++blocks;
  }
  EXPECT_EQ(blocks, 7u);
}

// The basin-n shares follow the lag lines, each with its channelization.
TEST(InterSummary, BasinNShareLines) {
  // The second line is of class 7 but has the name text of class 5. The expected name is that of
  // class 7, so the summary goes by the number. The two areas of 0.500 add up to 1 and give 50.0
  // percent each.
  Options o;
  o.IOUT = 2;
  Generation g(
      {"KKSB1", kS, "*LN  L =  5280.000;  LC =  2640.000;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
       "*LN LU = 5 (Res:   6-8 du/ac, LDR, School); CF = 1 (DEV.); A =    0.500 ( 50.0%)",
       "*LN LU = 7 (Res:   6-8 du/ac, LDR, School); CF = 2 (NAT.); A =    0.500 ( 50.0%)",
       "BA 0.25000", "LU  0.10    0.25   30.00", "ZZ"},
      o);
  g.inter();
  Lines shown;
  for (const std::string& line : g.prn()) {
    if (line.rfind(std::string(111, ' '), 0) == 0) shown.push_back(line);
  }
  EXPECT_EQ(
      shown,
      (Lines{std::string(111, ' ') + " 50.0   " + std::string(LUNAME(5, 1)) + "     DEVELOPED  ",
             std::string(111, ' ') + " 50.0   " + std::string(LUNAME(7, 1)) + "  NATURAL GROWTH"}));
}

// An "*RS" record among a subbasin's held cards still gives its "RS" card at once; the
// record stays held and comes again among the subbasin's cards.
TEST(Inter, RsRecordInsideASubbasinGivesItsCardAtOnce) {
  // The record has a count of 4, where 3000 / (5 x 1.5 x 120) + 0.5 = 3.8 would give 3, so the
  // card shows that the record's own count was used.
  const std::string record =
      "*RS  REACH LENGTH =  3000.000 FT,  AVG. VELOC. =  1.5 FPS,  NO. OF STEPS = 4";
  Generation g({"KKSB1", kS, record, "BA 0.25000", "LU  0.10    0.25   30.00", "ZZ"});
  g.inter();
  EXPECT_EQ(g.NOP(), 4);
  std::string rs = "RS     4    FLOW      -1";
  rs.resize(78, ' ');
  const Lines dat = g.dat();
  ASSERT_FALSE(dat.empty());
  // The "RS" card is first in the file because it is written while the subbasin is still being
  // read. The held cards wait for the closing card.
  EXPECT_EQ(dat.front(), rs);
  const auto held = std::find(dat.begin(), dat.end(), card80(record));
  EXPECT_NE(held, dat.end());
  // The held record must also keep its place among the cards, ahead of the area card that followed
  // it in the file.
  EXPECT_LT(held - dat.begin(), std::find(dat.begin(), dat.end(), ba_out(" 0.250")) - dat.begin());
}

// A "PI" or "UI" card since the last generated subbasin, in an operation between
// subbasins or among the held cards, has the next subbasin write its "PB" and "PI" cards
// even when its pattern equals the one written before; a subbasin clears it.
TEST(Inter, PiOrUiCardHasTheNextSubbasinWriteItsPattern) {
  // One set of cards serves all five subbasins, so their patterns are equal and a repeated "PB"
  // card can come from nothing but the "PI" or "UI" card before it.
  const Lines subbasin = {kS, "BA 0.25000", "LU  0.10    0.25   30.00"};
  const Lines ops = join({{"KKSB1"},
                          subbasin,
                          {"KKR1", "PI 0.010   0.020", "KKSB2"},
                          subbasin,
                          {"KKSB3"},
                          subbasin,
                          {"UI   10.     50.", "KKSB4"},
                          subbasin,
                          {"KKSB5"},
                          subbasin,
                          {"ZZ"}});
  Generation g(ops);
  g.inter();
  EXPECT_EQ(g.NOP(), 4);
  // Each subbasin's "KK" card is written as the closing card of the operation before it.
  Lines heads;
  // Reduces the data file to the boundaries and the "PB" cards, which is enough to tell which
  // subbasins wrote a pattern. The boundary cards are cut to eight columns because those that
  // close a subbasin are written in 80.
  for (const std::string& r : g.dat()) {
    if (r.starts_with("KK") || r == "PB  0.00") heads.push_back(r.substr(0, 8));
  }
  // SB2 follows the reach's "PI" card, SB3 holds a "UI" card; SB4 and SB5 repeat SB3.
  EXPECT_EQ(heads, (Lines{"PB  0.00", "KKR1    ", "KKSB2   ", "PB  0.00", "KKSB3   ", "PB  0.00",
                          "KKSB4   ", "KKSB5   "}));
}

// With the summary report alone the data file is not open: any card, block or warning
// written to it would be an input/output failure.
TEST(Inter, SummaryOnlyWritesNothingToTheDataFile) {
  // The operations hold the usual causes of output: differing units, a reach with no velocity, an
  // unconverted "LU" card, a "PI" card and a lag below the minimum.
  Options o;
  o.IOUT = 3;
  o.METOUT = 1;
  o.open_data_file = false;
  Generation g({"KKR1", "KM      REACH", "RM     3    0.50     0.2", "*M",
                "*RS  REACH LENGTH =  1200.000 FT,  AVG. VELOC. =  0.0 FPS,  NO. OF STEPS = 0",
                "BA 0.25000", "LU  0.10    0.25   30.00", "PI 0.010", "KKSB1",
                "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.05-HOURS", "BA 0.25000",
                "LU  0.10    0.25   30.00", "ZZ"},
               o);
  g.inter();
  EXPECT_EQ(g.NOP(), 4);
  EXPECT_EQ(g.IWARN, 0);
  EXPECT_EQ(g.console(), progress("SB1       "));
  // The lag of 3 minutes is not raised to the 5-minute minimum, as the limits are not checked when
  // only the summary is wanted.
  EXPECT_FLOAT_EQ(g.run().SUBCOM.TLAG, 0.05f);
}

}  // namespace
}  // namespace talwen
