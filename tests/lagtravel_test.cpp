// The travel-time method of LAG: the entry pages with every window, restart and row
// limit; compute mode with every block and bypass; the "*LC" records of an entry.
#include "lagtravel.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "context.hpp"
#include "dialogue.hpp"
#include "hydrology_fixture.hpp"
#include "iofail.hpp"
#include "lag.hpp"

namespace talwen {
namespace {

using testing::box_line;
using testing::cmd;
using testing::read_file;
using testing::TempDir;

// One reach row of a page as typed: type, length, slope, diameter or width, flow, n.
struct Row {
  // An untouched row has a type of one blank and five empty numbers, which the pages take as an
  // empty row.
  std::string TY = " ", L, S, D, Q, XN;
};

// Lays out exactly count rows of six reply lines and fills up with empty rows after the last one
// given. The pages fetch their fields by position, so one reply too few or too many would shift
// all the answers after it. Rows beyond count are dropped without notice: a first page takes 4 and
// a continuation page 6.
std::string row_replies(const std::vector<Row>& rows, std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) {
    const Row r = i < rows.size() ? rows[i] : Row{};
    s += r.TY + "\n" + r.L + "\n" + r.S + "\n" + r.D + "\n" + r.Q + "\n" + r.XN + "\n";
  }
  return s;
}

// The replies to an accepted first page, field by field in the order they are fetched.
struct FirstPage {
  // The default of one blank is a missing land-use code. With the empty numbers it makes a page
  // with nothing entered, which the tests of empty pages rely on.
  std::string LU = " ", SO, LG, SG, SS;
  std::vector<Row> rows;
  // "N" ends the entry after this page; "Y" or "y" asks for a continuation page, whose replies
  // must then follow directly.
  std::string CONT = "N";
  // Gives 31 lines: the key, five overland and gutter fields, 4 rows of 6 fields and the
  // continuation answer. The replies to message windows and to the result window are not included,
  // so a test adds one line for each window it expects.
  std::string replies() const {
    return "FK0\n" + LU + "\n" + SO + "\n" + LG + "\n" + SG + "\n" + SS + "\n" +
           row_replies(rows, 4) + CONT + "\n";
  }
};

// The replies to an accepted continuation page.
std::string continuation(const std::vector<Row>& rows, std::string_view CONT = "N") {
  // 38 lines: the key, 6 rows of 6 fields and the continuation answer. A continuation page has no
  // overland or gutter fields.
  return "FK0\n" + row_replies(rows, 6) + std::string(CONT) + "\n";
}

// The n is left empty on purpose: the entry fills in 0.013 for a pipe, and the expected minutes
// rest on that value.
const Row kPipe{"C", "1000.", "0.01", "24.", "", ""};           // 2.29 minutes at IRI 1
// Sized by a flow instead of a width, so the tests that use it also cover the rows whose D field
// stays empty.
const Row kRectangular{"R", "2000.", "0.005", "", "100.", ""};  // 4.23 minutes

// A message window as the console shows it: "OPEN", the bell record for the error and
// warning windows, the empty lines and boxed lines of the text, "CLOSE".
std::string window(std::string_view name, std::initializer_list<std::string_view> lines) {
  std::string s = cmd("OPEN," + std::string(name)) + "\n";
  if (name != "MSG.SCR") s += "\a\n";
  s += std::string(7, '\n');
  // An empty line of the text is a bare newline without a box, so the message lines must be given
  // with their blank separators.
  for (auto l : lines) s += (l.empty() ? std::string() : box_line(l)) + "\n";
  return s + cmd("CLOSE," + std::string(name)) + "\n";
}

// The caller passes the number already padded as the window prints it, for example "   0.16".
// There is no bell here, and the last boxed line has no newline before the close command because
// the answer is typed on that line.
std::string result_window(std::string_view lag) {
  return cmd("OPEN,MSG.SCR") + "\n" + std::string(8, '\n') +
         box_line("      Calculated lag equals " + std::string(lag) + " hours.") + "\n\n" +
         box_line("      Enter \"0\" or press return to continue,") + "\n" +
         box_line("      enter \"1\" and press return to redo: ") + cmd("CLOSE,MSG.SCR") + "\n";
}

// Runs the entry on scripted replies. The streams and the directory are declared before run
// because run is constructed from them, and members are built in the order of declaration; moving
// run up would hand it objects that do not exist yet.
struct Travel {
  TempDir dir;
  std::istringstream in;
  std::ostringstream out;
  RunContext run;
  std::int32_t METRIC = 0;
  // Filled by enter() and read again by records(), so both must be called on the same object and
  // in that order.
  TravelPages pages;

  explicit Travel(std::string replies, std::int32_t metric = 0)
      : in(std::move(replies)), run(in, out, dir.path()), METRIC(metric) {
    run.RUNCOM.BAR = std::string(1, kBar);
    run.RUNCOM.BELL = std::string(1, kBell);
    // An area of 1 gives typed rows without diameter and flow a regional estimate to work with; a
    // test of another area must set it after construction.
    run.SUBCOM.AREA = 1.0f;
  }

