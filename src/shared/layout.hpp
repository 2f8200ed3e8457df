// Record layouts: parses a layout text such as ("KK",A6) or (2X,F6.0,9F8.0) once, then
// writes values through it into records and reads records back into variables.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace talwen {

// One edit descriptor of a parsed layout.
struct Descriptor {
  enum class Kind {
    integer,     // Iw or Iw.m
    real,        // Fw.d
    text,        // Aw, or A alone (width 0)
    blanks,      // nX
    literal,     // "text"
    slash,       // / : end of record
    group_open,  // start of a parenthesised group; `repeat` is its count
    group_close  // end of the group opened at index `match`
  };
  Kind kind;
  int repeat = 1;    // repeat count of a data descriptor or group
  int width = 0;     // w (n for nX)
  int digits = 0;    // m of Iw.m, d of Fw.d; -1 when Iw has no .m
  std::string text;  // the literal, with doubled quotes made single
  int match = -1;    // for group_open/group_close: index of the other parenthesis
};

// A parsed layout. Construction throws std::invalid_argument on a malformed text, so a
// wrong layout constant fails the first time it is used.
class Layout {
 public:
  explicit Layout(std::string_view text);

  const std::vector<Descriptor>& items() const { return items_; }
  // True when the layout ends with the stay-on-line mark (a trailing backslash).
  bool stays_on_line() const { return stay_; }
  // Index in items() where the layout starts again when values remain: the last
  // top-level group, or 0.
  std::size_t reversion() const { return reversion_; }
  std::string_view source() const { return source_; }

 private:
  std::string source_;
  std::vector<Descriptor> items_;
  std::size_t reversion_ = 0;
  bool stay_ = false;
};

// A value written through a layout.
using Value = std::variant<std::int32_t, float, std::string_view>;

// The records produced by one write, without line ends.
struct Records {
  std::vector<std::string> lines;
  bool stay_on_line = false;  // the last line gets no line end
  // A number is not in its field: asterisks, Inf or NaN; in a comment, Inf, NaN or a record
  // that a number written in full carries past column 80.
  bool overflow = false;
};

// Columns of a card image; a reader takes nothing of a record past them.
inline constexpr std::size_t kCardColumns = 80;

// How a number too wide for its field is written.
enum class Editing {
  // As asterisks in the field's columns.
  plain,
  // A comment record, whose columns no reader takes: a real field takes fewer decimals in
  // its columns, then a whole number without the point; a number that fits its columns in
  // no form is written in full, in as many columns as it needs, and the rest of the record
  // moves right. A record that this carries past column 80 is overflow, as a value that is
  // not finite is: the comment cannot stand on its card.
  comment
};

// Writes `values` through `layout` into `out` (cleared first; its capacity is reused).
// A value of the wrong kind for its descriptor is a programming error and throws
// std::logic_error.
void format_into(const Layout& layout, std::span<const Value> values, Records& out,
                 Editing editing = Editing::plain);
Records format(const Layout& layout, std::initializer_list<Value> values,
               Editing editing = Editing::plain);
Records format(const Layout& layout, std::span<const Value> values,
               Editing editing = Editing::plain);

// Appends `value` in the w columns of Fw.d, taking fewer decimals where d do not fit, then a
// whole number without the point (a half rounds to even, as in the fields with a point).
// False when it fits in none of these forms (the field then holds asterisks) or is not
// finite (the field holds its text).
bool append_fitted_real(std::string& out, float value, int w, int d);

// `text` cut to its first n characters or filled with blanks to n: the value a text of
// declared length n holds, which an An field then writes left-justified.
std::string fixed_text(std::string_view text, std::size_t n);

// True when Fw.d writes `value` as digits: the value is finite and not too wide for its w
// columns (a number that does not fit is written as asterisks).
bool real_fits(float value, int w, int d);

// True when `value` prints through the one-field layout `field` as a number (finite, and
// not too wide for its columns).
bool fits_field(const Layout& field, float value);

// True when no real among `values` is an infinity or a NaN.
bool all_finite(std::span<const Value> values);

// True for a decimal digit 0-9.
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// True when a text holds only blanks (or nothing): an empty field of a form or a card.
inline bool all_blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// True when a text is one of `choices`.
inline bool one_of(std::string_view text, std::initializer_list<std::string_view> choices) {
  for (std::string_view c : choices) {
    if (text == c) return true;
  }
  return false;
}

// A text variable of fixed length that receives an A field.
struct Text {
  std::string* s;
  std::size_t len;  // the variable's declared length; *s is resized to it
};

// Where a read puts one field's value.
using Target = std::variant<std::int32_t*, float*, Text>;

enum class ReadStatus {
  ok,
  end_of_file,  // the record source ran out
  bad_field     // a field did not read with its descriptor (a letter in a number, ...)
};

// Supplies the next record of a read; returns false at the end of the file.
using RecordSource = std::function<bool(std::string& record)>;

// Reads one or more records (one more at every slash) through `layout` into `targets`.
ReadStatus scan(const Layout& layout, const RecordSource& next, std::span<const Target> targets);
// Reads a single record; a layout that asks for a second record gets end_of_file.
ReadStatus scan(const Layout& layout, std::string_view record, std::span<const Target> targets);
ReadStatus scan(const Layout& layout, std::string_view record,
                std::initializer_list<Target> targets);

}  // namespace talwen
