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
// to the next (SCREEN,* again without USE). Values start blank, and a USE blanks them.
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
  const std::vector<std::string>& text;  // lines written into the form for this showing
  bool loaded = true;                    // the form was loaded with USE since it was last shown
};

// The text of a message window, shown as it comes: at the program's read in it, or when
// it is closed.
struct WindowText {
  std::string window;                     // the window's name
  std::string title;                      // its title in the library (or its name)
  const std::vector<std::string>& lines;  // text written since the last showing
  bool first = true;                      // the first text of this opening
  bool asks = false;                      // the program reads a reply on the line its text stays on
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
  // Program text outside forms and windows.
  virtual void show(std::string_view line) = 0;
  // The text of a message window (before the read in it, or at its close).
  virtual void window(const WindowText& text) = 0;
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
  void release_window_text(bool asks);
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
  bool shown_ = false;           // the current form was shown since its USE
  // Text written while a form is current and no window is open: the form's text when
  // SCREEN,* comes next (also when the form is shown again without USE, after a window),
  // plain output when another command or a read comes first.
  std::vector<std::string> form_text_;
  std::vector<std::string> windows_;      // open windows, innermost last
  std::vector<std::string> window_text_;  // text of the innermost window not shown yet
  bool window_titled_ = false;            // the innermost window's title was shown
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
  void show(std::string_view line) override;
  void window(const WindowText& text) override;
  void ended(int status) override;

 private:
  const Step& take(const std::string& request, Step::Kind kind);
  [[noreturn]] void fail(const Step& step, const std::string& message) const;
  std::string location() const;

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::ostream& display_;
};

// Words that say what a field takes: "a whole number of one digit", "one character".
std::string describe(const FieldLayout& layout);
// `text` in lines of at most `width` characters, broken between words (a word longer than
// a line is cut); lines after the first start with `indent` blanks.
std::vector<std::string> wrap(std::string_view text, std::size_t width, std::size_t indent);

// Answers from a person: prompts on `out`, answers from `in`. A form is shown whole with
// its values; a form loaded anew is then asked field by field; before it is accepted any
// field can be corrected by its number or name. Lines are wrapped at `width` columns.
class InteractiveFrontend : public Frontend {
 public:
  InteractiveFrontend(std::istream& in, std::ostream& out, std::ostream& warnings,
                      std::size_t width = 80);
  int library(const std::string& request, int status) override;
  std::optional<std::string> screen(const std::string& request, const ScreenContext& context,
                                    FormValues& values) override;
  std::optional<std::string> free_read(const std::string& request,
                                       const ReadContext& context) override;
  void problem(const std::string& message) override;
  void show(std::string_view line) override;
  void window(const WindowText& text) override;
  void ended(int status) override;

 private:
  std::optional<std::string> ask(const std::string& prompt, bool wrapped = true);
  void print(std::string_view text, std::size_t indent);
  void heading(const Form& form, const std::vector<std::string>& text);
  void list(const Form& form, const FormValues& values);
  // How asking for a value ended.
  enum class Asked { value, end_of_table, end_of_input };
  // Asks for one value of a field (row 0 for a single value). Within a walk through every
  // row of a table, "/" ends the table there.
  Asked ask_value(const Form& form, const Field& field, std::int32_t row, bool walk,
                  FormValues& values);
  // Asks a single field, or a table row by row; false when the input ended.
  bool ask_field(const Form& form, const Field& field, FormValues& values);

  std::istream& in_;
  std::ostream& out_;
  std::ostream& warnings_;
  std::size_t width_;
};

}  // namespace talwen::formsman
