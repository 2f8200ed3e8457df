// The travel-time method of LAG: the overland, gutter and reach pages with their checks,
// restarts and row limit (entry mode), the same checks as warning blocks on the stored rows
// (compute mode), the sum of the travel times, and the "*LC" records. LAG calls it through
// travel_time_method (lagmethod.hpp) for the lag methods "C" and "c".
#pragma once

#include <cstdint>
#include <string_view>

#include "lagmethod.hpp"

namespace talwen {

// The pages of one accepted entry, which decide how many reach rows the records carry.
struct TravelPages {
  std::int32_t continuation_pages = 0;
  std::int32_t trailing_empty = 0;  // empty rows at the end of the last continuation page
  // Reach rows written to the intermediate file: the rows of every page shown, less the
  // empty rows that end the last one.
  std::int32_t record_rows() const { return 4 + 6 * continuation_pages - trailing_empty; }
};

enum class TravelEntry {
  accepted,  // the user accepted the computed lag (TLAG)
  left       // the user left the first page: LAG shows its method form again
};

// Entry mode: the first page (LAG3.SCR, metric ML3.SCR), continuation pages (LAG3A.SCR,
// ML3A.SCR), the windows, the computation and the result window with its redo. LAGCOM
// holds the entries; `pages` the page counts for the records.
TravelEntry travel_time_entry(LagCall& call, TravelPages& pages);

// Compute mode, on LAGCOM as the interpreter read it from the "*LC" records (NR rows):
// every faulty part or reach is bypassed with its warning block (IOUT as for every block).
void travel_time_compute(LagCall& call);

// The "*LC" head record and one reach record for each row of the accepted pages, on the
// intermediate file (unit 7); METRIC 0 English, else metric.
void write_travel_time_records(RunContext& run, const TravelPages& pages, std::int32_t METRIC);

}  // namespace talwen
