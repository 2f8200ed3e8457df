/*
 * Reads the library text format into forms, fields and windows, and checks values against field
 * layouts. load_library picks a path and hands its text to parse_library, which works line by line
 * and stops with a LibraryError at the first line it refuses; load_library turns that error into a
 * status and a detail text. Lookups by name return pointers into the vectors of the Library, so
 * they hold only while that Library is neither changed nor replaced. accept_value works apart from
 * parsing: the front ends call it when a value is entered.
 */
#include "library.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tokens.hpp"

namespace talwen::formsman {
namespace {

// A whole number of at most 4 digits and at least `minimum`.
std::optional<int> parse_count(std::string_view text, int minimum) {
  // At most 4 digits means at most 9999, which fits an int, so the result of from_chars needs no
  // check. Leading zeros pass: "0007" gives 7.
  if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), is_digit)) {
    return std::nullopt;
  }
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value < minimum) return std::nullopt;
  return value;
}

// "EDATA.SCR" is a valid form name but not a valid field name. Commas, parentheses and "=" are
// refused in both, so a name cannot be confused with the separators in "RECOVER,NAME,ROW" or
// "NAME(ROW)=VALUE".
bool is_name_char(char c, bool form_name) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || is_digit(c) || c == '_') return true;
  return form_name && (c == '-' || c == '.');
}

// A quoted token is refused even when its characters would do. The test for an empty text is
// needed because all_of is true for an empty range.
bool valid_name(const Token& token, bool form_name) {
  return !token.quoted && !token.text.empty() &&
         std::all_of(token.text.begin(), token.text.end(),
                     [form_name](char c) { return is_name_char(c, form_name); });
}

// An optional sign, then digits with at most one decimal point (when `point` allows it),
// at least one digit.
bool is_number(std::string_view text, bool point) {
  // Only one leading sign is dropped; a second one fails in the loop. "5." and ".5" pass, while
  // "-" and "." fail because no digit was seen.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  bool digit = false;
  bool seen_point = false;
  for (const char c : text) {
    if (is_digit(c)) {
      digit = true;
    } else if (c == '.' && point && !seen_point) {
      seen_point = true;
    } else {
      return false;
    }
  }
  return digit;
}

}  // namespace

// Gives back the notation parse_field_layout reads: width 8 with 3 decimals becomes "F8.3". The
// text kind leaves the switch for the last return.
std::string FieldLayout::text() const {
  switch (kind) {
    case Kind::integer:
      return "I" + std::to_string(width);
    case Kind::real:
      return "F" + std::to_string(width) + "." + std::to_string(decimals);
    case Kind::text:
      break;
  }
  return "A" + std::to_string(width);
}

std::optional<FieldLayout> parse_field_layout(std::string_view text) {
  if (text.size() < 2) return std::nullopt;
  FieldLayout layout;
  const char letter = text.front();
  text.remove_prefix(1);
  std::string_view width = text;
  std::string_view decimals;
  if (letter == 'F') {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return std::nullopt;
    width = text.substr(0, point);
    decimals = text.substr(point + 1);
    layout.kind = FieldLayout::Kind::real;
  } else if (letter == 'I') {
    layout.kind = FieldLayout::Kind::integer;
  } else if (letter == 'A') {
    layout.kind = FieldLayout::Kind::text;
  } else {
    return std::nullopt;
  }
  const auto w = parse_count(width, 1);
  if (!w) return std::nullopt;
  layout.width = *w;
  if (layout.kind == FieldLayout::Kind::real) {
    const auto d = parse_count(decimals, 0);
    // The decimals must be fewer than the width, which leaves a place for the point: F4.3 is
    // accepted, F3.3 is not.
    if (!d || *d >= layout.width) return std::nullopt;
    layout.decimals = *d;
  }
  return layout;
}

// An empty string and no value are different results here: the first is a blank entry that is
// allowed, the second a refusal that makes the caller complain or ask again.
std::optional<std::string> accept_value(const FieldLayout& layout, std::string_view value) {
  const auto width = static_cast<std::size_t>(layout.width);
  if (layout.kind == FieldLayout::Kind::text) {
    const bool control = std::any_of(value.begin(), value.end(), [](char c) {
      // The cast matters for bytes from 0x80 up: as a signed char they would be negative, compare
      // below 0x20 and be refused as control characters.
      const auto byte = static_cast<unsigned char>(c);
      return byte < 0x20 || byte == 0x7F;
    });
    if (control || value.size() > width) return std::nullopt;
    return std::string(value);
  }
  // Blanks go before the width is checked, so "  12  " fits I2. Only the total length is held
  // against the layout: "1.23456" has 7 characters and passes F8.3.
  const std::string_view number = trim_blanks(value);
  if (number.empty()) return std::string();
  if (number.size() > width) return std::nullopt;
  if (!is_number(number, layout.kind == FieldLayout::Kind::real)) return std::nullopt;
  return std::string(number);
}

