// Runs the program as a child process over pipes and serves its forms commands: its
// output is split into framed commands and text lines, and its reads are answered when
// it really waits for input.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "session.hpp"

namespace talwen::formsman {

// Splits the bytes a program writes into framed commands (0x13 0xFF 0x01, text, 0x01;
// the line end that follows, possibly much later, belongs to the command) and text lines.
class OutputSplitter {
 public:
  struct Event {
    enum class Kind { text, command };
    Kind kind;
    std::string text;
  };

  void feed(std::string_view bytes, std::vector<Event>& events);
  // The text of the line the program stays on when it starts to read. The user's reply
  // ends that line, so it is not given again as a text line.
  std::string take_partial();
  // End of the output: a last line without a line end becomes a text line.
  void finish(std::vector<Event>& events);

 private:
  bool in_command_ = false;
  bool swallow_line_end_ = false;
  std::string buffer_;  // the text line, or the command text, so far
};

// Starts `argv` (argv[0] is looked up in PATH), serves it through `session` until it
// ends, and returns its exit status (128 + the signal number when a signal ended it).
// A ScriptError from the session kills the program and is passed on.
int run_program(const std::vector<std::string>& argv, Session& session, std::ostream* transcript);

}  // namespace talwen::formsman
