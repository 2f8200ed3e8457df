// RENVEX: converts an intermediate file whose own records have the earlier column layout
// into the layout that TALWEN and QDX read, in a plain console dialogue (no forms).
#pragma once

#include <filesystem>
#include <iostream>
#include <istream>
#include <ostream>

namespace talwen {

// Exit statuses of a RENVEX run.
inline constexpr int kConverted = 0;  // "FILE CONVERSION COMPLETED."
inline constexpr int kStopped = 1;    // already converted, or a card that does not convert
inline constexpr int kIoFailed = 2;   // an input/output failure (end of console input, ...)

// Program entry: asks for the old and new file names on the console, converts the old file
// (names relative to `directory`) and returns the exit status above. Every ending writes its
// message on the console (on `err` when the console cannot be written: an input/output
// failure); a run that stops after the new file was opened keeps the cards written so far
// and says that the new file is incomplete.
int run_renvex(std::istream& in, std::ostream& out, const std::filesystem::path& directory,
               std::ostream& err = std::cerr);

}  // namespace talwen
