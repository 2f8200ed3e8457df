// Splits one line of a library file or a script into tokens: words separated by blanks,
// double quotes around text with blanks ("" inside quotes is one quote), "#" starting a
// comment outside quotes.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace talwen::formsman {

struct Token {
  std::string text;           // the token with its quotes removed
  bool quoted = false;        // the token began with a double quote
  std::size_t equals = npos;  // position in `text` of the first "=" outside quotes
  static constexpr std::size_t npos = std::string::npos;
};

// Thrown for an unterminated quote; the caller adds the line number.
class TokenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<Token> tokenize(std::string_view line);

// The lines of a text file; a CR before the line end is dropped.
std::vector<std::string> split_lines(std::string_view text);

// True for a decimal digit 0-9.
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// `text` with blanks removed at both ends.
std::string_view trim_blanks(std::string_view text);

}  // namespace talwen::formsman
