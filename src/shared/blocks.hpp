// Comment blocks of the HEC-1 input data file (unit 6): warning blocks, which set IWARN, and
// fatal-error blocks, and the rule by which a fatal error of generation is shown in an error
// window (interactive run) or written as a block (batch run). Used by INTER and the other
// writers of generation. Every comment record goes through write_comment.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <source_location>
#include <span>

#include "context.hpp"
#include "layout.hpp"

namespace talwen {

inline constexpr std::int32_t kDataFileUnit = 6;

// True when the run writes the HEC-1 input data file: IOUT 1 (data file only) or 2 (data
// file and summary report). With IOUT 3 the file is not open and nothing may go to it.
constexpr bool writes_data_file(std::int32_t IOUT) { return IOUT == 1 || IOUT == 2; }

// Writes the comment records of `layout` with `values` to `unit` (Editing::comment): a
// number too wide for its field takes fewer decimals, then a whole number, then as many
// columns as it needs, so a comment never shows asterisks. A value that is not finite, or
// one that would carry its record past column 80, throws ValueOutOfRange and writes nothing.
void write_comment(UnitTable& units, std::int32_t unit, const Layout& layout,
                   std::span<const Value> values,
                   std::source_location where = std::source_location::current());
void write_comment(UnitTable& units, std::int32_t unit, const Layout& layout,
                   std::initializer_list<Value> values,
                   std::source_location where = std::source_location::current());

// Writes the warning block `block` (its records "* ", the messages, "* ") with `values` to
// the data file and sets IWARN to 1. When the data file is not written, nothing happens:
// a warning that is not written does not set IWARN.
void write_warning(RunContext& run, std::int32_t IOUT, std::int32_t& IWARN, const Layout& block,
                   std::span<const Value> values,
                   std::source_location where = std::source_location::current());
void write_warning(RunContext& run, std::int32_t IOUT, std::int32_t& IWARN, const Layout& block,
                   std::initializer_list<Value> values,
                   std::source_location where = std::source_location::current());

// Writes the fatal-error block `block` ("* ", "*  *** FATAL ERROR ***  " and the message,
// an empty record) to the data file when it is written. IWARN is not changed.
void write_fatal(RunContext& run, std::int32_t IOUT, const Layout& block,
                 std::span<const Value> values,
                 std::source_location where = std::source_location::current());

// A fatal error of generation, never both ways: an interactive run (IBATCH 0) shows the
// error window `window` with `window_values` and waits for one reply line; a batch run
// writes `block` with `block_values` to the data file (when it is written).
void report_fatal(RunContext& run, std::int32_t IBATCH, std::int32_t IOUT, const Layout& window,
                  std::initializer_list<Value> window_values, const Layout& block,
                  std::initializer_list<Value> block_values,
                  std::source_location where = std::source_location::current());

}  // namespace talwen
