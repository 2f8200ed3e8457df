/*
 * Checks the bytes that Forms writes to the console and the values it reads back. A Session holds
 * replies typed in advance, the test calls Forms on it, and the output is compared with commands
 * built by framed(). A record's line end is written late, before the next record or before a read.
 * Expected text therefore ends in a line end after a command that reads a reply, but not after a
 * closing CLOSE.
 */
#include "forms.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "iofail.hpp"

namespace talwen {
namespace {

// A forms conversation on string streams: the replies are given in advance.
struct Session {
  explicit Session(std::string replies = "") : in(std::move(replies)) {}
  std::istringstream in;
  std::ostringstream out;
  // Declared after both streams and before forms, because members are built in declaration order
  // and this one takes the streams.
  Console console{in, out};
  Forms forms{console};
};

// The bytes of one command on the wire, without its line end.
std::string framed(std::string_view text) {
  return std::string("\x13\xFF\x01") + std::string(text) + "\x01";
}

const std::string kBarText(1, kBar);
// Views the storage of kBarText, which must therefore be defined first.
const std::string_view kBarValue(kBarText);

TEST(Forms, MenuConversationSendsFramedCommandsAndReadsTheReplies) {
  Session s("FK0\n1\n");
  s.forms.use("CONTROL.SCR");
  const std::string key = s.forms.screen();
  std::int32_t OP = 0;
  // Takes the second reply; the key code was the first.
  s.forms.recover("OP", Layout("(I1)"), &OP);

  EXPECT_EQ(key, "FK0");
  EXPECT_EQ(OP, 1);
  EXPECT_EQ(s.out.str(), framed("USE,CONTROL.SCR") + "\n" + framed("SCREEN,*") + "\n" +
                             framed("RECOVER,OP") + "\n");
}

// A key code has three columns: "F" gains two blanks and an empty reply becomes three.
TEST(Forms, ShortKeyCodeIsBlankPadded) {
  Session s("F\n\n");
  EXPECT_EQ(s.forms.screen(), "F  ");
  EXPECT_EQ(s.forms.screen(), "   ");
}

TEST(Forms, TableRecoverSendsTheRowRightJustifiedIn11Columns) {
  const struct {
    std::int32_t row;
    std::string command;
  } cases[] = {
      {5, "RECOVER,CP,          5"},
      {18, "RECOVER,CP,         18"},
  };
  for (const auto& c : cases) {
    // The typed point overrides the three implied decimals of F8.3, so the value is 1.5 and not a
    // scaled number.
    Session s(" 1.5\n");
    float value = 0;
    s.forms.recover("CP", c.row, Layout("(F8.3)"), &value);
    EXPECT_EQ(s.out.str(), framed(c.command) + "\n");
    EXPECT_EQ(value, 1.5f);
  }
}

TEST(Forms, RecoverLineReturnsTheReplyAsItCame) {
  Session s("  AB  \n");
  EXPECT_EQ(s.forms.recover_line("JUNK"), "  AB  ");
  EXPECT_EQ(s.out.str(), framed("RECOVER,JUNK") + "\n");
}

TEST(Forms, BadRecoverReplyIsAFailureNamingTheCaller) {
  Session s("A\n");
  std::int32_t NOP = 0;
  // Passed on explicitly, so the message names this line and not that of the recover call.
  const auto here = std::source_location::current();
  try {
    s.forms.recover("NOP", Layout("(I1)"), &NOP, here);
    FAIL() << "a letter read as I1";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.error(), IoError::bad_field);
    EXPECT_EQ(failure.message(), "INPUT/OUTPUT FAILURE IN FORMS_TEST AT LINE " +
                                     std::to_string(here.line()) + ": ERROR 2, RECOVER ON UNIT 5.");
  }
}

TEST(Forms, EndOfInputAtAKeyReadIsAFailureNamingTheCaller) {
  Session s;
  const auto here = std::source_location::current();
  try {
    s.forms.screen(here);
    FAIL() << "no failure at the end of input";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.error(), IoError::end_of_input);
    EXPECT_EQ(failure.message(), "INPUT/OUTPUT FAILURE IN FORMS_TEST AT LINE " +
                                     std::to_string(here.line()) + ": ERROR 1, READ ON UNIT 5.");
  }
  EXPECT_EQ(s.out.str(), framed("SCREEN,*") + "\n");
}

TEST(Forms, MessageWindowRingsTheBellOnlyForErrorsAndWarnings) {
  const struct {
    std::string_view window;
    bool bell;
  } cases[] = {
      {kErrorWindow, true},
      {kWarningWindow, true},
      {kMessageWindow, false},
  };
  static const Layout kText(R"((//2X,A1,8X,A1,2X,"BAD VALUE."))");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    Session s("ok\n");
    EXPECT_EQ(s.forms.show(c.window, kText, {kBarValue, kBarValue}), "ok");
    // The first line end is owed by the record before, the next two come from the empty records of
    // "//". Of 2X one blank is left, as column 1 is line control.
    const std::string text = "\n\n\n " + kBarText + "        " + kBarText + "  BAD VALUE.\n";
    EXPECT_EQ(s.out.str(), framed("OPEN," + std::string(c.window)) + (c.bell ? "\n\a" : "") + text +
                               framed("CLOSE," + std::string(c.window)));
  }
}

TEST(Forms, QuestionIsShownAgainUntilTheReplyReads) {
  Session s("X\n1\nNEXT\n");
  static const Layout kQuestion(R"((/2X,A1,8X,A1,2X,"ENTER 1 OR 0: ",\))");
  std::int32_t answer = -1;
  s.forms.ask(kWarningWindow, kQuestion, {kBarValue, kBarValue}, Layout("(I1)"), {&answer});

  EXPECT_EQ(answer, 1);
  // The answer is typed after the prompt, so the next record follows without a line end.
  const std::string showing = framed("OPEN,BLANKW.SCR") + "\n\a\n\n " + kBarText + "        " +
                              kBarText + "  ENTER 1 OR 0: " + framed("CLOSE,BLANKW.SCR");
  // "X" does not read as I1, so the whole window is closed and opened again for "1".
  EXPECT_EQ(s.out.str(), showing + "\n" + showing);
  // The third reply is still unread, so the question took exactly two.
  EXPECT_EQ(s.console.read_line(), "NEXT");
}

TEST(Forms, QuestionEndsWithAFailureWhenTheInputEnds) {
  Session s("X\nY\n");
  static const Layout kQuestion(R"((/2X,A1,8X,A1,2X,"ENTER 1 OR 0: ",\))");
  std::int32_t answer = -1;
  try {
    s.forms.ask(kMessageWindow, kQuestion, {kBarValue, kBarValue}, Layout("(I1)"), {&answer});
    FAIL() << "no failure at the end of input";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.error(), IoError::end_of_input);
  }
  // Shown once per reply and a third time for the read that found the end.
  const std::string opened = framed("OPEN,MSG.SCR");
  // "X" and "Y" are refused and the third read finds the end.
  std::size_t showings = 0;
  for (auto at = s.out.str().find(opened); at != std::string::npos;
       at = s.out.str().find(opened, at + 1)) {
    ++showings;
  }
  EXPECT_EQ(showings, 3u);
}

}  // namespace
}  // namespace talwen
