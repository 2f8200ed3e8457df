// Console records on a pair of streams. The line end of a record is held back until the
// next record or read, so that a "+" record can overwrite the line and a stay-on-line
// record leaves the cursor after its text for the answer.
#include "console.hpp"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <variant>

#include "iofail.hpp"
#include "lineread.hpp"

namespace talwen {
namespace {

// Longest text of a free-form record after its control character.
constexpr std::size_t kFreeFormWidth = 79;
// Width of an integer in a free-form record (I11).
constexpr std::size_t kFreeFormIntegerWidth = 11;

// An integer right-justified in 11 columns; every 32-bit integer fits.
std::string free_form_integer(std::int32_t value) {
  char digits[kFreeFormIntegerWidth];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  const auto length = static_cast<std::size_t>(result.ptr - digits);
  std::string field(kFreeFormIntegerWidth - length, ' ');
  field.append(digits, length);
  return field;
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || byte == 0xFF) c = '?';
  }
  return out;
}

Console::Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

void Console::check_output(std::source_location where) {
  if (!out_) throw IoFailure(IoError::write_failed, "WRITE", kConsoleUnit, where);
}

void Console::write_record(std::string_view record, bool stay_on_line, std::source_location where) {
  const char control = record.empty() ? ' ' : record.front();
  const std::string_view text = record.empty() ? record : record.substr(1);
  switch (control) {
    case '0':
      out_ << (pending_line_end_ ? "\n\n" : "\n");
      break;
    case '1':
      out_ << (pending_line_end_ ? "\n\f" : "\f");
      break;
    case '+':
      // Back to the start of the line: the owed line end is not sent.
      out_ << '\r';
      break;
    default:
      if (pending_line_end_) out_ << '\n';
      break;
  }
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  pending_line_end_ = !stay_on_line;
  check_output(where);
}

void Console::write(const Layout& layout, std::span<const Value> values,
                    std::source_location where) {
  format_into(layout, values, records_);
  if (records_.lines.empty()) {
    // Every write makes at least one record.
    write_record({}, records_.stay_on_line, where);
    return;
  }
  const std::size_t last = records_.lines.size() - 1;
  for (std::size_t i = 0; i <= last; ++i) {
    write_record(records_.lines[i], i == last && records_.stay_on_line, where);
  }
}

void Console::write(const Layout& layout, std::initializer_list<Value> values,
                    std::source_location where) {
  write(layout, std::span<const Value>(values.begin(), values.size()), where);
}

void Console::write_free(std::span<const Value> items, std::source_location where) {
  for (const Value& item : items) {
    if (std::holds_alternative<float>(item)) {
      throw std::logic_error("a real value in a free-form console record");
    }
  }
  std::string record(" ");
  auto room = [&record] { return kFreeFormWidth + 1 - record.size(); };
  auto emit = [&] {
    write_record(record, false, where);
    record.resize(1);
  };
  for (const Value& item : items) {
    if (const auto* number = std::get_if<std::int32_t>(&item)) {
      // A number is never split: it starts a new record when it does not fit.
      if (room() < kFreeFormIntegerWidth) emit();
      record += free_form_integer(*number);
      continue;
    }
    std::string_view text = std::get<std::string_view>(item);
    while (!text.empty()) {
      if (room() == 0) emit();
      const std::size_t take = std::min(room(), text.size());
      record.append(text.substr(0, take));
      text.remove_prefix(take);
    }
  }
  emit();
}

void Console::write_free(std::initializer_list<Value> items, std::source_location where) {
  write_free(std::span<const Value>(items.begin(), items.size()), where);
}

std::string Console::read_line(std::source_location where) {
  flush(where);
  std::string line;
  const LineRead r = read_bounded_line(in_.rdbuf(), line);
  if (r.failed) {
    in_.setstate(std::ios::badbit);
    throw IoFailure(IoError::read_failed, "READ", kConsoleUnit, where);
  }
  if (r.consumed == 0) {
    in_.setstate(std::ios::eofbit | std::ios::failbit);
    throw IoFailure(IoError::end_of_input, "READ", kConsoleUnit, where);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

ReadStatus Console::read(const Layout& layout, std::span<const Target> targets,
                         std::source_location where) {
  // Every record the layout asks for (one more at each slash) is a console line.
  const RecordSource next = [this, where](std::string& record) {
    record = read_line(where);
    return true;
  };
  const ReadStatus status = scan(layout, next, targets);
  if (status == ReadStatus::end_of_file) {
    throw IoFailure(IoError::end_of_input, "READ", kConsoleUnit, where);
  }
  return status;
}

ReadStatus Console::read(const Layout& layout, std::initializer_list<Target> targets,
                         std::source_location where) {
  return read(layout, std::span<const Target>(targets.begin(), targets.size()), where);
}

void Console::flush(std::source_location where) {
  if (pending_line_end_) {
    out_ << '\n';
    pending_line_end_ = false;
  }
  out_.flush();
  check_output(where);
}

bool Console::write_ending(std::string_view failure, std::span<const std::string> notes,
                           std::ostream& err, std::source_location where) {
  std::string first(failure);
  try {
    if (!first.empty()) write_record(" " + first, false, where);
    for (const std::string& note : notes) write_record(note, false, where);
    flush(where);
    return true;
  } catch (const IoFailure& console_failure) {
    if (first.empty()) first = console_failure.message();
  }
  err << first << '\n';
  for (const std::string_view note : notes) err << (note.empty() ? note : note.substr(1)) << '\n';
  err.flush();
  return false;
}

}  // namespace talwen
