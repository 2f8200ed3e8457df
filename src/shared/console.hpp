// Console records: the first character of each record is line control (blank = new line,
// "0" = one empty line first, "1" = new page, "+" = back to the start of the line). The
// line end of a record is sent when the next record is written or before the next read;
// a stay-on-line record gets none. Output is flushed before every read.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <istream>
#include <ostream>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

#include "layout.hpp"

namespace talwen {

// Replaces the forms-manager framing bytes and other control characters of a text that
// came from a file or a form, so that echoing it cannot forge a forms command.
std::string printable(std::string_view text);

class Console {
 public:
  Console(std::istream& in, std::ostream& out);

  // A write or read that fails is an input/output failure on the console unit; `where`
  // names the caller in its message.

  // Writes one record; record[0] is its line-control character (an empty record is a
  // blank line).
  void write_record(std::string_view record, bool stay_on_line = false,
                    std::source_location where = std::source_location::current());
  // Writes values through a layout, one console record per line of the result.
  void write(const Layout& layout, std::span<const Value> values,
             std::source_location where = std::source_location::current());
  void write(const Layout& layout, std::initializer_list<Value> values,
             std::source_location where = std::source_location::current());
  // Free-form record: one blank, then the items run together; integers right-justified
  // in 11 columns; at most 79 characters after the blank, longer output continues on a
  // new record (a number is never split). Reals are not written free-form (logic_error).
  void write_free(std::span<const Value> items,
                  std::source_location where = std::source_location::current());
  void write_free(std::initializer_list<Value> items,
                  std::source_location where = std::source_location::current());

  // Reads one line of console input (its line end removed). The end of console input is
  // an input/output failure.
  std::string read_line(std::source_location where = std::source_location::current());
  // Reads one line through a layout (one more line at every slash); returns ok or
  // bad_field (end of input throws).
  ReadStatus read(const Layout& layout, std::span<const Target> targets,
                  std::source_location where = std::source_location::current());
  ReadStatus read(const Layout& layout, std::initializer_list<Target> targets,
                  std::source_location where = std::source_location::current());

  // Sends a line end that is still owed and flushes the output.
  void flush(std::source_location where = std::source_location::current());

  // The last words of a run that did not end normally: the input/output failure message
  // `failure` (empty when there is none) and the records `notes` (each with its control
  // character), written and flushed. When the console itself cannot be written, they go to
  // `err` (standard error) as plain lines instead, so that the run never ends in silence;
  // a run that had no failure before then ends with the failure of the console write,
  // whose message comes first. Returns false when the console could not be written.
  bool write_ending(std::string_view failure, std::span<const std::string> notes, std::ostream& err,
                    std::source_location where = std::source_location::current());

 private:
  void check_output(std::source_location where);

  std::istream& in_;
  std::ostream& out_;
  bool pending_line_end_ = false;
  Records records_;  // reused between writes
};

}  // namespace talwen
