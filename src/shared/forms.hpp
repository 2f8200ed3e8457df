// Client of the forms manager: framed commands on the console output (0x13 0xFF 0x01,
// the command text, 0x01) and replies on the console input; message windows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <source_location>
#include <string>
#include <string_view>

#include "console.hpp"
#include "layout.hpp"

namespace talwen {

inline constexpr char kBar = static_cast<char>(186);  // box character of windows
inline constexpr char kBell = 7;

inline constexpr std::string_view kErrorWindow = "BLANKE.SCR";
inline constexpr std::string_view kWarningWindow = "BLANKW.SCR";
inline constexpr std::string_view kMessageWindow = "MSG.SCR";
inline constexpr std::string_view kAcceptKey = "FK0";

class Forms {
 public:
  explicit Forms(Console& console) : console_(console) {}

  Console& console() { return console_; }

  // Sends one framed command. `where` names the caller in a failure message.
  void command(std::string_view text, std::source_location where = std::source_location::current());
  void use(std::string_view form, std::source_location where = std::source_location::current());
  // Sends "SCREEN,*" and returns the 3-character key code ("FK0" = accept).
  std::string screen(std::source_location where = std::source_location::current());
  // Sends "RECOVER,field" (and ",row" right-justified in 11 columns) and reads the reply
  // into `target` with `layout`. A reply that does not read with the field's layout is an
  // input/output failure.
  void recover(std::string_view field, const Layout& layout, Target target,
               std::source_location where = std::source_location::current());
  void recover(std::string_view field, std::int32_t row, const Layout& layout, Target target,
               std::source_location where = std::source_location::current());
  // Sends "RECOVER,field" and returns the reply line as it came.
  std::string recover_line(std::string_view field,
                           std::source_location where = std::source_location::current());

  void open(std::string_view window, std::source_location where = std::source_location::current());
  void close(std::string_view window, std::source_location where = std::source_location::current());

  // Shows a message window: "OPEN", the bell record for error and warning windows, the
  // text written through `text`, one reply line, "CLOSE". Returns the reply.
  std::string show(std::string_view window, const Layout& text, std::span<const Value> values,
                   std::source_location where = std::source_location::current());
  std::string show(std::string_view window, const Layout& text, std::initializer_list<Value> values,
                   std::source_location where = std::source_location::current());
  // As show(), for a question whose reply is read with `reply`: a reply that does not read
  // (a mistyped letter where a digit is wanted) shows the window again.
  void ask(std::string_view window, const Layout& text, std::span<const Value> values,
           const Layout& reply, std::span<const Target> targets,
           std::source_location where = std::source_location::current());
  void ask(std::string_view window, const Layout& text, std::initializer_list<Value> values,
           const Layout& reply, std::initializer_list<Target> targets,
           std::source_location where = std::source_location::current());

 private:
  Console& console_;
};

}  // namespace talwen
