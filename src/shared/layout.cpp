// Record layouts: the parser that turns a layout text into descriptors once, the writer that
// edits values into records and the reader that takes fields out of records. Every record
// file, console line and forms reply goes through here.
#include "layout.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace talwen {

namespace {

// Widths, decimals and repeat counts above this are taken for a typing error in the layout;
// it also bounds the stack buffers of the editing functions below.
constexpr int kMaxNumber = 999;
// Groups nested deeper than this are refused; the walker recurses once per level.
constexpr int kMaxDepth = 32;

using Kind = Descriptor::Kind;

Descriptor make(Kind kind) {
  Descriptor d{};
  d.kind = kind;
  return d;
}

// ---------------------------------------------------------------------------------------
// Parsing

class Parser {
 public:
  Parser(std::string_view text, std::vector<Descriptor>& items) : text_(text), items_(items) {}

  // Parses the whole text; returns the reversion index and whether the layout stays on line.
  void parse(std::size_t& reversion, bool& stay) {
    if (peek() != '(') fail("it must begin with \"(\"");
    ++pos_;
    list(0, reversion, stay);
    peek();
    if (pos_ != text_.size()) fail("text after the closing parenthesis");
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw std::invalid_argument("malformed layout " + std::string(text_) + ": " + why +
                                " (at column " + std::to_string(pos_ + 1) + ")");
  }

  // The next character that is not a blank, or '\0' at the end. Blanks outside literals
  // mean nothing in a layout, not even inside a number.
  char peek() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }

  int number() {
    int n = 0;
    while (is_digit(peek())) {
      n = n * 10 + (text_[pos_] - '0');
      if (n > kMaxNumber) fail("number greater than " + std::to_string(kMaxNumber));
      ++pos_;
    }
    return n;
  }

  // A number that must be there and be at least `least`.
  int required_number(const char* what, int least) {
    if (!is_digit(peek())) fail(std::string("missing ") + what);
    const int n = number();
    if (n < least) fail(std::string(what) + " below " + std::to_string(least));
    return n;
  }

  std::size_t push(Descriptor d) {
    items_.push_back(std::move(d));
    return items_.size() - 1;
  }

  // The items of one parenthesised list; the opening parenthesis has been taken.
  void list(int depth, std::size_t& reversion, bool& stay) {
    bool empty = true;  // no item yet in this list
    bool after_comma = false;
    for (;;) {
      const char c = peek();
      if (c == '\0') fail("missing \")\"");
      if (c == ')') {
        if (after_comma) fail("comma before \")\"");
        ++pos_;
        return;
      }
      if (c == ',') {
        if (empty || after_comma) fail("empty item");
        after_comma = true;
        ++pos_;
        continue;
      }
      if (c == '\\') {
        ++pos_;
        if (depth != 0 || peek() != ')') {
          fail("the stay-on-line mark must stand just before the final \")\"");
        }
        stay = true;
        after_comma = false;
        continue;
      }
      after_comma = false;
      empty = false;
      if (c == '"') {
        literal();
        continue;
      }
      const bool counted = is_digit(c);
      const int count = counted ? number() : 1;
      if (counted && count < 1) fail("count of 0");
      const char k = peek();
      ++pos_;
      switch (k) {
        case '(': {
          if (depth + 1 >= kMaxDepth) fail("groups nested too deep");
          Descriptor open = make(Kind::group_open);
          open.repeat = count;
          const std::size_t at = push(std::move(open));
          if (depth == 0) reversion = at;
          list(depth + 1, reversion, stay);
          Descriptor close = make(Kind::group_close);
          close.match = static_cast<int>(at);
          const std::size_t end = push(std::move(close));
          items_[at].match = static_cast<int>(end);
          break;
        }
        case '/': {
          Descriptor d = make(Kind::slash);
          d.repeat = count;
          push(std::move(d));
          break;
        }
        case 'X':
        case 'x': {
          Descriptor d = make(Kind::blanks);
          d.width = count;
          push(std::move(d));
          break;
        }
        case 'I':
        case 'i': {
          Descriptor d = make(Kind::integer);
          d.repeat = count;
          d.width = required_number("width of I", 1);
          d.digits = -1;
          if (peek() == '.') {
            ++pos_;
            d.digits = required_number("digits of I", 0);
            if (d.digits > d.width) fail("more digits than width in I");
          }
          push(std::move(d));
          break;
        }
        case 'F':
        case 'f': {
          Descriptor d = make(Kind::real);
          d.repeat = count;
          d.width = required_number("width of F", 1);
          if (peek() != '.') fail("missing decimals of F");
          ++pos_;
          d.digits = required_number("decimals of F", 0);
          if (d.digits > d.width) fail("more decimals than width in F");
          push(std::move(d));
          break;
        }
        case 'A':
        case 'a': {
          Descriptor d = make(Kind::text);
          d.repeat = count;
          if (is_digit(peek())) d.width = required_number("width of A", 1);
          push(std::move(d));
          break;
        }
        default:
          --pos_;
          fail(k == '\0' ? "missing descriptor" : std::string("unknown descriptor '") + k + "'");
      }
    }
  }