  // The fourth value of the call, 0, selects the entry mode; Generation passes 1 there. The
  // warning count is local and dropped, since these tests check windows and not blocks.
  TravelEntry enter(std::int32_t IRI = 1) {
    std::int32_t IWARN = 0;
    LagCall call{run, IRI, "SUB1", 0, 5, 1.5f, IWARN, METRIC, 4};
    const TravelEntry r = travel_time_entry(call, pages);
    // The output has to be flushed before console() reads the stream. When the entry throws, this
    // line is not reached, so the console text may then be incomplete.
    run.console.flush();
    return r;
  }
  std::string console() const { return out.str(); }

  // The records of the accepted entry, as the intermediate file holds them.
  std::string records() {
    // The file is created only now, after the entry, which shows that the pages themselves need no
    // open intermediate file.
    EXPECT_TRUE(run.units.open(7, "P.INT", OpenStatus::new_file));
    write_travel_time_records(run, pages, METRIC);
    // Closed before reading so that the records are complete in the file.
    run.units.close(7);
    return read_file(dir / "P.INT");
  }
};

// Matches may be prefixes of longer text: "OPEN,BLANK" counts the windows of BLANKE.SCR and
// BLANKW.SCR alike, so a count of 0 rules out both.
std::int32_t count(const std::string& text, std::string_view what) {
  std::int32_t n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// ---- Entry mode ------------------------------------------------------------------------

TEST(TravelEntry, OverlandGutterAndPipeAddUp) {
  // The code is typed in lower case and must be stored as "O". The three parts give 9.876 minutes,
  // or 0.1646 hours, which the result window shows as 0.16.
  FirstPage p{"o", "0.01", "500.", "0.01", "0.015", {kPipe}};
  Travel t(p.replies() + "\n");
  ASSERT_EQ(t.enter(), TravelEntry::accepted);
  // 5.22 + 2.365 + 2.29 minutes.
  EXPECT_NEAR(t.run.SUBCOM.TLAG, (5.217f + 2.365f + 2.294f) / 60.0f, 1e-4f);
  const std::string title = " " + std::string(1, kBar) + std::string(30, ' ') + "SUBBASIN SUB1  ";
  const std::string start =
      cmd("USE,LAG3.SCR") + "\n" + title + "\n" + cmd("SCREEN,*") + "\n" + cmd("RECOVER,LU") + "\n";
  // Only the beginning of the console text is compared, which fixes the order: load the form,
  // write the title, show the form, then fetch the first field.
  EXPECT_EQ(t.console().substr(0, start.size()), start);
  EXPECT_NE(t.console().find(cmd("RECOVER,TY,          1") + "\n" + cmd("RECOVER,L,          1")),
            std::string::npos);
  EXPECT_NE(t.console().find(result_window("   0.16")), std::string::npos);
  EXPECT_EQ(t.run.LAGCOM.LU, "O");
  EXPECT_FLOAT_EQ(t.run.LAGCOM.XN[0], 0.013f);
  // The first page alone counts as 4 rows however many are filled, so empty rows get records too.
  EXPECT_EQ(t.pages.record_rows(), 4);
  // Head, then rows 1 to 4: the pipe with its n, three empty rows with zeros.
  EXPECT_EQ(t.records(),
            testing::crlf(
                {"*LC  LU =O  SO =0.010  LG =  500.000  SG =0.010  SS =0.015",
                 "*LC   1  TYPE = C  L = 1000.000  S =0.010  D/W = 24.0  Q =   0.0  n =0.013",
                 "*LC   2  TYPE =    L =    0.000  S =0.000  D/W =  0.0  Q =   0.0  n =0.000",
                 "*LC   3  TYPE =    L =    0.000  S =0.000  D/W =  0.0  Q =   0.0  n =0.000",
                 "*LC   4  TYPE =    L =    0.000  S =0.000  D/W =  0.0  Q =   0.0  n =0.000"}));
}

TEST(TravelEntry, LeavingTheFirstPageGoesBackToTheMethod) {
  // The leaving key is the only reply. The page must not fetch a field after it, or the input
  // would run out.
  Travel t("FK1\n");
  EXPECT_EQ(t.enter(), TravelEntry::left);
  EXPECT_EQ(t.console(), cmd("USE,LAG3.SCR") + "\n " + std::string(1, kBar) + std::string(30, ' ') +
                             "SUBBASIN SUB1  \n" + cmd("SCREEN,*") + "\n");
}

TEST(TravelEntry, AnEmptyFirstPageIsShownAgainWithoutAMessage) {
  FirstPage empty;
  FirstPage good{"C", "", "", "", "", {}};
  // No extra line stands between the two pages, because an empty page opens no window that would
  // wait for a reply. The last newline answers the result window.
  Travel t(empty.replies() + good.replies() + "\n");
  ASSERT_EQ(t.enter(), TravelEntry::accepted);
  EXPECT_EQ(count(t.console(), cmd("SCREEN,*")), 2);
  EXPECT_EQ(count(t.console(), cmd("USE,LAG3.SCR")), 1);
  EXPECT_EQ(count(t.console(), "OPEN,BLANK"), 0);
  // Code "C" without any slope adds a fixed 3 minutes, which is the base of many expected sums
  // below.
  EXPECT_NEAR(t.run.SUBCOM.TLAG, 3.0f / 60.0f, 1e-6f);
}

// A first page refused with its window, then corrected on the same form.
struct Refusal {
  // Also becomes the last part of the test's name, so it must be unique and made of letters,
  // digits and underscores.
  const char* name;
  FirstPage page;
  // Views, not copies: the text they point to must outlive the parameter, which string literals
  // do.
  std::vector<std::string_view> lines;  // the window's lines
};

// Makes GoogleTest print the case by its name instead of dumping the bytes of the structure.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class TravelEntryRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(TravelEntryRefusal, WindowThenTheSamePageAgain) {
  const Refusal& c = GetParam();
  // Code "R" gives 9 minutes and is used by none of the refused pages. A lag of exactly 9 minutes
  // therefore shows that the refused code and rows left nothing behind; a pipe still counted from
  // "redundant_row_2" would add 2.29.
  FirstPage good{"R", "", "", "", "", {}};
  Travel t(c.page.replies() + "\n" + good.replies() + "\n");
  ASSERT_EQ(t.enter(), TravelEntry::accepted);
  std::string expected = cmd("OPEN,BLANKE.SCR") + "\n\a\n" + std::string(7, '\n');
  for (auto l : c.lines) expected += (l.empty() ? std::string() : box_line(l)) + "\n";
  // The form is shown again right after the window closes, without a new USE command; the count of
  // 1 below confirms that it is not reloaded.
  expected += cmd("CLOSE,BLANKE.SCR") + "\n" + cmd("SCREEN,*") + "\n";
  EXPECT_NE(t.console().find(expected), std::string::npos) << t.console();
  EXPECT_EQ(count(t.console(), cmd("USE,LAG3.SCR")), 1);
  EXPECT_NEAR(t.run.SUBCOM.TLAG, 9.0f / 60.0f, 1e-6f);
}

const std::vector<std::string_view> kOverland = {"INCOMPLETE OVERLAND FLOW DATA.", "",
                                                 "PRESS RETURN TO CORRECT."};
const std::vector<std::string_view> kGutter = {"INCOMPLETE GUTTER FLOW DATA.", "",
                                               "PRESS RETURN TO CORRECT."};
// Keeps the view it is given, so it must be called with a literal and not with a temporary string.
std::vector<std::string_view> incomplete(std::string_view first) {
  return {first, "", "PRESS RETURN TO CORRECT."};
}

// The cases cover each check from both sides: a value missing, which reads as zero, and a value
// below zero. Valid pipes before the bad row make sure that the window names the right reach, as
// in "typed_with_negative_slope", where two good rows lead to REACH 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, TravelEntryRefusal,
    ::testing::Values(
        Refusal{"slope_without_code", {" ", "0.02", "", "", "", {}}, kOverland},
        Refusal{"open_without_slope", {"O", "", "", "", "", {}}, kOverland},
        Refusal{"open_with_negative_slope", {"O", "-0.01", "", "", "", {}}, kOverland},
        Refusal{"gutter_without_slope", {"C", "", "300.", "", "", {}}, kGutter},
        Refusal{"gutter_without_length", {"C", "", "", "0.01", "", {}}, kGutter},
        Refusal{"gutter_with_negative_slope", {"C", "", "500.", "-0.01", "", {}}, kGutter},
        Refusal{"gutter_with_negative_length", {"C", "", "-500.", "0.01", "", {}}, kGutter},
        Refusal{
            "redundant_row_2",
            {"C", "", "", "", "", {kPipe, {"C", "1000.", "0.01", "24.", "20.", ""}}},
            {"REDUNDANT PIPE OR CHANNEL DATA FOR REACH 2.", "",
             "ENTER ONLY PIPE DIAMETER (CHANNEL WIDTH) OR FLOW.", "", "PRESS RETURN TO CORRECT."}},
        Refusal{"typed_without_numbers",
                {"C", "", "", "", "", {{"T", "", "", "", "", ""}}},
                incomplete("INCOMPLETE PIPE OR CHANNEL DATA FOR REACH 1.")},
        Refusal{"typed_with_zero_slope",
                {"C", "", "", "", "", {{"C", "1000.", "", "24.", "", ""}}},
                incomplete("INCOMPLETE PIPE OR CHANNEL DATA FOR REACH 1.")},
        Refusal{"typed_with_zero_length",
                {"C", "", "", "", "", {{"R", "", "0.01", "5.", "", ""}}},
                incomplete("INCOMPLETE PIPE OR CHANNEL DATA FOR REACH 1.")},
        Refusal{"typed_with_negative_slope",
                {"C", "", "", "", "", {kPipe, kPipe, {"C", "1000.", "-0.01", "24.", "", ""}}},
                incomplete("INCOMPLETE PIPE OR CHANNEL DATA FOR REACH 3.")},
        Refusal{"negative_diameter",
                {"C", "", "", "", "", {{"C", "1000.", "0.01", "-24.", "", ""}}},
                incomplete("INCOMPLETE PIPE OR CHANNEL DATA FOR REACH 1.")},
        Refusal{"negative_n",
                {"C", "", "", "", "", {{"R", "1000.", "0.01", "5.", "", "-0.02"}}},
                incomplete("INCOMPLETE PIPE OR CHANNEL DATA FOR REACH 1.")},
        Refusal{"untyped_length_only",
                {"C", "", "", "", "", {{" ", "1000.", "", "", "", ""}}},
                incomplete("INCOMPLETE PIPE OR CHANNEL DATA FOR REACH 1.")},
        // An unknown letter is marked and then refused for its missing data.
        Refusal{"unknown_type_length_only",
                {"C", "", "", "", "", {kPipe, {"P", "1000.", "", "", "", ""}}},
                incomplete("INCOMPLETE PIPE OR CHANNEL DATA FOR REACH 2.")}),
    [](const ::testing::TestParamInfo<Refusal>& case_info) {
      return std::string(case_info.param.name);
    });

