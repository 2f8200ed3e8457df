// Tests of the forms-manager stand-in: its parts (value checks, library and script
// formats, splitting of the program's output) and whole runs of formsman on the fake
// child program.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child.hpp"
#include "library.hpp"
#include "script.hpp"
#include "session.hpp"
#include "tables.hpp"
#include "tokens.hpp"

namespace talwen::formsman {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// ---------------------------------------------------------------------------------------
// Values against field layouts

struct ValueCase {
  const char* layout;
  const char* value;
  const char* sent;  // nullptr: refused
};

// Number layouts are measured after the blanks at both ends are dropped: " 7 " is three characters
// wide but goes to an I2 field as "7". Text layouts keep their blanks, so " AB" is sent unchanged,
// leading blank included.
TEST(FormsmanValue, CheckedAgainstTheFieldLayout) {
  // A sign counts towards the width: "-1" fills I2, while "+12" has three characters, so I2
  // refuses it and I3 takes it. The point counts as well, which makes "12.25" five characters and
  // too wide for F4.2. A sign or a point without a digit is no number, and neither is exponent
  // notation.
  const ValueCase cases[] = {
      {"I2", "12", "12"},         {"I2", "-1", "-1"},
      {"I2", " 7 ", "7"},         {"I2", "", ""},
      {"I2", "   ", ""},          {"I2", "123", nullptr},
      {"I2", "+12", nullptr},     {"I2", "+", nullptr},
      {"I2", "1.", nullptr},      {"I2", "X", nullptr},
      {"I2", "1 2", nullptr},     {"I3", "+12", "+12"},
      {"F8.3", "64.", "64."},     {"F8.3", "64", "64"},
      {"F8.3", ".5", ".5"},       {"F8.3", "-0.25", "-0.25"},
      {"F4.2", "1.25", "1.25"},   {"F4.2", "12.25", nullptr},
      {"F8.3", "1.2.3", nullptr}, {"F8.3", "1e3", nullptr},
      {"F8.3", ".", nullptr},     {"F8.3", "-", nullptr},
      {"A5", "AB C", "AB C"},     {"A5", " AB", " AB"},
      {"A5", "ABCDEF", nullptr},  {"A1", "", ""},
      {"A6", "A\tB", nullptr},
  };
  for (const ValueCase& c : cases) {
    const auto layout = parse_field_layout(c.layout);
    ASSERT_TRUE(layout) << c.layout;
    const auto sent = accept_value(*layout, c.value);
    // An empty value is accepted and comes back as "", so the blank I2 and A1 cases take the first
    // branch. Only a null pointer stands for a refusal.
    if (c.sent) {
      ASSERT_TRUE(sent) << c.layout << " \"" << c.value << "\"";
      EXPECT_EQ(*sent, c.sent) << c.layout << " \"" << c.value << "\"";
    } else {
      EXPECT_FALSE(sent) << c.layout << " \"" << c.value << "\"";
    }
  }
}

// A valid layout must come back from text() exactly as it was written, because messages and the
// other tests compare layouts by that text.
TEST(FormsmanValue, LayoutTexts) {
  for (const char* good : {"I1", "I12", "F8.3", "F10.0", "A1", "A60"}) {
    const auto layout = parse_field_layout(good);
    ASSERT_TRUE(layout) << good;
    EXPECT_EQ(layout->text(), good);
  }
  for (const char* bad : {"", "I", "I0", "F8", "F3.3", "F.2", "A", "X5", "i2", "I2.1", "A-1"}) {
    EXPECT_FALSE(parse_field_layout(bad)) << bad;
  }
}

// ---------------------------------------------------------------------------------------
// Library files

TEST(FormsmanLibrary, ParsesFormsFieldsAndWindows) {
  // The text mixes what the parser has to cope with: whole-line and trailing comments, an empty
  // line, a quote doubled inside a quoted label, and a last line that ends with a carriage return.
  // If that carriage return stayed on the name, the lookup of BLANKE.SCR below would find nothing.
  const Library library = parse_library(
      "# comment\n"
      "form CONTROL.SCR \"MAIN MENU\"   # trailing comment\n"
      "  field OP I1 \"1 = build, \"\"2\"\" = generate\"\n"
      "end\n"
      "\n"
      "form CP-TABLE.SCR \"TABLE\"\n"
      "  field CP F8.3 rows 10 \"a value\"\n"
      "end\n"
      "window BLANKE.SCR\r\n");
  ASSERT_EQ(library.forms.size(), 2u);
  const Form* control = library.form("CONTROL.SCR");
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->title, "MAIN MENU");
  const Field* op = control->field("OP");
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->layout.text(), "I1");
  // Zero rows marks a single field. It cannot be confused with an empty table, because a library
  // that says "rows 0" is refused.
  EXPECT_EQ(op->rows, 0);
  EXPECT_EQ(op->label, "1 = build, \"2\" = generate");
  const Field* cp = library.form("CP-TABLE.SCR")->field("CP");
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->rows, 10);
  EXPECT_NE(library.window("BLANKE.SCR"), nullptr);
  EXPECT_EQ(library.window("MSG.SCR"), nullptr);
}

// A row of a table may say what it is; a row without a label of its own, and a single
// field, go by the field's label.
TEST(FormsmanLibrary, RowLabelsBelongToTheTableAbove) {
  // Row 3 is labelled before row 1 on purpose: labels belong to the row number written, not to the
  // order of the lines. Row 2 has no label and must fall back to the one of the field.
  const Library library = parse_library(
      "form SHARES.SCR\n"
      "  field W F8.3 rows 3 \"developed shares\"\n"
      "    row 3 \"developed share of class 3\"\n"
      "    row 1 \"developed share of class 1\"\n"
      "  field N I1 \"a digit\"\n"
      "end\n");
  const Field& w = *library.form("SHARES.SCR")->field("W");
  EXPECT_EQ(w.label_of(1), "developed share of class 1");
  EXPECT_EQ(w.label_of(2), "developed shares");
  EXPECT_EQ(w.label_of(3), "developed share of class 3");
  // Row 0 means the field as a whole, so even a table answers with its own label here.
  EXPECT_EQ(w.label_of(0), "developed shares");
  EXPECT_EQ(library.form("SHARES.SCR")->field("N")->label_of(0), "a digit");
}

