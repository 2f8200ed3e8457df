// Warning and fatal-error blocks of the HEC-1 input data file, and the window or block of a
// fatal error of generation.
#include "blocks.hpp"

#include "forms.hpp"

namespace talwen {

void write_comment(UnitTable& units, std::int32_t unit, const Layout& layout,
                   std::span<const Value> values, std::source_location where) {
  // Without `where` the default argument would be evaluated here, and the location passed down
  // would be this line instead of the caller's.
  units.write(unit, layout, values, Editing::comment, where);
}

void write_comment(UnitTable& units, std::int32_t unit, const Layout& layout,
                   std::initializer_list<Value> values, std::source_location where) {
  // The span only views the braced list, which outlives this call; its type selects the overload
  // above.
  write_comment(units, unit, layout, std::span<const Value>(values.begin(), values.size()), where);
}

void write_warning(RunContext& run, std::int32_t IOUT, std::int32_t& IWARN, const Layout& block,
                   std::span<const Value> values, std::source_location where) {
  // Tested before any formatting, so with IOUT 3 even a value that is not finite raises no
  // ValueOutOfRange.
  if (!writes_data_file(IOUT)) return;
  write_comment(run.units, kDataFileUnit, block, values, where);
  // Set after the write, so a ValueOutOfRange leaves IWARN as it was; nothing here sets it back to
  // 0.
  IWARN = 1;
}

void write_warning(RunContext& run, std::int32_t IOUT, std::int32_t& IWARN, const Layout& block,
                   std::initializer_list<Value> values, std::source_location where) {
  write_warning(run, IOUT, IWARN, block, std::span<const Value>(values.begin(), values.size()),
                where);
}

void write_fatal(RunContext& run, std::int32_t IOUT, const Layout& block,
                 std::span<const Value> values, std::source_location where) {
  if (writes_data_file(IOUT)) write_comment(run.units, kDataFileUnit, block, values, where);
}

// Returns normally after reporting and gives no status, so ending the generation is left to the
// caller.
void report_fatal(RunContext& run, std::int32_t IBATCH, std::int32_t IOUT, const Layout& window,
                  std::initializer_list<Value> window_values, const Layout& block,
                  std::initializer_list<Value> block_values, std::source_location where) {
  // The window does not depend on IOUT; the batch block does, so IBATCH 1 with IOUT 3 writes
  // nothing.
  if (IBATCH == 0) {
    run.forms.show(kErrorWindow, window,
                   std::span<const Value>(window_values.begin(), window_values.size()), where);
  } else {
    write_fatal(run, IOUT, block, std::span<const Value>(block_values.begin(), block_values.size()),
                where);
  }
}

}  // namespace talwen
