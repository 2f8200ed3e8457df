// Ending a program run: an input or output failure that the code has no alternative for,
// and the plain stop. Both unwind to the program's entry, which prints the message and
// returns the exit status, so several runs can share one process in tests.
#pragma once

#include <cstdint>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

namespace talwen {

// Error numbers of input and output failures.
enum class IoError : std::int32_t {
  end_of_input = 1,   // console input or a file ended where a record was needed
  bad_field = 2,      // a field did not read with its layout
  cannot_open = 3,    // a file could not be opened
  write_failed = 4,   // a record could not be written
  unit_not_open = 5,  // a read or write on a unit that is not open
  read_failed = 6,    // a file or the console could not be read (a failure of the system)
};

// Thrown to end the run with the input/output failure message.
class IoFailure : public std::runtime_error {
 public:
  IoFailure(IoError error, std::string_view operation, std::int32_t unit,
            std::source_location where = std::source_location::current());

  IoError error() const { return error_; }
  std::int32_t unit() const { return unit_; }
  // The message line printed on the console, e.g.
  // "INPUT/OUTPUT FAILURE IN GLOBAL AT LINE 212: ERROR 2, READ ON UNIT 7."
  const std::string& message() const { return message_; }

 private:
  IoError error_;
  std::int32_t unit_;
  std::string message_;
};

// Thrown for a plain stop; the entry prints "Stop - Program terminated." and ends with
// `status` (non-zero when the stop ends a run that failed, such as a missing input file).
class PlainStop : public std::exception {
 public:
  explicit PlainStop(int status = 0) : status_(status) {}
  int status() const { return status_; }
  const char* what() const noexcept override { return "Stop - Program terminated."; }

 private:
  int status_;
};

// Console unit number used in failure messages for the console.
inline constexpr std::int32_t kConsoleUnit = 5;

// Module name of a source file: its name up to the first dot, in upper case ("global.cpp"
// and "global.building.cpp" -> "GLOBAL").
std::string module_name(std::string_view file_name);

}  // namespace talwen
