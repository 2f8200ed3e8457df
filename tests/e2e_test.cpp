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
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
