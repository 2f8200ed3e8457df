// COMB: the outstanding-hydrograph count through calls, the combine form and its check
// window, the refusal window with too few subbasins, and the records written.
#include "comb.hpp"

#include <gtest/gtest.h>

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

// The combine form loaded and shown: "USE", fifteen empty lines, the count line, "SCREEN".
std::string count_line(int navail) {
  char count[3];
  std::snprintf(count, sizeof count, "%2d", navail);
  return std::string(15, '\n') + " " + kBar + std::string(25, ' ') + "( " + count +
         " BRANCHES OUTSTANDING)\n";
}
std::string form(int navail) {
  return cmd("USE,COMB.SCR") + "\n" + count_line(navail) + cmd("SCREEN,*") + "\n";
}
std::string recovers() {
  return cmd("RECOVER,MSG") + "\n" + cmd("RECOVER,NSB") + "\n" + cmd("RECOVER,NOP") + "\n" +
         cmd("RECOVER,MSG2") + "\n";
}
std::string too_many(int navail, int nsb) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "ONLY %2d HYDROGRAPHS ARE AVAILABLE BUT %2d WERE", navail,
                nsb);
  return cmd("OPEN,BLANKE.SCR") + "\n\a\n" + std::string(7, '\n') +
         box_line("NUMBER OF HYDROGRAPHS ENTERED EXCEEDS THE NUMBER OF") + "\n" +
         box_line("HYDROGRAPHS AVAILABLE TO COMBINE.") + "\n\n" + box_line(numbers) + "\n" +
         box_line("REQUESTED TO BE COMBINED.") + "\n\n" + box_line("PRESS RETURN TO CORRECT.") +
         "\n" + cmd("CLOSE,BLANKE.SCR") + "\n";
}
// The refusal window up to its question, which stays on its line for the answer.
std::string refusal() {
  return cmd("OPEN,BLANKE.SCR") + "\n\a\n" + std::string(7, '\n') +
         box_line("CANNOT COMBINE AFTER ENTERING DATA FOR ONLY ONE") + "\n" +
         box_line("SUBBASIN.") + "\n\n" +
         box_line("ENTER \"1\" TO ENTER ADDITIONAL SUBBASIN DATA, \"2\" TO") + "\n" +
         box_line("ROUTE, \"4\" TO END, OR \"5\" TO PAUSE: ");
}

// A project being entered: the intermediate file open on unit 7, the window characters
// set as GLOBAL sets them.
struct Project {
  explicit Project(const TempDir& d) : dir(d), run(in, out, d.path()) {
    run.RUNCOM.BAR = std::string(1, kBar);
    run.RUNCOM.BELL = std::string(1, kBell);
    run.units.open(7, "P.INT", OpenStatus::new_file);
  }
  // One call of COMB with these replies; returns what it wrote to the console.
  std::string comb(const std::string& replies) {
    in.clear();
    in.str(replies);
    out.str("");
    COMB(run);
    run.console.flush();
    return out.str();
  }
  std::string file() {
    run.units.close(7);
    return read_file(dir / "P.INT");
  }
  const TempDir& dir;
  std::istringstream in;
  std::ostringstream out;
  Talwen run;
};

