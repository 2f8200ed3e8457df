// The fixed tables that SBASIN, II, LAG, INTER, GLOBAL, QDX and RENVEX share: the design
// depth, elevation, storm pattern and dimensionless unit-graph tables (PTABLE), the land-use
// class names (LUNAME), the recurrence intervals in years (IRTAB), the storm-length, time
// step and lag-limit tables by storm length, the months, and the soil letters.
// All values are constant; the tables are indexed from 1, as they are numbered (PTABLE
// through operator(), whose out-of-range indexes throw std::out_of_range).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace talwen {

// A table of N reals indexed 1..N: T(i) is entry i.
template <std::size_t N>
struct Table1 {
  std::array<float, N> v;

  constexpr float operator()(std::int32_t i) const { return v.at(static_cast<std::size_t>(i - 1)); }
  static constexpr std::int32_t size() { return static_cast<std::int32_t>(N); }
  constexpr auto begin() const { return v.begin(); }
  constexpr auto end() const { return v.end(); }
};

// A table of R by C reals indexed (1..R, 1..C): T(i, j) is row i, column j.
template <std::size_t R, std::size_t C>
struct Table2 {
  std::array<std::array<float, C>, R> v;

  constexpr float operator()(std::int32_t i, std::int32_t j) const {
    return v.at(static_cast<std::size_t>(i - 1)).at(static_cast<std::size_t>(j - 1));
  }
  static constexpr std::int32_t rows() { return static_cast<std::int32_t>(R); }
  static constexpr std::int32_t columns() { return static_cast<std::int32_t>(C); }
};

// Design storm and unit-graph tables. Durations d = 1..13 are 5, 10, 15, 30 minutes, 1, 2,
// 3, 6, 12, 24, 36 hours, 5 and 10 days; recurrence intervals IRI = 1..8 are 2, 5, 10,
// 25, 50, 100, 200, 500 years.
struct Ptable {
  // DEPTAB(d, IRI): design depth in inches for duration d and recurrence interval IRI.
  Table2<13, 8> DEPTAB;
  // ELVTAB(IRI, d): zone-3 depth change in inches per 1000 feet of elevation. Note the
  // order: recurrence interval first, duration second.
  Table2<8, 13> ELVTAB;
  // UGRAPH(j): dimensionless unit graph, entry j at 5 x j percent of the lag time; peak
  // 20.00 at j = 16.
  Table1<120> UGRAPH;
  // PATn(i): percent of the storm depth falling in hour i of the 36-hour, 5-day and
  // 10-day storms; each sums to 100.
  Table1<36> PAT36;
  Table1<120> PAT120;
  Table1<240> PAT240;
};

extern const Ptable PTABLE;

// IRTAB: the recurrence intervals in years; the position (1 to 8) is the index IRI of the
// tables.
inline constexpr std::array<std::int32_t, 8> IRTAB = {2, 5, 10, 25, 50, 100, 200, 500};

// The index IRI 1 to 8 of a recurrence interval in years, 0 when it is not supported.
constexpr std::int32_t recurrence_index(std::int32_t years) {
  for (std::size_t k = 0; k < IRTAB.size(); ++k) {
    if (IRTAB[k] == years) return static_cast<std::int32_t>(k + 1);
  }
  return 0;
}

// Entry i (1-based) of a table; the callers have checked the index.
template <typename T, std::size_t N>
T at(const std::array<T, N>& table, std::int32_t i) {
  return table.at(static_cast<std::size_t>(i - 1));
}
template <typename T, std::size_t R, std::size_t C>
T at(const std::array<std::array<T, C>, R>& table, std::int32_t i, std::int32_t j) {
  return table.at(static_cast<std::size_t>(i - 1)).at(static_cast<std::size_t>(j - 1));
}