TEST(TravelEntry, TypedRowInASubbasinWithoutAreaHasNoFlowToUse) {
  // The regional estimate of an area of 0 is 0: the row has neither diameter nor flow.
  FirstPage p{"C", "", "", "", "", {{"T", "1000.", "0.01", "", "", ""}}};
  FirstPage good{"C", "", "", "", "", {}};
  Travel t(p.replies() + "\n" + good.replies() + "\n");
  // Overrides the area of 1 from the constructor; with that area the same kind of row is accepted
  // with an estimated flow of 109.
  t.run.SUBCOM.AREA = 0.0f;
  ASSERT_EQ(t.enter(), TravelEntry::accepted);
  EXPECT_NE(t.console().find(box_line("INCOMPLETE PIPE OR CHANNEL DATA FOR REACH 1.")),
            std::string::npos);
}

// With area 1 the estimate is 109 and is stored as it is. In metric entry an area of 0.5 gives 69,
// divided by 35.29 to 1.9552 before it is stored, so that the record holds the same unit as a
// typed flow.
TEST(TravelEntry, RegionalEstimateIsStoredInTheEntryUnits) {
  struct Case {
    std::int32_t METRIC;
    float AREA;
    float Q;
    std::string_view record_Q;
  };
  const Case cases[] = {{0, 1.0f, 109.0f, " 109.0"}, {1, 0.5f, 69.0f / 35.29f, "1.9552"}};
  for (const Case& c : cases) {
    FirstPage p{"C", "", "", "", "", {{"t", "1000.", "0.01", "", "", ""}}};
    Travel t(p.replies() + "\n", c.METRIC);
    t.run.SUBCOM.AREA = c.AREA;
    ASSERT_EQ(t.enter(), TravelEntry::accepted);
    EXPECT_FLOAT_EQ(t.run.LAGCOM.Q[0], c.Q);
    EXPECT_EQ(t.run.LAGCOM.TY[0], "T");
    EXPECT_EQ(t.run.LAGCOM.XN[0], 0.0f);  // the trapezoidal n is iterated again in generation
    const std::string records = t.records();
    // The six characters of the flow field start 58 characters after the start of the row's
    // record. The metric field has four decimals, the other one.
    EXPECT_EQ(records.substr(records.find("*LC   1") + 58, 6), c.record_Q) << c.METRIC;
  }
}

