// The input/output failure message and the module name it carries.
#include "iofail.hpp"

#include <string>

namespace talwen {

namespace {

std::string failure_message(IoError error, std::string_view operation, std::int32_t unit,
                            const std::source_location& where) {
  std::string text = "INPUT/OUTPUT FAILURE IN ";
  text += module_name(where.file_name());
  text += " AT LINE ";
  text += std::to_string(where.line());
  text += ": ERROR ";
  // A scoped enum does not convert by itself, so the cast yields the printed number: cannot_open
  // gives "ERROR 3".
  text += std::to_string(static_cast<std::int32_t>(error));
  text += ", ";
  text += operation;
  text += " ON UNIT ";
  text += std::to_string(unit);
  text += ".";
  return text;
}

}  // namespace

std::string module_name(std::string_view file_name) {
  const auto slash = file_name.find_last_of("/\\");
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
  // A module with more than one job keeps each in a file of its own, MODULE.JOB.cpp.
  const auto dot = file_name.find('.');
  if (dot != std::string_view::npos && dot > 0) file_name = file_name.substr(0, dot);
  std::string name(file_name);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// The base is initialised before the members, so what() already holds the finished text when
// message_ copies it.
IoFailure::IoFailure(IoError error, std::string_view operation, std::int32_t unit,
                     std::source_location where)
    : std::runtime_error(failure_message(error, operation, unit, where)),
      error_(error),
      unit_(unit),
      message_(what()) {}

}  // namespace talwen