  // A quoted literal; a doubled quote inside stands for one quote.
  void literal() {
    Descriptor d = make(Kind::literal);
    ++pos_;  // the opening quote
    for (;;) {
      if (pos_ >= text_.size()) fail("unterminated literal");
      const char c = text_[pos_++];
      if (c == '"') {
        if (pos_ < text_.size() && text_[pos_] == '"') {
          d.text.push_back('"');
          ++pos_;
          continue;
        }
        break;
      }
      d.text.push_back(c);
    }
    push(std::move(d));
  }

  std::string_view text_;
  std::vector<Descriptor>& items_;
  std::size_t pos_ = 0;
};

// ---------------------------------------------------------------------------------------
// Walking a layout: groups, repeat counts, the stop when the values run out and the
// reuse of the layout when values remain. The editor (writer or reader) does the fields.
//
// An editor has: has_more() (a value or target remains), field(d) (edit one data item;
// false stops the walk), skip(n), literal(text), next_record() (false stops the walk).

bool has_data(const std::vector<Descriptor>& items, std::size_t from) {
  for (std::size_t i = from; i < items.size(); ++i) {
    const Kind k = items[i].kind;
    if (k == Kind::integer || k == Kind::real || k == Kind::text) return true;
  }
  return false;
}

template <class Editor>
bool run(const std::vector<Descriptor>& items, std::size_t begin, std::size_t end, Editor& ed) {
  for (std::size_t i = begin; i < end; ++i) {
    const Descriptor& d = items[i];
    switch (d.kind) {
      case Kind::group_open: {
        const auto close = static_cast<std::size_t>(d.match);
        for (int r = 0; r < d.repeat; ++r) {
          if (!run(items, i + 1, close, ed)) return false;
        }
        i = close;
        break;
      }
      case Kind::group_close:
        break;
      case Kind::integer:
      case Kind::real:
      case Kind::text:
        for (int r = 0; r < d.repeat; ++r) {
          if (!ed.has_more() || !ed.field(d)) return false;
        }
        break;
      case Kind::blanks:
        ed.skip(static_cast<std::size_t>(d.width));
        break;
      case Kind::literal:
        ed.literal(d.text);
        break;
      case Kind::slash:
        for (int r = 0; r < d.repeat; ++r) {
          if (!ed.next_record()) return false;
        }
        break;
    }
  }
  return true;
}

template <class Editor>
void walk(const Layout& layout, Editor& ed) {
  const std::vector<Descriptor>& items = layout.items();
  if (!run(items, 0, items.size(), ed)) return;
  while (ed.has_more()) {
    // Without a data item in the part used again, the values could never be taken.
    if (!has_data(items, layout.reversion())) {
      throw std::logic_error("layout " + std::string(layout.source()) +
                             " has no field for the values that remain");
    }
    if (!ed.next_record()) return;
    if (!run(items, layout.reversion(), items.size(), ed)) return;
  }
}

// `what` is "value" or "target"; index counts from 0.
[[noreturn]] void wrong_kind(const Layout& layout, const char* what, std::size_t index,
                             const char* expected) {
  throw std::logic_error("layout " + std::string(layout.source()) + ": " + what + " " +
                         std::to_string(index + 1) + " is not " + expected);
}

// ---------------------------------------------------------------------------------------
// Writing

// Returns false: the number is not in the record.
bool stars(std::string& out, int w) {
  out.append(static_cast<std::size_t>(w), '*');
  return false;
}

