// formsman: the forms-manager stand-in. Starts a program (TALWEN or QDX) as a child
// process, reads its framed forms commands and answers them from a script or from a
// person at the terminal.
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "child.hpp"
#include "script.hpp"
#include "session.hpp"

namespace {

constexpr int kUsageOrScriptError = 2;

constexpr const char* kUsage =
    "usage: formsman [--script FILE] [--library-dir DIR] [--transcript FILE] [--log FILE]\n"
    "                PROGRAM [ARGS...]\n"
    "  --script FILE       answer from the script FILE (without it: ask at the terminal)\n"
    "  --library-dir DIR   look for library files in DIR (default: the directory of\n"
    "                      formsman, then the current directory)\n"
    "  --transcript FILE   write every byte the program writes to FILE\n"
    "  --log FILE          write a readable log of the dialogue to FILE\n";

// An empty script, transcript or log means the option was not given.
struct Options {
  std::string script;
  std::vector<std::string> library_dirs;
  std::string transcript;
  std::string log;
  std::vector<std::string> program;
};

// An empty message stands for --help: main() then prints the usage to standard output and returns
// 0.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Options end at "--" or at the first argument that does not start with two dashes; from there on
// the arguments belong to the program, dashes included.
Options parse_options(int argc, char** argv) {
  Options options;
  int i = 1;
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg.rfind("--", 0) != 0) break;
    if (arg == "--help") throw UsageError("");
    std::string value;
    const std::size_t equals = arg.find('=');
    // "--log=a.txt" is cut at the first equals sign into name and value; "--log a.txt" takes the
    // next argument as the value, whatever it looks like.
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
      arg.resize(equals);
    } else {
      if (i + 1 >= argc) throw UsageError(arg + " needs a value");
      value = argv[++i];
    }
    if (arg == "--script") {
      options.script = value;
    } else if (arg == "--library-dir") {
      options.library_dirs.push_back(value);
    } else if (arg == "--transcript") {
      options.transcript = value;
    } else if (arg == "--log") {
      options.log = value;
    } else {
      throw UsageError("unknown option " + arg);
    }
  }
  for (; i < argc; ++i) options.program.emplace_back(argv[i]);
  if (options.program.empty()) throw UsageError("no program given");
  // The defaults apply only when no directory was given; if the link cannot be read, just the
  // current directory is left.
  if (options.library_dirs.empty()) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) options.library_dirs.push_back(self.parent_path().string());
    options.library_dirs.emplace_back(".");
  }
  return options;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::unique_ptr<std::ofstream> open_output(const std::string& path) {
  // No path gives a null pointer, which run() and the pump test before they write.
  if (path.empty()) return nullptr;
  auto out = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*out) throw UsageError("cannot write " + path);
  return out;
}

// The width of the terminal that shows the forms: the terminal's own, else $COLUMNS,
// else 80 columns.
std::size_t terminal_width() {
  winsize size{};
  if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
      size.ws_col > 0) {
    return std::max<std::size_t>(size.ws_col, 40);
  }
  // COLUMNS=20 gives the minimum of 40; text without a leading number parses as 0 and falls
  // through to 80.
  if (const char* columns = std::getenv("COLUMNS")) {
    const long n = std::strtol(columns, nullptr, 10);
    if (n > 0) return std::max<std::size_t>(static_cast<std::size_t>(n), 40);
  }
  return 80;
}

int run(int argc, char** argv) {
  namespace fm = talwen::formsman;
  // The options and the script are read before the output files are truncated and before the
  // program starts, so a mistake in them leaves old output files as they were.
  const Options options = parse_options(argc, argv);
  std::unique_ptr<fm::Frontend> frontend;
  if (!options.script.empty()) {
    frontend = std::make_unique<fm::ScriptedFrontend>(fm::parse_script(read_file(options.script)),
                                                      std::cout);
  } else {
    frontend =
        std::make_unique<fm::InteractiveFrontend>(std::cin, std::cout, std::cerr, terminal_width());
  }
  const auto transcript = open_output(options.transcript);
  const auto log = open_output(options.log);
  fm::Session session(*frontend, options.library_dirs, std::cerr, log.get());
  // A program that ends while an answer is on its way must not end formsman too.
  ::signal(SIGPIPE, SIG_IGN);
  // The streams are declared outside this block, so the log is still open when a ScriptError is
  // noted in it. The error then goes on to main(), which reports it.
  try {
    const int status = fm::run_program(options.program, session, transcript.get());
    std::cout.flush();
    return status;
  } catch (const fm::ScriptError& e) {
    if (log) *log << "! " << e.what() << '\n';
    throw;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The exit status is the program's own when it was served to its end, 0 for --help, and 2 for
  // the errors caught here. UsageError derives from std::exception, so its handler must come first
  // for the usage text to be printed.
  try {
    return run(argc, argv);
  } catch (const UsageError& e) {
    if (!*e.what()) {
      std::cout << kUsage;
      return 0;
    }
    std::cerr << "formsman: " << e.what() << '\n' << kUsage;
    return kUsageOrScriptError;
  } catch (const talwen::formsman::ScriptError& e) {
    // Pushes out what the dialogue has shown so far, so the error message comes after it.
    std::cout.flush();
    std::cerr << "formsman: " << e.what() << '\n';
    return kUsageOrScriptError;
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "formsman: " << e.what() << '\n';
    return kUsageOrScriptError;
  }
}
