// FILES: builds the file name from the typed base name and a fixed extension, opens it on
// the unit, and handles a missing input file and an existing output file itself: in
// message windows in an interactive run, silently or by ending the run in a batch run.
#include "files.hpp"

#include <algorithm>

#include "forms.hpp"
#include "iofail.hpp"
#include "layout.hpp"
#include "windows.hpp"

namespace talwen {
namespace {

// Lengths of the typed base name, the extension and the file name built from them.
constexpr std::size_t kNameLength = 10;
constexpr std::size_t kExtLength = 3;
constexpr std::size_t kFileNameLength = 14;

// Text comparison with the shorter operand padded with blanks.
bool same_text(std::string_view a, std::string_view b) {
  const std::size_t n = std::max(a.size(), b.size());
  return fixed_text(a, n) == fixed_text(b, n);
}

// The 14-character file name: the base name (every character before the first blank or
// point of the 10-character name), a point and the extension, filled with blanks.
std::string file_name(std::string_view name, std::string_view ext) {
  const std::string base = fixed_text(name, kNameLength);
  const std::size_t end = std::min(base.find_first_of(" ."), base.size());
  return fixed_text(base.substr(0, end) + "." + fixed_text(ext, kExtLength), kFileNameLength);
}

// Shows a window of FILES that names the file `shown`; returns the reply. FILES has its own
// box character, so its windows do not depend on RUNCOM being set.
std::string show_file_window(RunContext& run, std::string_view window, const Layout& text,
                             std::string_view shown) {
  static const std::string kBox(1, kBar);
  return run.forms.show(window, text, window_values(text, kBox, {shown}));
}

}  // namespace

std::string path_text(std::string_view name) {
  const std::size_t last = name.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(name.substr(0, last + 1));
}

void cannot_open_window(RunContext& run, std::string_view NAME, std::string_view EXT) {
  static const Layout kCannotOpenWindow(
      R"((///////2X,A1,8X,A1,2X,"FILE """,A14,""" CANNOT BE OPENED."//2X,A1,8X,A1,2X,)"
      R"("PRESS RETURN TO CONTINUE."))");
  show_file_window(run, kErrorWindow, kCannotOpenWindow, printable(file_name(NAME, EXT)));
}

void FILES(RunContext& run, std::string& NAME, std::string_view EXT, std::string_view STATUS,
           std::int32_t IUNIT, std::int32_t& IERR, std::int32_t IBATCH) {
  static const Layout kNotFoundLine(R"((" FILE """,A14,""" NOT FOUND, RUN ABORTED."))");
  static const Layout kCannotOpenLine(R"((" FILE """,A14,""" CANNOT BE OPENED, RUN ABORTED."))");
  static const Layout kNotFoundWindow(
      R"((///////2X,A1,8X,A1,2X,"FILE """,A14,""" NOT FOUND."//2X,A1,8X,A1,2X,)"
      R"("PRESS RETURN TO CONTINUE."))");
  static const Layout kExistsWindow(
      R"((///////2X,A1,8X,A1,2X,"FILE """,A14,""" ALREADY EXISTS."//2X,A1,8X,A1,2X,)"
      R"("ENTER NEW FILE NAME OR PRESS RETURN IF YOU WISH "/2X,A1,8X,A1,2X,)"
      R"("TO OVERWRITE THE OLD FILE: "\))");

  IERR = 0;
  std::string name = fixed_text(NAME, kNameLength);
  bool typed = false;  // `name` is one the user typed in the already-exists window
  OpenStatus status = same_text(STATUS, "NEW") ? OpenStatus::new_file : OpenStatus::old_file;

  // Every turn that does not return either asks the user (one more console line read,
  // and the end of console input ends the run) or moves on to overwriting, whose failure
  // returns: so the loop ends.
  for (;;) {
    const std::string file = file_name(name, EXT);
    if (run.units.open(IUNIT, path_text(file), status)) {
      if (typed) NAME = name;
      return;
    }
    // The name goes back onto the console: it came from a form or the command line.
    const std::string shown = printable(file);

    if (status == OpenStatus::overwrite) {
      // Neither created nor replaceable (a directory of that name, no such folder, no
      // permission): nothing is open, so the caller must not go on as if it were.
      if (IBATCH != 0) {
        run.console.write(kCannotOpenLine, {std::string_view(shown)});
        throw PlainStop(1);
      }
      cannot_open_window(run, name, EXT);
      IERR = 1;
      return;
    }

    if (status == OpenStatus::old_file) {
      if (IBATCH != 0) {
        run.console.write(kNotFoundLine, {std::string_view(shown)});
        throw PlainStop(1);
      }
      show_file_window(run, kErrorWindow, kNotFoundWindow, shown);
      IERR = 1;
      return;
    }

    // A "NEW" file that could not be created is taken to exist already.
    if (IBATCH != 0) {
      status = OpenStatus::overwrite;
      continue;
    }
    const std::string answer =
        fixed_text(show_file_window(run, kWarningWindow, kExistsWindow, shown), kNameLength);
    if (all_blank(answer)) {
      status = OpenStatus::overwrite;
    } else {
      name = answer;
      typed = true;
      status = OpenStatus::new_file;
    }
  }
}

}  // namespace talwen
