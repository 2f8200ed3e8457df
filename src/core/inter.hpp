// INTER: the interpreter that turns the operations of an intermediate file into HEC-1 cards
// and summary lines.
#pragma once

#include <cstdint>
#include <string>

namespace talwen {

struct Talwen;

void INTER(Talwen& run, std::int32_t& MODE, std::string& KKTEXT, std::int32_t& IOUT,
           std::int32_t& LINES, std::int32_t& IWARN, std::int32_t& ISWSRU, std::int32_t& IBATCH,
           std::int32_t& METRIC, std::int32_t& METOUT);

}  // namespace talwen
