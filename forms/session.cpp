/*
 * Carries out the commands a program sends and gets the answers from a front end, scripted or
 * interactive. Session keeps what lasts between commands: the library, the form in use, the stack
 * of open windows, text held back and the values entered. The front end stores values in
 * FormValues while a form is on screen, and later RECOVER commands read them from there. Its
 * problem() may throw, as in scripted mode, or return, as in interactive mode, so Session goes on
 * with a usable fallback after each call. Missing input from a front end becomes an answer with
 * close_input set.
 */
#include "session.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <tuple>

#include "tokens.hpp"

namespace talwen::formsman {
namespace {

// The program writes the box character as this single byte; for display and log it is replaced by
// the UTF-8 form below.
constexpr unsigned char kBoxByte = 0xBA;
constexpr std::string_view kBoxUtf8 = "\u2551";

// Row 0 stands for a single value and gives the bare name; row 3 of X gives "X(3)".
std::string field_name(const Field& field, std::int32_t row) {
  return row > 0 ? field.name + "(" + std::to_string(row) + ")" : field.name;
}

// The text lines of a form or window without the empty lines around them.
std::vector<std::string> trimmed(const std::vector<std::string>& lines) {
  auto empty = [](const std::string& line) { return trim_blanks(line).empty(); };
  auto first = std::find_if_not(lines.begin(), lines.end(), empty);
  auto last = std::find_if_not(lines.rbegin(), lines.rend(), empty).base();
  // When all lines are empty, the forward search stops at the end and the backward one at the
  // beginning. Without this test the range would run backwards.
  if (first >= last) return {};
  return {first, last};
}

}  // namespace

// The reserve is only a starting size: each box byte grows to three bytes of UTF-8.
std::string to_display(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    // The cast is needed where char is signed, because the byte would then be negative and never
    // equal 0xBA.
    if (static_cast<unsigned char>(c) == kBoxByte) {
      out += kBoxUtf8;
    } else {
      out += c;
    }
  }
  return out;
}

