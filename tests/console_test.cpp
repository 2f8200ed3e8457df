/*
 * Checks the exact bytes Console sends and the lines it takes back. Most tests put a Console on
 * string streams, drive it with records, layouts or item lists, and compare the whole output. The
 * rule behind most expected strings is that a record does not send its own line end: it owes it,
 * and the next record, read or flush settles the debt. Two small stream buffers show what had been
 * flushed when a read began, and the last tests break a stream to check the failure raised or the
 * closing text.
 */
#include "console.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue.hpp"
#include "iofail.hpp"

namespace talwen {
namespace {

// Console on string streams.
struct Session {
  explicit Session(std::string input = "") : in(std::move(input)) {}
  std::istringstream in;
  std::ostringstream out;
  // Members are initialised in the order they are declared, so both streams must stay above the
  // console that is built on them.
  Console console{in, out};
};

// Output whose visible contents are only what has been flushed.
class FlushedOutput : public std::stringbuf {
 public:
  std::string flushed;

 protected:
  // Runs when the stream is flushed. It copies the whole buffer, so flushed is cumulative and not
  // just the newest bytes; returning 0 reports success, while -1 would set badbit on the stream.
  int sync() override {
    flushed = str();
    return 0;
  }
};

// Input that hands out one line per read and notes, at each, the output flushed so far:
// what the other side had seen when the program started to wait for it.
class WatchedInput : public std::streambuf {
 public:
  // Keeps only a reference to the output, which must therefore outlive this buffer.
  WatchedInput(std::vector<std::string> lines, const FlushedOutput& output)
      : lines_(std::move(lines)), output_(output) {}
  std::vector<std::string> seen;

 protected:
  // The stream calls this when its get area is used up. That area holds exactly one line, so each
  // line costs one call and adds one entry to seen; at the end of the lines nothing is added.
  int_type underflow() override {
    if (next_ == lines_.size()) return traits_type::eof();
    seen.push_back(output_.flushed);
    // The get area points into current_, so the text has to be a member that survives the call,
    // and setg must follow the assignment, which may move the characters.
    current_ = lines_[next_++] + "\n";
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    // to_int_type keeps a byte such as 0xFF from being taken for eof.
    return traits_type::to_int_type(current_.front());
  }

