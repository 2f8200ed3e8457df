// Free-form (list) input: values separated by commas or blanks, text between apostrophes
// or quotation marks, numbers plain. Used by the batch run to read its parameter list.
#pragma once

#include <span>

#include "layout.hpp"

namespace talwen {

// Reads one free-form list from the records that `next` supplies into `targets`, in order.
//
// - Values are separated by a comma or by blanks (a comma with blanks around it is one
//   separator); the end of a record separates like a blank, and the list goes on in the
//   next record.
// - Nothing between two commas (or before a first comma) is an empty value: its target
//   keeps the value it had. A slash ends the list; the remaining targets keep theirs.
// - A text value is written between apostrophes or quotation marks (a doubled delimiter
//   stands for one) or plain, up to the next blank, comma or slash; it is cut or padded
//   with blanks to its target's length. An integer is an optional sign and digits; a real
//   may have a decimal point and an exponent (E or D).
// - The list ends when every target has been read or a slash was met; what follows on the
//   record is not read.
//
// `given`, when not empty, receives for each target whether a value was read into it (it
// must have as many entries as `targets`). Returns bad_field for a value that does not
// read as its target's kind (the targets before it keep what was read), end_of_file when
// the records end before the list does.
ReadStatus read_list(const RecordSource& next, std::span<const Target> targets,
                     std::span<bool> given = {});

}  // namespace talwen