// Makes bytes visible so that a log entry stays on one line: byte 0x1B becomes "\x1B" and a bell
// "\a".
std::string to_log(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // The box byte has to be tested before the range from 0x7F up, or it would come out as "\xBA".
    if (byte == kBoxByte) {
      out += kBoxUtf8;
    } else if (c == '\a') {
      out += "\\a";
    } else if (c == '\\') {
      // A backslash is doubled, so a written "\x1B" in the text cannot be mistaken for an escaped
      // byte.
      out += "\\\\";
    } else if (byte < 0x20 || byte >= 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// A value that was never set reads as blank. The shared static string lets the function return a
// reference in that case too, and reading adds no entry.
const std::string& FormValues::get(const std::string& form, const std::string& field,
                                   std::int32_t row) const {
  static const std::string kBlank;
  const auto it = values_.find({form, field, row});
  return it == values_.end() ? kBlank : it->second;
}

void FormValues::set(const std::string& form, const std::string& field, std::int32_t row,
                     std::string value) {
  values_[{form, field, row}] = std::move(value);
}

// Keys are ordered by form, then field, then row, so the values of one form lie next to each
// other. The search starts at the smallest key the form can have, an empty field name with the
// lowest row, and the loop ends at the next form.
void FormValues::clear(const std::string& form) {
  const auto first =
      values_.lower_bound({form, std::string(), std::numeric_limits<std::int32_t>::min()});
  auto last = first;
  while (last != values_.end() && std::get<0>(last->first) == form) ++last;
  values_.erase(first, last);
}

// ---------------------------------------------------------------------------------------
// Session

Session::Session(Frontend& frontend, std::vector<std::string> library_dirs, std::ostream& warnings,
                 std::ostream* log)
    : frontend_(frontend), library_dirs_(std::move(library_dirs)), warnings_(warnings), log_(log) {}

// The tag tells who speaks: ">" a command of the program, "<" the answer to it, "|" a text line,
// "?" a read, "=" a note and "!" a warning.
void Session::log(char tag, std::string_view text) {
  if (!log_) return;
  *log_ << tag << ' ' << to_log(text) << '\n';
}

void Session::note(std::string_view what) { log('=', what); }

void Session::warn(const std::string& message) {
  log('!', message);
  warnings_ << "formsman: " << message << '\n';
}

const Form& Session::current() const { return *current_; }

// The verb ends at the first comma and the rest is passed on whole: "RECOVER,NAME,3" gives RECOVER
// and "NAME,3". A result without a value means that the program gets no reply to this command.
std::optional<Answer> Session::command(std::string_view text) {
  log('>', text);
  const std::size_t comma = text.find(',');
  const std::string_view verb = text.substr(0, comma);
  const std::string_view rest =
      comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  // Text written after USE fills the form only up to its SCREEN,*; a form that gets no
  // SCREEN,* (the empty form shown during generation) leaves it as plain output.
  if (verb != "SCREEN" && (form_pending_ || !form_text_.empty())) release_form_text();
  std::optional<Answer> answer;
  if (verb == "LIBRARY") {
    answer = library(rest);
  } else if (verb == "USE") {
    use(rest);
  } else if (verb == "SCREEN") {
    answer = screen();
  } else if (verb == "RECOVER") {
    answer = recover(rest);
  } else if (verb == "OPEN") {
    open(rest);
  } else if (verb == "CLOSE") {
    close(rest);
  } else {
    log('!', "unknown command");
    frontend_.problem("program sent the unknown command " + std::string(text));
  }
  // At the end of input no line is sent, so none is logged.
  if (answer && !answer->close_input) log('<', answer->line);
  return answer;
}

// A trailing ",RC" asks for the status digit: "EDATA.LIB,RC" loads EDATA.LIB and is answered,
// "EDATA.LIB" is loaded without an answer.
std::optional<Answer> Session::library(std::string_view rest) {
  constexpr std::string_view kStatusWanted = ",RC";
  std::string_view file = rest;
  const bool wanted = file.size() >= kStatusWanted.size() &&
                      file.substr(file.size() - kStatusWanted.size()) == kStatusWanted;
  if (wanted) file.remove_suffix(kStatusWanted.size());
  LoadResult loaded = load_library(file, library_dirs_);
  library_name_ = std::string(file);
  // A failed load also drops the library loaded before, since loaded.library is empty then.
  library_ = std::move(loaded.library);
  if (library_) {
    log('=', "library " + library_->path + " loaded");
  } else {
    warn("library " + loaded.detail);
  }
  // The front end is called even when no status is wanted, so in scripted mode each LIBRARY
  // command uses up a library step. It may change the digit sent, but not what was loaded.
  const int status = frontend_.library("program sent LIBRARY," + std::string(rest), loaded.status);
  if (!wanted) return std::nullopt;
  return Answer{std::to_string(status)};
}

void Session::use(std::string_view form) {
  const Form* known = library_ ? library_->form(form) : nullptr;
  // The form is copied, so a later LIBRARY command can replace library_ without harm to the form
  // in use. An unknown name gives a form without fields, and the commands that follow still have a
  // current form.
  current_ = known ? *known : Form{std::string(form), {}, {}};
  // USE loads the form anew; only SCREEN,* without USE shows the values entered last.
  values_.clear(current_->name);
  // form_pending_ says that the form has had no SCREEN,* yet; shown_ makes the first SCREEN,*
  // count as a newly loaded form and later ones as a form shown again.
  form_pending_ = true;
  shown_ = false;
  form_text_.clear();
  if (known) return;
  if (library_) {
    frontend_.problem("program sent USE," + std::string(form) + " but library " + library_name_ +
                      " has no form " + std::string(form));
  } else {
    warn("USE," + std::string(form) + " with no library loaded: a form without fields");
  }
}

std::optional<Answer> Session::screen() {
  if (!current_) {
    frontend_.problem("program sent SCREEN,* with no form in use");
    // Reached only when problem() returns. The placeholder form lets the front end still ask for
    // accept or leave.
    current_ = Form{"(none)", {}, {}};
  }
  const std::string request = "program sent SCREEN,* for " + current().name;
  const ScreenContext context{current(), form_text_, !shown_};
  // The held text and shown_ are part of the context, so they are reset only after the front end
  // has returned.
  std::optional<std::string> key = frontend_.screen(request, context, values_);
  form_pending_ = false;
  shown_ = true;
  form_text_.clear();
  if (!key) return Answer{{}, true};
  return Answer{*key};
}

// Each refusal still returns an empty line as the answer, because a program that sent RECOVER
// reads one.
Answer Session::recover(std::string_view rest) {
  const std::size_t comma = rest.find(',');
  const std::string name(rest.substr(0, comma));
  std::int32_t row = 0;
  const std::string request = "program sent RECOVER," + std::string(rest);
  if (comma != std::string_view::npos) {
    const std::string_view digits = trim_blanks(rest.substr(comma + 1));
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    // The whole text after the comma must be a number of 1 or more: "3x" stops early, and a number
    // too large for the type sets ec.
    if (ec != std::errc() || end != digits.data() + digits.size() || row < 1) {
      frontend_.problem(request + ": \"" + std::string(digits) + "\" is not a row number");
      return Answer{};
    }
  }
  if (!current_) {
    frontend_.problem(request + " with no form in use");
    return Answer{};
  }
  const Field* field = current().field(name);
  if (!field) {
    frontend_.problem(request + " but form " + current().name + " has no field " + name);
    return Answer{};
  }
  if (field->rows == 0 && row != 0) {
    frontend_.problem(request + " but " + name + " of " + current().name + " is not a table");
    return Answer{};
  }
  // A table field always needs its row: without one, row is still 0 and is refused here.
  if (field->rows > 0 && (row < 1 || row > field->rows)) {
    frontend_.problem(request + " but " + name + " of " + current().name + " has rows 1 to " +
                      std::to_string(field->rows));
    return Answer{};
  }
  // A field nobody filled in is answered with an empty line, as is one whose value was cleared by
  // USE.
  return Answer{values_.get(current().name, name, row)};
}

void Session::open(std::string_view window) {
  // Text held so far belongs to the outer window. It has to go out before the new name is pushed,
  // because release_window_text works for the innermost window.
  if (!windows_.empty()) release_window_text(false);
  windows_.emplace_back(window);
  window_text_.clear();
  window_titled_ = false;
  // The window is opened even when the library does not know it, so its text is still grouped and
  // a later CLOSE finds it. Without a library nothing is reported.
  if (library_ && !library_->window(window)) {
    frontend_.problem("program sent OPEN," + std::string(window) + " but library " + library_name_ +
                      " has no window " + std::string(window));
  }
}

void Session::close(std::string_view window) {
  // The search runs from the innermost window, so with a name opened twice the later one is
  // closed.
  const auto open_one = std::find(windows_.rbegin(), windows_.rend(), window);
  if (open_one == windows_.rend()) {
    frontend_.problem("program sent CLOSE," + std::string(window) + " but window " +
                      std::string(window) + " is not open");
    return;
  }
  release_window_text(false);
  // Windows opened after the closed one go with it: with A, B and C open, CLOSE,B leaves A. The
  // base of a reverse iterator lies one past its element, hence the prev.
  windows_.erase(std::prev(open_one.base()), windows_.end());
  window_titled_ = true;  // what an outer window still shows was shown before
}

// Text goes to the innermost window, else to the form in use, and only without either straight to
// the display. Held text appears when a later command, read or the end of the program releases it.
void Session::text(std::string_view line) {
  log('|', line);
  if (!windows_.empty()) {
    window_text_.emplace_back(line);
  } else if (current_) {
    form_text_.emplace_back(line);
  } else {
    frontend_.show(line);
  }
}

// An open window comes before a form still waiting for its SCREEN,*, and only when there is
// neither is it a plain read. The context tells the front end which case it has: a window name, a
// form name with its definition, or neither.
std::optional<Answer> Session::free_read(std::string_view prompt) {
  ReadContext context{{}, {}, nullptr, form_text_, std::string(prompt)};
  std::string request;
  if (!windows_.empty()) {
    context.window = windows_.back();
    request = "program waits for a reply in window " + context.window;
    // The window text is shown before the question is put, so the user sees what the reply is
    // about. A prompt marks the window as asking.
    release_window_text(!prompt.empty());
  } else if (form_pending_ && current_) {
    context.form = current().name;
    context.form_definition = &current();
    request = "program waits for a reply after USE," + context.form;
  } else {
    // Held lines are shown first, so they stand above the reply they lead up to.
    release_form_text();
    request = "program waits for a reply line";
  }
  if (!context.window.empty()) {
    log('?', "(window " + context.window + ") " + std::string(prompt));
  } else if (!context.form.empty()) {
    log('?', "(after USE," + context.form + ") " + std::string(prompt));
  } else {
    log('?', prompt);
  }
  std::optional<std::string> line = frontend_.free_read(request, context);
  // A reply in a window leaves the state of the form alone: its text is still held and a pending
  // form still waits for SCREEN,*.
  if (context.window.empty()) {
    // The text of a form shown without SCREEN (the opening banner) has been seen now.
    form_pending_ = false;
    form_text_.clear();
  }
  if (!line) return Answer{{}, true};
  log('<', *line);
  return Answer{*line};
}

// Shows held lines as plain output and ends the wait for SCREEN,*, so a read that follows is no
// longer taken as one on the form.
void Session::release_form_text() {
  for (const std::string& line : form_text_) frontend_.show(line);
  form_text_.clear();
  form_pending_ = false;
}

void Session::release_window_text(bool asks) {
  // A window without text is passed on once, for its title; after that only new text is worth a
  // call.
  if (windows_.empty() || (window_text_.empty() && window_titled_)) return;
  const std::string& name = windows_.back();
  const Window* known = library_ ? library_->window(name) : nullptr;
  const std::string title = known && !known->title.empty() ? known->title : name;
  // The flag sent is true for the first part of a window only. Setting window_titled_ afterwards
  // makes later parts follow without a second title.
  frontend_.window(WindowText{name, title, window_text_, !window_titled_, asks});
  window_titled_ = true;
  window_text_.clear();
}

// Whatever is still held is shown before the end is reported, since the scripted front end may
// throw from ended().
void Session::ended(int status) {
  release_window_text(false);
  release_form_text();
  log('=', "program ended with exit status " + std::to_string(status));
  frontend_.ended(status);
}

// ---------------------------------------------------------------------------------------
// Scripted mode

ScriptedFrontend::ScriptedFrontend(std::vector<Step> steps, std::ostream& display)
    : steps_(std::move(steps)), display_(display) {}

// next_ already points past the step in use, so the step before it is named. Before the first step
// is taken, the first line of the script is the best place to give.
std::string ScriptedFrontend::location() const {
  if (next_ > 0) return "script line " + std::to_string(steps_[next_ - 1].line);
  if (!steps_.empty()) return "script line " + std::to_string(steps_.front().line);
  return "script (empty)";
}

void ScriptedFrontend::fail(const Step& step, const std::string& message) const {
  throw ScriptError("script line " + std::to_string(step.line) + ": " + message);
}

// Steps are used strictly in order and each one once. A step of the wrong kind is not skipped in
// search of a matching one but ends the run with an error that names both sides.
const Step& ScriptedFrontend::take(const std::string& request, Step::Kind kind) {
  if (next_ >= steps_.size()) {
    throw ScriptError("end of script: " + request + " but the script has no step left");
  }
  const Step& step = steps_[next_];
  if (step.kind != kind) fail(step, request + " but the step expects " + step.brief());
  ++next_;
  return step;
}

int ScriptedFrontend::library(const std::string& request, int status) {
  const Step& step = take(request, Step::Kind::library);
  // A digit in the script replaces the real load status, so a script can play a failed load with a
  // library that is there.
  return step.status.value_or(status);
}

std::optional<std::string> ScriptedFrontend::screen(const std::string& request,
                                                    const ScreenContext& context,
                                                    FormValues& values) {
  // Text written after the form was shown, before it is shown again, was plain output in
  // the run as a script sees it: it is shown as it was.
  if (!context.loaded) {
    for (const std::string& line : context.text) show(line);
  }
  const Step& step = take(request, Step::Kind::screen);
  const Form& form = context.form;
  // A script must name the form that is current, which catches a program that took another path
  // than the script expects.
  if (step.form != form.name) fail(step, request + " but the step expects " + step.brief());
  for (const Assignment& a : step.values) {
    const Field* field = form.field(a.field);
    if (!field) fail(step, "form " + form.name + " has no field " + a.field);
    if (field->rows == 0 && a.row != 0) {
      fail(step, "field " + a.field + " of " + form.name + " is not a table");
    }
    // A table field without a row has a.row 0 and fails here, with a hint on how to write the row.
    if (field->rows > 0 && (a.row < 1 || a.row > field->rows)) {
      fail(step, "field " + a.field + " of " + form.name + " is a table of rows 1 to " +
                     std::to_string(field->rows) + ": give " + a.field + "(ROW)=VALUE");
    }
    std::optional<std::string> value = a.value;
    // A raw value skips the layout check and is stored exactly as the script gives it; the field
    // and row checks above apply to it all the same.
    if (!a.raw) value = accept_value(field->layout, a.value);
    if (!value) {
      fail(step, "value \"" + a.value + "\" does not fit field " + field_name(*field, a.row) +
                     " (" + field->layout.text() + ") of " + form.name);
    }
    // Assignments are stored in script order, so the last one wins when a field is given twice.
    // Fields not mentioned keep what they had.
    values.set(form.name, field->name, a.row, std::move(*value));
  }
  return step.key;
}

std::optional<std::string> ScriptedFrontend::free_read(const std::string& request,
                                                       const ReadContext& context) {
  const Step& step = take(request, Step::Kind::reply);
  // An empty name in the step matches any read. Otherwise it is compared with the open window, or
  // with the form when no window is open; a plain read has neither name and fails.
  if (!step.window.empty()) {
    const std::string& actual = context.window.empty() ? context.form : context.window;
    if (step.window != actual) fail(step, request + " but the step expects " + step.brief());
  }
  return step.text;
}

void ScriptedFrontend::problem(const std::string& message) {
  // Ends the run at the first problem, so the fallbacks Session has for a problem are not reached
  // in scripted mode.
  throw ScriptError(location() + ": " + message);
}

void ScriptedFrontend::show(std::string_view line) { display_ << to_display(line) << '\n'; }

// Window text is left out of the display in scripted mode; a reply step can still check the window
// by name.
void ScriptedFrontend::window(const WindowText&) {}

// Steps left over are an error whatever the exit status. The status itself is not judged here,
// only named in the message.
void ScriptedFrontend::ended(int status) {
  if (next_ >= steps_.size()) return;
  const Step& step = steps_[next_];
  fail(step, "the program ended with exit status " + std::to_string(status) +
                 " but the script has steps left; the next is: " + step.source);
}

// ---------------------------------------------------------------------------------------
// Interactive mode

std::string describe(const FieldLayout& layout) {
  const std::string w = std::to_string(layout.width);
  switch (layout.kind) {
    case FieldLayout::Kind::integer:
      if (layout.width == 1) return "a whole number of one digit";
      return "a whole number of up to " + w + " digits (a minus sign counts as one)";
    case FieldLayout::Kind::real: {
      // An example of the full width: digits, the point, the decimals.
      static constexpr std::string_view kDigits = "123456789012345678901234567890";
      // For F8.3 there are 8 - 3 - 1 = 4 digits before the point, and the example reads
      // "1234.567". For F4.3 none are left and it reads ".123".
      const int before = std::max(layout.width - layout.decimals - 1, 0);
      const std::string example =
          std::string(kDigits.substr(0, static_cast<std::size_t>(before))) + "." +
          std::string(kDigits.substr(static_cast<std::size_t>(before),
                                     static_cast<std::size_t>(layout.decimals)));
      return "a number of up to " + w + " characters with its decimal point, such as " + example;
    }
    case FieldLayout::Kind::text:
      if (layout.width == 1) return "one character";
      return "a text of up to " + w + " characters";
  }
  return {};
}

// Breaks at blanks and puts indent blanks before each line but the first. A blank text gives one
// empty line, so callers may use the last line without a check.
std::vector<std::string> wrap(std::string_view text, std::size_t width, std::size_t indent) {
  // At least 10 columns remain beside the indent, so each new line has room and the loop that cuts
  // long words comes to an end.
  width = std::max<std::size_t>(width, indent + 10);
  std::vector<std::string> lines;
  std::string line;
  bool has_word = false;
  const auto next_line = [&] {
    lines.push_back(std::move(line));
    line.assign(indent, ' ');
    has_word = false;
  };
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = std::min(text.find_first_not_of(' ', at), text.size());
    std::string_view word =
        text.substr(start, std::min(text.find(' ', start), text.size()) - start);
    // The blanks before a word stay while it joins a word on the same line, and at the
    // start of the text.
    std::string_view gap = has_word || lines.empty() ? text.substr(at, start - at) : "";
    at = start + word.size();
    // Only blanks were left: they are dropped, which is why ask() puts back the blank at the end
    // of a prompt.
    if (word.empty()) break;
    if (line.size() + gap.size() + word.size() > width && has_word) {
      next_line();
      gap = "";
    }
    line += gap;
    while (line.size() + word.size() > width) {  // a word longer than a line is cut
      // Blanks at the start of the text can already be wider than the line. Then there is no room,
      // the line goes out as it is and the word starts on the next one.
      const std::size_t room = width > line.size() ? width - line.size() : 0;
      line += word.substr(0, room);
      word.remove_prefix(room);
      next_line();
    }
    line += word;
    has_word = true;
  }
  if (has_word || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

InteractiveFrontend::InteractiveFrontend(std::istream& in, std::ostream& out,
                                         std::ostream& warnings, std::size_t width)
    : in_(in), out_(out), warnings_(warnings), width_(width) {}

std::optional<std::string> InteractiveFrontend::ask(const std::string& prompt, bool wrapped) {
  // A long prompt of our own is wrapped; the answer is typed after its last line. The
  // program's own prompts are shown as they are.
  if (wrapped) {
    const std::vector<std::string> lines = wrap(prompt, width_, 2);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) out_ << lines[i] << '\n';
    out_ << lines.back() << (prompt.ends_with(' ') ? " " : "");
  } else {
    out_ << prompt;
  }
  out_ << std::flush;
  std::string line;
  // getline fails only when nothing at all could be read, so a last line without a line end still
  // counts as an answer. The line end written here keeps later output off the prompt line.
  if (!std::getline(in_, line)) {
    out_ << '\n' << std::flush;
    return std::nullopt;
  }
  // Input with CR LF line ends would otherwise leave a CR in the value, and a text field refuses
  // control characters.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void InteractiveFrontend::print(std::string_view text, std::size_t indent) {
  for (const std::string& line : wrap(text, width_, indent)) out_ << line << '\n';
}

void InteractiveFrontend::heading(const Form& form, const std::vector<std::string>& text) {
  std::string title = "=== " + form.name;
  if (!form.title.empty()) title += ": " + form.title;
  print(title + " ===", 4);
  for (const std::string& line : trimmed(text)) out_ << to_display(line) << '\n';
}

// The whole form: every field by number and name, with its label and value.
void InteractiveFrontend::list(const Form& form, const FormValues& values) {
  for (std::size_t i = 0; i < form.fields.size(); ++i) {
    const Field& field = form.fields[i];
    std::string number = std::to_string(i + 1);
    // One-digit numbers get a blank in front, so the names line up for forms of up to 99 fields.
    number.insert(0, number.size() < 2 ? 2 - number.size() : 0, ' ');
    const std::string prefix = "  " + number + " " + field.name + "  ";
    std::string value;
    if (field.rows > 0) {
      // Only filled rows are listed: with 5 rows and values in 1 and 3 this gives "(rows 1 to 5)
      // [1=10 3=25]", and "[]" when there are none.
      value = "(rows 1 to " + std::to_string(field.rows) + ")";
      bool any = false;
      for (std::int32_t row = 1; row <= field.rows; ++row) {
        const std::string& v = values.get(form.name, field.name, row);
        if (v.empty()) continue;
        value += (any ? " " : " [") + std::to_string(row) + "=" + v;
        any = true;
      }
      value += any ? "]" : " []";
    } else {
      value = "[" + values.get(form.name, field.name, 0) + "]";
    }
    // The length of the prefix is the indent, so wrapped lines continue under the label and not
    // under the number.
    print(prefix + field.label + ": " + value, prefix.size());
  }
}

// Asks until an entry fits the layout, the user keeps the old value or the input ends. Of the
// outcomes, Asked::value covers both a new value and a kept one.
InteractiveFrontend::Asked InteractiveFrontend::ask_value(const Form& form, const Field& field,
                                                          std::int32_t row, bool walk,
                                                          FormValues& values) {
  // What ends a walk through a table early; the rows not asked keep their values.
  constexpr std::string_view kEndOfTable = "/";
  std::string label = field.label_of(row);
  if (row > 0) {
    label += " (row " + std::to_string(row);
    if (walk) {
      label += " of " + std::to_string(field.rows) + ", " + std::string(kEndOfTable);
      label += " ends the table";
    }
    label += ")";
  }
  for (;;) {
    const std::string& now = values.get(form.name, field.name, row);
    const std::optional<std::string> typed = ask(label + " [" + now + "]: ");
    if (!typed) return Asked::end_of_input;
    // Enter alone keeps the value. A single blank is not empty and goes on to accept_value, which
    // turns it into an empty value for a number field.
    if (typed->empty()) return Asked::value;
    // The slash is special only while walking through a table; asked for one row or a single
    // value, it is an ordinary entry.
    if (walk && trim_blanks(*typed) == kEndOfTable) return Asked::end_of_table;
    std::string entry = *typed;
    // A number typed without a decimal point means what it says, not implied decimals.
    if (field.layout.kind == FieldLayout::Kind::real) {
      const std::string_view number = trim_blanks(entry);
      if (!number.empty() && number.find('.') == std::string_view::npos) {
        // "12" for F8.3 is stored as "12.", because a Fortran read would take three implied
        // decimals and get 0.012. The added point counts in the width, so 8 digits without a point
        // do not fit F8.3.
        entry = std::string(number) + ".";
      }
    }
    if (std::optional<std::string> value = accept_value(field.layout, entry)) {
      values.set(form.name, field.name, row, std::move(*value));
      return Asked::value;
    }
    print("  \"" + *typed + "\" is not " + describe(field.layout) + "; enter it again.", 4);
  }
}

// False means only that the input ended; a table left early with the slash is a normal end.
bool InteractiveFrontend::ask_field(const Form& form, const Field& field, FormValues& values) {
  if (field.rows == 0) return ask_value(form, field, 0, false, values) != Asked::end_of_input;
  for (std::int32_t row = 1; row <= field.rows; ++row) {
    const Asked asked = ask_value(form, field, row, true, values);
    if (asked == Asked::end_of_input) return false;
    if (asked == Asked::end_of_table) break;
  }
  return true;
}

int InteractiveFrontend::library(const std::string&, int status) { return status; }

std::optional<std::string> InteractiveFrontend::screen(const std::string&,
                                                       const ScreenContext& context,
                                                       FormValues& values) {
  const Form& form = context.form;
  heading(form, context.text);
  // A form loaded anew is shown, then asked field by field; a form shown again (after an
  // error, for a correction) goes straight to the choice below.
  if (context.loaded && !form.fields.empty()) {
    list(form, values);
    print("Fill in the form; Enter keeps the value in brackets, a single blank empties it.", 2);
    for (const Field& field : form.fields) {
      // Values already entered stay in FormValues when the input ends; the missing key tells
      // Session to close the input.
      if (!ask_field(form, field, values)) return std::nullopt;
    }
    out_ << '\n';
  }
  // With a field named L in the form, the single letter has to mean that field, so leaving takes
  // the whole word.
  const bool has_l = form.field("L") != nullptr;
  const std::string choice_prompt =
      form.fields.empty()
          ? std::string("Enter = accept, ") + (has_l ? "LEAVE" : "L") + " = leave the form: "
          : std::string("Enter = accept, a field number or name = correct it, ") +
                (has_l ? "LEAVE" : "L") + " = leave the form: ";
  for (;;) {
    if (!form.fields.empty()) list(form, values);
    const std::optional<std::string> key = ask(choice_prompt);
    if (!key) return std::nullopt;
    std::string choice(trim_blanks(*key));
    // Typed names are compared in upper case, here and for the field names below, so the user need
    // not match the case of the library.
    for (char& c : choice) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (choice.empty()) return std::string(kAcceptKeyCode);
    if (choice == "LEAVE" || (choice == "L" && !has_l)) return std::string(kLeaveKeyCode);
    // A field by its number, by its name, or one row of a table as NAME(ROW).
    std::int32_t row = 0;
    std::string name = choice;
    if (const std::size_t open = choice.find('(');
        open != std::string::npos && choice.ends_with(')')) {
      name = choice.substr(0, open);
      // For "X(3)" the parenthesis is at 1 and the length is 4, so 4 - 1 - 2 = 1 character is
      // taken: "3".
      const std::string digits = choice.substr(open + 1, choice.size() - open - 2);
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
      // A row that is not a number becomes -1, which the range check below refuses with the
      // message about rows.
      if (ec != std::errc() || end != digits.data() + digits.size()) row = -1;
    }
    const Field* field = nullptr;
    std::size_t number = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    // Only a text that is a number from end to end is taken as a field number, so a name that
    // starts with digits is still looked up as a name. "2(5)" works as well: row 5 of the second
    // field.
    if (ec == std::errc() && end == name.data() + name.size()) {
      if (number >= 1 && number <= form.fields.size()) field = &form.fields[number - 1];
    } else {
      for (const Field& f : form.fields) {
        std::string upper = f.name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == name) field = &f;
      }
    }
    if (field == nullptr) {
      print("  This form has no field \"" + std::string(trim_blanks(*key)) + "\".", 4);
      continue;
    }
    if (row != 0 && (field->rows == 0 || row < 1 || row > field->rows)) {
      print("  " + field->name +
                (field->rows == 0 ? " is not a table."
                                  : " has rows 1 to " + std::to_string(field->rows) + "."),
            4);
      continue;
    }
    // With a row only that row is asked; a table named without one is walked through from row 1.
    // The loop then lists the form again, so the correction is seen before it is accepted.
    const bool asked = row > 0 ? ask_value(form, *field, row, false, values) != Asked::end_of_input
                               : ask_field(form, *field, values);
    if (!asked) return std::nullopt;
  }
}

std::optional<std::string> InteractiveFrontend::free_read(const std::string&,
                                                          const ReadContext& context) {
  // Only a form waiting for its SCREEN,* still has text to show here: Session has already sent
  // window text through window() and plain lines through show().
  if (context.window.empty() && context.form_definition) {
    heading(*context.form_definition, context.text);
    if (context.prompt.empty()) return ask("Press Enter to continue: ");
    return ask(to_display(context.prompt), false);
  }
  if (context.prompt.empty()) return ask("> ");
  return ask(to_display(context.prompt), false);
}

// Reports and returns, so the user can go on with the fallback Session picks.
void InteractiveFrontend::problem(const std::string& message) {
  warnings_ << "formsman: " << message << '\n';
}

void InteractiveFrontend::show(std::string_view line) { out_ << to_display(line) << '\n'; }

// A window starts with a title line that says what it is; a warning window that asks a
// question is a question. The bell rings without a line of its own.
void InteractiveFrontend::window(const WindowText& text) {
  if (text.first) {
    const std::string kind = text.asks && text.title == "WARNING" ? "QUESTION" : text.title;
    out_ << "\n--- " << kind << " ---\n";
  }
  std::vector<std::string> lines;
  for (const std::string& line : text.lines) {
    if (trim_blanks(line) == "\a") {
      out_ << '\a';
    } else {
      lines.push_back(line);
    }
  }
  // Only the first part of a window loses its outer empty lines. A later part continues what is on
  // screen, and its empty lines are kept as spacing.
  if (text.first) lines = trimmed(lines);
  for (const std::string& line : lines) out_ << to_display(line) << '\n';
  out_ << std::flush;
}

void InteractiveFrontend::ended(int) { out_ << std::flush; }

}  // namespace talwen::formsman
