// CONTROL: start-up, the menu loop on CONTROL.SCR and the closing screen of TALWEN; a
// batch run performs one generation without any forms command.
#include "control.hpp"

#include <functional>
#include <string>
#include <vector>

#include "global.hpp"
#include "iofail.hpp"
#include "lagtime.hpp"
#include "layout.hpp"
#include "talwen.hpp"

namespace talwen {
namespace {

constexpr std::int32_t kScratchUnit = 9;
constexpr std::size_t kArgumentLength = 50;

}  // namespace

// Takes the run date and time into DATTIM and clears the page flag.
void take_date_and_time(RunContext& run) {
  const ClockReading now = run.now();
  run.DATTIM.IYEAR = now.year;
  run.DATTIM.IMONTH = now.month;
  run.DATTIM.IDAY = now.day;
  run.DATTIM.IHOUR = now.hour;
  run.DATTIM.IMINUT = now.minute;
  run.PAGE.IPAGE = 0;
}

// Units 6, 7 and 8 and PREVPI after a menu choice.
void close_after_choice(RunContext& run) {
  run.units.close(6);
  run.units.close(7);
  run.units.close(8);
  run.PREVPI.fill(0.0f);
}

// Closing screen: BANNER2.SCR; "RECOVER,JUNK" only after the accept key.
void closing_screen(RunContext& run) {
  run.forms.use("BANNER2.SCR");
  if (run.forms.screen() == kAcceptKey) {
    static const Layout kJunk("(A)");
    std::string junk;
    run.forms.recover("JUNK", kJunk, Text{&junk, 1});
  }
}

bool start_forms(RunContext& run, std::string_view library) {
  static const Layout kStatus("(I1)");
  std::int32_t status = 0;
  run.forms.command("LIBRARY," + std::string(library) + ",RC");
  if (run.console.read(kStatus, {&status}) != ReadStatus::ok) {
    throw IoFailure(IoError::bad_field, "READ", kConsoleUnit);
  }
  if (status > 0) {
    static const Layout kLibraryError(
        R"((" LIBRARY ERROR ",I1//" ABORT PROGRAM."/" PRESS RETURN."))");
    run.console.write(kLibraryError, {status});
    run.console.read_line();
    return false;
  }
  run.forms.use("BANNER1.SCR");
  run.console.read_line();
  return true;
}

void CONTROL(Talwen& run, const std::vector<std::string>& args) {
  std::int32_t IBATCH = 1;
  std::int32_t MODE = 0;
  std::string argument = fixed_text("INTERACTIVE", kArgumentLength);
  if (!args.empty()) argument = fixed_text(args.front(), kArgumentLength);
  const std::string comma_line = std::string(41, ' ') + std::string(9, ',');

  // ARGSCR: the argument and the comma line, read later as the batch parameter list.
  static const Layout kLine("(A)");
  run.units.open(kScratchUnit, "", OpenStatus::scratch);
  run.units.write(kScratchUnit, kLine, {argument});
  run.units.write(kScratchUnit, kLine, {comma_line});
  run.units.rewind(kScratchUnit);

  if (argument == fixed_text("INTERACTIVE", kArgumentLength)) IBATCH = 0;

  std::int32_t OP = 0;
  if (IBATCH == 1) {
    OP = 2;
  } else {
    if (!start_forms(run, "KORBL.LBR")) {
      closing_screen(run);
      return;
    }
  }

  for (;;) {
    if (IBATCH == 0) {
      run.forms.use("CONTROL.SCR");
      if (run.forms.screen() != kAcceptKey) break;
      static const Layout kChoice("(I1)");
      run.forms.recover("OP", kChoice, &OP);
    }

    take_date_and_time(run);
    if (OP == 4) {
      if (IBATCH == 1) return;
      break;
    }
    if (OP == 2) MODE = 1;
    if (OP == 1 || OP == 2) GLOBAL(run, MODE, IBATCH);
    if (OP == 3) LAGTIME(run);

    close_after_choice(run);
    MODE = 0;

    if (IBATCH == 1) return;
  }
  closing_screen(run);
}

namespace {

// The console record that names the output files an input or output failure left as they
// were; empty when there are none.
std::string left_as_they_were(const std::vector<std::string>& names) {
  static const Layout kLeft(R"((" Files left as they were: ",A,"."))");
  if (names.empty()) return {};
  std::string list;
  for (const std::string& name : names) {
    if (!list.empty()) list += ", ";
    list += "\"" + printable(name) + "\"";
  }
  return format(kLeft, {std::string_view(list)}).lines.front();
}

}  // namespace

int run_program(RunContext& run, const std::function<void()>& program, std::ostream& err) {
  std::string failure;             // the input/output failure that ended the run
  std::vector<std::string> notes;  // the console records after it, or those of a stop
  int status = 0;
  try {
    program();
    run.units.close_all();
    run.console.flush();
    return 0;
  } catch (const IoFailure& f) {
    failure = f.message();
    status = 2;
  } catch (const PlainStop& stop) {
    notes.push_back(std::string(" ") + stop.what());
    status = stop.status();
  }
  if (!failure.empty()) {
    // No file that the run had not finished is replaced: the outputs being written keep
    // their former contents (a file the run created is removed again), and the
    // intermediate file stays at its last checkpoint, so a project being built can be
    // resumed. A line names the outputs left as they were.
    if (const std::string left = left_as_they_were(run.units.abandon_all()); !left.empty()) {
      notes.push_back(left);
    }
  } else {
    // A stop keeps what was written, except on the intermediate file, which stays at its
    // last checkpoint. A unit that fails to close now must not stop the run from ending
    // with its message and status.
    run.units.discard(7);
    try {
      run.units.close_all();
    } catch (const IoFailure&) {
    }
  }
  // A console that cannot be written is a failure of its own: its message goes to standard
  // error.
  if (!run.console.write_ending(failure, notes, err)) status = 2;
  return status;
}

int run_talwen(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               const std::filesystem::path& directory,
               std::optional<std::int64_t> source_date_epoch, std::ostream& err) {
  Talwen run(in, out, directory);
  run.source_date_epoch = source_date_epoch;
  const auto program = [&] { CONTROL(run, args); };
  const int status = run_program(run, program, err);
  // A batch generation that ended in a fatal error fails, as a missing input file does;
  // warnings alone do not.
  return status == 0 && run.global.FAILED ? 1 : status;
}

}  // namespace talwen
