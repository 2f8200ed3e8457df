/*
 * Scans text left to right without shared state: the token and line functions return copies, while
 * the trimming one returns a view that lives only as long as the caller's characters.
 */
#include "tokens.hpp"

namespace talwen::formsman {

std::vector<Token> tokenize(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (i < line.size()) {
    if (blank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    Token token;
    token.quoted = line[i] == '"';
    bool in_quotes = false;
    while (i < line.size()) {
      const char c = line[i];
      if (in_quotes) {
        if (c == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            token.text += '"';
            i += 2;
            continue;
          }
          // Closing a quote does not end the token: "a b"c gives the single token a bc.
          in_quotes = false;
          ++i;
          continue;
        }
        token.text += c;
        ++i;
        continue;
      }
      // The "#" is left unread so that the outer loop stops at it: ab#c gives just ab.
      if (blank(c) || c == '#') break;
      if (c == '"') {
        in_quotes = true;
        ++i;
        continue;
      }
      // Taken before the append, so key="a b" has equals 3.
      if (c == '=' && token.equals == Token::npos) token.equals = token.text.size();
      token.text += c;
      ++i;
    }
    if (in_quotes) throw TokenError("a double quote is not closed");
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    // A final newline adds no empty line: "a\n" gives one line, "a\n\n" two.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Tabs stay, unlike in tokenize.
std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace talwen::formsman
