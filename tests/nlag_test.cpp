// NLAG: the basin-n lag with its own constants, the interval and incomplete-data windows,
// the redo reply and the summary lines; the travel-time pages with their checks, roll-back,
// row limit and summary table.
#include "nlag.hpp"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "context.hpp"
#include "dialogue.hpp"
#include "forms.hpp"
#include "header.hpp"
#include "tables.hpp"

namespace talwen {
namespace {

using testing::box_line;
using testing::cmd;
using testing::read_file;
using testing::TempDir;

const std::string kBox(1, kBar);

std::string use(std::string_view form) { return cmd("USE," + std::string(form)) + "\n"; }
std::string screen() { return cmd("SCREEN,*") + "\n"; }
std::string title(std::string_view sid6) {
  return " " + kBox + std::string(30, ' ') + "SUBBASIN " + std::string(sid6) + "\n";
}
std::string load(std::string_view form) { return use(form) + title("B1    ") + screen(); }
std::string recover(std::string_view field) { return cmd("RECOVER," + std::string(field)) + "\n"; }
std::string recover(std::string_view field, int row) {
  char number[12];
  std::snprintf(number, sizeof number, "%11d", row);
  return cmd("RECOVER," + std::string(field) + "," + number) + "\n";
}

// A window line with the text right after the second box character.
std::string bare_line(std::string_view text) {
  return " " + kBox + std::string(8, ' ') + kBox + std::string(text);
}
std::string error_window(std::string_view window, const std::vector<std::string>& lines,
                         int empty = 7) {
  std::string s = cmd("OPEN," + std::string(window)) + "\n\a\n" + std::string(empty, '\n');
  for (const auto& line : lines) s += line + "\n";
  return s + cmd("CLOSE," + std::string(window)) + "\n";
}

std::string interval_window(std::string_view years3) {
  return error_window("BLANKE.SCR",
                      {" " + kBox + std::string(9, ' ') + kBox + "  STORM RECURRENCE INTERVAL OF " +
                           std::string(years3) + " YEARS NOT SUPPORTED.",
                       "", box_line(R"(ENTER "2"-, "5"-, "10"-, "25"-, "50"-, "100"-, "200"-,)"),
                       bare_line(R"( OR  "500"-YEARS.)"), "", box_line("PRESS RETURN TO CORRECT.")},
                      0);
}

// Every result window of a conversation replaced by "[result hours minutes]", so that a test
// of the page mechanics does not depend on the travel-time equations.
std::string without_results(std::string s) {
  const std::string open = cmd("OPEN,MSG.SCR");
  const std::string close = cmd("CLOSE,MSG.SCR") + "\n";
  for (std::size_t at = s.find(open); at != std::string::npos; at = s.find(open, at)) {
    const std::size_t end = s.find(close, at);
    s.replace(at, end + close.size() - at, "[result]\n");
  }
  return s;
}

// One NLAG call with the summary file open on unit 8 when `summary` is set.
struct Lag {
  explicit Lag(const TempDir& d, bool summary = true) : dir(d), run(in, out, d.path()) {
    run.RUNCOM.BAR = kBox;
    run.RUNCOM.BELL = std::string(1, kBell);
    if (summary) {
      run.units.open(8, "S.PRN", OpenStatus::new_file);
      IOUT = 2;
    }
  }
  std::string call(std::string_view LT, const std::string& replies) {
    in.clear();
    in.str(replies);
    out.str("");
    std::int32_t LAGM = -1;
    NLAG(run, LT, AREA, LAGM, "B1    ", IOUT, kCalculatorPageLines, LINES, IAU, ILU, METRIC);
    EXPECT_EQ(LAGM, 0);
    run.console.flush();
    return out.str();
  }
  std::string file() {
    run.units.close(8);
    return read_file(dir / "S.PRN");
  }

