// CONTROL of QDX: the main program of the design precipitation program. Loads QDX.LBR,
// shows the banner and runs the three-entry menu; there is no batch run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <istream>
#include <optional>
#include <ostream>

namespace talwen::qdx {

struct QdxRun;

void CONTROL(QdxRun& run);

// Program entry: runs CONTROL on the given console and directory; the exit status is 0
// for a normal end, 2 for an input/output failure (a console that cannot be written
// included: its message goes to `err`).
int run_qdx(std::istream& in, std::ostream& out, const std::filesystem::path& directory,
            std::optional<std::int64_t> source_date_epoch, std::ostream& err = std::cerr);

}  // namespace talwen::qdx
