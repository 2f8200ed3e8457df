// The summary report's detail lines of a subbasin, written by INTER under the subbasin's
// "A" line: its lag data (travel-time reaches, or the basin-n lag with its land-use shares)
// and its land-use shares by soil group.
#pragma once

#include <cstdint>

namespace talwen {

struct Talwen;

// Lag details from LAGCOM when `lag` (the subbasin had "*LN" or "*LC" records), then the
// land-use shares from LUSHR when `shares` (it had "*I" records), on unit 8 under the page
// rule; LINES counts them.
void subbasin_details(Talwen& run, std::int32_t& LINES, std::int32_t METRIC, bool lag, bool shares);

}  // namespace talwen