// The 1-based index of `value` in `table`, 0 when it is not there.
template <typename T, std::size_t N>
std::int32_t index_of(const std::array<T, N>& table, const T& value) {
  for (std::size_t i = 0; i < N; ++i) {
    if (table[i] == value) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

// Storm tables of a project and of its generation, by storm-length index ILS 1..6: 6, 12,
// 24, 36 hours, 5, 10 days.
inline constexpr std::array<std::int32_t, 6> LSTAB = {6, 12, 24, 36, 5, 10};
// By version IVER 1..2 (row) and ILS (column): minutes, ordinates. Version 1 never runs a
// 10-day storm.
inline constexpr std::array<std::array<std::int32_t, 6>, 2> NMINTAB = {
    {{2, 3, 5, 10, 30, 0}, {1, 2, 2, 2, 5, 10}}};
inline constexpr std::array<std::array<std::int32_t, 6>, 2> NQTAB = {
    {{300, 300, 300, 300, 300, 0}, {500, 500, 1000, 1500, 1750, 1750}}};
// By ILS: time interval of the "PI" cards, minutes.
inline constexpr std::array<std::int32_t, 6> JXTAB = {5, 5, 5, 60, 60, 60};
// Lag limits by ILS: minimum in minutes; recommended maximum in hours by IVER (row).
inline constexpr std::array<std::int32_t, 6> MINLAGTAB = {5, 5, 5, 5, 5, 5};
inline constexpr std::array<std::array<float, 6>, 2> MAXLAGTAB = {
    {{1.5f, 2.0f, 3.0f, 7.0f, 20.0f, 20.0f}, {1.5f, 3.0f, 3.0f, 3.0f, 7.0f, 14.0f}}};
// DURLAB: 1 for storms in hours, 2 for storms in days.
inline constexpr std::array<std::string_view, 2> DURLAB = {"Hours", "Days "};
// The unit word of storm length ILS: "Hours" for the storms in hours (1..4), else "Days ".
constexpr std::string_view duration_label(std::int32_t ILS) { return DURLAB[ILS <= 4 ? 0 : 1]; }

// Months: as the "IT" card holds them (either case), their names as the summary's title
// block and the start-date warning write them, and their days.
inline constexpr std::array<std::string_view, 24> MONTHS = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC",
    "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
inline constexpr std::array<std::string_view, 12> MONTHNAME = {
    "   JANUARY", "  FEBRUARY", "     MARCH", "     APRIL", "       MAY", "      JUNE",
    "      JULY", "    AUGUST", " SEPTEMBER", "   OCTOBER", "  NOVEMBER", "  DECEMBER"};
inline constexpr std::array<std::int32_t, 12> DAYTAB = {31, 28, 31, 30, 31, 30,
                                                        31, 31, 30, 31, 30, 31};

// The name of month 1..12 (the clock always gives 1..12).
inline std::string_view month_name(std::int32_t month) {
  return month >= 1 && month <= 12 ? at(MONTHNAME, month) : MONTHNAME[0];
}

// Land-use classes 1..18, from the most to the least impervious.
inline constexpr std::int32_t kLandUseClasses = 18;
// Every class name is exactly this long, blank-padded.
inline constexpr std::size_t kLandUseNameLength = 29;

// LUNAME(I, column): name of land-use class I = 1..18; column 1 gives residential
// densities per acre (English runs), column 2 per hectare (metric runs), so the column
// is METRIC + 1. The text is always 29 characters, with its trailing blanks.
std::string_view LUNAME(std::int32_t I, std::int32_t column);

// CFNAME(J): name of the drainage condition J of a basin-n share, 1 developed, 2 natural.
std::string_view CFNAME(std::int32_t J);

// SOILS(J): letter of hydrologic soil group J = 1..3.
std::string_view SOILS(std::int32_t J);

// Soil group 1, 2, 3 of a soil letter B, C, D (either case); 0 for any other letter.
std::size_t soil_group(std::string_view letter);

// UNLAB(METRIC + 1, IAU + 1): label of the unit of shares entered as areas, 8 characters:
// "ACRES.  ", "SQ MI.  " (English), "HECTARES", "SQ KM.  " (metric).
std::string_view UNLAB(std::int32_t unit_system, std::int32_t area_unit);

}  // namespace talwen
