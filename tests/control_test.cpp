// The start-up, menu and closing screen of TALWEN as byte streams on the console.
#include "control.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dialogue.hpp"
#include "iofail.hpp"
#include "talwen.hpp"

namespace talwen {
namespace {

using testing::cmd;
using testing::TempDir;

struct Session {
  std::string output;
  int status;
};

Session run_session(const std::vector<std::string>& args, const std::string& replies,
                    const TempDir& dir) {
  std::istringstream in(replies);
  std::ostringstream out;
  const int status = run_talwen(args, in, out, dir.path(), 1703164020);
  return {out.str(), status};
}

// The opening of every interactive run: library loaded, banner answered.
std::string opening() { return cmd("LIBRARY,KORBL.LBR,RC") + "\n" + cmd("USE,BANNER1.SCR") + "\n"; }
std::string menu() { return cmd("USE,CONTROL.SCR") + "\n" + cmd("SCREEN,*") + "\n"; }
std::string menu_choice() { return menu() + cmd("RECOVER,OP") + "\n"; }
std::string closing(bool accepted) {
  std::string s = cmd("USE,BANNER2.SCR") + "\n" + cmd("SCREEN,*") + "\n";
  if (accepted) s += cmd("RECOVER,JUNK") + "\n";
  return s;
}

struct StreamCase {
  const char* name;
  std::vector<std::string> args;
  std::string replies;
  std::string expected;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class ControlStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(ControlStream, SendsExactlyTheseBytes) {
  TempDir dir;
  const StreamCase& c = GetParam();
  const Session s = run_session(c.args, c.replies, dir);
  EXPECT_EQ(s.output, c.expected);
  EXPECT_EQ(s.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, ControlStream,
    ::testing::Values(
        StreamCase{"NoArgumentChoiceFour",
                   {},
                   "0\n\nFK0\n4\nFK0\n\n",
                   opening() + menu_choice() + closing(true)},
        StreamCase{"InteractiveArgument",
                   {"INTERACTIVE"},
                   "0\n\nFK0\n4\nFK0\n\n",
                   opening() + menu_choice() + closing(true)},
        StreamCase{"LeavingTheMenu", {}, "0\n\nFK2\nFK0\n\n", opening() + menu() + closing(true)},
        StreamCase{"LeavingTheClosingScreen",
                   {},
                   "0\n\nFK0\n4\nESC\n",
                   opening() + menu_choice() + closing(false)},
        StreamCase{"ChoiceOutsideTheMenuShowsTheMenuAgain",
                   {},
                   "0\n\nFK0\n7\nFK0\n4\nFK0\n\n",
                   opening() + menu_choice() + menu_choice() + closing(true)},
        StreamCase{"BlankChoiceIsZeroAndRunsNothing",
                   {},
                   "0\n\nFK0\n \nFK0\n4\nFK0\n\n",
                   opening() + menu_choice() + menu_choice() + closing(true)},
        StreamCase{"LagTimeCalculatorReturnsToTheMenu",
                   {},
                   "0\n\nFK0\n3\nFK1\nFK0\n4\nFK0\n\n",
                   opening() + menu_choice() + cmd("USE,NPMAIN.SCR") + "\n" + cmd("SCREEN,*") +
                       "\n" + menu_choice() + closing(true)},
        StreamCase{"LibraryError",
                   {},
                   "3\n\nFK0\n\n",
                   cmd("LIBRARY,KORBL.LBR,RC") +
                       "\nLIBRARY ERROR 3\n\nABORT PROGRAM.\nPRESS RETURN.\n" + closing(true)}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Control, LowerCaseInteractiveIsABatchRunWithoutAnyFormsCommand) {
  TempDir dir;
  const Session s = run_session({"interactive"}, "", dir);
  EXPECT_EQ(s.output.find('\x13'), std::string::npos) << s.output;
}

TEST(Control, EndOfConsoleInputEndsWithTheFailureMessage) {
  TempDir dir;
  const Session s = run_session({}, "0\n\n", dir);
  EXPECT_EQ(s.status, 2);
  EXPECT_EQ(s.output.rfind(opening() + menu(), 0), 0u) << s.output;
  EXPECT_NE(s.output.find("INPUT/OUTPUT FAILURE IN CONTROL AT LINE "), std::string::npos)
      << s.output;
  EXPECT_NE(s.output.find(": ERROR 1, READ ON UNIT 5."), std::string::npos) << s.output;
}

// A console that cannot be written (output to a full disk, a closed pipe) fails the first
// command (interactive) or message (batch); the failure message cannot be written there
// either and goes to standard error, and the run ends with the failure status instead of
// an abort.
TEST(Control, ConsoleThatCannotBeWrittenEndsWithTheFailureOnStandardError) {
  TempDir dir;
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* module;
  } cases[] = {{"interactive", {}, "CONTROL"}, {"batch", {"'NOFILE'"}, "FILES"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in("0\n\nFK0\n4\nFK0\n\n");
    std::ostream broken(nullptr);
    std::ostringstream err;
    int status = -1;
    EXPECT_NO_THROW(status = run_talwen(c.args, in, broken, dir.path(), 1703164020, err));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(testing::without_line_numbers(err.str()),
              "INPUT/OUTPUT FAILURE IN " + std::string(c.module) +
                  " AT LINE N: ERROR 4, WRITE ON UNIT 5.\n");
  }
}

TEST(Control, AChoiceThatDoesNotReadEndsWithTheFailureMessage) {
  TempDir dir;
  const Session s = run_session({}, "0\n\nFK0\nX\n", dir);
  EXPECT_EQ(s.status, 2);
  EXPECT_NE(s.output.find(": ERROR 2, RECOVER ON UNIT 5."), std::string::npos) << s.output;
}

TEST(Control, LibraryStatusThatIsNotADigitEndsWithTheFailureMessage) {
  TempDir dir;
  const Session s = run_session({}, "Z\n", dir);
  EXPECT_EQ(s.status, 2);
  EXPECT_NE(s.output.find(": ERROR 2, READ ON UNIT 5."), std::string::npos) << s.output;
}

// The scratch file holds the argument (at most 50 characters) and the comma line.
TEST(Control, ScratchFileHoldsTheArgumentCutToFiftyAndTheCommaLine) {
  TempDir dir;
  std::istringstream in;
  std::ostringstream out;
  Talwen run(in, out, dir.path());
  // A batch run of a file that does not exist: the run stops after the list was read.
  const std::string argument = "'NOFILE'" + std::string(50, ' ') + "TAIL";
  EXPECT_THROW(CONTROL(run, {argument}), PlainStop);
  run.units.rewind(9);
  std::string first, second, third;
  ASSERT_EQ(run.units.read(9, first), UnitRead::ok);
  ASSERT_EQ(run.units.read(9, second), UnitRead::ok);
  EXPECT_EQ(run.units.read(9, third), UnitRead::end_of_file);
  EXPECT_EQ(first, argument.substr(0, 50));
  EXPECT_EQ(second, std::string(41, ' ') + ",,,,,,,,,");
}

// Every choice takes the run date and clears the page flag; the clean-up after a choice
// clears the pattern, but choice 4 goes to the closing screen without one.
TEST(Control, ChoiceTakesTheRunDateAndClearsThePageFlagAndPattern) {
  const struct {
    const char* name;
    std::string replies;
    float pattern;  // PREVPI at the end
  } cases[] = {
      {"calculator, then end", "0\n\nFK0\n3\nFK1\nFK0\n4\nFK0\n\n", 0.0f},
      {"end at once", "0\n\nFK0\n4\nFK0\n\n", 1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::istringstream in(c.replies);
    std::ostringstream out;
    Talwen run(in, out, dir.path());
    run.source_date_epoch = 1703164020;  // 2023-12-21 13:07 UTC
    run.PAGE.IPAGE = 1;
    run.PREVPI.fill(1.5f);
    CONTROL(run, {});
    EXPECT_EQ(run.DATTIM.IYEAR, 2023);
    EXPECT_EQ(run.DATTIM.IMONTH, 12);
    EXPECT_EQ(run.DATTIM.IDAY, 21);
    EXPECT_EQ(run.DATTIM.IHOUR, 13);
    EXPECT_EQ(run.DATTIM.IMINUT, 7);
    EXPECT_EQ(run.PAGE.IPAGE, 0);
    EXPECT_EQ(run.PREVPI[0], c.pattern);
    EXPECT_EQ(run.PREVPI[287], c.pattern);
  }
}

}  // namespace
}  // namespace talwen
