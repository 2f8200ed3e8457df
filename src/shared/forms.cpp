// Forms-manager client: every command is one free-form console record framed by
// 0x13 0xFF 0x01 and 0x01, so that the forms manager can tell it from plain text that
// fills a form or a window. Replies come back as console input lines.
#include "forms.hpp"

#include <string>

#include "iofail.hpp"

namespace talwen {
namespace {

constexpr char kFrameStart[] = {'\x13', '\xFF', '\x01'};
constexpr std::string_view kPrefix(kFrameStart, sizeof kFrameStart);
constexpr std::string_view kSuffix("\x01", 1);

// Opens a message window and writes its text: the bell record for the error and warning
// windows, then the text lines (the layout's leading slashes give the empty lines).
void open_and_fill(Forms& forms, std::string_view window, const Layout& text,
                   std::span<const Value> values, std::source_location where) {
  forms.open(window, where);
  if (window == kErrorWindow || window == kWarningWindow) {
    const char bell_record[] = {' ', kBell};
    forms.console().write_record(std::string_view(bell_record, sizeof bell_record), false, where);
  }
  forms.console().write(text, values, where);
}

}  // namespace

void Forms::command(std::string_view text, std::source_location where) {
  console_.write_free({kPrefix, text, kSuffix}, where);
}

void Forms::use(std::string_view form, std::source_location where) {
  console_.write_free({kPrefix, "USE,", form, kSuffix}, where);
}

std::string Forms::screen(std::source_location where) {
  static const Layout kKeyCode("(A3)");
  command("SCREEN,*", where);
  std::string key;
  if (console_.read(kKeyCode, {Text{&key, 3}}, where) != ReadStatus::ok) {
    throw IoFailure(IoError::bad_field, "READ", kConsoleUnit, where);
  }
  return key;
}

void Forms::recover(std::string_view field, const Layout& layout, Target target,
                    std::source_location where) {
  console_.write_free({kPrefix, "RECOVER,", field, kSuffix}, where);
  if (console_.read(layout, {target}, where) != ReadStatus::ok) {
    throw IoFailure(IoError::bad_field, "RECOVER", kConsoleUnit, where);
  }
}

void Forms::recover(std::string_view field, std::int32_t row, const Layout& layout, Target target,
                    std::source_location where) {
  // The row goes out as a free-form integer: right-justified in 11 columns.
  console_.write_free({kPrefix, "RECOVER,", field, ",", row, kSuffix}, where);
  if (console_.read(layout, {target}, where) != ReadStatus::ok) {
    throw IoFailure(IoError::bad_field, "RECOVER", kConsoleUnit, where);
  }
}

std::string Forms::recover_line(std::string_view field, std::source_location where) {
  console_.write_free({kPrefix, "RECOVER,", field, kSuffix}, where);
  return console_.read_line(where);
}

void Forms::open(std::string_view window, std::source_location where) {
  console_.write_free({kPrefix, "OPEN,", window, kSuffix}, where);
}

void Forms::close(std::string_view window, std::source_location where) {
  console_.write_free({kPrefix, "CLOSE,", window, kSuffix}, where);
}

std::string Forms::show(std::string_view window, const Layout& text, std::span<const Value> values,
                        std::source_location where) {
  open_and_fill(*this, window, text, values, where);
  std::string reply = console_.read_line(where);
  close(window, where);
  return reply;
}

std::string Forms::show(std::string_view window, const Layout& text,
                        std::initializer_list<Value> values, std::source_location where) {
  return show(window, text, std::span<const Value>(values.begin(), values.size()), where);
}

void Forms::ask(std::string_view window, const Layout& text, std::span<const Value> values,
                const Layout& reply, std::span<const Target> targets, std::source_location where) {
  // Each showing reads one more line, and the end of input throws, so this ends.
  for (;;) {
    open_and_fill(*this, window, text, values, where);
    const ReadStatus status = console_.read(reply, targets, where);
    close(window, where);
    if (status == ReadStatus::ok) return;
  }
}

void Forms::ask(std::string_view window, const Layout& text, std::initializer_list<Value> values,
                const Layout& reply, std::initializer_list<Target> targets,
                std::source_location where) {
  ask(window, text, std::span<const Value>(values.begin(), values.size()), reply,
      std::span<const Target>(targets.begin(), targets.size()), where);
}

}  // namespace talwen