TEST(FormsmanLibrary, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  // The line reported for a missing "end" depends on where it is noticed. At the end of the text
  // it is the line that opened the form (1 in the first case); when another form starts too early
  // it is the line of that second form (2 in the second case). Forms and windows share one set of
  // names, so a window A.SCR after a form A.SCR is a duplicate.
  const Case cases[] = {
      {"form A.SCR \"x\"\n  field F I1 \"f\"\n", 1, "has no \"end\""},
      {"form A.SCR\nform B.SCR\n", 2, "has no \"end\""},
      {"field F I1 \"f\"\n", 1, "outside a form"},
      {"end\n", 1, "without a form"},
      {"form A.SCR\n  field F Q1 \"f\"\nend\n", 2, "is not a layout"},
      {"form A.SCR\n  field F I1 f\nend\n", 2, "label of a field is quoted"},
      {"form A.SCR\n  field F I1 rows 0 \"f\"\nend\n", 2, "rows N"},
      {"form A.SCR\n  field F I1 \"f\"\n  field F I2 \"g\"\nend\n", 3, "defined twice"},
      {"form A.SCR\nend\nwindow A.SCR\n", 3, "defined twice"},
      {"form A.SCR \"open\nend\n", 1, "not closed"},
      {"screen A.SCR\n", 1, "unknown keyword"},
      {"row 1 \"r\"\n", 1, "follows the table field"},
      {"form A.SCR\n  row 1 \"r\"\nend\n", 2, "follows the table field"},
      {"form A.SCR\n  field F I1 \"f\"\n  row 1 \"r\"\nend\n", 3, "follows the table field"},
      {"form A.SCR\n  field F I1 rows 2 \"f\"\n  row 3 \"r\"\nend\n", 3,
       "field F has rows 1 to 2, not row 3"},
      {"form A.SCR\n  field F I1 rows 2 \"f\"\n  row 0 \"r\"\nend\n", 3, "row takes a row number"},
      {"form A.SCR\n  field F I1 rows 2 \"f\"\n  row 1 r\nend\n", 3, "row takes a row number"},
      {"form A.SCR\n  field F I1 rows 2 \"f\"\n  row 1\nend\n", 3, "row takes a row number"},
      {"form A.SCR\n  field F I1 rows 2 \"f\"\n  row 1 \"\"\nend\n", 3, "needs a text"},
      {"form A.SCR\n  field F I1 rows 2 \"f\"\n  row 2 \"r\"\n  row 2 \"s\"\nend\n", 4,
       "row 2 of field F is labelled twice"},
  };
  for (const Case& c : cases) {
    try {
      parse_library(c.text);
      // ADD_FAILURE records the failure and lets the loop go on, so one wrongly accepted text does
      // not hide the results of the cases after it.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const LibraryError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
    }
  }
}

// The library of TALWEN parses, and holds the forms its programs show.
TEST(FormsmanLibrary, KorblLibraryHasTheForms) {
  const LoadResult loaded = load_library("KORBL.LBR", {TALWEN_SOURCE_DIR "/forms"});
  // This has to be a fatal check, since the library pointer is dereferenced right after it. The
  // detail text tells why the load failed.
  ASSERT_EQ(loaded.status, kLibraryLoaded) << loaded.detail;
  const Library& library = *loaded.library;
  struct Expect {
    const char* form;
    const char* field;
    const char* layout;
    int rows;
  };
  // Each entry pins one field of a form by layout and row count. A change to the shipped library
  // that alters one of them, for example the ten rows of Q in MR1.SCR, fails here before a program
  // asks for a row the form does not have.
  const Expect fields[] = {
      {"CONTROL.SCR", "OP", "I1", 0},       {"BANNER2.SCR", "JUNK", "A1", 0},
      {"EDATA.SCR", "OUT1", "A10", 0},      {"GLOBAL.SCR", "TBA", "F10.3", 0},
      {"MG.SCR", "DSW", "A1", 0},           {"NOP.SCR", "NOP", "I1", 0},
      {"PDATA.SCR", "METOUT", "A1", 0},     {"SBASIN.SCR", "SIR", "F4.2", 0},
      {"MSB.SCR", "SIR", "F5.2", 0},        {"COMB.SCR", "MSG2", "A50", 0},
      {"ROUTE0.SCR", "KR", "I1", 0},        {"MR1.SCR", "Q", "F7.2", 10},
      {"ROUTE1A.SCR", "SELEV", "F6.2", 10}, {"ROUTE2.SCR", "NS", "I2", 0},
      {"MR3.SCR", "WD", "F5.2", 0},         {"ROUTE4.SCR", "Y", "F6.1", 8},
      {"MR5A.SCR", "EL", "F6.1", 10},       {"II.SCR", "D", "F8.3", 18},
      {"MBN.SCR", "Y", "F8.3", 6},          {"LAG1.SCR", "LT", "A1", 0},
      {"LAG2.SCR", "SB", "F8.4", 0},        {"ML3.SCR", "Q", "F6.2", 4},
      {"LAG3A.SCR", "TY", "A1", 6},         {"NPMAIN.SCR", "SWA", "A4", 0},
      {"NLAG1.SCR", "ISWII", "A1", 0},      {"NLAG2.SCR", "CL", "F9.3", 0},
      {"MNL3.SCR", "S", "F6.4", 4},
  };
  for (const Expect& e : fields) {
    const Form* form = library.form(e.form);
    ASSERT_NE(form, nullptr) << e.form;
    const Field* field = form->field(e.field);
    ASSERT_NE(field, nullptr) << e.form << " " << e.field;
    EXPECT_EQ(field->layout.text(), e.layout) << e.form << " " << e.field;
    EXPECT_EQ(field->rows, e.rows) << e.form << " " << e.field;
  }
  // For these forms only the presence is checked, not the fields.
  for (const char* form :
       {"BANNER1.SCR", "BLANK.SCR", "ROUTE1.SCR", "ROUTE3.SCR", "MR4.SCR", "ROUTE5.SCR", "MR5.SCR",
        "ROUTE5A.SCR", "MR1A.SCR", "MII.SCR", "BN.SCR", "LAG3.SCR", "ML3A.SCR", "NLAG3.SCR"}) {
    EXPECT_NE(library.form(form), nullptr) << form;
  }
  for (const char* window : {"BLANKE.SCR", "BLANKW.SCR", "MSG.SCR"}) {
    EXPECT_NE(library.window(window), nullptr) << window;
  }
}

