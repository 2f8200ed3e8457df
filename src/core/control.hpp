// CONTROL: the main program of TALWEN. Decides between an interactive and a batch run,
// keeps the command-line argument in the scratch file for the batch parameter list, and
// runs the menu through the forms manager.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace talwen {

struct Talwen;
struct RunContext;

// Runs TALWEN with the command-line arguments that follow the program name.
void CONTROL(Talwen& run, const std::vector<std::string>& args);

// The steps that QDX's main program shares.
// Loads the forms library (its one-digit reply: 0 ready, any other digit is reported and
// one line read) and shows the banner. False after a library error.
bool start_forms(RunContext& run, std::string_view library);
// Takes the run date and time into DATTIM and clears the page flag.
void take_date_and_time(RunContext& run);
// After every menu choice but the end: units 6, 7 and 8 closed (a unit that is not open is
// left as it is) and the previous subbasin's pattern PREVPI cleared.
void close_after_choice(RunContext& run);
// Closing screen: BANNER2.SCR; "RECOVER,JUNK" only after the accept key.
void closing_screen(RunContext& run);
// Runs `program` and turns the endings of a run (input/output failure, plain stop) into
// their console messages (on `err` when the console cannot be written); returns the exit
// status as run_talwen() does.
int run_program(RunContext& run, const std::function<void()>& program, std::ostream& err);

// Program entry: runs CONTROL on the given console and directory and turns the endings of
// a run (input/output failure, plain stop) into their console messages; when the console
// cannot be written, the message goes to `err`. Returns the exit status: 0 for a normal
// end, 1 for a batch generation that ended in a fatal error, the stop's status for a plain
// stop, 2 for an input/output failure (a console that cannot be written included).
int run_talwen(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               const std::filesystem::path& directory,
               std::optional<std::int64_t> source_date_epoch, std::ostream& err = std::cerr);

}  // namespace talwen
