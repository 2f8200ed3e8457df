// HEADER: the column heading at the top of every page of the summary report and of the
// lag-time calculator's summary file (unit 8), and the page-break rule its callers apply.
// Used by GLOBAL, SBASIN, INTER, LAGTIME, NLAG and QDX.
#pragma once

#include <cstdint>

#include "context.hpp"

namespace talwen {

// Page lengths of the two paged files.
inline constexpr std::int32_t kSummaryPageLines = 52;     // summary report
inline constexpr std::int32_t kCalculatorPageLines = 51;  // lag-time calculator's file

// Writes the five heading records to unit 8, English when METRIC is 0, metric otherwise,
// after a form-feed record unless this is the first heading since IPAGE was cleared. Sets
// IPAGE to 1 and LINES to 5.
void HEADER(RunContext& run, std::int32_t& LINES, std::int32_t METRIC);

// Makes room for a group of `k` lines that belong together on one page: when LINES + k
// exceeds MAXLIN, writes a new page heading first. Then counts the group into LINES, so the
// caller writes the k lines right after this call.
void reserve_lines(RunContext& run, std::int32_t& LINES, std::int32_t k, std::int32_t MAXLIN,
                   std::int32_t METRIC);

}  // namespace talwen