// Right-justifies `text` (with an optional minus sign before it) in w columns.
// Returns true.
bool right(std::string& out, int w, bool minus, std::string_view text) {
  const std::size_t len = text.size() + (minus ? 1 : 0);
  out.append(static_cast<std::size_t>(w) - len, ' ');
  if (minus) out.push_back('-');
  out.append(text);
  return true;
}

// Iw and Iw.m (m < 0: no minimum). Iw.0 writes a zero as blanks only. False when the
// value does not fit (asterisks).
bool edit_integer(std::string& out, std::int32_t value, int w, int m) {
  const bool minus = value < 0;
  const auto magnitude = static_cast<std::uint32_t>(minus ? -static_cast<std::int64_t>(value)
                                                          : static_cast<std::int64_t>(value));
  char digits[kMaxNumber + 16];
  std::size_t n = 0;
  if (!(value == 0 && m == 0)) {
    char raw[16];
    const auto end = std::to_chars(raw, raw + sizeof raw, magnitude).ptr;
    const auto len = static_cast<std::size_t>(end - raw);
    const std::size_t least = m > 0 ? static_cast<std::size_t>(m) : 0;
    while (n + len < least) digits[n++] = '0';
    for (const char* p = raw; p != end; ++p) digits[n++] = *p;
  }
  if (n + (minus ? 1 : 0) > static_cast<std::size_t>(w)) return stars(out, w);
  return right(out, w, minus, std::string_view(digits, n));
}

// Fw.d: the float's exact binary value rounded to d decimals, half to even. The "0" before
// the point of a value below 1 goes only when the field is too narrow for it. False when
// the field holds no number: asterisks, or the text of a value that is not finite.
bool edit_real(std::string& out, float value, int w, int d) {
  const auto width = static_cast<std::size_t>(w);
  const bool minus = std::signbit(value);
  if (std::isnan(value)) {
    if (width < 3) return stars(out, w);
    right(out, w, false, "NaN");
    return false;
  }
  if (std::isinf(value)) {
    const std::size_t sign = minus ? 1 : 0;
    if (width >= 8 + sign) {
      right(out, w, minus, "Infinity");
    } else if (width >= 3 + sign) {
      right(out, w, minus, "Inf");
    } else {
      stars(out, w);
    }
    return false;
  }
  // 39 digits before the point at most for a float, then the point and d decimals.
  char text[48 + kMaxNumber];
  char* end =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed, d).ptr;
  if (d == 0) *end++ = '.';
  std::string_view digits(text, static_cast<std::size_t>(end - text));
  const std::size_t sign = minus ? 1 : 0;
  if (digits.size() + sign > width) {
    // Only a "0" followed by decimals may go; "0." of F w.0 has to stay.
    if (d > 0 && digits[0] == '0' && digits.size() - 1 + sign <= width) {
      digits.remove_prefix(1);
    } else {
      return stars(out, w);
    }
  }
  return right(out, w, minus, digits);
}

// Fw.d under the fit rule: the layout's decimals, fewer while the value does not fit, then
// a whole number without the point. False as for edit_real when no form fits.
bool edit_fitted_real(std::string& out, float value, int w, int d) {
  const std::size_t at = out.size();
  if (edit_real(out, value, w, d)) return true;
  if (!std::isfinite(value)) return false;
  for (int fewer = d - 1; fewer >= 0; --fewer) {
    out.resize(at);
    if (edit_real(out, value, w, fewer)) return true;
  }
  if (std::fabs(value) < 2.0e9f) {
    out.resize(at);
    return edit_integer(out, static_cast<std::int32_t>(std::nearbyint(value)), w, -1);
  }
  return false;
}

// The number of a field that fits its columns in no form, in as many columns as it needs:
// an integer with its minimum digits, a real as a whole number (a half rounds to even).
void edit_integer_in_full(std::string& out, std::int32_t value, int m) {
  std::string text;
  edit_integer(text, value, std::max(m, 0) + 12, m);
  const std::size_t first = text.find_first_not_of(' ');
  if (first != std::string::npos) out.append(text, first);
}

void edit_whole_in_full(std::string& out, float value) {
  char text[48];
  const char* end =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed, 0).ptr;
  if (std::signbit(value)) out.push_back('-');
  out.append(text, static_cast<std::size_t>(end - text));
}