// The share tables of both unit systems say, row by row, which land-use class of TALWEN's
// own table a row is (its number and name, per acre or per hectare), and on which soil
// group or in which drainage condition; every row has its label.
TEST(FormsmanLibrary, ShareTableRowsNameTheirLandUseClass) {
  const LoadResult loaded = load_library("KORBL.LBR", {TALWEN_SOURCE_DIR "/forms"});
  ASSERT_EQ(loaded.status, kLibraryLoaded) << loaded.detail;
  struct Table {
    const char* form;
    const char* field;
    std::int32_t first_class;  // the class of row 1
    const char* what;          // the soil group or the condition, after the class
    std::int32_t column;       // of the land-use names: 1 per acre, 2 per hectare
  };
  // The Y tables start at class 13 and the others at class 1. The last number of an entry picks
  // the name column, so II.SCR and BN.SCR are compared with the per-acre names, MII.SCR and
  // MBN.SCR with the per-hectare ones.
  const Table tables[] = {
      {"II.SCR", "B", 1, ", soil group B", 1},  {"II.SCR", "C", 1, ", soil group C", 1},
      {"II.SCR", "D", 1, ", soil group D", 1},  {"MII.SCR", "B", 1, ", soil group B", 2},
      {"MII.SCR", "C", 1, ", soil group C", 2}, {"MII.SCR", "D", 1, ", soil group D", 2},
      {"BN.SCR", "W", 1, ", developed", 1},     {"BN.SCR", "X", 1, ", natural", 1},
      {"BN.SCR", "Y", 13, ", natural", 1},      {"MBN.SCR", "W", 1, ", developed", 2},
      {"MBN.SCR", "X", 1, ", natural", 2},      {"MBN.SCR", "Y", 13, ", natural", 2},
  };
  for (const Table& t : tables) {
    const Form* form = loaded.library->form(t.form);
    ASSERT_NE(form, nullptr) << t.form;
    const Field* field = form->field(t.field);
    ASSERT_NE(field, nullptr) << t.form << " " << t.field;
    // Rows count from 1. Starting at 0 would ask for the label of the field instead of that of a
    // row.
    for (std::int32_t row = 1; row <= field->rows; ++row) {
      // Row 1 is first_class itself, hence the minus one: row 6 of Y in MBN.SCR is class 13 + 6 -
      // 1 = 18.
      const std::int32_t land_use = t.first_class + row - 1;
      const std::string name(trim_blanks(LUNAME(land_use, t.column)));
      const std::string& label = field->label_of(row);
      const std::string where =
          std::string(t.form) + " " + t.field + "(" + std::to_string(row) + ")";
      // The whole label is compared, so a row without a label of its own fails too: label_of then
      // returns the field's label, which does not carry the class number of each row.
      EXPECT_EQ(label, "class " + std::to_string(land_use) + " (" + name + ")" + t.what) << where;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Scripts

TEST(FormsmanScript, ParsesSteps) {
  const std::vector<Step> steps = parse_script(
      "# a comment\n"
      "library\n"
      "library 3\n"
      "\n"
      "screen EDATA.SCR FK0 IVER=2 OUT1=NULL T1=\"MAIN ST, \"\"A\"\"\" B(3)=1.5 OP:raw=X "
      "Q(2):raw=\n"
      "screen NOP.SCR leave   # comment\n"
      "reply\n"
      "reply BLANKE.SCR\n"
      "reply \"two words\"\n"
      "reply MSG.SCR 1\n"
      "reply \"X.SCR\"\n");
  ASSERT_EQ(steps.size(), 9u);
  EXPECT_EQ(steps[0].kind, Step::Kind::library);
  // Without a digit the status stays unset, which is different from a status of 0: unset means
  // that the real result of loading the library is sent, while a digit replaces it.
  EXPECT_FALSE(steps[0].status);
  EXPECT_EQ(steps[0].line, 2);
  EXPECT_EQ(steps[1].status, 3);
  const Step& screen = steps[2];
  EXPECT_EQ(screen.form, "EDATA.SCR");
  EXPECT_EQ(screen.key, "FK0");
  ASSERT_EQ(screen.values.size(), 6u);
  EXPECT_EQ(screen.values[2].value, "MAIN ST, \"A\"");
  EXPECT_EQ(screen.values[3].field, "B");
  EXPECT_EQ(screen.values[3].row, 3);
  // The :raw mark belongs to one value only. It comes after the row, as in Q(2):raw=, and an empty
  // value after the equals sign is allowed.
  EXPECT_TRUE(screen.values[4].raw);
  EXPECT_EQ(screen.values[4].value, "X");
  EXPECT_EQ(screen.values[5].row, 2);
  EXPECT_TRUE(screen.values[5].raw);
  EXPECT_EQ(screen.values[5].value, "");
  // The word leave is stored as the key code FK1, so code that uses the step sees key codes only.
  EXPECT_EQ(steps[3].key, "FK1");
  // The source keeps the line as written, trailing comment included, so that a message can quote
  // the step.
  EXPECT_EQ(steps[3].source, "screen NOP.SCR leave   # comment");
  // A bare reply names no window and has an empty text: it answers any read with an empty line.
  EXPECT_EQ(steps[4].window, "");
  EXPECT_EQ(steps[4].text, "");
  EXPECT_EQ(steps[5].window, "BLANKE.SCR");
  EXPECT_EQ(steps[6].text, "two words");
  EXPECT_EQ(steps[7].window, "MSG.SCR");
  EXPECT_EQ(steps[7].text, "1");
  // Quotes decide between the two meanings of a single word. The unquoted BLANKE.SCR above names a
  // window, while the quoted "X.SCR" is the text to send.
  EXPECT_EQ(steps[8].window, "");
  EXPECT_EQ(steps[8].text, "X.SCR");
}

TEST(FormsmanScript, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"\nfoo\n", "script line 2: unknown step \"foo\""},
      {"library 12\n", "script line 1: library takes a status digit"},
      {"screen A.SCR\n", "script line 1: screen takes a form, a key code"},
      {"screen A.SCR FK10\n", "is not a key code"},
      {"screen A.SCR FK0 X\n", "\"X\" is not FIELD=VALUE"},
      {"screen A.SCR FK0 X(0)=1\n", "table rows start at 1"},
      {"screen A.SCR FK0 X(A)=1\n", "is not FIELD(ROW)"},
      {"reply A B C\n", "reply takes a window and one text"},
      {"reply \"open\n", "not closed"},
  };
  for (const Case& c : cases) {
    try {
      parse_script(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScriptError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
    }
  }
}

// ---------------------------------------------------------------------------------------
// The program's output: commands and text lines

std::vector<OutputSplitter::Event> split(const std::vector<std::string>& chunks) {
  // One splitter serves all chunks, because a command or a line may start in one chunk and end in
  // a later one. The final finish delivers text that never got its line end, such as "tail" in the
  // test below.
  OutputSplitter splitter;
  std::vector<OutputSplitter::Event> events;
  for (const std::string& chunk : chunks) splitter.feed(chunk, events);
  splitter.finish(events);
  return events;
}

// Writes commands as C[...] and text lines as T[...] in the order they came, so that one string
// comparison checks kind, content and order together.
std::string describe(const std::vector<OutputSplitter::Event>& events) {
  std::string out;
  for (const auto& e : events) {
    out += e.kind == OutputSplitter::Event::Kind::command ? "C[" : "T[";
    out += e.text + "]";
  }
  return out;
}

TEST(FormsmanSplitter, CommandsAndLinesInAnyChunks) {
  // The literal is cut before CLOSE because a hex escape takes every hex digit after it: written
  // in one piece, \x01 would swallow the C. The text before USE needs no cut, as U is not a hex
  // digit.
  const std::string bytes =
      "\x13\xFF\x01USE,NOP.SCR\x01"
      "\n\n\n\xBA LAST\n"
      "\x13\xFF\x01SCREEN,*\x01\n"
      "PROMPT: \x13\xFF\x01"
      "CLOSE,W\x01\n"
      "\n\x13\xFF\x01RECOVER,A,          1\x01\n"
      "tail";
  // The line end right after a command belongs to that command and gives no event. Of the three
  // line ends after USE the first is used up this way and the other two give the two empty T[].
  // "PROMPT: " has no line end, yet it must come out before the CLOSE that follows it.
  const std::string expected =
      "C[USE,NOP.SCR]T[]T[]T[\xBA LAST]C[SCREEN,*]T[PROMPT: ]C[CLOSE,W]T[]"
      "C[RECOVER,A,          1]T[tail]";
  EXPECT_EQ(describe(split({bytes})), expected);
  std::vector<std::string> bytewise;
  // One byte per chunk cuts the three-byte lead of a command at every possible place, so the
  // splitter has to hold back an unfinished lead instead of passing it on as text.
  for (const char c : bytes) bytewise.emplace_back(1, c);
  EXPECT_EQ(describe(split(bytewise)), expected);
}

TEST(FormsmanSplitter, PartialLineIsTakenOnceAtARead) {
  OutputSplitter splitter;
  std::vector<OutputSplitter::Event> events;
  splitter.feed("\x13\xFF\x01OPEN,W\x01\nQUESTION: ", events);
  // Taking the partial line also removes it from the splitter. If it stayed, the CLOSE that
  // follows would push "QUESTION: " out a second time as a text event.
  EXPECT_EQ(splitter.take_partial(), "QUESTION: ");
  // The user's reply ended the line: the next record starts a line of its own.
  splitter.feed(
      "\x13\xFF\x01"
      "CLOSE,W\x01",
      events);
  splitter.finish(events);
  EXPECT_EQ(describe(events), "C[OPEN,W]C[CLOSE,W]");
}

// ---------------------------------------------------------------------------------------
// Whole runs of formsman on the fake child

struct Outcome {
  // The exit status of the process, or 128 plus the signal number if a signal ended it. It stays
  // -1 if the process was never started.
  int status = -1;
  std::string out;
  std::string err;
  bool timed_out = false;
};

// Runs `argv` with `input` on its standard input; kills it after `limit`.
Outcome run_process(const std::vector<std::string>& argv, const std::string& input,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(15000)) {
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) {
    ADD_FAILURE() << "pipe";
    return {};
  }
  std::vector<char*> args;
  // The pointers refer to the strings in argv, which live until this function returns. The cast is
  // needed because execv takes pointers to non-const characters; it does not change them. The
  // array is complete before the fork, so the new process only has to rearrange descriptors and
  // start the program.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  // In the new process the pipe ends become descriptors 0, 1 and 2. If execv fails, _exit ends
  // this copy of the test program with 126 without running its exit handlers or flushing its
  // inherited buffers a second time.
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // The copies on 0, 1 and 2 stay open and all six originals go. Above all in[1] must not
    // survive here: a process that holds the write end of its own standard input never sees the
    // end of that input.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    ::execv(args[0], args.data());
    ::_exit(126);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  ::signal(SIGPIPE, SIG_IGN);
  // The whole input is written before any output is read, so it must be small enough for the pipe
  // to hold. With SIGPIPE ignored, a process that has already ended makes the write fail instead
  // of killing the test program; such a failure is left to show in the status and output.
  if (!input.empty()) {
    [[maybe_unused]] const ssize_t n = ::write(in[1], input.data(), input.size());
  }
  ::close(in[1]);
  Outcome run;
  // The deadline is a fixed point on the steady clock and each poll gets only the time that is
  // left, so a process that keeps writing cannot extend its limit.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Both streams are watched together. Reading one to its end first could block for good once the
  // process had filled the pipe of the other.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open_count = 2;
  while (open_count > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    // Zero is a timeout and a negative result may be an interrupted call. Either way the loop goes
    // back to the deadline check, which decides whether to stop.
    if (::poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // POLLHUP is accepted as well as POLLIN, because a pipe whose writers are gone may report
      // only the hang-up; the read below then returns 0 and closes it. poll ignores an entry with
      // a negative descriptor, which is how a finished stream drops out.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  // After a timeout one or both pipes may still be open; after a normal end both are -1 already.
  for (const pollfd& p : fds) {
    if (p.fd >= 0) ::close(p.fd);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A process killed by the timeout gives 128 + 9 = 137, so it cannot be taken for one of the
  // small exit statuses that the tests expect.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// The small library of the runs below, with one field for each situation: a whole number, a table,
// a text, a table in which only rows 1 and 3 have labels, and a label too long for a narrow
// terminal. The tests rely on its names, layouts and titles, also inside the expected messages.
constexpr const char* kTestLibrary =
    "form FORM.SCR \"TEST FORM\"\n"
    "  field A I2 \"a number\"\n"
    "  field T F6.2 rows 3 \"a table\"\n"
    "  field S A5 \"a text\"\n"
    "end\n"
    "form OTHER.SCR \"OTHER FORM\"\n"
    "  field N I1 \"a digit\"\n"
    "end\n"
    "form SHARES.SCR \"SHARES\"\n"
    "  field P F8.3 rows 3 \"shares\"\n"
    "    row 1 \"share of class 1\"\n"
    "    row 3 \"share of class 3\"\n"
    "  field N I1 \"a digit\"\n"
    "end\n"
    "form LONG.SCR \"LONG\"\n"
    "  field L A2 \"the label of this field is long enough to need more than one line\"\n"
    "end\n"
    "window BLANKE.SCR \"ERROR\"\n"
    "window BLANKW.SCR \"WARNING\"\n";

// Gives each test a directory of its own holding TEST.LBR. The script, the log and the transcript
// of a run go there too, so a second run in the same test writes its files under the same names.
class FormsmanRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a string that may be changed, and
    // dir_ can only be set after the call.
    std::string pattern = (fs::temp_directory_path() / "formsman_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    write("TEST.LBR", kTestLibrary);
  }
  void TearDown() override {
    // With an error code passed in, remove_all reports a failure there instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void write(const std::string& name, const std::string& text) const {
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before formsman is started. Binary mode keeps bytes and line ends as given.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // A file that does not exist reads as an empty text, so a check that something is absent from a
  // log means little without another check that finds something in it.
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // formsman with `script` (none: interactive mode with `input`) on the fake child.
  Outcome formsman(const char* script, const std::vector<std::string>& child,
                   const std::string& input = {}) {
    // The options of formsman come first, then the program to run, then that program's own
    // arguments, which the fake child takes as its actions.
    std::vector<std::string> argv = {FORMSMAN_EXE,   "--library-dir",    dir_.string(),
                                     "--transcript", path("transcript"), "--log",
                                     path("log")};
    // The null pointer alone selects interactive mode. An empty script is still a script: formsman
    // then runs the program with no steps to answer from.
    if (script) {
      write("script", script);
      argv.insert(argv.end(), {"--script", path("script")});
    }
    argv.push_back(FAKE_CHILD_EXE);
    argv.insert(argv.end(), child.begin(), child.end());
    Outcome run = run_process(argv, input);
    // The standard error text is added because a hang usually means that one side waits for
    // something the other never sends, and this may show which.
    EXPECT_FALSE(run.timed_out) << "formsman did not end; stderr:\n" << run.err;
    return run;
  }

  fs::path dir_;
};

TEST_F(FormsmanRun, AcceptedFormAnswersRecoverWithItsValues) {
  const Outcome run = formsman(
      "library\n"
      "screen FORM.SCR FK0 A=12 T(2)=3.5 S=\"AB C\"\n",
      {"lib:TEST.LBR", "use:FORM.SCR", "text:TITLE LINE", "screen", "recover:A", "recover:T,2",
       "recover:T,1", "recover:S"});
  // Row 1 of T was not given in the script, so RECOVER gets an empty line for it, while row 2 is
  // sent as written.
  EXPECT_EQ(run.status, 0) << run.err;
  // The title line belongs to the form; the replies are plain output.
  EXPECT_EQ(run.out, "got: 0\ngot: FK0\ngot: 12\ngot: 3.5\ngot: \ngot: AB C\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(FormsmanRun, ScreenAgainKeepsTheValuesAndUseLoadsTheFormAnew) {
  // The second SCREEN,* for FORM.SCR comes without a USE and keeps A=5. The later USE,FORM.SCR
  // clears it, even though another form was used in between. The script word accept is answered
  // with FK0, just as if the key code had been written.
  const Outcome run = formsman(
      "library\n"
      "screen FORM.SCR accept A=5\n"
      "screen FORM.SCR leave\n"
      "screen OTHER.SCR FK0 N=1\n"
      "screen FORM.SCR FK0 S=x\n",
      {"lib:TEST.LBR", "use:FORM.SCR", "screen", "recover:A", "screen", "use:OTHER.SCR", "screen",
       "use:FORM.SCR", "screen", "recover:A", "recover:S"});
  EXPECT_EQ(run.status, 0) << run.err;
  // A second SCREEN,* shows the value entered; after a new USE the field is blank again.
  EXPECT_EQ(run.out, "got: 0\ngot: FK0\ngot: 5\ngot: FK1\ngot: FK0\ngot: FK0\ngot: \ngot: x\n");
}

TEST_F(FormsmanRun, WindowReplyIsSentOnlyWhenTheProgramReads) {
  // The child works a while before each read; an answer sent early would be waiting
  // when it starts to read.
  const Outcome run = formsman(
      "library\n"
      "reply BLANKE.SCR 7\n"
      "reply 2\n",
      {"lib:TEST.LBR", "open:BLANKE.SCR", "bell", "text:", "text:  \xBA        \xBA  QUESTION",
       "prompt:  \xBA        \xBA  ANSWER: ", "sleep:300", "read",
       "text: INVALID SELECTION, ENTER AGAIN.", "sleep:200", "read", "close:BLANKE.SCR"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The log marks lines by kind: "|" for text from the program, "?" for the prompt at a read with
  // its window, "<" for the reply sent. The box byte 0xBA appears there as the character U+2551.
  const std::string log = read("log");
  EXPECT_THAT(log, HasSubstr("|   \u2551        \u2551  QUESTION\n"));
  EXPECT_THAT(log,
              HasSubstr("? (window BLANKE.SCR)   \u2551        \u2551  ANSWER: \n< 7\n| got: 7\n"));
  EXPECT_THAT(log, HasSubstr("| got: 2\n"));
  // The fake child writes "EARLY REPLY" when input is already waiting as it starts to read. The
  // pauses before the reads leave time for a reply sent too soon to arrive and be noticed.
  EXPECT_EQ(log.find("EARLY"), std::string::npos) << log;
  // Window text is not plain output.
  EXPECT_EQ(run.out, "got: 0\n");
}

TEST_F(FormsmanRun, TranscriptHoldsEveryByteExactly) {
  const Outcome run = formsman(
      "library\n"
      "screen FORM.SCR FK0\n"
      "reply hello\n",
      {"lib:TEST.LBR", "use:FORM.SCR", "text:\xBA TITLE", "screen", "prompt:Q: ", "read"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The transcript holds what the program wrote and not the replies sent to it. Box bytes stay as
  // they are. No line end follows "Q: " because the child leaves a prompt on its line and owes
  // nothing after the read, so its next record continues there.
  const std::string expected =
      "\x13\xFF\x01LIBRARY,TEST.LBR,RC\x01\n"
      "got: 0\n"
      "\x13\xFF\x01USE,FORM.SCR\x01\n"
      "\xBA TITLE\n"
      "\x13\xFF\x01SCREEN,*\x01\n"
      "got: FK0\n"
      "Q: got: hello\n";
  EXPECT_EQ(read("transcript"), expected);
  // Plain output is shown with the box character converted; a prompt and the text after
  // the reply are separate lines.
  EXPECT_EQ(run.out, "got: 0\ngot: FK0\ngot: hello\n");
}

TEST_F(FormsmanRun, ValueThatDoesNotFitItsLayoutIsAScriptError) {
  const Outcome run = formsman(
      "library\n"
      "screen FORM.SCR FK0 A=123\n",
      {"lib:TEST.LBR", "use:FORM.SCR", "screen", "recover:A"});
  // Status 2 is how formsman reports a script that does not fit the run, here a value of three
  // characters for an I2 field. The whole of standard error is compared, so no further message may
  // follow.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "formsman: script line 2: value \"123\" does not fit field A (I2) of FORM.SCR\n");
  EXPECT_THAT(read("log"), HasSubstr("! script line 2: value"));
}

TEST_F(FormsmanRun, RawValuesSkipTheLayoutCheck) {
  // Neither value would pass the check: X1 is not a whole number, and "1 2 3 4 5" has blanks
  // inside and nine characters for a field of six. Both must reach the program unchanged.
  const Outcome run = formsman(
      "library\n"
      "screen FORM.SCR FK0 A:raw=X1 T(3):raw=\"1 2 3 4 5\"\n",
      {"lib:TEST.LBR", "use:FORM.SCR", "screen", "recover:A", "recover:T,3"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "got: 0\ngot: FK0\ngot: X1\ngot: 1 2 3 4 5\n");
}

TEST_F(FormsmanRun, ScriptErrorsNameTheLineAndWhatTheProgramAsked) {
  struct Case {
    const char* script;
    std::vector<std::string> child;
    const char* message;
  };
  // The actions that bring the child to a shown form. Most cases use them as they are or continue
  // from them through the helper below.
  const std::vector<std::string> shown = {"lib:TEST.LBR", "use:FORM.SCR", "screen"};
  auto with = [&shown](std::vector<std::string> more) {
    std::vector<std::string> all = shown;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // The place named depends on what went wrong. A step that does not match is named by its own
  // line, and a read or screen with no step left gives "end of script". A bad request from the
  // program, such as RECOVER,Z, names the step used last. The row in a RECOVER fills 11 columns,
  // hence the ten blanks before the 4.
  const Case cases[] = {
      {"library\n", shown,
       "end of script: program sent SCREEN,* for FORM.SCR but the script has no step left"},
      {"library\n\nscreen OTHER.SCR FK0\n", shown,
       "script line 3: program sent SCREEN,* for FORM.SCR but the step expects screen "
       "OTHER.SCR"},
      {"library\nreply\n", shown,
       "script line 2: program sent SCREEN,* for FORM.SCR but the step expects reply"},
      {"library\nscreen FORM.SCR FK0\n", with({"open:BLANKE.SCR", "read"}),
       "end of script: program waits for a reply in window BLANKE.SCR but the script has "
       "no step left"},
      {"library\nscreen FORM.SCR FK0\nreply OTHER.SCR\n", with({"open:BLANKE.SCR", "read"}),
       "script line 3: program waits for a reply in window BLANKE.SCR but the step expects "
       "reply OTHER.SCR"},
      {"library\nscreen FORM.SCR FK0\nreply x\n", shown,
       "script line 3: the program ended with exit status 0 but the script has steps left; "
       "the next is: reply x"},
      {"screen FORM.SCR FK0\n", shown,
       "script line 1: program sent LIBRARY,TEST.LBR,RC but the step expects screen FORM.SCR"},
      {"library\nscreen FORM.SCR FK0 Z=1\n", shown, "script line 2: form FORM.SCR has no field Z"},
      {"library\nscreen FORM.SCR FK0 T=1\n", shown,
       "script line 2: field T of FORM.SCR is a table of rows 1 to 3: give T(ROW)=VALUE"},
      {"library\nscreen FORM.SCR FK0\n", with({"recover:Z"}),
       "script line 2: program sent RECOVER,Z but form FORM.SCR has no field Z"},
      {"library\nscreen FORM.SCR FK0\n", with({"recover:T,4"}),
       "script line 2: program sent RECOVER,T,          4 but T of FORM.SCR has rows 1 to 3"},
      {"library\nscreen FORM.SCR FK0\n", with({"recover:A,1"}),
       "script line 2: program sent RECOVER,A,          1 but A of FORM.SCR is not a table"},
      {"library\n",
       {"lib:TEST.LBR", "use:NONE.SCR"},
       "script line 1: program sent USE,NONE.SCR but library TEST.LBR has no form NONE.SCR"},
      {"library\n",
       {"lib:TEST.LBR", "close:BLANKE.SCR"},
       "script line 1: program sent CLOSE,BLANKE.SCR but window BLANKE.SCR is not open"},
  };
  for (const Case& c : cases) {
    const Outcome run = formsman(c.script, c.child);
    EXPECT_EQ(run.status, 2) << c.script;
    // A child that is ending by itself when it is killed may add a sanitizer's note.
    EXPECT_THAT(run.err, HasSubstr(std::string("formsman: ") + c.message + "\n")) << c.script;
  }
}

TEST_F(FormsmanRun, TextAfterAFormWithoutScreenIsPlainOutput) {
  const Outcome run =
      formsman("library\n", {"lib:TEST.LBR", "use:OTHER.SCR", "text:working", "open:BLANKE.SCR",
                             "close:BLANKE.SCR", "use:OTHER.SCR", "text:done"});
  EXPECT_EQ(run.status, 0) << run.err;
  // "working" is followed by a window and "done" by the end of the program. In neither case does a
  // SCREEN,* claim the text for the form, so both lines have to appear, in the order written.
  EXPECT_EQ(run.out, "got: 0\nworking\ndone\n");
}

TEST_F(FormsmanRun, ExitStatusOfTheProgramIsPassedThrough) {
  // A program that asks for nothing needs no steps, so an empty script is enough here. The last
  // call checks the same in interactive mode, where there is no script at all.
  EXPECT_EQ(formsman("", {"text:working", "exit:7"}).status, 7);
  const Outcome batch = formsman("", {"text:working", "text:done"});
  EXPECT_EQ(batch.status, 0);
  EXPECT_EQ(batch.out, "working\ndone\n");
  EXPECT_EQ(formsman(nullptr, {"exit:5"}).status, 5);
}

TEST_F(FormsmanRun, LibraryStatus) {
  // This form has no "end", so the file exists but does not parse. That gives status 2, as against
  // 1 for a library that is not found.
  write("BAD.LBR", "form A.SCR\n");
  struct Case {
    const char* file;
    const char* step;
    const char* reply;
  };
  // The first three cases send the real result of the load. In the last two the digit wins in both
  // directions: 4 is sent although TEST.LBR loads, and 0 although NOPE.LBR does not exist.
  const Case cases[] = {
      {"TEST.LBR", "library", "got: 0"},   {"NOPE.LBR", "library", "got: 1"},
      {"BAD.LBR", "library", "got: 2"},    {"TEST.LBR", "library 4", "got: 4"},
      {"NOPE.LBR", "library 0", "got: 0"},
  };
  for (const Case& c : cases) {
    // The string built for the script lives until the end of this full expression, so its c_str()
    // stays valid while formsman writes it to a file and runs.
    const Outcome run =
        formsman((std::string(c.step) + "\n").c_str(), {std::string("lib:") + c.file});
    EXPECT_EQ(run.status, 0) << c.file << " " << c.step << "\n" << run.err;
    EXPECT_EQ(run.out, std::string(c.reply) + "\n") << c.file << " " << c.step;
  }
}

TEST_F(FormsmanRun, MissingLibraryLeavesFormsWithoutFields) {
  // After a library error the program still shows its closing screen.
  const Outcome run = formsman(
      "library\n"
      "reply\n"
      "screen BANNER2.SCR leave\n",
      {"lib:KORBL.LBR", "text: LIBRARY ERROR 1", "read", "use:BANNER2.SCR", "screen"});
  EXPECT_EQ(run.status, 0) << run.err;
  // No form is in use when the error line is written, so it is plain output. The screen step for
  // BANNER2.SCR is still accepted, although no library defines that form.
  EXPECT_EQ(run.out, "got: 1\n LIBRARY ERROR 1\ngot: \ngot: FK1\n");
  EXPECT_THAT(run.err, HasSubstr("formsman: library KORBL.LBR not found"));
}

TEST_F(FormsmanRun, InteractiveAsksEachFieldAndEndsWithTheInput) {
  const std::string input =
      "123\n"   // A: too wide, asked again
      "12\n"    // A
      "7\n"     // T row 1: a number without a decimal point
      "\n"      // T row 2: kept
      "\n"      // T row 3
      "\n"      // S
      "x\n"     // no such field: the choice is asked again
      "1\n"     // correct field 1 (A) by its number
      "34\n"    // A
      "t(2)\n"  // correct row 2 of T by its name
      "8\n"     // T row 2
      "\n"      // accept
      "ok\n";   // the window's reply; then the input ends
  // The child recovers A and two rows of T to show which corrections took effect, and its last
  // read finds the input used up.
  const Outcome run =
      formsman(nullptr,
               {"lib:TEST.LBR", "use:FORM.SCR", "text:TITLE LINE", "screen", "recover:A",
                "recover:T,1", "recover:T,2", "open:BLANKE.SCR", "bell", "text:", "text:\xBA hi",
                "prompt:ANSWER: ", "read", "close:BLANKE.SCR", "read"},
               input);
  EXPECT_EQ(run.status, 3) << run.err;  // the child's own end of input
  // The whole form with its values, then each field in turn.
  EXPECT_THAT(run.out, HasSubstr("=== FORM.SCR: TEST FORM ===\nTITLE LINE\n   1 A  a number: []\n"
                                 "   2 T  a table: (rows 1 to 3) []\n   3 S  a text: []\n"));
  // The input comes through a pipe and is not echoed, so the message follows the prompt on the
  // same line. With a terminal the user's own line end would stand between them.
  EXPECT_THAT(run.out, HasSubstr("a number []:   \"123\" is not a whole number of up to 2 digits "
                                 "(a minus sign counts as one);\n    enter it again.\n"));
  EXPECT_THAT(run.out, HasSubstr("a table (row 1 of 3, / ends the table) []: "));
  // The second showing lists only the rows that hold a value, each with its number. The 7 typed
  // for an F6.2 field has been given a decimal point, which the I2 value 12 does not get.
  EXPECT_THAT(run.out,
              HasSubstr("   1 A  a number: [12]\n   2 T  a table: (rows 1 to 3) [1=7.]\n"));
  EXPECT_THAT(run.out, HasSubstr("Enter = accept, a field number or name = correct it, L = "
                                 "leave the form:   This form has no field \"x\".\n"));
  // A row corrected by name is asked alone, so its prompt lacks both the "of 3" and the hint about
  // ending the table.
  EXPECT_THAT(run.out, HasSubstr("a table (row 2) []: "));
  // A is 34 and row 2 of T is 8. because corrections made before the form is accepted replace the
  // earlier answers. Row 1 was not touched again and keeps its 7.
  EXPECT_THAT(run.out, HasSubstr("got: FK0\ngot: 34\ngot: 7.\ngot: 8.\n"));
  // A window gets a title line; the bell rings without a line of its own.
  EXPECT_THAT(run.out, HasSubstr("\n--- ERROR ---\n\a\u2551 hi\nANSWER: got: ok\n"));
  EXPECT_THAT(run.out, HasSubstr("END OF INPUT\n"));
}

// A table is asked row by row, each row by its own label where it has one; "/" ends the
// table there and the rows not asked keep their values. A single row asked by its name
// takes "/" as a value, which a number field refuses.
TEST_F(FormsmanRun, InteractiveTableEndsEarlyAndKeepsTheRowsNotAsked) {
  const std::string input =
      ".25\n"   // P row 1
      " / \n"   // P row 2: the end of the table
      "4\n"     // N
      "p(3)\n"  // correct row 3 of P alone
      "/\n"     // not a number: asked again
      "3\n"     // P row 3
      "p\n"     // correct the whole table
      "/\n"     // P row 1: the end of the table at once
      "\n";     // accept
  const Outcome run = formsman(nullptr,
                               {"lib:TEST.LBR", "use:SHARES.SCR", "screen", "recover:P,1",
                                "recover:P,2", "recover:P,3", "recover:N"},
                               input);
  EXPECT_EQ(run.status, 0) << run.err;
  // Row 1 is asked by its own label and row 2 by that of the field. The prompt for N follows at
  // once, since the slash, with blanks around it, ended the table before row 3.
  EXPECT_THAT(run.out, HasSubstr("share of class 1 (row 1 of 3, / ends the table) []: "
                                 "shares (row 2 of 3, / ends the table) []: a digit []: "));
  EXPECT_THAT(run.out, HasSubstr("share of class 3 (row 3) []:   \"/\" is not a number"));
  EXPECT_THAT(run.out, HasSubstr("   1 P  shares: (rows 1 to 3) [1=.25 3=3.]\n"));
  // On the second pass through the table the value held is shown in brackets. The slash given here
  // must leave it in place.
  EXPECT_THAT(run.out, HasSubstr("share of class 1 (row 1 of 3, / ends the table) [.25]: "));
  // Row 3 may be asked only through p(3), never as part of the walk through the table, because
  // both walks ended earlier.
  EXPECT_EQ(run.out.find("share of class 3 (row 3 of 3"), std::string::npos) << run.out;
  // Row 2 was never given a value and comes back empty. Rows 1 and 3 have survived the second
  // walk, which ended at its first row.
  EXPECT_THAT(run.out, HasSubstr("got: FK0\ngot: .25\ngot: \ngot: 3.\ngot: 4\n"));
}

// Lines are wrapped at the terminal width between words; a warning window that asks is a
// question; text written between two showings of a form (after a window) stays in the
// form instead of above it.
TEST_F(FormsmanRun, InteractiveWindowsFormTextAndWrapping) {
  ::setenv("COLUMNS", "40", 1);
  // The width set above reaches formsman through the environment it inherits, and it is removed
  // again after the run so that later tests wrap at their usual width.
  const std::string input =
      "\n\n\n\n\n\n"  // FORM.SCR: A, T(1..3), S, accept
      "\n"            // the error window
      "\n"            // FORM.SCR again: accept at once
      "1\n"           // the question
      "\n"            // the warning
      "ab\n\n";       // LONG.SCR: L, accept
  // The two BLANKW.SCR windows differ in their last record. The first ends with a prompt that
  // stays on the line and gets the heading QUESTION; the second has only a full line of text and
  // remains a WARNING.
  const Outcome run = formsman(nullptr,
                               {"lib:TEST.LBR",
                                "use:FORM.SCR",
                                "text:( 3 BRANCHES OUTSTANDING)",
                                "screen",
                                "open:BLANKE.SCR",
                                "text:TOO MANY",
                                "read",
                                "close:BLANKE.SCR",
                                "text:( 2 BRANCHES OUTSTANDING)",
                                "screen",
                                "open:BLANKW.SCR",
                                "text:CHOOSE",
                                "prompt:ANSWER: ",
                                "read",
                                "close:BLANKW.SCR",
                                "open:BLANKW.SCR",
                                "text:CAREFUL",
                                "read",
                                "close:BLANKW.SCR",
                                "use:LONG.SCR",
                                "screen",
                                "recover:L"},
                               input);
  ::unsetenv("COLUMNS");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("=== FORM.SCR: TEST FORM ===\n( 2 BRANCHES OUTSTANDING)\n"
                                 "   1 A  a number: []\n"));
  // First and last position being equal means that the line occurs once. Printed again as plain
  // output before the form, it would be found at two places.
  EXPECT_EQ(run.out.find("( 2 BRANCHES OUTSTANDING)"), run.out.rfind("( 2 BRANCHES OUTSTANDING)"));
  EXPECT_THAT(run.out, HasSubstr("\n--- ERROR ---\nTOO MANY\n"));
  EXPECT_THAT(run.out, HasSubstr("\n--- QUESTION ---\nCHOOSE\nANSWER: got: 1\n"));
  EXPECT_THAT(run.out, HasSubstr("\n--- WARNING ---\nCAREFUL\n"));
  // Continued lines are indented by eight columns to stand below the start of the label. The first
  // line takes 39 of the 40 columns, so "enough" has to move to the next one.
  EXPECT_THAT(run.out, HasSubstr("   1 L  the label of this field is long\n"
                                 "        enough to need more than one\n        line: []\n"));
  // LONG.SCR has a field named L, so the prompt offers the word LEAVE here instead of the L that
  // other forms show; L alone has to mean the field.
  EXPECT_THAT(run.out, HasSubstr("Enter = accept, a field number or name =\n"
                                 "  correct it, LEAVE = leave the form: "));
  EXPECT_THAT(run.out, HasSubstr("got: ab\n"));
}

TEST(FormsmanWords, LayoutsInPlainWordsAndWrapping) {
  struct Case {
    const char* layout;
    const char* words;
  };
  // The example number is built to fill the width: F8.3 has room for 8 - 3 - 1 = 4 digits before
  // the point, giving 1234.567, and F3.2 has room for none, giving .12. I1 leaves out the remark
  // on the minus sign, as a sign would leave no place for a digit.
  const Case cases[] = {
      {"I1", "a whole number of one digit"},
      {"I3", "a whole number of up to 3 digits (a minus sign counts as one)"},
      {"F8.3", "a number of up to 8 characters with its decimal point, such as 1234.567"},
      {"F4.2", "a number of up to 4 characters with its decimal point, such as 1.23"},
      {"F3.2", "a number of up to 3 characters with its decimal point, such as .12"},
      {"A1", "one character"},
      {"A50", "a text of up to 50 characters"},
  };
  for (const Case& c : cases) {
    // The argument type selects the describe for field layouts here, not the helper for splitter
    // events defined above.
    EXPECT_EQ(describe(*parse_field_layout(c.layout)), c.words) << c.layout;
  }
  using Lines = std::vector<std::string>;
  EXPECT_EQ(wrap("short", 20, 2), Lines{"short"});
  // An empty text gives one empty line and not an empty list.
  EXPECT_EQ(wrap("", 20, 2), Lines{""});
  // A text that fits is returned untouched, including leading and doubled blanks.
  EXPECT_EQ(wrap("  keeps  its blanks", 20, 2), Lines{"  keeps  its blanks"});
  // The width includes the indent: "one two three" takes 13 of 14 columns, and "four" starts the
  // next line after two blanks. The parentheses keep the commas inside the braces from being read
  // as separate macro arguments.
  EXPECT_EQ(wrap("one two three four five", 14, 2), (Lines{"one two three", "  four five"}));
  // A word longer than the line is cut at the width: 12 letters on the first line, then 10 after
  // the indent of two, then the remaining 4.
  EXPECT_EQ(wrap("abcdefghijklmnopqrstuvwxyz", 12, 2),
            (Lines{"abcdefghijkl", "  mnopqrstuv", "  wxyz"}));
}

}  // namespace
}  // namespace talwen::formsman
