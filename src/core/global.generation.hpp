// GLOBAL's generation set-up: the steps that TALWEN's GLOBAL and QDX's run driver share,
// and TALWEN's generation itself. The building half of GLOBAL uses the lag limits, the end
// checks and the place of a value that could not be written.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

#include "global.hpp"
#include "units.hpp"

namespace talwen {

struct Talwen;

// The steps of an interactive generation set-up, in their order.

// PDATA.SCR: the project file NAME.`extension` opened on unit 7, IOUT, ISWSRU, ISWLU and
// METOUT from the output switches (the form asks for metric output when `metric_output`;
// else the output is in English units), and NAME.PRN opened on unit 8 when the summary
// report is wanted. False: back to the menu. `where` names the caller in a failure message
// of the form.
bool interactive_outputs(Talwen& run, std::string_view extension, bool metric_output,
                         std::source_location where = std::source_location::current());
// True when the generation writes the summary report (IOUT 2 or 3), the HEC-1 input data
// file (IOUT 1 or 2).
bool summary_wanted(const GlobalState& G);
bool data_file_wanted(const GlobalState& G);
// Reads the header records up to and including the first "KK" card into CARDS, with the
// checks of the "*G" record and their windows (IBATCH 0) or fatal blocks. False: the
// generation ends.
bool read_header(Talwen& run, std::int32_t IBATCH);
// The checks at the first "KK" card: the "IT" card and the "*G" record were there, and a
// 10-day storm runs with HEC-1 version 4.0.1e. False: the generation ends.
bool check_header_records(Talwen& run, std::int32_t IBATCH);
// The total area, the checks of the time step and of the storm start date (as warning
// blocks in the data file), and the time intervals of the run (NMIN) and of the "PI" cards
// (JXMIN).
void settle_header(Talwen& run);
// The HEC-1 header cards to the data file: the held records in their order, "IT" and "IN"
// rebuilt, "*G" left out or, when `in_place_of_g` is given, replaced by the card it writes.
void write_header_cards(Talwen& run, const std::function<void()>& in_place_of_g = {});
// The three project title lines (CTEXT 1-3, 60 columns each) to the summary report.
void write_summary_titles(Talwen& run);
// MINLAG and MAXLAG for the storm length and version of the run.
void set_lag_limits(Talwen& run);
// The end checks of a generation, as comment blocks after the "ZZ" card, then the errors
// window.
void finish_generation(Talwen& run, std::int32_t IBATCH);

// The end checks of both modes: true when the summed area of the subbasins differs from the
// total area; the window that says warnings were written (interactive runs only).
bool areas_differ(const Talwen& run);
void errors_window(Talwen& run, std::int32_t IBATCH);

// TALWEN's generation (menu choice 2, or a batch run). True when it ran to the end of the
// intermediate file; false when it ended in a fatal error (or was left).
bool generate(Talwen& run, std::int32_t& MODE, std::int32_t& IBATCH);

// The error of a value that could not be written (ValueOutOfRange): where it was ("SUMMARY
// LINE" or the card) and for which station.
std::array<std::string, 2> out_of_range_place(const Talwen& run, const ValueOutOfRange& v);
// In generation it is a fatal error: the error window in an interactive run (IBATCH 0), the
// fatal block in the data file of a batch run; NOP is then 6.
void generation_out_of_range(Talwen& run, std::int32_t IBATCH, const ValueOutOfRange& v);

}  // namespace talwen
