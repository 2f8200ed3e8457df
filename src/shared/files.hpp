// FILES: opens one of the system's data files (intermediate file, HEC-1 input data file,
// summary report, QDX working file) on a unit from the base name typed in a form. Used by
// GLOBAL, LAGTIME and the QDX set-up; RENVEX trims its typed names alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "context.hpp"

namespace talwen {

// Opens the file NAME.EXT on unit IUNIT. NAME is the 10-character base name as typed (an
// extension or a second word after the first point or blank is dropped); STATUS is "NEW"
// (created; an existing file is replaced in a batch run, and asked about in an interactive
// run) or anything else for "OLD" (the file must exist).
//
// On return IERR is 0 when the unit is open, and NAME holds the name under which the file
// was opened (the user may have typed another one in the already-exists window). IERR is 1
// in an interactive run when the file could not be opened: a missing "OLD" file, or a file
// that could be neither created nor overwritten; an error window has then told the user, and
// the caller shows its form again. In a batch run either failure writes a console line and
// ends the run (PlainStop with a non-zero status).
void FILES(RunContext& run, std::string& NAME, std::string_view EXT, std::string_view STATUS,
           std::int32_t IUNIT, std::int32_t& IERR, std::int32_t IBATCH);

// The name a file is opened under: the typed name without its trailing blanks.
std::string path_text(std::string_view name);

// The error window of an interactive run that says NAME.EXT cannot be opened (the one that
// FILES shows for a file it can neither create nor replace).
void cannot_open_window(RunContext& run, std::string_view NAME, std::string_view EXT);

}  // namespace talwen