TEST(TravelEntry, UnknownTypeWithCompleteDataIsBypassedAndWritesNoBlock) {
  // No data file is open in entry mode: a block written there would end the run.
  FirstPage p{"C", "", "", "", "", {{"P", "1000.", "0.01", "24.", "", ""}, kPipe}};
  Travel t(p.replies() + "\n");
  ASSERT_EQ(t.enter(), TravelEntry::accepted);
  // The entry replaces an unknown letter by "X" and keeps the row. Its travel time is left out of
  // the sum, while the pipe after it still counts.
  EXPECT_EQ(t.run.LAGCOM.TY[0], "X");
  EXPECT_NEAR(t.run.SUBCOM.TLAG, (3.0f + 2.294f) / 60.0f, 1e-4f);
  EXPECT_NE(t.records().find("*LC   1  TYPE = X"), std::string::npos);
}

TEST(TravelEntry, ContinuationPagesAndTheirTrailingEmptyRows) {
  // Rows 1-4, then 5-10 with the last two empty: the records carry rows 1 to 8.
  FirstPage p{"C", "", "", "", "", {kPipe, kPipe, kPipe, kPipe}, "y"};
  Travel t(p.replies() + continuation({kRectangular, kRectangular, kRectangular, kRectangular}) +
           "\n");
  ASSERT_EQ(t.enter(), TravelEntry::accepted);
  EXPECT_NEAR(t.run.SUBCOM.TLAG, (3.0f + 4 * 2.294f + 4 * 4.233f) / 60.0f, 1e-3f);
  EXPECT_EQ(t.pages.continuation_pages, 1);
  EXPECT_EQ(t.pages.trailing_empty, 2);
  // 4 rows of the first page plus 6 of the continuation page less 2 trailing empty ones leave 8;
  // with the head that makes the 9 records counted below.
  EXPECT_EQ(t.pages.record_rows(), 8);
  const std::string records = t.records();
  EXPECT_EQ(count(records, "*LC "), 9);
  EXPECT_NE(records.find("*LC   8  TYPE = R"), std::string::npos);
  EXPECT_NE(t.console().find(cmd("USE,LAG3A.SCR")), std::string::npos);
}

TEST(TravelEntry, ContinuationSlopeHasFourDecimals) {
  FirstPage p{"C", "", "", "", "", {}, "Y"};
  Travel t(p.replies() + continuation({{"C", "1000.", "0.0045", "24.", "", ""}}) + "\n");
  ASSERT_EQ(t.enter(), TravelEntry::accepted);
  // Row 5 is the first row of the first continuation page and has index 4.
  EXPECT_FLOAT_EQ(t.run.LAGCOM.S[4], 0.0045f);
  // Four decimals fit the five columns only without the leading zero, while a slope from the first
  // page appears as 0.010.
  EXPECT_NE(t.records().find("*LC   5  TYPE = C  L = 1000.000  S =.0045"), std::string::npos);
}