TEST(Comb, CombiningTakesTheCountAndTheCombinedHydrographStaysOutstanding) {
  TempDir dir;
  Project p(dir);
  p.run.RUNCOM.NHYD = 3;
  EXPECT_EQ(p.comb("FK0\nJOIN1\n3\n1\nTHREE BRANCHES\n"), form(3) + recovers());
  EXPECT_EQ(p.run.COMBST.NAVAIL, 1);
  EXPECT_EQ(p.run.COMBST.NCOMB, 1);
  EXPECT_EQ(p.run.COMBST.NHLAST, 3);
  EXPECT_EQ(p.run.RUNCOM.NOP, 1);
  EXPECT_EQ(p.run.RUNCOM.CURID, "JOIN1 ");

  // Two more subbasins: 1 outstanding + 2 new. A blank description gives no "KM".
  p.run.RUNCOM.NHYD = 5;
  EXPECT_EQ(p.comb("FK0\nJOIN2\n2\n3\n\n"), form(3) + recovers());
  EXPECT_EQ(p.run.COMBST.NAVAIL, 2);
  EXPECT_EQ(p.run.RUNCOM.NOP, 3);

  // A routing reach in between adds no hydrograph: the count stays.
  EXPECT_EQ(p.comb("FK0\nJOIN3\n2\n4\n\n"), form(2) + recovers());
  EXPECT_EQ(p.run.COMBST.NAVAIL, 1);
  EXPECT_EQ(p.run.COMBST.NCOMB, 3);

  EXPECT_EQ(p.file(), crlf({"KKJOIN1 ", "KM      THREE BRANCHES" + std::string(36, ' '), "HC     3",
                            "KKJOIN2 ", "HC     2", "KKJOIN3 ", "HC     2"}));
}

// Combining n hydrographs leaves the count less n, plus the combined one: with 1 the
// count does not change, and with 0 it grows by one. Nothing but the count is checked.
TEST(Comb, OutstandingCountAfterCombining) {
  const struct { std::int32_t nsb, navail; } cases[] = {{0, 5}, {1, 4}, {2, 3}, {4, 1}};
  for (const auto& c : cases) {
    TempDir dir;
    Project p(dir);
    p.run.RUNCOM.NHYD = 4;
    p.comb("FK0\nC\n" + std::to_string(c.nsb) + "\n1\n\n");
    EXPECT_EQ(p.run.COMBST.NAVAIL, c.navail) << c.nsb;
    EXPECT_EQ(p.file(), crlf({"KKC     ", "HC" + std::string(5, ' ') + std::to_string(c.nsb)}));
  }
}

TEST(Comb, CountersOfAResumedProjectContinue) {
  TempDir dir;
  Project p(dir);
  // As the state record left them: one combine so far, 1 outstanding at 3 subbasins.
  p.run.COMBST = {1, 1, 3};
  p.run.RUNCOM.NHYD = 4;
  EXPECT_EQ(p.comb("FK0\nC\n2\n5\n\n"), form(2) + recovers());
  EXPECT_EQ(p.run.COMBST.NAVAIL, 1);
  EXPECT_EQ(p.run.COMBST.NCOMB, 2);
  EXPECT_EQ(p.run.COMBST.NHLAST, 4);
}

TEST(Comb, MoreThanOutstandingShowsBothNumbersAndTheFormAgainWithItsValues) {
  TempDir dir;
  Project p(dir);
  p.run.RUNCOM.NHYD = 3;
  const std::string out = p.comb("FK0\nJOIN\n5\n1\n\nok\nFK0\nJOIN\n3\n2\nDESC\n");
  // The second showing sends no "USE": the form still holds the user's values.
  EXPECT_EQ(out, form(3) + recovers() + too_many(3, 5) + count_line(3) + cmd("SCREEN,*") + "\n" +
                     recovers());
  EXPECT_EQ(p.run.RUNCOM.NOP, 2);
  EXPECT_EQ(p.run.COMBST.NAVAIL, 1);
  EXPECT_EQ(p.file(), crlf({"KKJOIN  ", "KM      DESC" + std::string(46, ' '), "HC     3"}));
}

TEST(Comb, LeavingTheCheckedFormGoesThroughTheNextOperationForm) {
  TempDir dir;
  Project p(dir);
  p.run.RUNCOM.NHYD = 2;
  const std::string out = p.comb("FK0\nJOIN\n9\n1\n\n\nESC\nFK0\n5\n");
  EXPECT_EQ(out, form(2) + recovers() + too_many(2, 9) + count_line(2) + cmd("SCREEN,*") + "\n" +
                     cmd("USE,NOP.SCR") + "\n" + cmd("SCREEN,*") + "\n" + cmd("RECOVER,NOP") +
                     "\n");
  EXPECT_EQ(p.run.RUNCOM.NOP, 5);
  EXPECT_EQ(p.run.RUNCOM.CURID, "JOIN  ");  // set when the form was accepted
  EXPECT_EQ(p.file(), "");
}

