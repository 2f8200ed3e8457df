// The dialogue of the forms-manager stand-in with one program: the commands it sends,
// the text it writes into forms and windows, and the replies it waits for. The answers
// come from a Frontend: a script, or a person at a terminal.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "library.hpp"
#include "script.hpp"

namespace talwen::formsman {

// A line sent back on the program's input ("\n" is added when it is sent).
struct Answer {
  std::string line;
  bool close_input = false;  // the user's input ended: close the program's input instead
};

// The values entered in every form, by form name; they stay from one showing of a form
// to the next, also across a new USE of the same form. Values start blank.
class FormValues {
 public:
  const std::string& get(const std::string& form, const std::string& field, std::int32_t row) const;
  void set(const std::string& form, const std::string& field, std::int32_t row, std::string value);
  // Blanks every value of `form`: a form loaded with USE starts empty.
  void clear(const std::string& form);

 private:
  std::map<std::tuple<std::string, std::string, std::int32_t>, std::string> values_;
};

struct ScreenContext {
  const Form& form;
  const std::vector<std::string>& text;  // lines written into the form since USE
};

// What the program waits for in a free read.
struct ReadContext {
  std::string window;  // the open window; empty when none is open
  std::string form;    // the form in use when USE was not yet followed by SCREEN
  const Form* form_definition = nullptr;
  const std::vector<std::string>& text;  // lines written into that form
  std::string prompt;                    // the text of the line the cursor stays on
};

class Frontend {
 public:
  virtual ~Frontend() = default;
  // LIBRARY: the status digit to answer, given the status of the load.
  virtual int library(const std::string& request, int status) = 0;
  // SCREEN,*: sets the form's values and returns the exit key code; nothing when the
  // user's input ended.
  virtual std::optional<std::string> screen(const std::string& request,
                                            const ScreenContext& context, FormValues& values) = 0;
  // A read of the program that no command explains; nothing when the input ended.
  virtual std::optional<std::string> free_read(const std::string& request,
                                               const ReadContext& context) = 0;
  // A request that cannot be served as it stands (an unknown field, row, form or
  // window): the scripted mode stops, the interactive mode warns and goes on.
  virtual void problem(const std::string& message) = 0;
  // Program text outside forms (`in_window` false) or in a message window.
  virtual void show(std::string_view line, bool in_window) = 0;
  virtual void ended(int status) = 0;
};

// Replaces the box character of the windows (byte 0xBA) by its UTF-8 form.
std::string to_display(std::string_view bytes);
// A readable form for the log: the box character as UTF-8, control bytes escaped.
std::string to_log(std::string_view bytes);

class Session {
 public:
  Session(Frontend& frontend, std::vector<std::string> library_dirs, std::ostream& warnings,
          std::ostream* log);

  // A framed command; the answer when the program awaits one.
  std::optional<Answer> command(std::string_view text);
  // A complete line of plain text.
  void text(std::string_view line);
  // The program waits for input that no command explains; `prompt` is the text of the
  // line it stays on. Nothing when the input ended (the program's input is then closed).
  std::optional<Answer> free_read(std::string_view prompt);
  void ended(int status);
  void note(std::string_view what);  // a line for the log only

 private:
  std::optional<Answer> library(std::string_view rest);
  void use(std::string_view form);
  std::optional<Answer> screen();
  Answer recover(std::string_view rest);
  void open(std::string_view window);
  void close(std::string_view window);
  void release_form_text();
  void warn(const std::string& message);
  void log(char tag, std::string_view text);
  const Form& current() const;

  Frontend& frontend_;
  std::vector<std::string> library_dirs_;
  std::ostream& warnings_;
  std::ostream* log_;
  std::optional<Library> library_;
  std::string library_name_;
  FormValues values_;
  std::optional<Form> current_;  // the form of the last USE
  bool form_pending_ = false;    // USE came, and no other command or read since
  std::vector<std::string> form_text_;
  std::vector<std::string> windows_;  // open windows, innermost last
};

// Answers from a script.
class ScriptedFrontend : public Frontend {
 public:
  ScriptedFrontend(std::vector<Step> steps, std::ostream& display);
  int library(const std::string& request, int status) override;
  std::optional<std::string> screen(const std::string& request, const ScreenContext& context,
                                    FormValues& values) override;
  std::optional<std::string> free_read(const std::string& request,
                                       const ReadContext& context) override;
  void problem(const std::string& message) override;
  void show(std::string_view line, bool in_window) override;
  void ended(int status) override;

 private:
  const Step& take(const std::string& request, Step::Kind kind);
  [[noreturn]] void fail(const Step& step, const std::string& message) const;
  std::string location() const;

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::ostream& display_;
};

// Answers from a person: prompts on `out`, answers from `in`.
class InteractiveFrontend : public Frontend {
 public:
  InteractiveFrontend(std::istream& in, std::ostream& out, std::ostream& warnings);
  int library(const std::string& request, int status) override;
  std::optional<std::string> screen(const std::string& request, const ScreenContext& context,
                                    FormValues& values) override;
  std::optional<std::string> free_read(const std::string& request,
                                       const ReadContext& context) override;
  void problem(const std::string& message) override;
  void show(std::string_view line, bool in_window) override;
  void ended(int status) override;

 private:
  std::optional<std::string> ask(const std::string& prompt);
  void heading(const Form& form, const std::vector<std::string>& text);

  std::istream& in_;
  std::ostream& out_;
  std::ostream& warnings_;
};

}  // namespace talwen::formsman