TEST(TravelEntry, ErrorOnAContinuationPageComputesItsGoodRowsOnce) {
  // Second continuation page: rows 1-4 pass, row 5 is incomplete; after the correction
  // the four rows count once.
  FirstPage p{"C", "", "", "", "", {}, "Y"};
  const std::vector<Row> bad = {kPipe, kPipe, kPipe, kPipe, {"T", "", "", "", "", ""}};
  const std::vector<Row> good = {kPipe, kPipe, kPipe, kPipe, kPipe};
  // The replies run in this order: first page, page with one pipe, faulty page, return for its
  // window, a key that does not accept, corrected page, return for the result.
  Travel t(p.replies() + continuation({kPipe}, "Y") + continuation(bad) + "\n" + "FK1\n" +
           continuation(good) + "\n");
  ASSERT_EQ(t.enter(), TravelEntry::accepted);
  // One pipe from the first continuation page and five from the second make 6. Had the four good
  // rows been added again after the correction, there would be 10.
  EXPECT_NEAR(t.run.SUBCOM.TLAG, (3.0f + 6 * 2.294f) / 60.0f, 1e-3f);
  EXPECT_EQ(t.pages.continuation_pages, 2);
  // 4 + 6 + 6 rows less the one trailing empty row of the last page. The window above counts the
  // row within its page, so it says 5 for row 15 of the entry.
  EXPECT_EQ(t.pages.record_rows(), 15);
  EXPECT_NE(t.console().find(box_line("INCOMPLETE PIPE OR CHANNEL DATA FOR REACH 5.")),
            std::string::npos);
  // No way back from a continuation page: the other key shows it again.
  EXPECT_EQ(count(t.console(), cmd("USE,LAG3A.SCR")), 2);
}

TEST(TravelEntry, AnEmptyContinuationPageIsShownAgain) {
  FirstPage p{"C", "", "", "", "", {}, "Y"};
  Travel t(p.replies() + continuation({}) + continuation({kPipe}) + "\n");
  ASSERT_EQ(t.enter(), TravelEntry::accepted);
  // The empty page is not counted, so the accepted one fills rows 5 to 10 and not 11 to 16.
  EXPECT_EQ(t.pages.continuation_pages, 1);
  EXPECT_EQ(count(t.console(), cmd("USE,LAG3A.SCR")), 1);
  EXPECT_EQ(count(t.console(), "OPEN,BLANK"), 0);
}

TEST(TravelEntry, RowLimitAfterSixteenContinuationPages) {
  FirstPage p{"C", "", "", "", "", {kPipe, kPipe, kPipe, kPipe}, "Y"};
  std::string replies = p.replies();
  const std::vector<Row> full(6, kPipe);
  // 4 rows and 16 pages of 6 make exactly 100. The last page still asks for another, and that
  // request opens the warning window instead of a seventeenth page.
  for (int i = 0; i < 16; ++i) replies += continuation(full, "Y");
  // The first return closes the warning window, the second the result window.
  Travel t(replies + "\n" + "\n");
  ASSERT_EQ(t.enter(), TravelEntry::accepted);
  EXPECT_EQ(t.pages.record_rows(), 100);
  EXPECT_EQ(count(t.console(), cmd("USE,LAG3A.SCR")), 16);
  EXPECT_NE(
      t.console().find(window("BLANKW.SCR", {"MAXIMUM ALLOWABLE ENTRIES = 100.", "",
                                             "PRESS RETURN TO PROCEED WITH LAG COMPUTATION."})),
      std::string::npos);
  EXPECT_NEAR(t.run.SUBCOM.TLAG, (3.0f + 100 * 2.294f) / 60.0f, 0.01f);
}

TEST(TravelEntry, RedoShowsTheFirstPageAgain) {
  // After the first page alone the form keeps its values; after continuation pages it is
  // loaded anew.
  FirstPage first{"C", "", "", "", "", {kPipe}};
  FirstPage second{"R", "", "", "", "", {}};
  Travel t(first.replies() + "1\n" + second.replies() + "0\n");
  ASSERT_EQ(t.enter(), TravelEntry::accepted);
  EXPECT_EQ(count(t.console(), cmd("USE,LAG3.SCR")), 1);
  // The second page has empty rows, so the pipe of the first round must be gone from the sum.
  EXPECT_NEAR(t.run.SUBCOM.TLAG, 9.0f / 60.0f, 1e-6f);

  FirstPage more{"C", "", "", "", "", {}, "Y"};
  // The redo follows a continuation page here, so the other form is on the screen and LAG3.SCR has
  // to be loaded a second time.
  Travel u(more.replies() + continuation({kPipe}) + "1\n" + second.replies() + "\n");
  ASSERT_EQ(u.enter(), TravelEntry::accepted);
  EXPECT_EQ(count(u.console(), cmd("USE,LAG3.SCR")), 2);
  // The redo must also reset the page count, or the records would still cover the rows of the
  // dropped continuation page.
  EXPECT_EQ(u.pages.continuation_pages, 0);
  EXPECT_EQ(u.pages.record_rows(), 4);
}

