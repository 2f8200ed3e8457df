// End-to-end runs of the real programs through the forms-manager stand-in. Each case is a
// folder under tests/e2e/ holding:
//   program      the program to run: TALWEN (when absent) or QDX
//   args         the program's command-line argument (one line; absent or empty: none)
//   script.fms   the forms-manager script (absent: an empty script)
//   input/       files copied into the run's working folder first
//   expect/      the approved results: console.out (every byte the program wrote on its
//                console), status (its exit status) and every file the run must leave,
//                by name, compared byte for byte
// A difference leaves the run's result beside the approved one as NAME.unapproved; running
// the tests with TALWEN_APPROVE=1 makes the results the approved ones (review the diff).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "dialogue.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kCases = fs::path(TALWEN_SOURCE_DIR) / "tests" / "e2e";
const fs::path kConverterCases = fs::path(TALWEN_SOURCE_DIR) / "tests" / "convert";

std::vector<std::string> case_names(const fs::path& cases) {
  std::vector<std::string> names;
  if (!fs::exists(cases)) return names;
  for (const auto& entry : fs::directory_iterator(cases)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string first_line(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string shell_quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

// Runs a shell command; its exit status, or -1 when it did not exit.
int exit_status(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Adds every file that `expect` holds an approved copy of, as the run left it in `work`;
// the results already named are not files.
void add_approved_files(const fs::path& expect, const fs::path& work,
                        std::vector<std::pair<std::string, std::string>>& results) {
  if (!fs::exists(expect)) return;
  for (const auto& entry : fs::directory_iterator(expect)) {
    const std::string name = entry.path().filename().string();
    const bool named = std::any_of(results.begin(), results.end(),
                                   [&name](const auto& result) { return result.first == name; });
    if (named || entry.path().extension() == ".unapproved") continue;
    const fs::path produced = work / name;
    results.emplace_back(name, fs::exists(produced) ? talwen::testing::read_file(produced)
                                                    : std::string("<missing>"));
  }
}

// Compares each result with its approved file in `expect`, or approves it when
// TALWEN_APPROVE is set.
// `log` holds what else the run said (the forms manager's own output), shown on a difference.
void check_results(const std::string& case_name, const fs::path& expect,
                   const std::vector<std::pair<std::string, std::string>>& results,
                   const fs::path& log) {
  const bool approve = std::getenv("TALWEN_APPROVE") != nullptr;
  for (const auto& [name, actual] : results) {
    const fs::path approved = expect / name;
    const fs::path unapproved = expect / (name + ".unapproved");
    if (approve) {
      fs::create_directories(expect);
      talwen::testing::write_file(approved, actual);
      fs::remove(unapproved);
      continue;
    }
    const std::string wanted =
        fs::exists(approved) ? talwen::testing::read_file(approved) : std::string("<none>");
    if (actual == wanted) {
      fs::remove(unapproved);
    } else {
      talwen::testing::write_file(unapproved, actual);
      ADD_FAILURE() << case_name << ": " << name << " differs from the approved result; see "
                    << unapproved << "\nthe run also said:\n"
                    << talwen::testing::read_file(log);
    }
  }
}

class EndToEnd : public ::testing::TestWithParam<std::string> {};

TEST_P(EndToEnd, MatchesTheApprovedResults) {
  const fs::path source = kCases / GetParam();
  talwen::testing::TempDir work;
  if (fs::exists(source / "input")) {
    fs::copy(source / "input", work.path(), fs::copy_options::recursive);
  }
  const fs::path script =
      fs::exists(source / "script.fms") ? source / "script.fms" : fs::path("/dev/null");
  const fs::path console = work.path() / ".console.out";
  const bool qdx = fs::exists(source / "program") && first_line(source / "program") == "QDX";
  std::string command = "cd " + shell_quote(work.path().string()) +
                        " && SOURCE_DATE_EPOCH=1703164020 " FORMSMAN_EXE " --library-dir " +
                        shell_quote(TALWEN_SOURCE_DIR "/forms") + " --script " +
                        shell_quote(script.string()) + " --transcript " +
                        shell_quote(console.string()) + " " + (qdx ? QDX_EXE : TALWEN_EXE);
  if (fs::exists(source / "args")) {
    const std::string arg = first_line(source / "args");
    if (!arg.empty()) command += " " + shell_quote(arg);
  }
  command += " >" + shell_quote((work.path() / ".stdout").string()) + " 2>&1 </dev/null";
  const int status = exit_status(command);

  // The results of the run, by the approved file's name.
  std::vector<std::pair<std::string, std::string>> results = {
      {"console.out", talwen::testing::read_file(console)},
      {"status", std::to_string(status) + "\n"}};
  const fs::path expect = source / "expect";
  add_approved_files(expect, work.path(), results);

  check_results(GetParam(), expect, results, work.path() / ".stdout");
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string n = info.param;
  for (char& c : n) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return n;
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(case_names(kCases)), test_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EndToEnd);

// Runs of the converter. Each case is a folder under tests/convert/ holding:
//   input/       the old files, copied into the run's working folder first
//   console.in   the lines typed on the converter's console
//   generate     optional: TALWEN's batch argument, for a generation from the converted file
//   expect/      console.out and status of the converter, talwen.out and talwen.status of
//                the generation, and every file the runs must leave
class ConverterEndToEnd : public ::testing::TestWithParam<std::string> {};

TEST_P(ConverterEndToEnd, MatchesTheApprovedResults) {
  const fs::path source = kConverterCases / GetParam();
  talwen::testing::TempDir work;
  if (fs::exists(source / "input")) {
    fs::copy(source / "input", work.path(), fs::copy_options::recursive);
  }
  const std::string cd = "cd " + shell_quote(work.path().string()) + " && ";
  const fs::path console = work.path() / ".console.out";
  const int status =
      exit_status(cd + RENVEX_EXE " <" + shell_quote((source / "console.in").string()) + " >" +
                  shell_quote(console.string()) + " 2>&1");
  std::vector<std::pair<std::string, std::string>> results = {
      {"console.out", talwen::testing::read_file(console)},
      {"status", std::to_string(status) + "\n"}};
  if (fs::exists(source / "generate")) {
    const fs::path out = work.path() / ".talwen.out";
    const int generated = exit_status(cd + "SOURCE_DATE_EPOCH=1703164020 " TALWEN_EXE " " +
                                      shell_quote(first_line(source / "generate")) + " >" +
                                      shell_quote(out.string()) + " 2>&1 </dev/null");
    results.emplace_back("talwen.out", talwen::testing::read_file(out));
    results.emplace_back("talwen.status", std::to_string(generated) + "\n");
  }
  const fs::path expect = source / "expect";
  add_approved_files(expect, work.path(), results);
  check_results(GetParam(), expect, results, console);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConverterEndToEnd, ::testing::ValuesIn(case_names(kConverterCases)),
                         test_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ConverterEndToEnd);

}  // namespace

namespace {

// The rebuild command of examples/README.md, run as written in a copy of the examples
// folder (where the intermediate files always are): it must end normally and give the
// committed files back byte for byte.
TEST(Examples, RebuildCommandGivesTheCommittedFilesBack) {
  const fs::path examples = fs::path(TALWEN_SOURCE_DIR) / "examples";
  for (const std::string name : {"demo", "metro"}) {
    SCOPED_TRACE(name);
    talwen::testing::TempDir work;
    fs::copy(examples, work.path(), fs::copy_options::recursive);
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string command = "cd " + shell_quote(work.path().string()) +
                                " && SOURCE_DATE_EPOCH=1703164020 " FORMSMAN_EXE " --library-dir " +
                                shell_quote(TALWEN_SOURCE_DIR "/forms") + " --script " + name +
                                "-build.fms " TALWEN_EXE " >/dev/null 2>&1 </dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw;
    EXPECT_EQ(talwen::testing::read_file(work.path() / (upper + ".INT")),
              talwen::testing::read_file(examples / (upper + ".INT")));
  }
}

}  // namespace

namespace {

// What a person waits for on the screen, and what they then type.
struct Step {
  const char* prompt;
  const char* answer;
};

// A person's session in a real terminal (a pseudo-terminal of 100 columns): TALWEN under
// the forms manager in its interactive mode. The session builds a two-subbasin project
// (a value that does not fit, a correction by field name before accepting, a missing area
// corrected after the error window, too many hydrographs to combine corrected the same
// way) and generates the data file and summary report from it.
class TerminalSession {
 public:
  explicit TerminalSession(const fs::path& directory) {
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 50;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (::chdir(directory.c_str()) != 0) ::_exit(127);
      ::setenv("SOURCE_DATE_EPOCH", "1703164020", 1);
      ::execl(FORMSMAN_EXE, FORMSMAN_EXE, "--library-dir", TALWEN_SOURCE_DIR "/forms", TALWEN_EXE,
              static_cast<char*>(nullptr));
      ::_exit(126);
    }
  }
  ~TerminalSession() {
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  bool started() const { return pid_ > 0; }

  // Waits until the screen shows `prompt` after what was answered so far, then types
  // `answer` and Enter. False when the prompt does not come.
  bool answer(const std::string& prompt, const std::string& answer) {
    if (!wait_for(prompt)) return false;
    const std::string line = answer + "\r";
    return ::write(master_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  }
  // Answers every step in turn; false, with the step and the screen in `failure`, when a
  // prompt does not come.
  bool answer_all(const std::vector<Step>& steps, std::string& failure) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (!answer(steps[i].prompt, steps[i].answer)) {
        failure = "step " + std::to_string(i) + ": no \"" + steps[i].prompt +
                  "\" on the screen:\n" + screen_;
        return false;
      }
    }
    return true;
  }
  // Reads the rest of the session and returns the exit status of the forms manager.
  int finish() {
    while (read_some(5000)) {
    }
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
    return status_;
  }
  const std::string& screen() const { return screen_; }

 private:
  bool wait_for(const std::string& text) {
    for (;;) {
      const std::size_t found = screen_.find(text, seen_);
      if (found != std::string::npos) {
        seen_ = found + text.size();
        return true;
      }
      if (!read_some(10000)) return false;
    }
  }
  bool read_some(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    screen_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string screen_;
  std::size_t seen_ = 0;
};

TEST(Terminal, PersonBuildsATwoSubbasinProjectAndGeneratesFromIt) {
  talwen::testing::TempDir work;
  TerminalSession session(work.path());
  ASSERT_TRUE(session.started());
  const std::string leave = "L = leave the form: ";
  const std::vector<Step> steps = {
      {"Press Enter to continue: ", ""},
      {"4 = end []: ", "1"},
      {leave.c_str(), ""},
      {"4.0.1e []: ", "2"},
      {"(NULL = new project) []: ", "NULL"},
      {"S or M = metric []: ", "E"},
      {leave.c_str(), ""},
      {"intermediate file base name []: ", "TWOSB"},
      {"title line 1 []: ", "TWO SUBBASIN TEST"},
      {"title line 2 []: ", ""},
      {"title line 3 []: ", ""},
      {"single-basin run) []: ", "22a"},
      {"\"22a\" is not a whole number of up to 2 digits", ""},
      {"500) []: ", "10O"},
      {"is not a whole number of up to 3 digits", "100"},
      {"5, 10 days) []: ", "6"},
      {"M = miles []: ", "F"},
      {"S = square miles []: ", "A"},
      {"total basin area []: ", "640"},
      {"(blank = 3) []: ", ""},
      {"Y = write it []: ", "N"},
      {leave.c_str(), "ns"},  // the field skipped by the blank answer above
      {"single-basin run) []: ", "2"},
      {leave.c_str(), "ir"},
      {"500) [100]: ", "10"},
      {leave.c_str(), ""},
      // The first subbasin.
      {"subbasin identifier []: ", "S1"},
      {"zone []: ", "1"},
      {"elevation, feet []: ", "0"},
      {"(0 = compute it) []: ", ".5"},
      {"(0 = compute it) []: ", "20"},
      {"(0 = compute it) []: ", ".3"},
      {"square miles []: ", "320"},
      {"6 = leave []: ", "1"},
      {"description []: ", "NORTH"},
      {leave.c_str(), ""},
      // The second, loaded blank, with its area missing at first.
      {"subbasin identifier []: ", "S2"},
      {"zone []: ", "1"},
      {"elevation, feet []: ", "0"},
      {"(0 = compute it) []: ", ".4"},
      {"(0 = compute it) []: ", "20"},
      {"(0 = compute it) []: ", ".3"},
      {"square miles []: ", ""},
      {"6 = leave []: ", "3"},
      {"description []: ", "SOUTH"},
      {leave.c_str(), ""},
      {"SUBBASIN AREA REQUIRED FOR MULTIPLE BASIN RUNS.", ""},
      {leave.c_str(), "7"},
      {"square miles []: ", "320"},
      {leave.c_str(), ""},
      // The combine, first with one hydrograph too many.
      {"combine point identifier []: ", "CP1"},
      {"to combine []: ", "3"},
      {"6 = leave []: ", "4"},
      {"description []: ", "OUTLET"},
      {leave.c_str(), ""},
      {"PRESS RETURN TO CORRECT.", ""},
      {leave.c_str(), "nsb"},
      {"to combine [3]: ", "2"},
      {leave.c_str(), ""},
      // Generation.
      {"4 = end []: ", "2"},
      {leave.c_str(), ""},
      {"intermediate file base name []: ", "TWOSB"},
      {"summary report only []: ", "Y"},
      {"data file only []: ", "Y"},
      {"table []: ", "Y"},
      {"ordinates []: ", "Y"},
      {"S or M = metric []: ", "E"},
      {leave.c_str(), ""},
      {"4 = end []: ", "4"},
      {leave.c_str(), ""},
      {"press return []: ", ""},
      {leave.c_str(), ""},
  };
  std::string failure;
  ASSERT_TRUE(session.answer_all(steps, failure)) << failure;
  EXPECT_EQ(session.finish(), 0) << session.screen();
  const std::string& screen = session.screen();

  // The windows say what they are; the combine form keeps its own text when it comes
  // back after the error window.
  EXPECT_NE(screen.find("--- ERROR ---\r\n"), std::string::npos);
  const std::string heading = "=== COMB.SCR: COMBINE HYDROGRAPHS ===\r\n";
  std::size_t showings = 0;
  for (std::size_t at = screen.find("BRANCHES OUTSTANDING"); at != std::string::npos;
       at = screen.find("BRANCHES OUTSTANDING", at + 1)) {
    const std::size_t line = screen.rfind("\r\n", at) + 2;
    EXPECT_EQ(screen.substr(line - std::min(line, heading.size()), heading.size()), heading);
    ++showings;
  }
  EXPECT_EQ(showings, 2u);

  EXPECT_EQ(talwen::testing::read_file(work.path() / "TWOSB.INT"),
            talwen::testing::read_file(fs::path(TALWEN_SOURCE_DIR) / "tests" / "data" / "terminal" /
                                       "TWOSB.INT"));
  const std::string data = talwen::testing::read_file(work.path() / "TWOSB.DAT");
  EXPECT_NE(data.find("\r\nKKCP1 "), std::string::npos) << data;
  EXPECT_TRUE(data.ends_with("\r\n") &&
              data.compare(data.rfind("\r\n", data.size() - 3) + 2, 2, "ZZ") == 0)
      << data;
  EXPECT_TRUE(fs::exists(work.path() / "TWOSB.PRN"));
}

// A person uses the lag-time calculator in a real terminal: the basin n and the loss rate
// come from the land-use share forms, whose rows say which land-use class and soil group
// or condition they are. Each table is ended early with "/" and the one share that
// matters is named by its row; after a redo the soil-group table is walked again and
// ended at once, and the share of the row not visited is still there.
TEST(Terminal, PersonEndsTheLabelledShareTablesOfTheCalculatorEarly) {
  talwen::testing::TempDir work;
  TerminalSession session(work.path());
  ASSERT_TRUE(session.started());
  const char* leave = "L = leave the form: ";
  const char* redo = "enter \"1\" and press return to redo: ";
  const std::vector<Step> steps = {
      {"Press Enter to continue: ", ""},
      {"4 = end []: ", "3"},
      {leave, ""},
      {"(NULL = no summary file) []: ", "NULL"},
      {"S or M = metric []: ", "E"},
      {"K = kilometres) []: ", "F"},
      {"S = square kilometres) []: ", "A"},
      {leave, ""},
      {"subbasin identifier []: ", "S1"},
      {"subbasin area []: ", "640"},
      {"other = no lag []: ", "N"},
      {"impervious share []: ", "Y"},
      {leave, ""},
      {"200, 500) []: ", "10"},
      {"(metres or kilometres) []: ", "5000"},
      {"same units []: ", "2500"},
      {"metres per kilometre) []: ", "0.01"},
      {"compute it from land use) []: ", "0"},
      {leave, ""},
      // Basin n: developed class 9 only.
      {"class 1 (Highways, Parking), developed (row 1 of 18, / ends the table) []: ", "/"},
      {"class 1 (Highways, Parking), natural (row 1 of 12, / ends the table) []: ", "/"},
      {"class 13 (Res:  .5-1 du/ac), natural (row 1 of 6, / ends the table) []: ", "/"},
      {leave, "w(9)"},
      {"class 9 (Res:   4-6 du/ac), developed (row 9) []: ", "1"},
      {leave, ""},
      {redo, ""},
      {redo, ""},  // the lag
      // Loss rate and impervious share: class 9 on soil group C, row by row.
      {"class 1 (Highways, Parking), soil group B (row 1 of 18, / ends the table) []: ", "/"},
      {"class 1 (Highways, Parking), soil group C (row 1 of 18, / ends the table) []: ", ""},
      {"[]: ", ""},
      {"[]: ", ""},
      {"[]: ", ""},
      {"[]: ", ""},
      {"[]: ", ""},
      {"[]: ", ""},
      {"[]: ", ""},
      {"class 9 (Res:   4-6 du/ac), soil group C (row 9 of 18, / ends the table) []: ", "1"},
      {"(row 10 of 18, / ends the table) []: ", "/"},
      {", soil group D (row 1 of 18, / ends the table) []: ", "/"},
      {leave, ""},
      {redo, "1"},
      {leave, "c"},
      {", soil group C (row 1 of 18, / ends the table) []: ", "/"},
      {leave, ""},
      {redo, ""},
      // Out of the calculator and the program.
      {"subbasin identifier []: ", ""},
      {"subbasin area []: ", ""},
      {"other = no lag []: ", ""},
      {"impervious share []: ", ""},
      {leave, "L"},
      {"(NULL = no summary file) []: ", ""},
      {"S or M = metric []: ", ""},
      {"K = kilometres) []: ", ""},
      {"S = square kilometres) []: ", ""},
      {leave, "L"},
      {"4 = end []: ", "4"},
      {leave, ""},
      {"press return []: ", ""},
      {leave, ""},
  };
  std::string failure;
  ASSERT_TRUE(session.answer_all(steps, failure)) << failure;
  EXPECT_EQ(session.finish(), 0) << session.screen();
  const std::string& screen = session.screen();

  // The rows ended early are blank; the share named by its row counts, also after the
  // second walk through the table.
  EXPECT_NE(screen.find("   1 W  developed shares, a row for each land-use class: (rows 1 to 18) "
                        "[9=1.]\r\n"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Calculated basin \"n\" equals 0.042."), std::string::npos) << screen;
  const std::string loss = "Subbasin average infiltration rate equals 0.10 in/hr.";
  const std::size_t first = screen.find(loss);
  ASSERT_NE(first, std::string::npos) << screen;
  EXPECT_NE(screen.find(loss, first + 1), std::string::npos) << screen;
  EXPECT_NE(screen.find("Subbasin impervious area equals 40.0 percent."), std::string::npos);
  EXPECT_TRUE(fs::is_empty(work.path()));
}

}  // namespace

namespace {

// The three programs run directly, with reads and writes that really fail: a folder as
// standard input (every read fails with an error), the always-full device as standard
// output (every write fails), a project file whose reads fail with a device error. Each run
// ends with the input/output failure message, on the console while it can be written and
// on standard error when it cannot, and exit status 2; the folder holds exactly the files
// named, no temporary among them.

constexpr const char* kFolder = "<folder>";  // standard input: the run's folder
constexpr const char* kFull = "<full>";      // standard output: /dev/full
constexpr const char* kFailing = "<fails>";  // a file: a link to a file whose reads fail
constexpr const char* kAnything = "<any>";   // a file left behind, whatever it holds

const std::string kOldCards =
    "KKA1\r\n"
    "KMFIRST OPERATION\r\n"
    "*G  25-YEAR,  6-HOUR        1-SUBBASINS         640 ACRES  LENGTHS IN FURLO     1\r\n";
const std::string kOldCardsCopied =
    "KKA1" + std::string(76, ' ') + "\r\n" + "KMFIRST OPERATION" + std::string(63, ' ') + "\r\n";
const std::string kNamePrompts =
    "Enter name of old intermediate file name\n(include \".INT\" extension): "
    "Enter name of new intermediate file name\n(include \".INT\" extension): ";
const std::string kIncompleteNotice =
    "The new file \"NEW.INT\" is incomplete:\nit holds only the cards written before the stop.\n";

std::string failure(const std::string& module, int error, const std::string& operation, int unit) {
  return "INPUT/OUTPUT FAILURE IN " + module + " AT LINE N: ERROR " + std::to_string(error) + ", " +
         operation + " ON UNIT " + std::to_string(unit) + ".\n";
}

// Makes the files of `files` in `work` (a kFailing one as a link to a file whose reads fail).
void lay_files(const fs::path& work, const std::map<std::string, std::string>& files) {
  for (const auto& [name, content] : files) {
    if (content == kFailing) {
      fs::create_symlink(talwen::testing::file_that_fails_to_read(), work / name);
    } else {
      talwen::testing::write_file(work / name, content);
    }
  }
}

// Every entry of `work` must be one of `files`, with its content; each of `files` must be
// there.
void check_files(const fs::path& work, const std::map<std::string, std::string>& files) {
  for (const auto& entry : fs::directory_iterator(work)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(files.contains(name)) << "left behind: " << name;
  }
  for (const auto& [name, content] : files) {
    SCOPED_TRACE(name);
    const fs::path path = work / name;
    if (content == kFailing) {
      EXPECT_TRUE(fs::is_symlink(path));
    } else if (content == kAnything) {
      EXPECT_TRUE(fs::exists(path));
    } else {
      EXPECT_EQ(fs::exists(path) ? talwen::testing::read_file(path) : "<missing>", content);
    }
  }
}

TEST(FailingReadsAndWrites, EndWithTheFailureMessageAndStatusTwo) {
  const bool reads_can_fail = !talwen::testing::file_that_fails_to_read().empty();
  const std::string library = "\x13\xFF\x01LIBRARY,KORBL.LBR,RC\x01\n";
  const std::string qdx_library = "\x13\xFF\x01LIBRARY,QDX.LBR,RC\x01\n";
  const std::string approved = TALWEN_SOURCE_DIR "/tests/e2e/generate-english-batch/";
  const std::string demo = talwen::testing::read_file(approved + "input/DEMO.INT");
  const std::map<std::string, std::string> old_file = {{"OLD.INT", kOldCards}};
  struct Case {
    const char* what;
    const char* program;
    std::string arg;
    std::map<std::string, std::string> before;
    std::string in;   // the text typed, or kFolder
    std::string out;  // what the console shows (line numbers made "N"), or kFull
    std::string err;  // what standard error shows
    std::map<std::string, std::string> after;
  };
  const std::vector<Case> cases = {
      {"TALWEN, console read",
       TALWEN_EXE,
       "",
       {},
       kFolder,
       library + failure("CONTROL", 6, "READ", 5),
       "",
       {}},
      {"QDX, console read",
       QDX_EXE,
       "",
       {},
       kFolder,
       qdx_library + failure("CONTROL", 6, "READ", 5),
       "",
       {}},
      {"RENVEX, console read", RENVEX_EXE, "", old_file, kFolder,
       kNamePrompts.substr(0, kNamePrompts.size() / 2) + failure("RENVEX", 6, "READ", 5), "",
       old_file},
      {"TALWEN, console write",
       TALWEN_EXE,
       "",
       {},
       "",
       kFull,
       failure("CONTROL", 4, "WRITE", 5),
       {}},
      {"TALWEN batch, console write after the generation",
       TALWEN_EXE,
       "'DEMO','DEMO','Y'",
       {{"DEMO.INT", demo}},
       "",
       kFull,
       failure("CONTROL", 4, "WRITE", 5),
       {{"DEMO.INT", demo},
        {"DEMO.DAT", talwen::testing::read_file(approved + "expect/DEMO.DAT")},
        {"DEMO.PRN", talwen::testing::read_file(approved + "expect/DEMO.PRN")}}},
      {"QDX, console write", QDX_EXE, "", {}, "", kFull, failure("CONTROL", 4, "WRITE", 5), {}},
      {"RENVEX, console write", RENVEX_EXE, "", old_file, "OLD.INT\nNEW.INT\n", kFull,
       failure("RENVEX", 4, "WRITE", 5), old_file},
      {"TALWEN batch, project file read",
       TALWEN_EXE,
       "'DEMO','DEMO','Y'",
       {{"DEMO.INT", kFailing}},
       "",
       failure("GLOBAL", 6, "READ", 7) + "Files left as they were: \"DEMO.DAT\", \"DEMO.PRN\".\n",
       "",
       {{"DEMO.INT", kFailing}}},
      {"RENVEX, old file read",
       RENVEX_EXE,
       "",
       {{"OLD.INT", kFailing}},
       "OLD.INT\nNEW.INT\n",
       kNamePrompts + failure("RENVEX", 6, "READ", 10) + kIncompleteNotice,
       "",
       {{"OLD.INT", kFailing}, {"NEW.INT", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool needs_failing_file = std::any_of(
        c.before.begin(), c.before.end(), [](const auto& file) { return file.second == kFailing; });
    if (needs_failing_file && !reads_can_fail) {
      std::cout << "skipped (no file whose reads fail on this system): " << c.what << "\n";
      continue;
    }
    talwen::testing::TempDir work;
    talwen::testing::TempDir streams;
    lay_files(work.path(), c.before);
    std::string in = work.path().string();
    if (c.in != kFolder) {
      in = (streams / "in").string();
      talwen::testing::write_file(in, c.in);
    }
    const std::string out = c.out == kFull ? "/dev/full" : (streams / "out").string();
    std::string command =
        "cd " + shell_quote(work.path().string()) + " && SOURCE_DATE_EPOCH=1703164020 " + c.program;
    if (!c.arg.empty()) command += " " + shell_quote(c.arg);
    command += " <" + shell_quote(in) + " >" + shell_quote(out) + " 2>" +
               shell_quote((streams / "err").string());
    EXPECT_EQ(exit_status(command), 2);
    if (c.out != kFull) {
      EXPECT_EQ(talwen::testing::without_line_numbers(talwen::testing::read_file(out)), c.out);
    }
    EXPECT_EQ(talwen::testing::without_line_numbers(talwen::testing::read_file(streams / "err")),
              c.err);
    check_files(work.path(), c.after);
  }
}

// ---- System calls that fail ----------------------------------------------------------
// The programs run under strace, which makes one chosen system call fail as a full disk or
// a device error would: the nth call of its kind on a given file, found in a first run that
// only traces. A run that ends with the input/output failure puts no output in place that
// it had not finished: every former file is there byte for byte, a file that did not exist
// is not created, no temporary stays, and a line after the message names the outputs left
// as they were.

// True when strace is installed and may trace a program here.
bool strace_works() {
  static const bool works = exit_status("strace -f -o /dev/null true >/dev/null 2>&1") == 0;
  return works;
}

// The position among the traced calls `call` of the `nth` one whose line holds `match`;
// 0 when there is none.
int call_number(const fs::path& log, const std::string& call, const std::string& match, int nth) {
  std::ifstream in(log);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find(" " + call + "(") == std::string::npos) continue;
    ++number;
    if (line.find(match) != std::string::npos && --nth == 0) return number;
  }
  return 0;
}

TEST(FailingSystemCalls, LeaveEveryOutputTheRunHadNotFinishedAsItWas) {
  if (!strace_works()) GTEST_SKIP() << "strace cannot trace programs here";
  const std::string approved = TALWEN_SOURCE_DIR "/tests/e2e/generate-english-batch/";
  const std::string demo = talwen::testing::read_file(approved + "input/DEMO.INT");
  const std::string demo_dat = talwen::testing::read_file(approved + "expect/DEMO.DAT");
  const std::string demo_qdx = talwen::testing::read_file(
      TALWEN_SOURCE_DIR "/tests/e2e/qdx-generate-english-by-subbasin/input/DEMO.QDX");
  const std::string former_dat = "FORMER DATA FILE\r\n";
  const std::string former_prn = "FORMER SUMMARY\r\n";
  const std::map<std::string, std::string> former = {
      {"DEMO.INT", demo}, {"DEMO.DAT", former_dat}, {"DEMO.PRN", former_prn}};
  const std::map<std::string, std::string> former_qdx = {
      {"DEMO.QDX", demo_qdx}, {"DEMO.DAT", former_dat}, {"DEMO.PRN", former_prn}};
  const std::string both_left = "Files left as they were: \"DEMO.DAT\", \"DEMO.PRN\".\n";
  // TALWEN's menu choice 2 on DEMO with both outputs; each existing output is overwritten.
  const std::string generate = "0\n\nFK0\n2\nFK0\nDEMO\nY\nY\nY\nN\nE\n\n\nFK0\n4\nFK0\n\n";
  // QDX's menu choice 2 on DEMO, the storm centred at subbasin A2.
  const std::string centred =
      "0\n\nFK0\n2\nFK0\nDEMO\nY\nY\nN\nN\n\n\nFK0\nA2\n\n\n45.\n2.\nFK0\n3\nFK0\n\n";
  // A new project NEWP of two subbasins, ended after the second.
  const std::string build =
      "0\n\nFK0\n1\nFK0\n1\nNULL\nE\nFK0\nNEWP\nT1\nT2\nT3\n2\n100\n6\nF\nA\n640.\n3\nN\n"
      "FK0\nS1\n1\n0\n.50\n20\n.30\n320.\n1\nFIRST\nFK0\nS2\n1\n0\n.50\n20\n.30\n320.\n4\nSECOND\n"
      "FK0\n4\nFK0\n\n";
  struct Case {
    const char* what;
    const char* program;
    std::string arg;
    std::string in;  // the replies on the console
    std::map<std::string, std::string> before;
    std::string call, error, match;  // the failing call: its kind, error and file
    int nth;
    std::string ending;  // the end of the console output, line numbers made "N"
    std::map<std::string, std::string> after;
  };
  const std::vector<Case> cases = {
      {"TALWEN batch, first write of the data file", TALWEN_EXE, "'DEMO','DEMO','Y'", "", former,
       "write", "ENOSPC", "/.DEMO.DAT.tmp>", 1, ": ERROR 4, WRITE ON UNIT 6.\n" + both_left,
       former},
      {"TALWEN batch, second write of the data file", TALWEN_EXE, "'DEMO','DEMO','Y'", "", former,
       "write", "ENOSPC", "/.DEMO.DAT.tmp>", 2, ": ERROR 4, WRITE ON UNIT 6.\n" + both_left,
       former},
      {"TALWEN batch, first write of the summary report",
       TALWEN_EXE,
       "'DEMO','DEMO','Y'",
       "",
       former,
       "write",
       "ENOSPC",
       "/.DEMO.PRN.tmp>",
       1,
       ": ERROR 4, CLOSE ON UNIT 8.\nFiles left as they were: \"DEMO.PRN\".\n",
       {{"DEMO.INT", demo}, {"DEMO.DAT", demo_dat}, {"DEMO.PRN", former_prn}}},
      {"TALWEN batch, no former outputs",
       TALWEN_EXE,
       "'DEMO','DEMO','Y'",
       "",
       {{"DEMO.INT", demo}},
       "write",
       "ENOSPC",
       "/.DEMO.DAT.tmp>",
       1,
       ": ERROR 4, WRITE ON UNIT 6.\n" + both_left,
       {{"DEMO.INT", demo}}},
      {"TALWEN interactive generation", TALWEN_EXE, "", generate, former, "write", "ENOSPC",
       "/.DEMO.DAT.tmp>", 1, ": ERROR 4, WRITE ON UNIT 6.\n" + both_left, former},
      {"TALWEN interactive generation, console input ends at the second output's question",
       TALWEN_EXE, "", generate.substr(0, generate.find("E\n\n") + 3), former, "", "", "", 0,
       ": ERROR 1, READ ON UNIT 5.\nFiles left as they were: \"DEMO.PRN\".\n", former},
      {"QDX generation", QDX_EXE, "", centred, former_qdx, "write", "ENOSPC", "/.DEMO.DAT.tmp>", 1,
       ": ERROR 4, WRITE ON UNIT 6.\n" + both_left, former_qdx},
      // A new file that the program has just created and cannot open is no file that
      // existed before: the failure, and the file is gone.
      {"TALWEN new project, the open after the creation",
       TALWEN_EXE,
       "",
       build,
       {},
       "openat",
       "EIO",
       "\"./NEWP.INT\", O_RDONLY",
       1,
       ": ERROR 3, OPEN ON UNIT 7.\n",
       {}},
      {"QDX working file, the open after the creation",
       QDX_EXE,
       "",
       "0\n\nFK0\n1\nFK0\nDEMO\nFK0\n3\nFK0\n\n",
       {{"DEMO.INT", demo}},
       "openat",
       "EIO",
       "\"./DEMO.QDX\", O_RDONLY",
       1,
       ": ERROR 3, OPEN ON UNIT 7.\n",
       {{"DEMO.INT", demo}}},
      // The error number is the one of the operation that failed: a seek that a write needs
      // fails the write; a flush that a read needs fails the read. The project keeps its
      // last completed operation.
      {"TALWEN building, a seek inside a write",
       TALWEN_EXE,
       "",
       build,
       {},
       "lseek",
       "EIO",
       "/NEWP.INT>",
       2,
       ": ERROR 4, WRITE ON UNIT 7.\n",
       {{"NEWP.INT", kAnything}}},
      {"TALWEN building, a close inside a read",
       TALWEN_EXE,
       "",
       build,
       {},
       "close",
       "EIO",
       "/.NEWP.INT.tmp>",
       2,
       ": ERROR 6, READ ON UNIT 7.\n",
       {{"NEWP.INT", kAnything}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    talwen::testing::TempDir work;
    talwen::testing::TempDir streams;
    const std::string in = (streams / "in").string();
    const std::string out = (streams / "out").string();
    const std::string log = (streams / "log").string();
    talwen::testing::write_file(in, c.in);
    const auto command = [&](const std::string& tracer) {
      // The leak checker of a sanitized build cannot run under a tracer.
      std::string text = "cd " + shell_quote(work.path().string()) +
                         " && SOURCE_DATE_EPOCH=1703164020 ASAN_OPTIONS=detect_leaks=0 " + tracer +
                         c.program;
      if (!c.arg.empty()) text += " " + shell_quote(c.arg);
      return text + " <" + shell_quote(in) + " >" + shell_quote(out) + " 2>&1";
    };
    std::string tracer;
    if (!c.call.empty()) {
      lay_files(work.path(), c.before);
      exit_status(command("strace -f -y -o " + shell_quote(log) + " -e trace=" + c.call + " "));
      const int when = call_number(log, c.call, c.match, c.nth);
      ASSERT_GT(when, 0) << "no such call: " << talwen::testing::read_file(log);
      fs::remove_all(work.path());
      fs::create_directories(work.path());
      tracer = "strace -f -o /dev/null -e trace=" + c.call + " -e inject=" + c.call +
               ":error=" + c.error + ":when=" + std::to_string(when) + " ";
    }
    lay_files(work.path(), c.before);
    EXPECT_EQ(exit_status(command(tracer)), 2);
    const std::string shown =
        talwen::testing::without_line_numbers(talwen::testing::read_file(out));
    EXPECT_TRUE(shown.ends_with(c.ending)) << shown;
    check_files(work.path(), c.after);
  }
}

// RENVEX with a console that fails once the new file is open: its reader goes after the
// new name is asked for (a closed pipe: writes fail). A new file cut short by that says
// so on standard error; one that was converted whole is not called incomplete.
TEST(FailingReadsAndWrites, ConverterNeverPresentsAPartialFileAsComplete) {
  struct Case {
    const char* what;
    std::string old_cards;
    std::string err;
    std::string new_file;
  };
  const Case cases[] = {
      {"the console fails at a unit question", kOldCards,
       failure("RENVEX", 4, "WRITE", 5) + kIncompleteNotice, kOldCardsCopied},
      {"the console fails at the completion message", "KKA1\r\nKMFIRST OPERATION\r\n",
       failure("RENVEX", 4, "WRITE", 5), kOldCardsCopied},
  };
  // The test must outlive writes to a pipe whose reader went; so must the converter, which
  // inherits the setting.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    talwen::testing::TempDir work;
    talwen::testing::write_file(work / "OLD.INT", c.old_cards);
    int in[2], out[2], err[2];
    ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(work.path().c_str()) != 0 || ::dup2(in[0], 0) < 0 || ::dup2(out[1], 1) < 0 ||
          ::dup2(err[1], 2) < 0) {
        ::_exit(127);
      }
      ::execl(RENVEX_EXE, RENVEX_EXE, static_cast<char*>(nullptr));
      ::_exit(126);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    const auto send = [&in](std::string_view text) {
      return ::write(in[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    };
    // The converter waits for the new name once it has asked for it: the reader goes then.
    EXPECT_TRUE(send("OLD.INT\n"));
    std::string shown;
    char buffer[256];
    while (!shown.ends_with(kNamePrompts)) {
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      shown.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(shown, kNamePrompts);
    ::close(out[0]);
    EXPECT_TRUE(send("NEW.INT\n1\n1\n1\n"));
    ::close(in[1]);
    std::string said;
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) {
      said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(err[0]);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << raw;
    EXPECT_EQ(talwen::testing::without_line_numbers(said), c.err);
    check_files(work.path(), {{"OLD.INT", c.old_cards}, {"NEW.INT", c.new_file}});
  }
  std::signal(SIGPIPE, previous);
}

}  // namespace