// Aw cuts a longer text to its first w characters and right-justifies a shorter one;
// A alone writes the text as it is.
void edit_text(std::string& out, std::string_view value, int w) {
  if (w == 0) {
    out.append(value);
    return;
  }
  const auto width = static_cast<std::size_t>(w);
  if (value.size() >= width) {
    out.append(value.substr(0, width));
  } else {
    out.append(width - value.size(), ' ');
    out.append(value);
  }
}

class Writer {
 public:
  Writer(const Layout& layout, std::span<const Value> values, Records& out, Editing editing)
      : layout_(layout), values_(values), out_(out), editing_(editing) {
    out_.stay_on_line = layout.stays_on_line();
    out_.overflow = false;
    start_line();
  }

  // Drops the lines of an earlier, longer result; shorter ones keep their strings.
  void finish() {
    end_line();
    out_.lines.resize(used_);
  }

  bool has_more() const { return next_ < values_.size(); }

  bool field(const Descriptor& d) {
    const std::size_t index = next_++;
    const Value& v = values_[index];
    std::string& line = materialise();
    switch (d.kind) {
      case Kind::integer: {
        const auto* p = std::get_if<std::int32_t>(&v);
        if (p == nullptr) wrong_kind(layout_, "value", index, "an integer for I");
        const std::size_t at = line.size();
        if (edit_integer(line, *p, d.width, d.digits)) break;
        if (editing_ == Editing::comment) {
          line.resize(at);
          edit_integer_in_full(line, *p, d.digits);
          widened_ = true;
        } else {
          out_.overflow = true;
        }
        break;
      }
      case Kind::real: {
        const auto* p = std::get_if<float>(&v);
        if (p == nullptr) wrong_kind(layout_, "value", index, "a float for F");
        if (editing_ == Editing::plain) {
          if (!edit_real(line, *p, d.width, d.digits)) out_.overflow = true;
          break;
        }
        const std::size_t at = line.size();
        if (edit_fitted_real(line, *p, d.width, d.digits)) break;
        if (std::isfinite(*p)) {
          line.resize(at);
          edit_whole_in_full(line, *p);
          widened_ = true;
        } else {
          out_.overflow = true;
        }
        break;
      }
      default: {
        const auto* p = std::get_if<std::string_view>(&v);
        if (p == nullptr) wrong_kind(layout_, "value", index, "a text for A");
        edit_text(line, *p, d.width);
        break;
      }
    }
    return true;
  }

  // Positioning blanks are kept back until something is written after them, so that
  // blanks at the end of a record do not lengthen it.
  void skip(std::size_t n) { pending_ += n; }

  void literal(std::string_view text) { materialise().append(text); }

  bool next_record() {
    end_line();
    start_line();
    return true;
  }

 private:
  // A comment record that a number written in full carries past the card's columns.
  void end_line() {
    if (widened_ && out_.lines[used_ - 1].size() > kCardColumns) out_.overflow = true;
    widened_ = false;
  }

  void start_line() {
    if (used_ < out_.lines.size()) {
      out_.lines[used_].clear();
    } else {
      out_.lines.emplace_back();
    }
    ++used_;
    pending_ = 0;
  }

  std::string& materialise() {
    std::string& line = out_.lines[used_ - 1];
    line.append(pending_, ' ');
    pending_ = 0;
    return line;
  }

  const Layout& layout_;
  std::span<const Value> values_;
  Records& out_;
  Editing editing_;
  std::size_t next_ = 0;
  std::size_t used_ = 0;
  std::size_t pending_ = 0;
  bool widened_ = false;  // the current line holds a number wider than its field
};

// ---------------------------------------------------------------------------------------
// Reading

