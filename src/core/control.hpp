// CONTROL: the main program of TALWEN. Decides between an interactive and a batch run,
// keeps the command-line argument in the scratch file for the batch parameter list, and
// runs the menu through the forms manager.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace talwen {

struct Talwen;

// Runs TALWEN with the command-line arguments that follow the program name.
void CONTROL(Talwen& run, const std::vector<std::string>& args);

// Program entry: runs CONTROL on the given console and directory and turns the endings of
// a run (input/output failure, plain stop) into their console messages. Returns the exit
// status: 0 for a normal end, the stop's status for a plain stop, 2 for an input/output
// failure.
int run_talwen(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               const std::filesystem::path& directory,
               std::optional<std::int64_t> source_date_epoch);

}  // namespace talwen