TEST(Comb, LeavingTheFormWritesNothingAndLaterHydrographsCountOnce) {
  TempDir dir;
  Project p(dir);
  p.run.RUNCOM.NHYD = 2;
  p.run.RUNCOM.CURID = "SUB2  ";
  // Left twice: NOP.SCR left too goes back to the combine form, loaded anew.
  EXPECT_EQ(p.comb("FK1\nFK1\nFK1\nFK0\n1\n"),
            form(2) + cmd("USE,NOP.SCR") + "\n" + cmd("SCREEN,*") + "\n" + form(2) +
                cmd("USE,NOP.SCR") + "\n" + cmd("SCREEN,*") + "\n" + cmd("RECOVER,NOP") + "\n");
  EXPECT_EQ(p.run.RUNCOM.NOP, 1);
  EXPECT_EQ(p.run.RUNCOM.CURID, "SUB2  ");

  p.run.RUNCOM.NHYD = 4;
  EXPECT_EQ(p.comb("FK0\nC\n4\n4\n\n"), form(4) + recovers());
  EXPECT_EQ(p.run.COMBST.NAVAIL, 1);
  EXPECT_EQ(p.file(), crlf({"KKC     ", "HC     4"}));
}

TEST(Comb, OneSubbasinIsRefusedUntilTheAnswerIsAnotherOperation) {
  const struct {
    std::int32_t nhyd;
    std::string replies;
    std::int32_t invalid;  // "INVALID SELECTION" lines
    std::int32_t nop;
  } cases[] = {
      {1, "5\n", 0, 5},    {1, "1\n", 0, 1},
      {0, "2\n", 0, 2},    {1, "4\n", 0, 4},
      {1, "3\n5\n", 1, 5}, {1, "6\nX\n\n0\n2\n", 4, 2},  // a letter or a blank is no answer either
  };
  for (const auto& c : cases) {
    TempDir dir;
    Project p(dir);
    p.run.COMBST = {7, 3, 0};
    p.run.RUNCOM.NHYD = c.nhyd;
    std::string expected = refusal();
    // The first line follows the question on its line (the user's typed answer moved on).
    for (int i = 0; i < c.invalid; ++i) expected += "INVALID SELECTION, ENTER AGAIN.\n";
    expected += cmd("CLOSE,BLANKE.SCR") + "\n";
    EXPECT_EQ(p.comb(c.replies), expected) << c.replies;
    EXPECT_EQ(p.run.RUNCOM.NOP, c.nop);
    EXPECT_EQ(p.run.COMBST.NAVAIL, 0);
    EXPECT_EQ(p.run.COMBST.NCOMB, 0);
    EXPECT_EQ(p.run.COMBST.NHLAST, c.nhyd);
    EXPECT_EQ(p.file(), "");
  }
}

TEST(Comb, RefusalCountsAfreshAtTheNextCombine) {
  TempDir dir;
  Project p(dir);
  p.run.RUNCOM.NHYD = 1;
  p.comb("1\n");
  p.run.RUNCOM.NHYD = 3;
  EXPECT_EQ(p.comb("FK0\nC\n3\n1\n\n"), form(3) + recovers());
  EXPECT_EQ(p.run.COMBST.NCOMB, 1);
}

TEST(Comb, EndOfConsoleInputEndsTheRefusalLoop) {
  TempDir dir;
  Project p(dir);
  p.run.RUNCOM.NHYD = 1;
  EXPECT_THROW(p.comb("3\n9\n"), IoFailure);
}

TEST(Comb, EndOfConsoleInputEndsTheFormLoop) {
  TempDir dir;
  Project p(dir);
  p.run.RUNCOM.NHYD = 2;
  EXPECT_THROW(p.comb("FK1\nFK1\nFK1\n"), IoFailure);
}

}  // namespace
}  // namespace talwen
