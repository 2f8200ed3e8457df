// Card records whose real fields may take other decimals than their layout gives, in the
// same columns: more decimals where the layout would drop digits that a value has (cards
// written at entry), fewer where a value would not fit (cards written in generation, which
// must never carry asterisks). Used by the record writers of routing reaches and by INTER.
#pragma once

#include <source_location>
#include <span>
#include <string>
#include <vector>

#include "layout.hpp"
#include "units.hpp"

namespace talwen {

enum class Decimals {
  hold,  // the layout's decimals, or more where they drop digits of the value
  fit    // the layout's decimals, or fewer where the value does not fit; then no point
};

// Writes `values` through `layout` (literals, nX, Iw, Fw.d and Aw items without groups or
// slashes; a new record starts from the beginning when values remain) into `records`,
// each Fw.d field adjusted by `rule` within its w columns. Returns false when a value does
// not fit its columns even so (its field then holds asterisks).
bool format_card(const Layout& layout, std::span<const Value> values, Decimals rule,
                 std::vector<std::string>& records);

// The records of format_card written to `unit`.
void write_card(UnitTable& units, std::int32_t unit, const Layout& layout,
                std::span<const Value> values, Decimals rule,
                std::source_location where = std::source_location::current());

}  // namespace talwen