TEST(TravelEntry, MetricFormsAndUnits) {
  // A metric pipe of 0.6 metres is 23.6 inches; 304.9 metres are 1000 feet.
  FirstPage p{"C", "", "", "", "", {{"C", "304.878", "0.01", "0.6", "", ""}}};
  Travel t(p.replies() + "\n", 1);
  ASSERT_EQ(t.enter(), TravelEntry::accepted);
  EXPECT_NE(t.console().find(cmd("USE,ML3.SCR")), std::string::npos);
  // The pipe is slightly narrower than 24 inches, so it takes 2.32 minutes instead of 2.29.
  EXPECT_NEAR(t.run.SUBCOM.TLAG * 60.0f, 3.0f + 2.32f, 0.01f);
  EXPECT_NE(t.records().find("D/W =0.600"), std::string::npos);
}

TEST(TravelEntry, EndOfConsoleInputEndsTheRun) {
  FirstPage p{"C", "", "", "", "", {}, "Y"};
  // A key that does not accept only shows the continuation page again, so the loop goes on until
  // the input is used up and the read throws.
  Travel t(p.replies() + "FK1\nFK1\n");
  EXPECT_THROW(t.enter(), IoFailure);
}

// A value that its "*LC" record cannot hold: the window, then the same page again with its
// values; nothing of it reaches the records.
TEST(TravelEntry, ValuesTheRecordsCannotHoldAreRefused) {
  const FirstPage good{"o", "0.01", "500.", "0.01", "0.015", {kPipe}};
  // Each case changes its own copy of the good page, so exactly one value is at fault and the
  // window can be tied to it.
  const auto first_page = [&](auto change) {
    FirstPage p = good;
    change(p);
    return p.replies();
  };
  const Row long_pipe{"C", "999999999", "0.01", "24.", "", ""};  // 1000000 feet
  const struct {
    const char* name;
    // For the continuation case, refused holds an accepted first page followed by the bad page,
    // and accepted holds only the corrected continuation page, because the entry does not return
    // to the first page.
    std::string refused, accepted;
    std::string what;
  } cases[] = {
      {"overland slope", first_page([](FirstPage& p) { p.SO = "99999"; }), good.replies(),
       "AN OVERLAND OR GUTTER VALUE"},
      {"gutter length", first_page([](FirstPage& p) { p.LG = "999999999"; }), good.replies(),
       "AN OVERLAND OR GUTTER VALUE"},
      {"reach length", first_page([&](FirstPage& p) {
         p.rows = {kPipe, long_pipe};
       }),
       good.replies(), "A REACH VALUE FROM ROW 2"},
      {"reach n", first_page([](FirstPage& p) {
         p.rows = {{"C", "1000.", "0.01", "24.", "", "99999"}};
       }),
       good.replies(), "A REACH VALUE FROM ROW 1"},
      {"continuation row",
       first_page([](FirstPage& p) { p.CONT = "Y"; }) + continuation({long_pipe}),
       continuation({kPipe}), "A REACH VALUE FROM ROW 5"},
  };
  for (const auto& c : cases) {
    // The refused page, the window's reply, the page accepted, the result window's reply.
    Travel t(c.refused + "\n" + c.accepted + "\n");
    ASSERT_EQ(t.enter(), TravelEntry::accepted) << c.name;
    // The window must be followed directly by the form being shown again, so the user corrects the
    // page instead of losing it.
    EXPECT_NE(t.console().find(testing::fit_window(c.what, "*LC") + cmd("SCREEN,*")),
              std::string::npos)
        << c.name;
    // A number too wide for its field is printed as asterisks. The records themselves start with a
    // single one, so two in a row can only come from such a field.
    EXPECT_EQ(t.records().find("**"), std::string::npos) << c.name;
  }
}

// ---- Compute mode ----------------------------------------------------------------------

struct Generation {
  TempDir dir;
  std::istringstream in;
  std::ostringstream out;
  RunContext run;
  std::int32_t IWARN = 0;

  Generation() : run(in, out, dir.path()) {
    run.SUBCOM.AREA = 1.0f;
    run.LAGCOM.LU = "C";
  }
  // Takes row numbers from 1 as the records show them. A number of 0 would turn into a huge index,
  // so j must be at least 1.
  void row(std::int32_t j, std::string TY, float L, float S, float D, float Q, float XN = 0.0f) {
    const auto k = static_cast<std::size_t>(j - 1);
    run.LAGCOM.TY[k] = std::move(TY);
    run.LAGCOM.L[k] = L;
    run.LAGCOM.S[k] = S;
    run.LAGCOM.D[k] = D;
    run.LAGCOM.Q[k] = Q;
    run.LAGCOM.XN[k] = XN;
    // NR is the highest row set, not a count of calls. Setting only row 100 makes the computation
    // pass over 99 untouched rows, which must add neither time nor a block.
    if (j > run.LAGCOM.NR) run.LAGCOM.NR = j;
  }
  // Runs compute mode; returns the data file.
  std::string compute(std::int32_t IOUT = 2) {
    EXPECT_TRUE(run.units.open(6, "P.DAT", OpenStatus::new_file));
    LagCall call{run, 1, "SUB1", 1, 5, 1.5f, IWARN, 0, IOUT};
    travel_time_compute(call);
    run.units.close(6);
    return read_file(dir / "P.DAT");
  }
};