 private:
  std::vector<std::string> lines_;
  const FlushedOutput& output_;
  std::size_t next_ = 0;
  std::string current_;
};

// Bytes of a record by its line-control character, when the previous record still owes
// its line end and when it does not.
struct ControlBytes {
  std::string_view record;
  std::string_view owed;
  std::string_view not_owed;
};
// With a line end owed, "0TEXT" needs two line feeds: the first ends the previous record and the
// second makes the blank line. "+TEXT" sends a carriage return in place of the owed line end, so
// the text overprints the same line.
constexpr ControlBytes kControlTable[] = {
    {" TEXT", "\nTEXT", "TEXT"},
    {"0TEXT", "\n\nTEXT", "\nTEXT"},
    {"1TEXT", "\n\fTEXT", "\fTEXT"},
    {"+TEXT", "\rTEXT", "\rTEXT"},
    {"XTEXT", "\nTEXT", "TEXT"},  // any other character acts as blank
    {"", "\n", ""},               // an empty record is a blank line
};

// What came before the record, and the bytes it left.
struct Situation {
  const char* name;
  void (*before)(Console&);
  std::string_view bytes;
  bool owed;
};
// Each row's bytes are the output before the tested record, and owed picks the column of
// kControlTable that applies. A read settles the owed line end itself, hence "PREV\n" with nothing
// owed.
const Situation kSituations[] = {
    {"first record", [](Console&) {}, "", false},
    {"after a record", [](Console& c) { c.write_record(" PREV"); }, "PREV", true},
    {"after a stay-on-line record", [](Console& c) { c.write_record(" ASK: ", true); },
     "ASK: ", false},
    {"after a read",
     [](Console& c) {
       c.write_record(" PREV");
       c.read_line();
     },
     "PREV\n", false},
};

TEST(Console, LineControlCharacterDecidesTheBytesBeforeTheText) {
  for (const Situation& situation : kSituations) {
    for (const ControlBytes& row : kControlTable) {
      SCOPED_TRACE(std::string(situation.name) + ", record \"" + std::string(row.record) + "\"");
      // A fresh session per pair keeps an owed line end from leaking into the next one. The reply
      // is consumed only by the situation that reads.
      Session s("REPLY\n");
      situation.before(s.console);
      s.console.write_record(row.record);
      // For example, "0TEXT" after " PREV" must give "PREV" + "\n\nTEXT". The tested record's own
      // line end is absent because it is still owed.
      EXPECT_EQ(s.out.str(), std::string(situation.bytes) +
                                 std::string(situation.owed ? row.owed : row.not_owed));
    }
  }
}

TEST(Console, LineEndIsSentAndFlushedBeforeEachReadAndNotAfterIt) {
  FlushedOutput output;
  std::ostream out(&output);
  WatchedInput input({"one", "two"}, output);
  std::istream in(&input);
  Console console(in, out);

  console.write_record(" FIRST");
  // Writing a record alone flushes nothing; the read that follows does.
  EXPECT_EQ(output.flushed, "");
  EXPECT_EQ(console.read_line(), "one");
  console.write_record(" NAME: ", true);
  EXPECT_EQ(console.read_line(), "two");
  console.write_record(" DONE");
  // str() shows all bytes written, flushed or not. "DONE" continues the prompt's line since
  // neither the stay-on-line record nor the read left a line end owed, and its own line end
  // appears only after flush().
  EXPECT_EQ(output.str(), "FIRST\nNAME: DONE");
  console.flush();

  // Must be an ASSERT: the checks below index seen and would run past its end if a read were
  // missing.
  ASSERT_EQ(input.seen.size(), 2u);
  EXPECT_EQ(input.seen[0], "FIRST\n");
  EXPECT_EQ(input.seen[1], "FIRST\nNAME: ");
  EXPECT_EQ(output.flushed, "FIRST\nNAME: DONE\n");
}

// The first flush clears the debt, so the second sends nothing. " B" is written to stay on its
// line and owes nothing, so even a flush adds no line end.
TEST(Console, FlushSendsAnOwedLineEndOnce) {
  Session s;
  s.console.write_record(" A");
  s.console.flush();
  s.console.flush();
  s.console.write_record(" B", true);
  s.console.flush();
  EXPECT_EQ(s.out.str(), "A\nB");
}

// The two leading slashes make two empty records. The first sends nothing but owes a line end, the
// second sends that one and owes its own, and " TOTAL" sends the next, giving "\n\nTOTAL". I4 sets
// 12 right-aligned in four columns, and the backslash leaves "AGAIN? " without an owed line end,
// so "END" follows directly.
TEST(Console, LayoutWritesOneRecordPerLineAndCanStayOnTheLastLine) {
  Session s("7\n");
  static const Layout kPrompt(R"((//" TOTAL",I4/" AGAIN? ",\))");
  s.console.write(kPrompt, {std::int32_t{12}});
  s.console.read_line();
  s.console.write(Layout(R"((" END"))"), {});
  EXPECT_EQ(s.out.str(), "\n\nTOTAL  12\nAGAIN? END");
}

struct FreeFormCase {
  const char* name;
  std::vector<Value> items;
  std::string bytes;
};

// Free-form records have no line-control character, so the first character is printed. Integers
// take 11 columns and are not split, while texts are: 70 + 11 = 81 passes the limit and moves the
// number to a new record, 68 + 11 = 79 just fits, and 200 characters become 79 + 79 + 42.
TEST(Console, FreeFormRecordsRunItemsTogetherInAtMost79Columns) {
  const std::string t79(79, 'a');
  const std::string t80 = t79 + "b";
  const std::string t200(200, 'c');
  const std::string t70(70, 'd');
  const FreeFormCase cases[] = {
      {"texts and integers run together", {"AB", std::int32_t{5}, "C"}, "AB          5C"},
      {"negative integer in 11 columns", {std::int32_t{-42}}, "        -42"},
      {"widest integers fill the field",
       {std::int32_t{-2147483647 - 1}, std::int32_t{2147483647}},
       "-2147483648 2147483647"},
      {"no items: a blank line", {}, ""},
      {"79 characters fit", {std::string_view(t79)}, t79},
      {"the 80th character starts a new record", {std::string_view(t80)}, t79 + "\nb"},
      {"a long text continues on as many records as it needs",
       {std::string_view(t200)},
       std::string(79, 'c') + "\n" + std::string(79, 'c') + "\n" + std::string(42, 'c')},
      {"a number that does not fit starts a new record",
       {std::string_view(t70), std::int32_t{1}},
       t70 + "\n          1"},
      {"a number that just fits stays",
       {std::string_view(t70).substr(0, 68), std::int32_t{1}},
       std::string(68, 'd') + "          1"},
  };
  for (const FreeFormCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.console.write_free(c.items);
    EXPECT_EQ(s.out.str(), c.bytes);
  }
}

TEST(Console, FreeFormRecordRefusesARealAndWritesNothing) {
  Session s;
  // The text comes before the real, yet not even "A" may be sent: a refused list must leave no
  // partial record.
  EXPECT_THROW(s.console.write_free({"A", 1.5f}), std::logic_error);
  EXPECT_EQ(s.out.str(), "");
}

TEST(Console, PrintableReplacesControlAndFramingBytes) {
  // The framed text is split into two literals because a hex escape swallows all hex digits after
  // it, and the C of CLOSE is one. The last case gives its length since a plain literal would end
  // at the NUL.
  const struct {
    std::string_view text;
    std::string_view shown;
  } cases[] = {
      {"PLAIN TEXT 1.5", "PLAIN TEXT 1.5"},
      {"", ""},
      {"\x13\xFF\x01"
       "CLOSE,MSG.SCR\x01",
       "???CLOSE,MSG.SCR?"},
      {"TAB\tBELL\a\r\n", "TAB?BELL???"},
      {"\x1F \x7F~", "? ?~"},
      {"\xBA\xFE\x80", "\xBA\xFE\x80"},  // box character and other high bytes stay
      {std::string_view("A\0B", 3), "A?B"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printable(c.text), c.shown) << c.shown;
  }
}

// Only one carriage return directly before the line feed goes: "three\r\r\n" keeps one, and the
// one inside "four\rfive" stays.
TEST(Console, ReadLineRemovesOneTrailingCarriageReturn) {
  Session s("one\r\n\r\nthree\r\r\nfour\rfive\nlast");
  EXPECT_EQ(s.console.read_line(), "one");
  EXPECT_EQ(s.console.read_line(), "");
  EXPECT_EQ(s.console.read_line(), "three\r");
  EXPECT_EQ(s.console.read_line(), "four\rfive");
  EXPECT_EQ(s.console.read_line(), "last");  // a last line without a line end
}

// A reply far longer than any field keeps only its start; the rest of the line is read
// past, and the next line reads whole.
TEST(Console, OverLongLineIsCutAndTheNextLineReadsWhole) {
  Session s(std::string(1u << 20, 'x') + "\nnext\n");
  const std::string first = s.console.read_line();
  // Only an upper bound is checked, 65536 against the 1048576 characters sent, so the exact cut
  // may change without breaking the test.
  EXPECT_LT(first.size(), 1u << 16);
  EXPECT_EQ(first.find_first_not_of('x'), std::string::npos);
  EXPECT_EQ(s.console.read_line(), "next");
}

TEST(Console, EndOfInputIsAFailureNamingTheCallingModule) {
  Session s("only\n");
  s.console.read_line();
  // Passing the location explicitly lets the expected message be built from here.line(), so edits
  // that move this code do not break it. The module in the message is this source file's name in
  // capitals, without its extension.
  const auto here = std::source_location::current();
  try {
    s.console.read_line(here);
    FAIL() << "no failure at the end of input";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.error(), IoError::end_of_input);
    EXPECT_EQ(failure.unit(), kConsoleUnit);
    EXPECT_EQ(failure.message(), "INPUT/OUTPUT FAILURE IN CONSOLE_TEST AT LINE " +
                                     std::to_string(here.line()) + ": ERROR 1, READ ON UNIT 5.");
  }
}

TEST(Console, LayoutReadReportsABadFieldAndThrowsAtTheEnd) {
  Session s("7\nX\n");
  static const Layout kDigit("(I1)");
  std::int32_t digit = 0;
  EXPECT_EQ(s.console.read(kDigit, {&digit}), ReadStatus::ok);
  EXPECT_EQ(digit, 7);
  // A field that does not read is reported as a status and its line is still used up, so the next
  // read meets the end of input, which is thrown instead.
  EXPECT_EQ(s.console.read(kDigit, {&digit}), ReadStatus::bad_field);
  EXPECT_THROW(s.console.read(kDigit, {&digit}), IoFailure);
}

TEST(Console, LayoutWithSlashReadsOneLineMore) {
  Session s("3\n4\n5\n");
  std::int32_t a = 0, b = 0;
  EXPECT_EQ(s.console.read(Layout("(I1/I1)"), {&a, &b}), ReadStatus::ok);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 4);
  // Finding "5" here proves that the slash took exactly one extra line.
  EXPECT_EQ(s.console.read_line(), "5");
}

