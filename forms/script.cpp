/*
 * Parses a script into the list of steps that the scripted frontend consumes in order.
 * parse_script tokenizes each line and gives it to parse_step, which picks the step kind from the
 * first word and passes the field values of a screen step to parse_assignment. Any mistake goes
 * through fail, which throws ScriptError with the line number, so a script is accepted as a whole
 * or not at all. Whether forms, fields and rows exist is checked later, when a step is used.
 */
#include "script.hpp"

#include <algorithm>
#include <charconv>

#include "tokens.hpp"

namespace talwen::formsman {
namespace {

// Being noreturn, it lets parse_step end in a call to it without a return value.
[[noreturn]] void fail(int line, const std::string& message) {
  throw ScriptError("script line " + std::to_string(line) + ": " + message);
}

bool printable(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// Case does not matter: "blanke.scr" has its last four characters raised to ".SCR" before the
// comparison.
bool ends_with_scr(std::string_view name) {
  if (name.size() < 4) return false;
  std::string suffix(name.substr(name.size() - 4));
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  return suffix == ".SCR";
}

Assignment parse_assignment(const Token& token, int line) {
  // `equals` is the index of the '=' in the token text; at 0 there is no field name before it.
  if (token.equals == Token::npos || token.equals == 0) {
    fail(line, "\"" + token.text + "\" is not FIELD=VALUE");
  }
  Assignment a;
  std::string_view target = std::string_view(token.text).substr(0, token.equals);
  a.value = token.text.substr(token.equals + 1);
  constexpr std::string_view kRaw = ":raw";
  // ":raw" comes off before the row is looked for, because the row must then end in ')'. In
  // "QTY(12):raw=7" the target shrinks to "QTY(12)" and the row text is "12)". A target of just
  // ":raw" is not shortened and fails below on its colon.
  if (target.size() > kRaw.size() && target.substr(target.size() - kRaw.size()) == kRaw) {
    a.raw = true;
    target.remove_suffix(kRaw.size());
  }
  const std::size_t open = target.find('(');
  if (open != std::string_view::npos) {
    const std::string_view row = target.substr(open + 1);
    // The length test comes first because back() and end() - 1 need a character. Six characters
    // with the ')' leave at most five digits, so the row is 99999 at most and fits.
    if (row.size() < 2 || row.back() != ')' || !std::all_of(row.begin(), row.end() - 1, is_digit) ||
        row.size() > 6) {
      fail(line, "\"" + std::string(target) + "\" is not FIELD(ROW)");
    }
    std::from_chars(row.data(), row.data() + row.size() - 1, a.row);
    if (a.row < 1) fail(line, "table rows start at 1: \"" + std::string(target) + "\"");
    target = target.substr(0, open);
  }
  if (target.empty() || !printable(target) || target.find_first_of(",:()\"") != target.npos) {
    fail(line, "\"" + token.text + "\" does not name a field");
  }
  a.field = std::string(target);
  if (!printable(a.value)) fail(line, "the value of " + a.field + " holds a control character");
  return a;
}

Step parse_step(const std::vector<Token>& tokens, int line) {
  Step step;
  step.line = line;
  const std::string& word = tokens.front().text;
  const std::size_t count = tokens.size();
  // No step word may be quoted, so this test covers the three kinds below.
  if (tokens.front().quoted) fail(line, "a step starts with its name, not a quoted text");
  if (word == "library") {
    step.kind = Step::Kind::library;
    if (count > 2) fail(line, "library takes at most one status digit");
    if (count == 2) {
      const std::string& digit = tokens[1].text;
      if (digit.size() != 1 || !is_digit(digit[0])) {
        fail(line, "library takes a status digit 0 to 9, not \"" + digit + "\"");
      }
      step.status = digit[0] - '0';
    }
    return step;
  }
  if (word == "screen") {
    step.kind = Step::Kind::screen;
    if (count < 3) fail(line, "screen takes a form, a key code and field values");
    if (tokens[1].quoted || tokens[1].equals != Token::npos) {
      fail(line, "screen needs the form name first");
    }
    step.form = tokens[1].text;
    const std::string& key = tokens[2].text;
    if (key == "accept") {
      step.key = kAcceptKeyCode;
    } else if (key == "leave") {
      // A key code must be free of '=', so a short assignment such as A=1 in this place is
      // reported and not taken as a key.
      step.key = kLeaveKeyCode;
    } else if (key.size() == 3 && printable(key) && tokens[2].equals == Token::npos) {
      step.key = key;
    } else {
      fail(line, "\"" + key + "\" is not a key code (3 characters, accept or leave)");
    }
    for (std::size_t i = 3; i < count; ++i) {
      step.values.push_back(parse_assignment(tokens[i], line));
    }
    return step;
  }
  if (word == "reply") {
    step.kind = Step::Kind::reply;
    if (count > 3) fail(line, "reply takes a window and one text; quote a text with blanks");
    std::size_t text_at = 1;
    // With one argument, an unquoted name ending in .SCR is the window and the reply is empty;
    // anything else is the reply text. So reply "BLANKE.SCR" in quotes answers that text, and
    // reply Y answers Y in any window.
    if (count == 3 || (count == 2 && !tokens[1].quoted && ends_with_scr(tokens[1].text))) {
      if (tokens[1].quoted) fail(line, "the window name of reply is not quoted");
      step.window = tokens[1].text;
      text_at = 2;
    }
    if (text_at < count) step.text = tokens[text_at].text;
    if (!printable(step.text)) fail(line, "the reply holds a control character");
    return step;
  }
  fail(line, "unknown step \"" + word + "\" (library, screen or reply)");
}

}  // namespace

std::string Step::brief() const {
  switch (kind) {
    case Kind::library:
      return "library";
    case Kind::screen:
      return "screen " + form;
    case Kind::reply:
      break;
  }
  return window.empty() ? std::string("reply") : "reply " + window;
}

std::vector<Step> parse_script(std::string_view text) {
  std::vector<Step> steps;
  const std::vector<std::string> lines = split_lines(text);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const int line = static_cast<int>(index) + 1;
    std::vector<Token> tokens;
    try {
      tokens = tokenize(lines[index]);
    } catch (const TokenError& e) {
      fail(line, e.what());
    }
    if (tokens.empty()) continue;
    Step step = parse_step(tokens, line);
    // The source is taken from the raw line because the tokens no longer show how the step was
    // written; ScriptedFrontend::ended quotes it.
    step.source = std::string(trim_blanks(lines[index]));
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace talwen::formsman
