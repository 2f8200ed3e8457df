// One program run's state: the shared records, the units, the console and the forms
// client. Routines take it by reference; nothing is kept in globals.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>

#include "console.hpp"
#include "forms.hpp"
#include "records.hpp"
#include "units.hpp"

namespace talwen {

// A moment of the run clock.
struct ClockReading {
  std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, hundredth = 0;
};

// Reads the clock: SOURCE_DATE_EPOCH (seconds since 1970, taken as UTC) when it is set,
// else the local system time.
ClockReading read_clock(const std::optional<std::int64_t>& source_date_epoch);
// Parses a SOURCE_DATE_EPOCH value; nullopt when unset or not a number.
std::optional<std::int64_t> parse_source_date_epoch(const char* text);

struct RunContext {
  RunContext(std::istream& in, std::ostream& out, std::filesystem::path directory = ".")
      : units(std::move(directory)), console(in, out), forms(console) {}

  Runcom RUNCOM;
  Storm STORM;
  Cards CARDS;
  Combst COMBST;
  Dattim DATTIM;
  Page PAGE;
  std::array<float, 288> PREVPI{};
  Subcom SUBCOM;
  Subext SUBEXT;
  Lagcom LAGCOM;
  Stormc STORMC;

  UnitTable units;
  Console console;
  Forms forms;

  std::optional<std::int64_t> source_date_epoch;
  ClockReading now() const { return read_clock(source_date_epoch); }
};

}  // namespace talwen
