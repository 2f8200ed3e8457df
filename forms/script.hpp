// Scripts of the scripted mode: one step per line answering what the program asks, in
// order (format in forms/README.md).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace talwen::formsman {

// A script that does not parse, or a program that asks for something the script does
// not give; the message names the script line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// FIELD=VALUE, FIELD(ROW)=VALUE, FIELD:raw=VALUE or FIELD(ROW):raw=VALUE.
struct Assignment {
  std::string field;
  std::int32_t row = 0;  // 0: not a table row
  bool raw = false;      // sent without the layout check
  std::string value;
};

struct Step {
  enum class Kind { library, screen, reply };
  Kind kind = Kind::reply;
  int line = 0;        // script line, 1-based
  std::string source;  // the step as written, without comment and outer blanks

  std::optional<int> status;  // library: the digit to answer instead of the load status

  std::string form;  // screen: the form expected current
  std::string key;   // screen: the exit key code to answer
  std::vector<Assignment> values;

  std::string window;  // reply: the window (or form) expected, empty = any
  std::string text;    // reply: the line to answer

  // The step as error messages name it: "screen EDATA.SCR", "reply BLANKE.SCR", "library".
  std::string brief() const;
};

inline constexpr std::string_view kAcceptKeyCode = "FK0";
inline constexpr std::string_view kLeaveKeyCode = "FK1";

std::vector<Step> parse_script(std::string_view text);

}  // namespace talwen::formsman