TEST(Console, FailedOutputIsAWriteFailure) {
  Session s;
  // The stream is broken before the first write, so the failure must come from write_record itself
  // and not wait for a later flush.
  s.out.setstate(std::ios::badbit);
  try {
    s.console.write_record(" LOST");
    FAIL() << "no failure on a broken console";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.error(), IoError::write_failed);
    EXPECT_EQ(failure.unit(), kConsoleUnit);
  }
}

// Console input that is a folder: every read fails with an error of the system, which is
// a read failure, not the end of the input.
TEST(Console, ReadThatTheSystemFailsIsAReadFailure) {
  testing::TempDir dir;
  std::ifstream folder(dir.path());
  // Guards the premise: a stream that never opened would fail its read too, and the test would no
  // longer be about an error during reading.
  ASSERT_TRUE(folder.is_open());
  std::ostringstream out;
  Console console(folder, out);
  const auto here = std::source_location::current();
  try {
    console.read_line(here);
    FAIL() << "no failure on a folder";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.error(), IoError::read_failed);
    EXPECT_EQ(failure.message(), "INPUT/OUTPUT FAILURE IN CONSOLE_TEST AT LINE " +
                                     std::to_string(here.line()) + ": ERROR 6, READ ON UNIT 5.");
  }
}

// The last words of a run reach the console while it can be written, and standard error
// when it cannot; a run that had no failure before then ends with the console's own.
TEST(Console, EndingGoesToStandardErrorWhenTheConsoleCannotBeWritten) {
  const std::string failure = "INPUT/OUTPUT FAILURE IN RENVEX AT LINE 9: ERROR 6, READ ON UNIT 5.";
  const std::vector<std::string> notes = {" The new file is incomplete:", "0two lines."};
  struct Case {
    // An empty failure means the run had none so far; console and err are the full texts expected
    // on the two outputs.
    const char* what;
    bool broken;
    std::string failure;
    std::vector<std::string> notes;
    std::string console;
    std::string err;
  };
  const auto here = std::source_location::current();
  const std::string console_failure = "INPUT/OUTPUT FAILURE IN CONSOLE_TEST AT LINE " +
                                      std::to_string(here.line()) + ": ERROR 4, WRITE ON UNIT 5.\n";
  // On the console the notes act as records, so "0two lines." gets a blank line before it. On
  // standard error the control character is just dropped and each note takes one line. When the
  // console is broken and no failure was given, the console's own write failure comes first.
  const Case cases[] = {
      {"console, failure and notes", false, failure, notes,
       failure + "\nThe new file is incomplete:\n\ntwo lines.\n", ""},
      {"console, notes alone",
       false,
       "",
       {" Stop - Program terminated."},
       "Stop - Program terminated.\n",
       ""},
      {"broken console, failure and notes", true, failure, notes, "",
       failure + "\nThe new file is incomplete:\ntwo lines.\n"},
      {"broken console, failure alone", true, failure, {}, "", failure + "\n"},
      {"broken console, notes alone",
       true,
       "",
       {" Stop - Program terminated."},
       "",
       console_failure + "Stop - Program terminated.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    if (c.broken) s.out.setstate(std::ios::badbit);
    std::ostringstream err;
    // The result tells whether the console took the text; the location is passed so that
    // console_failure matches.
    EXPECT_EQ(s.console.write_ending(c.failure, c.notes, err, here), !c.broken);
    EXPECT_EQ(s.out.str(), c.console);
    EXPECT_EQ(err.str(), c.err);
  }
}

}  // namespace
}  // namespace talwen