  const TempDir& dir;
  std::istringstream in;
  std::ostringstream out;
  RunContext run;
  float AREA = 1.0f;
  std::int32_t IOUT = 1, LINES = 10, IAU = 1, ILU = 0, METRIC = 0;
};

// ---------------------------------------------------------------------------------------
// Basin-n lag equation.

std::string basin_n(std::string_view I, std::string_view CL, std::string_view XLC,
                    std::string_view SB, std::string_view BN) {
  return "FK0\n" + std::string(I) + "\n" + std::string(CL) + "\n" + std::string(XLC) + "\n" +
         std::string(SB) + "\n" + std::string(BN) + "\n";
}
std::string basin_n_recovers() {
  return recover("I") + recover("CL") + recover("XLC") + recover("SB") + recover("BN");
}
// The result window; the basin-n method has an empty line between its two prompt lines.
std::string result_window(std::string_view hours7, std::string_view minutes7, bool gap) {
  return cmd("OPEN,MSG.SCR") + "\n" + std::string(8, '\n') +
         bare_line("        Calculated lag equals " + std::string(hours7) + " hours.") + "\n" +
         bare_line(std::string(29, ' ') + "(" + std::string(minutes7) + " minutes).") + "\n\n" +
         bare_line(R"(        Enter "0" or press return to continue,)") + (gap ? "\n\n" : "\n") +
         bare_line(R"(        enter "1" and press return to redo: )") + cmd("CLOSE,MSG.SCR") + "\n";
}
std::string basin_n_result(std::string_view hours7, std::string_view minutes7) {
  return result_window(hours7, minutes7, true);
}
const std::string kIncompleteBasinN =
    error_window("BLANKE.SCR", {box_line("INCOMPLETE BUREAU OF RECLAMATION LAG EQUATION DATA."), "",
                                bare_line(" PRESS RETURN TO CORRECT.")});

// The same basin in both unit systems: the calculator's metric factors 3.28 feet per metre
// and 0.621 miles per kilometre give the same 51 minutes; a slope above 1 is per mile or per
// kilometre.
TEST(NlagBasinN, LagInHoursAndMinutesAndItsSummaryLines) {
  const struct {
    std::int32_t METRIC, ILU;
    const char *I, *CL, *XLC, *SB, *BN, *hours, *minutes, *L, *Lc, *slope;
  } cases[] = {
      {0, 1, "10", "2.", "1.", "0.01", "0.05", "   0.85", "     51", "2.000", "1.000", "0.0100"},
      {1, 0, "10", "3220.", "1610.", "10.", "0.05", "   0.85", "     51", "2.000", "1.000",
       "0.0100"},
      {0, 1, "2", "2.", "1.", "52.8", "0.05", "   0.85", "     51", "2.000", "1.000", "0.0100"},
      {1, 1, "500", "3.22", "1.61", "0.01", "0.05", "   0.85", "     51", "2.000", "1.000",
       "0.0100"},
      // A watercourse of two miles typed in feet.
      {0, 0, "100", "10560.", "5280.", "0.01", "0.05", "   0.85", "     51", "2.000", "1.000",
       "0.0100"},
      {0, 1, "25", "2.", "1.", "0.01", "0.5", "   8.49", "    510", "2.000", "1.000", "0.0100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.CL) + " " + c.XLC + " " + c.SB);
    TempDir dir;
    Lag lag(dir);
    lag.METRIC = c.METRIC;
    lag.ILU = c.ILU;
    EXPECT_EQ(lag.call("N", basin_n(c.I, c.CL, c.XLC, c.SB, c.BN) + "\n"),
              load("NLAG2.SCR") + basin_n_recovers() + basin_n_result(c.hours, c.minutes));
    const std::string minutes = std::string(c.minutes).substr(4);
    EXPECT_EQ(lag.file(),
              " LAG  " + std::string(28, ' ') + minutes + "\r\n" + std::string(40, ' ') +
                  "Subbasin 'n' Lag; L = " + c.L + "-miles, Lc = " + c.Lc + "-miles\r\n" +
                  std::string(58, ' ') + "Slope = " + c.slope +
                  ", Basin n = " + (std::string(c.BN) == "0.5" ? "0.500" : "0.050") + "\r\n");
    EXPECT_EQ(lag.LINES, 13);
  }
}

// A lag of 1000 minutes or more does not fit the lag line's three columns.
TEST(NlagBasinN, LongLagIsAsterisksOnTheLagLine) {
  TempDir dir;
  Lag lag(dir);
  lag.ILU = 1;
  EXPECT_EQ(lag.call("N", basin_n("10", "2.", "1.", "0.01", "2.") + "\n"),
            load("NLAG2.SCR") + basin_n_recovers() + basin_n_result("  33.97", "   2038"));
  const std::string file = lag.file();
  EXPECT_EQ(file.substr(0, file.find("\r\n")), " LAG  " + std::string(28, ' ') + "***");
}

TEST(NlagBasinN, UnsupportedIntervalShowsItsWindowAndTheFormAsItStands) {
  const struct {
    const char *typed, *shown;
  } cases[] = {{"3", "  3"}, {"0", "  0"}, {"", "  0"}, {"999", "999"}, {"-5", " -5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir dir;
    Lag lag(dir, false);
    // A reply typed into the window is ignored.
    EXPECT_EQ(lag.call("N", basin_n(c.typed, "2.", "1.", "0.01", "0.05") + "ignored\nFK1\n"),
              load("NLAG2.SCR") + basin_n_recovers() + interval_window(c.shown) + screen());
  }
}

// Zero or negative lengths, slope or basin n: the incomplete-data window and the form as it
// stands, never a lag.
TEST(NlagBasinN, IncompleteOrNegativeDataShowsTheFormAgain) {
  const struct {
    const char *CL, *XLC, *SB, *BN;
  } cases[] = {
      {"0", "1.", "0.01", "0.05"},   {"2.", "0", "0.01", "0.05"},    {"2.", "1.", "0", "0.05"},
      {"-2.", "1.", "0.01", "0.05"}, {"2.", "-1.", "0.01", "0.05"},  {"2.", "1.", "-0.01", "0.05"},
      {"2.", "1.", "0.01", "-0.05"}, {"-2.", "-1.", "0.01", "0.05"}, {"2.", "1.", "-20.", "0.05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.CL) + " " + c.XLC + " " + c.SB + " " + c.BN);
    TempDir dir;
    Lag lag(dir);
    lag.ILU = 1;
    EXPECT_EQ(lag.call("N", basin_n("10", c.CL, c.XLC, c.SB, c.BN) + "\n" + "FK1\n"),
              load("NLAG2.SCR") + basin_n_recovers() + kIncompleteBasinN + screen());
    EXPECT_EQ(lag.file(), "");
  }
}

// "1" alone in the reply's first four characters redoes the form, loaded anew; anything else
// goes on.
TEST(NlagBasinN, RedoOnlyOnAOneStandingAlone) {
  const struct {
    const char* reply;
    bool redo;
  } cases[] = {{"1", true},   {"1   ", true}, {"1   x", true}, {"1x", false},
               {" 1", false}, {"0", false},   {"", false},     {"11", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    TempDir dir;
    Lag lag(dir, false);
    lag.ILU = 1;
    const std::string first = basin_n("10", "2.", "1.", "0.01", "0.05") + c.reply + "\n";
    const std::string shown = lag.call("N", first + (c.redo ? "FK1\n" : ""));
    const std::string once =
        load("NLAG2.SCR") + basin_n_recovers() + basin_n_result("   0.85", "     51");
    EXPECT_EQ(shown, c.redo ? once + load("NLAG2.SCR") : once);
  }
}

// Replies to BASINN's form in the order it fetches them (developed and natural share of
// classes 1 to 12, then of 13 to 18), then the return in its result window.
struct Share {
  int condition, land_use;
  const char* value;
};
std::string basinn_replies(std::initializer_list<Share> shares) {
  const auto value = [&](int condition, int land_use) {
    for (const Share& x : shares) {
      if (x.condition == condition && x.land_use == land_use) return std::string(x.value);
    }
    return std::string();
  };
  std::string s = "FK0\n";
  for (int I = 1; I <= 12; ++I) s += value(1, I) + "\n" + value(2, I) + "\n";
  for (int I = 13; I <= 18; ++I) s += value(1, I) + "\n" + value(2, I) + "\n";
  return s + "\n";
}
std::string land_use_line(std::string_view percent3, int land_use, std::string_view channel) {
  return std::string(109, ' ') + std::string(percent3) + "   " + std::string(LUNAME(land_use, 1)) +
         "  " + std::string(channel) + "\r\n";
}

// With the basin n left 0 BASINN's form is the current one after it: incomplete data then
// loads the lag form anew.
TEST(NlagBasinN, IncompleteDataAfterBasinNLoadsTheLagFormAnew) {
  TempDir dir;
  Lag lag(dir, false);
  const std::string shown = lag.call("N", basin_n("10", "0", "1.", "0.01", "0") +
                                              basinn_replies({{1, 1, "100."}}) + "\n" + "FK1\n");
  EXPECT_NE(shown.find(use("BN.SCR")), std::string::npos);
  const std::string tail = kIncompleteBasinN + load("NLAG2.SCR");
  ASSERT_GE(shown.size(), tail.size());
  EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
}

// A basin n computed from land use lists each share whose percent of the total rounds to a
// nonzero number, with its condition; a basin n entered directly lists none, even after an
// earlier computed one.
TEST(NlagBasinN, LandUseLinesOfAComputedBasinN) {
  TempDir dir;
  Lag lag(dir);
  lag.ILU = 1;
  lag.call("N", basin_n("10", "2.", "1.", "0.01", "0") +
                    basinn_replies({{1, 2, "60."}, {2, 14, "39.6"}, {2, 18, "0.4"}}) + "\n");
  lag.call("N", basin_n("10", "2.", "1.", "0.01", "0") + basinn_replies({{2, 7, "1."}}) + "\n");
  lag.call("N", basin_n("10", "2.", "1.", "0.01", "0.05") + "\n");
  std::string file = lag.file();
  std::vector<std::string> land_use;
  for (std::size_t at = 0, end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string line = file.substr(at, end - at + 2);
    if (line.size() > 109 && line.compare(0, 109, std::string(109, ' ')) == 0) {
      land_use.push_back(line);
    } else if (line.rfind(" LAG ", 0) == 0) {
      land_use.push_back("lag");
    }
  }
  EXPECT_EQ(land_use, (std::vector<std::string>{"lag", land_use_line(" 60", 2, "   DEVELOPED  "),
                                                land_use_line(" 40", 14, "NATURAL GROWTH"), "lag",
                                                land_use_line("100", 7, "NATURAL GROWTH"), "lag"}));
}

TEST(NlagBasinN, LeavingTheFormReturnsWithoutALag) {
  TempDir dir;
  Lag lag(dir);
  EXPECT_EQ(lag.call("n", "FK1\n"), load("NLAG2.SCR"));
  EXPECT_EQ(lag.file(), "");
  EXPECT_EQ(lag.LINES, 10);
}

// The lag line and the two basin-n lines are groups of 1 and 2 under the page rule of 51.
TEST(NlagBasinN, BasinNLinesStayTogetherOnAPage) {
  TempDir dir;
  Lag lag(dir);
  lag.ILU = 1;
  lag.LINES = 49;
  lag.run.PAGE.IPAGE = 1;
  lag.call("N", basin_n("10", "2.", "1.", "0.01", "0.05") + "\n");
  const std::string file = lag.file();
  const std::size_t lag_line = file.find(" LAG ");
  const std::size_t feed = file.find('\f');
  ASSERT_NE(feed, std::string::npos);
  EXPECT_LT(lag_line, feed);
  EXPECT_LT(feed, file.find("Subbasin 'n' Lag"));
  EXPECT_EQ(lag.LINES, 7);
}

// ---------------------------------------------------------------------------------------
// Travel-time method: the page mechanics and checks (the times are the equations' own).

struct Row {
  std::string TY, L, S, D, Q, XN;
};
std::string rows_replies(const std::vector<Row>& rows, std::size_t count) {
  std::string s;
  for (std::size_t k = 0; k < count; ++k) {
    const Row r = k < rows.size() ? rows[k] : Row{};
    s += r.TY + "\n" + r.L + "\n" + r.S + "\n" + r.D + "\n" + r.Q + "\n" + r.XN + "\n";
  }
  return s;
}
struct FirstPage {
  std::string I = "10", LU, SO, LG, SG, SS;
  std::vector<Row> rows;
  std::string CONT;
  std::string replies() const {
    return "FK0\n" + I + "\n" + LU + "\n" + SO + "\n" + LG + "\n" + SG + "\n" + SS + "\n" +
           rows_replies(rows, 4) + CONT + "\n";
  }
};
std::string next_page(const std::vector<Row>& rows, std::string_view CONT = "") {
  return "FK0\n" + rows_replies(rows, 6) + std::string(CONT) + "\n";
}
std::string row_recovers(int count) {
  std::string s;
  for (int row = 1; row <= count; ++row) {
    for (const char* f : {"TY", "L", "S", "D", "Q", "XN"}) s += recover(f, row);
  }
  return s;
}
std::string first_recovers() {
  return recover("I") + recover("LU") + recover("SO") + recover("LG") + recover("SG") +
         recover("SS") + row_recovers(4) + recover("CONT");
}
std::string next_recovers() { return row_recovers(6) + recover("CONT"); }

const std::string kOverlandError = error_window(
    "BLANKE.SCR",
    {box_line("INCOMPLETE OVERLAND FLOW DATA."), "", box_line("PRESS RETURN TO CORRECT.")});
const std::string kGutterError = error_window(
    "BLANKE.SCR",
    {box_line("INCOMPLETE GUTTER FLOW DATA."), "", box_line("PRESS RETURN TO CORRECT.")});
std::string redundant_error(int position) {
  return error_window(
      "BLANKE.SCR",
      {box_line("REDUNDANT PIPE OR CHANNEL DATA FOR REACH " + std::to_string(position) + "."), "",
       box_line("ENTER ONLY PIPE DIAMETER (CHANNEL WIDTH) OR FLOW."), "",
       box_line("PRESS RETURN TO CORRECT.")});
}
std::string incomplete_error(int position) {
  return error_window("BLANKE.SCR", {box_line("INCOMPLETE PIPE OR CHANNEL DATA FOR REACH " +
                                              std::to_string(position) + "."),
                                     "", box_line("PRESS RETURN TO CORRECT.")});
}
const std::string kMaximum =
    error_window("BLANKW.SCR", {box_line("MAXIMUM ALLOWABLE ENTRIES = 100."), "",
                                box_line("PRESS RETURN TO PROCEED WITH LAG COMPUTATION.")});

const Row kChannel{"T", "1000.", "0.01", "10.", "", "0.04"};

TEST(NlagTravel, FirstPageWithNothingEnteredIsShownAgainWithoutAMessage) {
  TempDir dir;
  Lag lag(dir);
  FirstPage page;
  EXPECT_EQ(lag.call("C", page.replies() + "FK1\n"),
            load("NLAG3.SCR") + first_recovers() + screen());
  EXPECT_EQ(lag.file(), "");
}

TEST(NlagTravel, LeavingTheFirstPageReturnsWithoutALag) {
  TempDir dir;
  Lag lag(dir);
  lag.METRIC = 1;
  EXPECT_EQ(lag.call("c", "FK1\n"), load("MNL3.SCR"));
  EXPECT_EQ(lag.file(), "");
}

TEST(NlagTravel, UnsupportedIntervalShowsTheIntervalWindow) {
  TempDir dir;
  Lag lag(dir, false);
  FirstPage page;
  page.I = "3";
  page.LU = "C";
  EXPECT_EQ(lag.call("C", page.replies() + "\nFK1\n"),
            load("NLAG3.SCR") + first_recovers() + interval_window("  3") + screen());
}

// Overland and gutter data that cannot be computed: their window and the first page again.
TEST(NlagTravel, IncompleteOverlandOrGutterData) {
  const struct {
    const char *LU, *SO, *LG, *SG;
    bool overland;
  } cases[] = {
      {"O", "0", "", "", true},          {"o", "", "", "", true},
      {"", "0.01", "", "", true},        {"O", "-0.01", "", "", true},
      {"", "-0.01", "", "", true},       {"C", "", "500.", "0", false},
      {"C", "", "0", "0.01", false},     {"C", "", "-500.", "0.01", false},
      {"C", "", "500.", "-0.01", false}, {"", "", "-500.", "-0.01", false},
      {"", "", "-0.01", "0.01", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.LU) + "/" + c.SO + "/" + c.LG + "/" + c.SG);
    TempDir dir;
    Lag lag(dir, false);
    FirstPage page;
    page.LU = c.LU;
    page.SO = c.SO;
    page.LG = c.LG;
    page.SG = c.SG;
    EXPECT_EQ(lag.call("C", page.replies() + "\nFK1\n"),
              load("NLAG3.SCR") + first_recovers() + (c.overland ? kOverlandError : kGutterError) +
                  screen());
  }
}

// Rows that cannot be computed: the window names the row's position on its page.
TEST(NlagTravel, RowChecksOfTheFirstPage) {
  const struct {
    std::vector<Row> rows;
    float AREA;
    std::string window;  // empty: accepted
  } cases[] = {
      {{kChannel, {"C", "1000.", "0.01", "24.", "20.", ""}}, 1.0f, redundant_error(2)},
      {{{"T", "", "", "", "", ""}}, 1.0f, incomplete_error(1)},
      {{kChannel, kChannel, {"", "1000.", "", "", "", ""}}, 1.0f, incomplete_error(3)},
      {{{"C", "1000.", "0", "18.", "", ""}}, 1.0f, incomplete_error(1)},
      {{{"c", "0", "0.01", "18.", "", ""}}, 1.0f, incomplete_error(1)},
      {{{"T", "1000.", "-0.01", "10.", "", ""}}, 1.0f, incomplete_error(1)},
      {{{"R", "-1000.", "0.01", "10.", "", ""}}, 1.0f, incomplete_error(1)},
      {{{"C", "1000.", "0.01", "-18.", "", ""}}, 1.0f, incomplete_error(1)},
      {{{"C", "1000.", "0.01", "18.", "", "-0.013"}}, 1.0f, incomplete_error(1)},
      {{{"", "1000.", "0.01", "", "-20.", "0.04"}}, 1.0f, incomplete_error(1)},
      // No diameter, width or flow, and an area of 0 gives no estimate.
      {{{"T", "1000.", "0.01", "", "", ""}}, 0.0f, incomplete_error(1)},
      {{{"T", "1000.", "0.01", "", "", ""}}, -1.0f, incomplete_error(1)},
      {{kChannel, {"X", "1000.", "0.01", "10.", "", "0.04"}}, 1.0f, ""},
      {{{"", "1000.", "0.01", "10.", "", "0.04"}}, 1.0f, ""},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const auto& c = cases[k];
    SCOPED_TRACE(k);
    TempDir dir;
    Lag lag(dir, false);
    lag.AREA = c.AREA;
    FirstPage page;
    page.LU = "C";  // so that a page of rows without numbers is not an empty page
    page.rows = c.rows;
    const std::string tail = c.window.empty() ? "[result]\n" : c.window + screen();
    EXPECT_EQ(
        without_results(lag.call("C", page.replies() + "\n" + (c.window.empty() ? "" : "FK1\n"))),
        load("NLAG3.SCR") + first_recovers() + tail);
  }
}

// An error in row 4 of a continuation page whose rows 1 to 3 are correct: the page comes
// back as it stands (it cannot be left), and after the correction its rows count once.
TEST(NlagTravel, ContinuationPageIsTakenBackAfterAnError) {
  TempDir dir;
  Lag lag(dir);
  FirstPage page;
  page.rows = {kChannel};
  page.CONT = "Y";
  const std::vector<Row> faulty = {kChannel, kChannel, kChannel, {"T", "", "", "", "", ""}};
  const std::vector<Row> fixed = {kChannel, kChannel, kChannel, kChannel};
  const std::string shown = lag.call(
      "C", page.replies() + next_page(faulty, "Y") + "\n" + "FK1\n" + next_page(fixed) + "\n");
  EXPECT_EQ(without_results(shown), load("NLAG3.SCR") + first_recovers() + load("LAG3A.SCR") +
                                        next_recovers() + incomplete_error(4) + screen() +
                                        screen() + next_recovers() + "[result]\n");
  // 4 + 6 rows less the two empty rows at the end of the continuation page.
  const std::string file = lag.file();
  const std::string t = std::string(80, ' ') + "T  0.040    1000  0.010   10.0\r\n";
  const std::string blank = std::string(80, ' ') + "   0.000       0  0.000    0.0\r\n";
  const std::size_t table = file.find("\r\n") + 2;
  EXPECT_EQ(file.substr(table), std::string(40, ' ') + " " + std::string(14, ' ') + "0.0000" +
                                    std::string(3, ' ') +
                                    "     0  0.0000  T  0.040    1000  0.010   10.0\r\n" + blank +
                                    blank + blank + t + t + t + t);
}

TEST(NlagTravel, AnEmptyContinuationPageComesBack) {
  TempDir dir;
  Lag lag(dir, false);
  FirstPage page;
  page.rows = {kChannel};
  page.CONT = "y";
  const std::string shown =
      lag.call("C", page.replies() + next_page({}) + next_page({kChannel}) + "\n");
  EXPECT_EQ(without_results(shown), load("NLAG3.SCR") + first_recovers() + load("LAG3A.SCR") +
                                        next_recovers() + screen() + next_recovers() +
                                        "[result]\n");
}

// 16 continuation pages give 100 rows; asking for a 17th shows the row-limit warning and
// the lag is computed with the 100 rows.
TEST(NlagTravel, RowLimitAfterSixteenContinuationPages) {
  TempDir dir;
  Lag lag(dir);
  lag.LINES = 5;
  lag.run.PAGE.IPAGE = 1;
  FirstPage page;
  page.rows = {kChannel, kChannel, kChannel, kChannel};
  page.CONT = "Y";
  std::string replies = page.replies();
  std::string expected = load("NLAG3.SCR") + first_recovers();
  for (int k = 1; k <= 16; ++k) {
    replies += next_page({kChannel, kChannel, kChannel, kChannel, kChannel, kChannel}, "Y");
    expected += load("LAG3A.SCR") + next_recovers();
  }
  EXPECT_EQ(without_results(lag.call("C", replies + "\n\n")), expected + kMaximum + "[result]\n");
  // The lag line, then the table of 100 rows on a new page of its own.
  const std::string file = lag.file();
  std::size_t lines = 0;
  for (std::size_t at = file.find("\r\n"); at != std::string::npos;
       at = file.find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_EQ(lines, 1u + 6u + 100u);
  EXPECT_EQ(lag.LINES, 105);
}

// Lengths in the table are whole feet or metres; miles and kilometres are converted.
TEST(NlagTravel, SummaryTableLengthsInWholeFeetOrMetres) {
  const struct {
    std::int32_t METRIC, ILU;
    const char *LG, *L, *gutter, *reach;
  } cases[] = {
      {0, 0, "500.", "1000.", "   500", "  1000"},     {0, 1, "0.1", "0.25", "   528", "  1320"},
      {1, 0, "150.", "300.", "   150", "   300"},      {1, 1, "0.15", "0.3", "   150", "   300"},
      {0, 0, "9999999.", "1000.", "******", "  1000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.LG) + " " + c.L);
    TempDir dir;
    Lag lag(dir);
    lag.METRIC = c.METRIC;
    lag.ILU = c.ILU;
    FirstPage page;
    page.LU = "c";
    page.LG = c.LG;
    page.SG = "0.01";
    page.rows = {{"t", c.L, "0.005", "4.", "", "0.035"}};
    lag.call("C", page.replies() + "\n");
    const std::string file = lag.file();
    const std::size_t table = file.find("\r\n") + 2;
    EXPECT_EQ(file.substr(table, file.find("\r\n", table) - table),
              std::string(40, ' ') + "c" + std::string(14, ' ') + "0.0000   " + c.gutter +
                  "  0.0100  T  0.035  " + c.reach + "  0.005    4.0");
  }
}

// Only the type letters "c", "r" and "t" are raised; any other letter is a trapezoidal
// channel and keeps its case in the summary table.
TEST(NlagTravel, SummaryTableKeepsOtherTypeLettersAsEntered) {
  const struct { const char *TY, *shown; } cases[] = {{"t", "T"}, {"x", "x"}, {"X", "X"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.TY);
    TempDir dir;
    Lag lag(dir);
    FirstPage page;
    page.LU = "c";
    page.LG = "500.";
    page.SG = "0.01";
    page.rows = {{c.TY, "1000.", "0.005", "4.", "", "0.035"}};
    lag.call("C", page.replies() + "\n");
    const std::string file = lag.file();
    const std::size_t table = file.find("\r\n") + 2;
    EXPECT_EQ(file.substr(table, file.find("\r\n", table) - table),
              std::string(40, ' ') + "c" + std::string(14, ' ') + "0.0000      500  0.0100  " +
                  c.shown + "  0.035    1000  0.005    4.0");
  }
}

// ---------------------------------------------------------------------------------------
// Travel-time method: the times of the equations as the calculator sums them.

std::string travel_result(std::string_view hours7, std::string_view minutes7) {
  return result_window(hours7, minutes7, false);
}

// The last result window of a conversation.
std::string last_result(const std::string& shown) {
  const std::size_t at = shown.rfind(cmd("OPEN,MSG.SCR"));
  if (at == std::string::npos) return "";
  return shown.substr(at, shown.find(cmd("CLOSE,MSG.SCR"), at) - at);
}

// The lag line and the first table line of the summary file.
std::string summary_head(Lag& lag) {
  const std::string file = lag.file();
  return file.substr(0, file.find("\r\n", file.find("\r\n") + 2));
}

TEST(NlagTravel, LagOfOverlandGutterAndPipe) {
  const struct {
    const char* name;
    FirstPage page;
    const char *hours, *minutes, *table;
  } cases[] = {
      // Overland "o": 4.03 and then 3.84 minutes, which differ by less than 0.5; with the
      // gutter's 2.365 minutes 0.10 hours (0.11 had it stopped at 4.03).
      {"open overland",
       {"10", "o", "0.01", "500.", "0.01", "", {}, ""},
       "   0.10",
       "      6",
       "O              0.0100      500  0.0100     0.000       0  0.000    0.0"},
      {"commercial",
       {"10", "C", "", "", "", "", {}, ""},
       "   0.05",
       "      3",
       "C              0.0000        0  0.0000     0.000       0  0.000    0.0"},
      {"residential and gutter",
       {"10", "r", "", "500.", "0.01", "", {}, ""},
       "   0.19",
       "     11",
       "r              0.0000      500  0.0100     0.000       0  0.000    0.0"},
      // Pipe of 18 inches: n 0.013, 10.5 cfs, 2.78 minutes at 10 years, 3.61 at 100.
      {"pipe 10 years",
       {"10", "", "", "", "", "", {{"c", "1000.", "0.01", "18.", "", ""}}, ""},
       "   0.05",
       "      3",
       "               0.0000        0  0.0000  C  0.013    1000  0.010   18.0"},
      {"pipe 100 years",
       {"100", "", "", "", "", "", {{"C", "1000.", "0.01", "18.", "", ""}}, ""},
       "   0.06",
       "      4",
       "               0.0000        0  0.0000  C  0.013    1000  0.010   18.0"},
      // A rectangular channel entered with n 0 is shown with its default 0.016.
      {"rectangular",
       {"2", "", "", "", "", "", {{"R", "2000.", "0.005", "", "100.", ""}}, ""},
       "   0.07",
       "      4",
       "               0.0000        0  0.0000  R  0.016    2000  0.005    0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Lag lag(dir);
    const std::string shown = lag.call("C", c.page.replies() + "\n");
    EXPECT_EQ(last_result(shown) + cmd("CLOSE,MSG.SCR") + "\n", travel_result(c.hours, c.minutes));
    EXPECT_EQ(summary_head(lag), " LAG  " + std::string(28, ' ') +
                                     std::string(c.minutes).substr(4) + "\r\n" +
                                     std::string(40, ' ') + c.table);
  }
}

// A typed row without diameter or flow takes the regional estimate of its area, 272 cfs for
// one square mile at 10 years, in both unit systems: the lag equals that of the same row
// with 272 typed (and differs from 271).
TEST(NlagTravel, RegionalEstimateOfTheFlow) {
  const auto lag_of = [](std::int32_t METRIC, const Row& row) {
    TempDir dir;
    Lag lag(dir, false);
    lag.METRIC = METRIC;
    lag.ILU = 1;
    FirstPage page;
    page.rows = {row};
    return last_result(lag.call("C", page.replies() + "\n"));
  };
  const std::string typed = lag_of(0, {"T", "99.999", "0.001", "", "272.", "0.04"});
  EXPECT_EQ(lag_of(0, {"T", "99.999", "0.001", "", "", "0.04"}), typed);
  EXPECT_NE(lag_of(0, {"T", "99.999", "0.001", "", "271.", "0.04"}), typed);
  // 160.975 kilometres are 99.9996 miles: the metric estimate is stored as 272 / 35.29 and
  // computed as 272 cfs again.
  EXPECT_EQ(lag_of(1, {"T", "160.975", "0.001", "", "", "0.04"}),
            lag_of(0, {"T", "99.9996", "0.001", "", "272.", "0.04"}));
}

// After a correction on a continuation page its rows count once: the lag equals that of
// the same rows entered without the error.
TEST(NlagTravel, CorrectedContinuationPageCountsItsRowsOnce) {
  const Row pipe{"C", "1000.", "0.01", "24.", "", ""};
  FirstPage page;
  page.rows = {pipe};
  page.CONT = "Y";
  const std::vector<Row> good = {pipe, pipe, pipe, pipe};
  std::vector<Row> bad = good;
  bad[3] = {"C", "1000.", "0.01", "24.", "20.", ""};
  TempDir dir1, dir2;
  Lag direct(dir1, false), corrected(dir2, false);
  const std::string once = last_result(direct.call("C", page.replies() + next_page(good) + "\n"));
  EXPECT_EQ(once.find("(     11 minutes)") != std::string::npos, true) << once;
  EXPECT_EQ(last_result(corrected.call(
                "C", page.replies() + next_page(bad) + "\n" + next_page(good) + "\n")),
            once);
}

// "1" alone redoes: the first page as it stands when it was the last page entered, loaded
// anew after continuation pages.
TEST(NlagTravel, RedoAfterTheFirstPageOrAfterContinuationPages) {
  FirstPage page;
  page.LU = "C";
  TempDir dir1, dir2;
  Lag first(dir1, false), later(dir2, false);
  EXPECT_EQ(without_results(first.call("C", page.replies() + "1\nFK1\n")),
            load("NLAG3.SCR") + first_recovers() + "[result]\n" + screen());
  page.CONT = "Y";
  EXPECT_EQ(without_results(later.call("C", page.replies() + next_page({kChannel}) + "1\nFK1\n")),
            load("NLAG3.SCR") + first_recovers() + load("LAG3A.SCR") + next_recovers() +
                "[result]\n" + load("NLAG3.SCR"));
}

// A table of 52 rows starts on a new page after its lag line and runs past line 51 without
// a further heading; the next line written starts a new page.
TEST(NlagTravel, TableIsKeptWholeOnOnePage) {
  TempDir dir;
  Lag lag(dir);
  lag.run.PAGE.IPAGE = 1;
  lag.ILU = 1;
  FirstPage page;
  page.rows = {kChannel, kChannel, kChannel, kChannel};
  page.CONT = "Y";
  std::string replies = page.replies();
  for (int k = 1; k <= 8; ++k) {
    replies += next_page(std::vector<Row>(6, kChannel), k < 8 ? "Y" : "");
  }
  lag.call("C", replies + "\n");
  EXPECT_EQ(lag.LINES, 57);
  lag.call("N", basin_n("10", "2.", "1.", "0.01", "0.05") + "\n");
  EXPECT_EQ(lag.LINES, 5 + 1 + 2);
  const std::string file = lag.file();
  const std::size_t first_feed = file.find('\f');
  const std::size_t second_feed = file.find('\f', first_feed + 1);
  ASSERT_NE(second_feed, std::string::npos);
  EXPECT_LT(file.find(" LAG "), first_feed);
  std::size_t rows = 0;
  for (std::size_t at = file.find(std::string(80, ' ') + "T", first_feed);
       at != std::string::npos && at < second_feed;
       at = file.find(std::string(80, ' ') + "T", at + 1)) {
    ++rows;
  }
  EXPECT_EQ(rows, 51u);  // the first of the 52 rows shares its record with the overland data
  EXPECT_LT(second_feed, file.find(" LAG ", second_feed));
}

}  // namespace
}  // namespace talwen