TEST(TravelCompute, StoredRowsGiveTheEntryLag) {
  Generation g;
  g.run.LAGCOM.LU = "O";
  g.run.LAGCOM.SO = 0.01f;
  g.run.LAGCOM.LG = 500.0f;
  g.run.LAGCOM.SG = 0.01f;
  g.row(1, "C", 1000.0f, 0.01f, 24.0f, 0.0f, 0.013f);
  g.row(2, "T", 3000.0f, 0.004f, 0.0f, 200.0f);
  // A row without any data, as the entry records it, must pass without a block or a warning.
  g.row(3, " ", 0.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(g.compute(), "");
  EXPECT_EQ(g.IWARN, 0);
  // The sum is 25.996 minutes. The first three parts are the same as in the entry test, so both
  // modes must reach the same lag from the same data.
  EXPECT_NEAR(g.run.SUBCOM.TLAG * 60.0f, 5.217f + 2.365f + 2.294f + 16.12f, 0.01f);
}

struct Bypass {
  const char* name;
  // A plain function pointer is enough because the setups capture nothing. It is applied twice, to
  // a fresh Generation for each of the two output settings.
  void (*setup)(Generation&);
  std::vector<std::string> block;  // records of the data file
  float minutes;                   // the lag that remains
};

void PrintTo(const Bypass& c, std::ostream* os) { *os << c.name; }

class TravelComputeBypass : public ::testing::TestWithParam<Bypass> {};

TEST_P(TravelComputeBypass, BlockAndTheRestComputed) {
  const Bypass& c = GetParam();
  Generation g;
  c.setup(g);
  std::string expected;
  for (const auto& r : c.block) expected += r + "\r\n";
  EXPECT_EQ(g.compute(), expected);
  EXPECT_EQ(g.IWARN, 1);
  EXPECT_NEAR(g.run.SUBCOM.TLAG * 60.0f, c.minutes, 0.01f);
  // Nothing goes to a data file that the run does not write.
  Generation quiet;
  c.setup(quiet);
  // The same data without a written data file: the bypass itself and the remaining lag must not
  // depend on the output setting, only the block and the warning count do.
  EXPECT_EQ(quiet.compute(3), "");
  EXPECT_EQ(quiet.IWARN, 0);
  EXPECT_NEAR(quiet.run.SUBCOM.TLAG * 60.0f, c.minutes, 0.01f);
}

// The reach number must come padded to three columns, "  1" or "100". The comparison is exact,
// down to the missing full stop after BYPASSED, which the block for an unidentified type does
// have.
std::vector<std::string> incomplete_block(std::string_view reach) {
  return {"* ", "*  INCOMPLETE PIPE OR CHANNEL DATA FOR REACH " + std::string(reach) + ".",
          "*  CHANNEL LAG COMPUTATION FOR THIS REACH BYPASSED", "* "};
}

// Data that the entry refuses with a window is bypassed here, and the run goes on. A row with both
// diameter and flow is even computed, from the flow: 3 plus 2.219 minutes, where the diameter
// would have given 2.294.
INSTANTIATE_TEST_SUITE_P(
    Cases, TravelComputeBypass,
    ::testing::Values(Bypass{"overland_without_slope",
                             [](Generation& g) {
                               // The pipe shows that only the overland part is dropped; the 2.294
                               // minutes are all its own.
                               g.run.LAGCOM.LU = "O";
                               g.row(1, "C", 1000.0f, 0.01f, 24.0f, 0.0f);
                             },
                             {"* ", "*  INCOMPLETE OVERLAND FLOW DATA.",
                              "*  OVERLAND FLOW LAG COMPUTATION BYPASSED.", "* "},
                             2.294f},
                      Bypass{"overland_negative_slope",
                             [](Generation& g) {
                               g.run.LAGCOM.LU = "O";
                               // There is no row and no gutter, so a lag of zero remains.
                               g.run.LAGCOM.SO = -0.01f;
                             },
                             {"* ", "*  INCOMPLETE OVERLAND FLOW DATA.",
                              "*  OVERLAND FLOW LAG COMPUTATION BYPASSED.", "* "},
                             0.0f},
                      Bypass{"gutter_negative_slope",
                             [](Generation& g) {
                               g.run.LAGCOM.LG = 500.0f;
                               // The overland part stays at its 3 minutes; only the gutter is left
                               // out.
                               g.run.LAGCOM.SG = -0.01f;
                             },
                             {"* ", "*  INCOMPLETE GUTTER FLOW DATA.",
                              "*  GUTTER LAG COMPUTATION BYPASSED.", "* "},
                             3.0f},
                      Bypass{"unidentified_type",
                             [](Generation& g) {
                               g.row(1, "C", 1000.0f, 0.01f, 24.0f, 0.0f);
                               // "X" is the mark the entry stores for an unknown letter, so such a
                               // row is reported here and not at the entry.
                               g.row(2, "X", 1000.0f, 0.01f, 24.0f, 0.0f);
                             },
                             {"* ", "*  UNIDENTIFIED CHANNEL TYPE FOR REACH   2.",
                              "*  CHANNEL LAG COMPUTATION FOR THIS REACH BYPASSED.", "* "},
                             3.0f + 2.294f},
                      Bypass{"redundant_uses_the_flow",
                             [](Generation& g) { g.row(1, "C", 1000.0f, 0.01f, 24.0f, 20.0f); },
                             {"* ", "*  REDUNDANT PIPE OR CHANNEL DATA FOR REACH   1.",
                              "*  LAG COMPUTATION BASED ON FLOW.", "* "},
                             3.0f + 2.219f},
                      Bypass{"typed_without_numbers",
                             [](Generation& g) { g.row(1, "T", 0.0f, 0.0f, 0.0f, 0.0f); },
                             incomplete_block("  1"), 3.0f},
                      Bypass{"typed_with_zero_slope",
                             [](Generation& g) { g.row(1, "C", 1000.0f, 0.0f, 24.0f, 0.0f); },
                             incomplete_block("  1"), 3.0f},
                      Bypass{"typed_with_negative_length",
                             [](Generation& g) { g.row(1, "R", -1000.0f, 0.01f, 5.0f, 0.0f); },
                             incomplete_block("  1"), 3.0f},
                      Bypass{"untyped_length_only_in_row_100",
                             [](Generation& g) { g.row(100, " ", 1000.0f, 0.0f, 0.0f, 0.0f); },
                             incomplete_block("100"), 3.0f}),
    [](const ::testing::TestParamInfo<Bypass>& case_info) {
      return std::string(case_info.param.name);
    });

// ---- Through LAG: the lag rules, then the records ---------------------------------------

const std::string kLongChannels =
    FirstPage{"C", "", "", "", "", {{"T", "99999.", "0.004", "", "200.", ""}}}.replies();

TEST(TravelLag, EntryWritesTheSRecordAndThenTheLcRecords) {
  // The first two replies belong to LAG's own page and choose the travel-time method, typed in
  // lower case; the travel page and the return for its result follow.
  testing::HydrologyRun h("FK0\nc\n" + FirstPage{"R", "", "", "", "", {kPipe}}.replies() + "\n");
  h.run.RUNCOM.ILU = 0;
  // 9 minutes and the pipe's 2.294 make 0.188 hours, written as 0.19 in the "*S" record, which
  // must come before the "*LC" records.
  LAG(h.run, 1, "SUB1", 0, 5, 1.5f, h.IWARN, 0, 4);
  EXPECT_EQ(h.int_file(),
            testing::crlf(
                {"*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.19-HOURS",
                 "*LC  LU =R  SO =0.000  LG =    0.000  SG =0.000  SS =0.000",
                 "*LC   1  TYPE = C  L = 1000.000  S =0.010  D/W = 24.0  Q =   0.0  n =0.013",
                 "*LC   2  TYPE =    L =    0.000  S =0.000  D/W =  0.0  Q =   0.0  n =0.000",
                 "*LC   3  TYPE =    L =    0.000  S =0.000  D/W =  0.0  Q =   0.0  n =0.000",
                 "*LC   4  TYPE =    L =    0.000  S =0.000  D/W =  0.0  Q =   0.0  n =0.000"}));
}

TEST(TravelLag, LagAboveTheMaximumIsCappedAndStandsAlone) {
  // Two returns are needed: one for the result window and one for the window about the maximum.
  testing::HydrologyRun h("FK0\nC\n" + kLongChannels + "\n\n");
  h.run.RUNCOM.ILU = 0;
  LAG(h.run, 1, "SUB1", 0, 5, 1.5f, h.IWARN, 0, 4);
  EXPECT_NE(h.console().find(box_line("SUBBASIN LAG OF  9.01-HOURS IS GREATER THAN THE MAXIMUM")),
            std::string::npos);
  // The capped lag of 1.50 no longer follows from the reach data, and the "*S" record is the only
  // one written.
  EXPECT_EQ(h.int_file(), testing::crlf({"*S  ZONE =2,   ELEV =  0 FT,   LAG = 1.50-HOURS"}));
}

TEST(TravelLag, ComputeModeCapsALongLagWithItsBlock) {
  testing::HydrologyRun h;
  h.run.RUNCOM.ILU = 0;
  Lagcom& G = h.run.LAGCOM;
  // In compute mode the method comes from the stored code and not from a page, so no replies are
  // given.
  G.LT = "C";
  G.LU = "C";
  G.TY[0] = "T";
  G.L[0] = 99999.0f;
  G.S[0] = 0.004f;
  G.Q[0] = 200.0f;
  G.NR = 1;
  LAG(h.run, 1, "SUB1", 1, 5, 1.5f, h.IWARN, 0, 1);
  EXPECT_EQ(h.IWARN, 1);
  // The lag is cut to the 1.5 hours passed to LAG as its maximum, while the block still reports
  // the computed 9.01.
  EXPECT_FLOAT_EQ(h.run.SUBCOM.TLAG, 1.5f);
  EXPECT_EQ(h.dat_file(),
            testing::crlf({"* ", "*  SUBBASIN LAG OF  9.01-HOURS IS GREATER THAN THE MAXIMUM",
                           "*  LAG RECOMMENDED FOR ACCURATE HYDROGRAPH REPRESENTATION",
                           "*  FOR THE SELECTED STORM DURATION.",
                           "*  SUBDIVIDING THE SUBBASIN MAY BE APPROPRIATE.", "* "}));
  // Compute mode writes nothing to the intermediate file; the records belong to the entry.
  EXPECT_EQ(h.int_file(), "");
}

}  // namespace
}  // namespace talwen