// Iw: blanks are ignored, a sign may lead, an all-blank field is 0. A sign alone, a
// point, a letter or a value beyond 32 bits fails.
bool read_integer(std::string_view field, std::int32_t& out) {
  bool minus = false;
  bool sign = false;
  bool digit = false;
  std::int64_t v = 0;
  for (const char c : field) {
    if (c == ' ') continue;
    if ((c == '+' || c == '-') && !sign && !digit) {
      sign = true;
      minus = c == '-';
    } else if (is_digit(c)) {
      digit = true;
      v = v * 10 + (c - '0');
      if (v > 2147483648LL) return false;
    } else {
      return false;
    }
  }
  if (!digit) {
    if (sign) return false;
    out = 0;
    return true;
  }
  if (minus) v = -v;
  if (v > 2147483647LL) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

// Fw.d: blanks are ignored; an all-blank field (or a sign or point alone) is 0. Without a
// point the last d digits of the number are its decimals. An exponent may follow as
// E, D (either case) or a sign alone: "1.5E2", "1.5D+2", "1.5+2". The value is the
// correctly rounded float; a value beyond the float range fails, one too small becomes 0.
bool read_real(std::string_view field, int d, float& out) {
  char text[kMaxNumber + 32];  // the digits, then "e" and the exponent
  std::size_t nd = 0;
  std::size_t i = 0;
  const std::size_t n = field.size();
  auto at = [&](std::size_t k) {
    while (k < n && field[k] == ' ') ++k;
    return k;
  };
  bool minus = false;
  i = at(i);
  if (i < n && (field[i] == '+' || field[i] == '-')) {
    minus = field[i] == '-';
    i = at(i + 1);
  }
  bool point = false;
  int decimals = 0;
  for (; i < n; i = at(i + 1)) {
    const char c = field[i];
    if (is_digit(c)) {
      text[nd++] = c;
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  long exponent = 0;
  if (i < n) {
    if (nd == 0) return false;  // an exponent needs a number before it
    char c = field[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      i = at(i + 1);
      c = i < n ? field[i] : ' ';
    } else if (c != '+' && c != '-') {
      return false;
    }
    bool exponent_minus = false;
    if (c == '+' || c == '-') {
      exponent_minus = c == '-';
      i = at(i + 1);
    }
    bool exponent_digit = false;
    for (; i < n && is_digit(field[i]); i = at(i + 1)) {
      exponent_digit = true;
      if (exponent < 100000) exponent = exponent * 10 + (field[i] - '0');
    }
    if (!exponent_digit || i < n) return false;
    if (exponent_minus) exponent = -exponent;
  }
  if (nd == 0) {
    out = 0.0f;
    return true;
  }
  const long scale = exponent - (point ? decimals : d);
  text[nd] = 'e';
  char* end = std::to_chars(text + nd + 1, text + sizeof text, scale).ptr;
  float v = 0.0f;
  const auto result = std::from_chars(text, end, v, std::chars_format::scientific);
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the float range either way: decide by the place of the first digit that is
    // not zero; at or above the units it overflowed, below them it is too small.
    std::size_t lead = 0;
    while (text[lead] == '0') ++lead;
    if (static_cast<long>(nd - lead) + scale > 0) return false;
    v = 0.0f;
  } else if (result.ec != std::errc()) {
    return false;
  }
  out = minus ? -v : v;
  return true;
}

// The records of a read: either a caller's source or one given record.
class SourceFeed {
 public:
  explicit SourceFeed(const RecordSource& next) : next_(next) {}
  bool next(std::string_view& record) {
    if (!next_(buffer_)) return false;
    record = buffer_;
    return true;
  }

 private:
  const RecordSource& next_;
  std::string buffer_;
};

class SingleFeed {
 public:
  explicit SingleFeed(std::string_view record) : record_(record) {}
  bool next(std::string_view& record) {
    if (taken_) return false;
    taken_ = true;
    record = record_;
    return true;
  }

 private:
  std::string_view record_;
  bool taken_ = false;
};

template <class Feed>
class Reader {
 public:
  Reader(const Layout& layout, Feed& feed, std::span<const Target> targets)
      : layout_(layout), feed_(feed), targets_(targets) {}

  ReadStatus status() const { return status_; }

  bool has_more() const { return next_ < targets_.size(); }

  bool field(const Descriptor& d) {
    const std::size_t index = next_++;
    const Target& t = targets_[index];
    switch (d.kind) {
      case Kind::integer: {
        auto* const* p = std::get_if<std::int32_t*>(&t);
        if (p == nullptr || *p == nullptr) wrong_kind(layout_, "target", index, "an integer for I");
        return check(read_integer(take(d.width), **p));
      }
      case Kind::real: {
        auto* const* p = std::get_if<float*>(&t);
        if (p == nullptr || *p == nullptr) wrong_kind(layout_, "target", index, "a float for F");
        return check(read_real(take(d.width), d.digits, **p));
      }
      default: {
        const auto* p = std::get_if<Text>(&t);
        if (p == nullptr || p->s == nullptr) wrong_kind(layout_, "target", index, "a text for A");
        read_text(d.width == 0 ? p->len : static_cast<std::size_t>(d.width), *p);
        return true;
      }
    }
  }

  void skip(std::size_t n) { pos_ += n; }
  void literal(std::string_view text) { pos_ += text.size(); }

  bool next_record() {
    if (!feed_.next(record_)) {
      status_ = ReadStatus::end_of_file;
      return false;
    }
    pos_ = 0;
    return true;
  }

 private:
  bool check(bool ok) {
    if (!ok) status_ = ReadStatus::bad_field;
    return ok;
  }

  // The next w columns; the part beyond the record's end is left out (it would be blank).
  std::string_view take(int w) {
    const auto width = static_cast<std::size_t>(w);
    std::string_view field;
    if (pos_ < record_.size()) field = record_.substr(pos_, width);
    pos_ += width;
    return field;
  }

  // Aw into a text of length len: a wider field keeps its rightmost len columns, a
  // narrower one is left-justified and padded with blanks.
  void read_text(std::size_t w, const Text& t) {
    const std::size_t start = pos_;
    pos_ += w;
    std::string& s = *t.s;
    s.assign(t.len, ' ');
    const std::size_t from = w > t.len ? start + (w - t.len) : start;
    const std::size_t count = w > t.len ? t.len : w;
    for (std::size_t k = 0; k < count && from + k < record_.size(); ++k) s[k] = record_[from + k];
  }

  const Layout& layout_;
  Feed& feed_;
  std::span<const Target> targets_;
  std::string_view record_;
  std::size_t pos_ = 0;
  std::size_t next_ = 0;
  ReadStatus status_ = ReadStatus::ok;
};

template <class Feed>
ReadStatus scan_with(const Layout& layout, Feed& feed, std::span<const Target> targets) {
  Reader<Feed> reader(layout, feed, targets);
  if (!reader.next_record()) return reader.status();
  walk(layout, reader);
  return reader.status();
}

// True when `record` lies in the buffer of a text that the read writes into.
bool overlaps(std::string_view record, std::span<const Target> targets) {
  const std::less<const char*> before;
  for (const Target& t : targets) {
    const auto* p = std::get_if<Text>(&t);
    if (p == nullptr || p->s == nullptr) continue;
    const char* begin = p->s->data();
    const char* end = begin + p->s->capacity();
    if (!before(record.data(), begin) && before(record.data(), end)) return true;
  }
  return false;
}

}  // namespace

std::string fixed_text(std::string_view text, std::size_t n) {
  std::string s(text.substr(0, n));
  s.resize(n, ' ');
  return s;
}

bool real_fits(float value, int w, int d) {
  std::string text;
  return edit_real(text, value, w, d);
}

bool fits_field(const Layout& field, float value) { return !format(field, {value}).overflow; }

bool all_finite(std::span<const Value> values) {
  return std::ranges::all_of(values, [](const Value& v) {
    const float* real = std::get_if<float>(&v);
    return real == nullptr || std::isfinite(*real);
  });
}

Layout::Layout(std::string_view text) : source_(text) {
  Parser(source_, items_).parse(reversion_, stay_);
}

bool append_fitted_real(std::string& out, float value, int w, int d) {
  return edit_fitted_real(out, value, w, d);
}

void format_into(const Layout& layout, std::span<const Value> values, Records& out,
                 Editing editing) {
  Writer writer(layout, values, out, editing);
  walk(layout, writer);
  writer.finish();
}

Records format(const Layout& layout, std::initializer_list<Value> values, Editing editing) {
  return format(layout, std::span<const Value>(values.begin(), values.size()), editing);
}

Records format(const Layout& layout, std::span<const Value> values, Editing editing) {
  Records out;
  format_into(layout, values, out, editing);
  return out;
}

ReadStatus scan(const Layout& layout, const RecordSource& next, std::span<const Target> targets) {
  SourceFeed feed(next);
  return scan_with(layout, feed, targets);
}

ReadStatus scan(const Layout& layout, std::string_view record, std::span<const Target> targets) {
  if (overlaps(record, targets)) {
    const std::string copy(record);
    SingleFeed feed(copy);
    return scan_with(layout, feed, targets);
  }
  SingleFeed feed(record);
  return scan_with(layout, feed, targets);
}

ReadStatus scan(const Layout& layout, std::string_view record,
                std::initializer_list<Target> targets) {
  return scan(layout, record, std::span<const Target>(targets.begin(), targets.size()));
}

}  // namespace talwen
