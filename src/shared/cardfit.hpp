// Card records whose real fields may take other decimals than their layout gives, in the
// same columns: more decimals where the layout would drop digits that a value has (cards
// written at entry), fewer where a value would not fit (cards written in generation, which
// must never carry asterisks). Used by the record writers of routing reaches and by every
// writer of a HEC-1 card in generation.
#pragma once

#include <initializer_list>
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
// not fit its columns even so (its field then holds asterisks) or is not finite (its field
// then holds the value's text, such as "Inf").
bool format_card(const Layout& layout, std::span<const Value> values, Decimals rule,
                 std::vector<std::string>& records);

// The records of format_card written to `unit`. A value that is not finite, or under
// Decimals::fit one that does not fit its columns in any form, throws ValueOutOfRange and
// writes nothing: a card of generation never carries asterisks, Inf or NaN.
void write_card(UnitTable& units, std::int32_t unit, const Layout& layout,
                std::span<const Value> values, Decimals rule,
                std::source_location where = std::source_location::current());

// A card of the HEC-1 input data file: write_card under Decimals::fit. Every card that
// generation writes with a number on it goes through here.
void write_fitted(UnitTable& units, std::int32_t unit, const Layout& layout,
                  std::span<const Value> values,
                  std::source_location where = std::source_location::current());
void write_fitted(UnitTable& units, std::int32_t unit, const Layout& layout,
                  std::initializer_list<Value> values,
                  std::source_location where = std::source_location::current());

}  // namespace talwen
