// Library files of the forms-manager stand-in: forms with their fields (layout, table
// rows, label) and message windows, in the text format described in forms/README.md.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace talwen::formsman {

// The layout of a form field: Iw, Fw.d or Aw.
struct FieldLayout {
  enum class Kind { integer, real, text };
  Kind kind = Kind::text;
  int width = 1;
  int decimals = 0;  // d of Fw.d

  std::string text() const;  // "I1", "F8.3", "A10"
};

std::optional<FieldLayout> parse_field_layout(std::string_view text);

// The text a value is sent as when it fits the layout, or nothing when it does not.
// Integer: an optional sign and digits; real: an optional sign and digits with at most one
// decimal point; both within the width after blanks at the ends are dropped (and sent
// without them); blank is allowed. Text: at most the width, no control characters.
std::optional<std::string> accept_value(const FieldLayout& layout, std::string_view value);

struct Field {
  std::string name;
  FieldLayout layout;
  std::int32_t rows = 0;  // 0: a single value; n: a table of rows 1 to n
  std::string label;
  // The labels of single rows of a table, by row - 1; an empty one: the row has none.
  std::vector<std::string> row_labels;

  // What row `row` of a table is (its own label, or else the field's); the field's label
  // for row 0.
  const std::string& label_of(std::int32_t row) const;
};

struct Form {
  std::string name;
  std::string title;
  std::vector<Field> fields;

  const Field* field(std::string_view field_name) const;
};

struct Window {
  std::string name;
  std::string title;
};

struct Library {
  std::string path;  // where it was loaded from
  std::vector<Form> forms;
  std::vector<Window> windows;

  const Form* form(std::string_view form_name) const;
  const Window* window(std::string_view window_name) const;
};

// A library text that does not parse; `line` is 1-based.
class LibraryError : public std::runtime_error {
 public:
  LibraryError(int line, const std::string& message);
  int line() const { return line_; }

 private:
  int line_;
};

Library parse_library(std::string_view text);

// Status digits of the LIBRARY command.
inline constexpr int kLibraryLoaded = 0;
inline constexpr int kLibraryMissing = 1;
inline constexpr int kLibraryBad = 2;

struct LoadResult {
  int status = kLibraryMissing;
  std::optional<Library> library;
  std::string detail;  // why it did not load
};

// Loads `file` from the first directory of `dirs` that holds it (an absolute name is
// used as it is).
LoadResult load_library(std::string_view file, const std::vector<std::string>& dirs);

}  // namespace talwen::formsman
