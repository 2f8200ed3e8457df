// Large valid intermediate files for the generation benchmark: a header and N operations,
// mostly subbasins with a combine point every few of them, ending with "ZZ". Every record
// goes through the intermediate-file writers, so the file is what TALWEN itself writes for
// such a project. The same N always gives the same file, on every platform.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "units.hpp"

namespace talwen {

// The largest project: operation counters of the state record hold at most 999.
inline constexpr std::int32_t kMaxGeneratedOperations = 999;
// The "*G" record holds at most 99 expected subbasins; larger projects carry 99 there.
inline constexpr std::int32_t kMaxExpectedSubbasins = 99;

// The storm of every generated project: 100 years (IRI 6), 24 hours (ILS 3), HEC-1
// version 4.0.1e, English units with areas in square miles and lengths in feet.
inline constexpr std::int32_t kGeneratedRecurrence = 100;
inline constexpr std::int32_t kGeneratedStormHours = 24;
inline constexpr std::int32_t kGeneratedVersion = 2;

// What a generated file holds.
struct GeneratedProject {
  std::int32_t operations = 0;
  std::int32_t subbasins = 0;
  std::int32_t combines = 0;
  std::int32_t expected = 0;  // `NS` of the "*G" record
  float total_area = 0;       // square miles: the "*G" total, the exact sum of the "BA" areas
};

// Writes the project of `N` operations (1 to 999) to `unit`, which is open for writing and
// positioned where the header goes. Throws std::invalid_argument for another `N`.
GeneratedProject write_generated_project(UnitTable& units, std::int32_t unit, std::int32_t N);

// Writes NAME.INT in `directory`, replacing a file of that name. `name` is a base name as
// TALWEN takes it: 1 to 10 characters, none of them a blank, a point or a path separator.
// Throws std::invalid_argument for a bad `N` or `name`, IoFailure when the file cannot be
// written.
GeneratedProject generate_project_file(const std::filesystem::path& directory,
                                       std::string_view name, std::int32_t N);

}  // namespace talwen
