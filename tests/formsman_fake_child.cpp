// A stand-in for TALWEN in the tests of formsman: it plays the console side of the forms
// protocol as its arguments tell, one action each, and writes every reply it gets back
// as a text line "got: REPLY". Console behaviour as TALWEN's: the line end of a record is
// sent when the next record is written or before a read; a prompt gets none.
//
//   lib:FILE        LIBRARY,FILE,RC and read the status
//   use:FORM        USE,FORM
//   screen          SCREEN,* and read the key code
//   recover:F[,R]   RECOVER,F (with row R right-justified in 11 columns) and read
//   open:W close:W  OPEN,W / CLOSE,W
//   cmd:TEXT        any framed command, no reply
//   text:LINE       a text record        prompt:TEXT   a record that stays on the line
//   bell            the bell record      read          a plain read of one line
//   sleep:MS        pause                exit:N        end with status N
//
// A plain read checks first that no input is waiting: a reply sent before the program
// waits for it shows as "EARLY REPLY". At the end of input it writes "END OF INPUT" and
// ends with status 3.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace {

class Console {
 public:
  void record(std::string_view text, bool stay_on_line = false) {
    std::string bytes;
    if (owed_) bytes += '\n';
    bytes += text;
    put(bytes);
    owed_ = !stay_on_line;
  }
  void command(std::string_view text) {
    std::string framed("\x13\xFF\x01", 3);
    framed += text;
    framed += '\x01';
    record(framed);
  }
  // Reads one line; false at the end of input.
  bool read_line(std::string& line) {
    if (owed_) put("\n");
    owed_ = false;
    line.clear();
    for (;;) {
      char c = 0;
      const ssize_t n = ::read(STDIN_FILENO, &c, 1);
      if (n <= 0) return !line.empty();
      if (c == '\n') return true;
      line += c;
    }
  }
  // The line end still owed, at the end of the program.
  void finish() {
    if (owed_) put("\n");
    owed_ = false;
  }
  static bool input_waiting() {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
  }

 private:
  static void put(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (n <= 0) std::exit(4);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  bool owed_ = false;
};

[[noreturn]] void end_of_input(Console& console) {
  console.record("END OF INPUT");
  console.finish();
  std::exit(3);
}

void ask(Console& console, std::string_view command) {
  console.command(command);
  std::string reply;
  if (!console.read_line(reply)) end_of_input(console);
  console.record("got: " + reply);
}

}  // namespace

int main(int argc, char** argv) {
  Console console;
  for (int i = 1; i < argc; ++i) {
    const std::string_view action = argv[i];
    const std::size_t colon = action.find(':');
    const std::string_view verb = action.substr(0, colon);
    const std::string arg(colon == std::string_view::npos ? "" : action.substr(colon + 1));
    if (verb == "lib") {
      ask(console, "LIBRARY," + arg + ",RC");
    } else if (verb == "use") {
      console.command("USE," + arg);
    } else if (verb == "screen") {
      ask(console, "SCREEN,*");
    } else if (verb == "recover") {
      const std::size_t comma = arg.find(',');
      std::string command = "RECOVER," + arg.substr(0, comma);
      if (comma != std::string::npos) {
        char row[16];
        std::snprintf(row, sizeof row, "%11d", std::atoi(arg.c_str() + comma + 1));
        command += std::string(",") + row;
      }
      ask(console, command);
    } else if (verb == "open") {
      console.command("OPEN," + arg);
    } else if (verb == "close") {
      console.command("CLOSE," + arg);
    } else if (verb == "cmd") {
      console.command(arg);
    } else if (verb == "text") {
      console.record(arg);
    } else if (verb == "prompt") {
      console.record(arg, true);
    } else if (verb == "bell") {
      console.record("\a");
    } else if (verb == "read") {
      const bool early = Console::input_waiting();
      std::string reply;
      if (!console.read_line(reply)) end_of_input(console);
      console.record(std::string(early ? "EARLY REPLY " : "") + "got: " + reply);
    } else if (verb == "sleep") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(arg.c_str())));
    } else if (verb == "exit") {
      console.finish();
      return std::atoi(arg.c_str());
    } else {
      std::fprintf(stderr, "fake child: unknown action %s\n", argv[i]);
      return 99;
    }
  }
  console.finish();
  return 0;
}