// row_labels is empty until a row label is read, and single entries may be empty too; both cases
// fall back to the label of the field. Row 0 is caught by row < 1, since its index would wrap to a
// huge number.
const std::string& Field::label_of(std::int32_t row) const {
  const auto index = static_cast<std::size_t>(row - 1);
  if (row < 1 || index >= row_labels.size() || row_labels[index].empty()) return label;
  return row_labels[index];
}

const Field* Form::field(std::string_view field_name) const {
  for (const Field& f : fields) {
    if (f.name == field_name) return &f;
  }
  return nullptr;
}

const Form* Library::form(std::string_view form_name) const {
  for (const Form& f : forms) {
    if (f.name == form_name) return &f;
  }
  return nullptr;
}

const Window* Library::window(std::string_view window_name) const {
  for (const Window& w : windows) {
    if (w.name == window_name) return &w;
  }
  return nullptr;
}

// The line goes into the message as well as into line_, so what() alone is enough to find the
// place.
LibraryError::LibraryError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

// The state carried from line to line is the open form and the line it began on. A partly filled
// Library is never returned, since each refusal throws.
Library parse_library(std::string_view text) {
  Library library;
  Form* open_form = nullptr;  // the form whose "end" is still to come
  int open_line = 0;
  const std::vector<std::string> lines = split_lines(text);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const int number = static_cast<int>(index) + 1;
    std::vector<Token> tokens;
    try {
      tokens = tokenize(lines[index]);
    } catch (const TokenError& e) {
      throw LibraryError(number, e.what());
    }
    // A line without tokens is skipped but still counted, so the numbers in messages agree with an
    // editor.
    if (tokens.empty()) continue;
    const Token& keyword = tokens.front();
    // Forms and windows share one set of names: a window cannot take the name of a form, nor the
    // reverse.
    const auto known_name = [&library](const std::string& name) {
      return library.form(name) != nullptr || library.window(name) != nullptr;
    };
    if (keyword.quoted) throw LibraryError(number, "a line starts with a quoted text");
    if (keyword.text == "form" || keyword.text == "window") {
      const bool is_form = keyword.text == "form";
      if (open_form) {
        throw LibraryError(number, "form " + open_form->name + " (line " +
                                       std::to_string(open_line) + ") has no \"end\"");
      }
      if (tokens.size() < 2 || !valid_name(tokens[1], true)) {
        throw LibraryError(number, keyword.text + " needs a name");
      }
      if (tokens.size() > 3 || (tokens.size() == 3 && !tokens[2].quoted)) {
        throw LibraryError(number, keyword.text + " takes a name and a quoted title");
      }
      const std::string& name = tokens[1].text;
      if (known_name(name)) throw LibraryError(number, name + " is defined twice");
      const std::string title = tokens.size() == 3 ? tokens[2].text : std::string();
      if (is_form) {
        library.forms.push_back(Form{name, title, {}});
        // The pointer stays valid because forms grows only at a "form" line, and such a line is
        // refused while a form is open.
        open_form = &library.forms.back();
        open_line = number;
      } else {
        library.windows.push_back(Window{name, title});
      }
      continue;
    }
    if (keyword.text == "end") {
      if (!open_form) throw LibraryError(number, "\"end\" without a form");
      if (tokens.size() != 1) throw LibraryError(number, "\"end\" stands alone");
      open_form = nullptr;
      continue;
    }
    if (keyword.text == "field") {
      if (!open_form) throw LibraryError(number, "a field outside a form");
      // field NAME LAYOUT [rows N] "LABEL"
      if (tokens.size() != 4 && tokens.size() != 6) {
        throw LibraryError(number, "field takes a name, a layout, [rows N] and a quoted label");
      }
      Field field;
      if (!valid_name(tokens[1], false)) throw LibraryError(number, "a field needs a name");
      field.name = tokens[1].text;
      if (open_form->field(field.name)) {
        throw LibraryError(number,
                           "field " + field.name + " is defined twice in " + open_form->name);
      }
      // A quoted layout is refused even if its text would parse, so "F8.3" in quotes is an error.
      const auto layout = tokens[2].quoted ? std::nullopt : parse_field_layout(tokens[2].text);
      if (!layout) {
        throw LibraryError(number, "\"" + tokens[2].text + "\" is not a layout (Iw, Fw.d, Aw)");
      }
      field.layout = *layout;
      if (tokens.size() == 6) {
        // The minimum of 1 keeps rows at 0 for single values only, which is how the rest of the
        // code tells them from tables.
        const auto rows = tokens[4].quoted ? std::nullopt : parse_count(tokens[4].text, 1);
        if (tokens[3].quoted || tokens[3].text != "rows" || !rows) {
          throw LibraryError(number, "a table field gives \"rows N\" with N from 1 to 9999");
        }
        field.rows = *rows;
      }
      const Token& label = tokens.back();
      if (!label.quoted) throw LibraryError(number, "the label of a field is quoted");
      field.label = label.text;
      open_form->fields.push_back(std::move(field));
      continue;
    }
    if (keyword.text == "row") {
      // row N "LABEL", under the table field it belongs to
      Field* table = open_form && !open_form->fields.empty() ? &open_form->fields.back() : nullptr;
      // A row label belongs to the field read last in the open form. Outside a form, before the
      // first field or after a single value there is no table to take it.
      if (!table || table->rows == 0) {
        throw LibraryError(number, "a row label follows the table field it belongs to");
      }
      const auto row = tokens.size() == 3 && !tokens[1].quoted && tokens[2].quoted
                           ? parse_count(tokens[1].text, 1)
                           : std::nullopt;
      if (!row) throw LibraryError(number, "row takes a row number and a quoted label");
      if (*row > table->rows) {
        throw LibraryError(number, "field " + table->name + " has rows 1 to " +
                                       std::to_string(table->rows) + ", not row " +
                                       std::to_string(*row));
      }
      // The first row label gives the vector its full size; for later ones the call changes
      // nothing. Row n is kept at index n - 1.
      table->row_labels.resize(static_cast<std::size_t>(table->rows));
      std::string& label = table->row_labels[static_cast<std::size_t>(*row - 1)];
      if (!label.empty()) {
        throw LibraryError(number, "row " + std::to_string(*row) + " of field " + table->name +
                                       " is labelled twice");
      }
      // An empty text would look like a row without a label, and the check for a second label
      // could not see it.
      if (tokens[2].text.empty()) throw LibraryError(number, "a row label needs a text");
      label = tokens[2].text;
      continue;
    }
    throw LibraryError(number, "unknown keyword \"" + keyword.text + "\"");
  }
  // The error names the line where the form began, since the end of the text says nothing about
  // which form is open.
  if (open_form) {
    throw LibraryError(open_line, "form " + open_form->name + " has no \"end\"");
  }
  return library;
}

