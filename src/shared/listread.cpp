// Free-form list input: a scanner over the records of the list, one value per target.
#include "listread.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace talwen {
namespace {

// The characters of the list, record after record; the end of a record reads as one blank.
class ListScanner {
 public:
  explicit ListScanner(const RecordSource& next) : next_(next) {}

  // The current character; false at the end of the records.
  bool peek(char& c) {
    if (!fill()) return false;
    c = pos_ < record_.size() ? record_[pos_] : ' ';
    return true;
  }
  // True when the current character is the end of its record.
  bool at_record_end() { return fill() && pos_ >= record_.size(); }
  void advance() {
    if (pos_ >= record_.size()) {
      loaded_ = false;  // past the end of the record: the next one follows
    } else {
      ++pos_;
    }
  }
  // Skips blanks and record ends; false when the records end first.
  bool skip_blanks() {
    char c = 0;
    while (peek(c)) {
      if (c != ' ' && c != '\t') return true;
      advance();
    }
    return false;
  }

 private:
  bool fill() {
    if (loaded_) return true;
    if (done_) return false;
    if (!next_(record_)) {
      done_ = true;
      return false;
    }
    pos_ = 0;
    loaded_ = true;
    return true;
  }

  const RecordSource& next_;
  std::string record_;
  std::size_t pos_ = 0;
  bool loaded_ = false;
  bool done_ = false;
};

bool ends_value(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }

// A value between delimiters, the opening one being current; a doubled delimiter stands
// for one. A record end inside the value adds nothing to it.
ReadStatus read_delimited(ListScanner& in, std::string& value) {
  char quote = 0;
  in.peek(quote);
  in.advance();
  for (;;) {
    char c = 0;
    if (in.at_record_end()) {
      in.advance();
      continue;
    }
    if (!in.peek(c)) return ReadStatus::end_of_file;
    in.advance();
    if (c != quote) {
      value += c;
      continue;
    }
    if (in.at_record_end()) return ReadStatus::ok;
    char after = 0;
    if (!in.peek(after)) return ReadStatus::ok;
    if (after == quote) {
      value += quote;
      in.advance();
      continue;
    }
    return ends_value(after) ? ReadStatus::ok : ReadStatus::bad_field;
  }
}

// A value without delimiters: up to the next blank, comma, slash or record end.
void read_plain(ListScanner& in, std::string& value) {
  char c = 0;
  while (!in.at_record_end() && in.peek(c) && !ends_value(c)) {
    value += c;
    in.advance();
  }
}

bool parse_integer(std::string_view s, std::int32_t& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return false;
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (!is_digit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
    if (v > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return false;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<std::int32_t>::max()) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

// [sign] digits [. digits] [exponent], with at least one digit before the exponent; the
// exponent is E or D with an optional sign, or a sign alone, followed by digits.
bool parse_real(std::string_view s, float& out) {
  std::string text;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) text += s[i++];
  std::size_t digits = 0;
  for (; i < s.size() && is_digit(s[i]); ++i, ++digits) text += s[i];
  if (i < s.size() && s[i] == '.') {
    text += s[i++];
    for (; i < s.size() && is_digit(s[i]); ++i, ++digits) text += s[i];
  }
  if (digits == 0) return false;
  if (i < s.size()) {
    const char e = s[i];
    if (e == 'E' || e == 'e' || e == 'D' || e == 'd')
      ++i;
    else if (e != '+' && e != '-')
      return false;
    text += 'E';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) text += s[i++];
    std::size_t exponent_digits = 0;
    for (; i < s.size() && is_digit(s[i]); ++i, ++exponent_digits) text += s[i];
    if (exponent_digits == 0 || i != s.size()) return false;
  }
  errno = 0;
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (errno == ERANGE && std::isinf(v)) return false;
  out = v;
  return true;
}

// Puts one value into its target.
ReadStatus assign(const Target& target, const std::string& value, bool delimited) {
  if (const Text* t = std::get_if<Text>(&target)) {
    *t->s = fixed_text(value, t->len);
    return ReadStatus::ok;
  }
  if (delimited) return ReadStatus::bad_field;
  if (std::int32_t* const* i = std::get_if<std::int32_t*>(&target)) {
    return parse_integer(value, **i) ? ReadStatus::ok : ReadStatus::bad_field;
  }
  float* f = std::get<float*>(target);
  return parse_real(value, *f) ? ReadStatus::ok : ReadStatus::bad_field;
}

}  // namespace

ReadStatus read_list(const RecordSource& next, std::span<const Target> targets,
                     std::span<bool> given) {
  for (bool& g : given) g = false;
  ListScanner in(next);
  bool after_value = false;  // a value was read: one comma may still separate it
  for (std::size_t k = 0; k < targets.size(); ++k) {
    if (!in.skip_blanks()) return ReadStatus::end_of_file;
    char c = 0;
    in.peek(c);
    if (after_value && c == ',') {
      in.advance();
      if (!in.skip_blanks()) return ReadStatus::end_of_file;
      in.peek(c);
    }
    after_value = false;
    if (c == '/') return ReadStatus::ok;
    if (c == ',') {  // an empty value
      in.advance();
      continue;
    }
    std::string value;
    const bool delimited = c == '\'' || c == '"';
    if (delimited) {
      const ReadStatus status = read_delimited(in, value);
      if (status != ReadStatus::ok) return status;
    } else {
      read_plain(in, value);
    }
    const ReadStatus status = assign(targets[k], value, delimited);
    if (status != ReadStatus::ok) return status;
    if (k < given.size()) given[k] = true;
    after_value = true;
  }
  return ReadStatus::ok;
}

}  // namespace talwen