// The first regular file found decides the result: if it cannot be read or parsed, later
// directories are not tried.
LoadResult load_library(std::string_view file, const std::vector<std::string>& dirs) {
  namespace fs = std::filesystem;
  LoadResult result;
  std::vector<fs::path> candidates;
  const fs::path name{std::string(file)};
  if (name.is_absolute()) {
    candidates.push_back(name);
  } else {
    for (const std::string& dir : dirs) candidates.push_back(fs::path(dir) / name);
  }
  std::string tried;
  for (const fs::path& path : candidates) {
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as not found instead of throwing.
    if (!fs::is_regular_file(path, ec)) {
      tried += (tried.empty() ? "" : ", ") + path.string();
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The state tested is that of the input, not of the text stream: copying an empty file sets
    // the fail state of text only, so an empty file still goes to the parser.
    if (!in) {
      result.status = kLibraryMissing;
      result.detail = path.string() + ": cannot be read";
      return result;
    }
    try {
      // When parse_library throws, nothing has been assigned, so result.library stays empty along
      // with the bad status.
      result.library = parse_library(text.str());
      result.library->path = path.string();
      result.status = kLibraryLoaded;
    } catch (const LibraryError& e) {
      result.status = kLibraryBad;
      result.detail = path.string() + ": " + e.what();
    }
    return result;
  }
  result.status = kLibraryMissing;
  result.detail = std::string(file) + " not found (looked for " + tried + ")";
  return result;
}

}  // namespace talwen::formsman
