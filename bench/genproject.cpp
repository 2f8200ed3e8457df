// Generator of large projects: plans the operations first (the "*G" record needs the total
// area before any operation is written), then writes the header, the operations and "ZZ".
#include "genproject.hpp"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "intfile.hpp"
#include "iofail.hpp"

namespace talwen {
namespace {

constexpr std::uint32_t kSeed = 19940601u;

// Header values of the storm: NMINTAB, NQTAB and JXTAB for version 2 and 24 hours, and the
// initial loss LOSS for 100 years, as TALWEN writes them for a new project.
constexpr std::int32_t kStormIndex = 3;  // ILS of 24 hours
constexpr std::int32_t kTimeInterval = 2;
constexpr std::int32_t kOrdinates = 1000;
constexpr std::int32_t kPiInterval = 5;
constexpr std::int32_t kPrintOption = 3;
constexpr float kInitialLoss = 0.10f;

struct Subbasin {
  std::int32_t IZ = 0;
  std::int32_t IE = 0;                // feet
  std::int32_t lag_hundredths = 0;    // hours x 100
  std::int32_t area_thousandths = 0;  // square miles x 1000
  std::int32_t loss_hundredths = 0;   // inches per hour x 100
  std::int32_t impervious = 0;        // percent
};

struct Operation {
  bool combine = false;
  std::int32_t number = 0;  // 1-based among the operations of its kind
  Subbasin subbasin;
  std::int32_t NSB = 0;  // hydrographs combined
};

// A whole number from lo to hi. The engine's output sequence is fixed by the C++ standard;
// the distributions of <random> are not, so the reduction is spelled out here.
std::int32_t draw(std::mt19937& engine, std::int32_t lo, std::int32_t hi) {
  const auto span = static_cast<std::uint32_t>(hi - lo + 1);
  return lo + static_cast<std::int32_t>(engine() % span);
}

// A mix of small, medium and large urban subbasins; the lag grows with the area and stays
// well inside the limits of a 24-hour storm with version 2 (5 minutes to 3 hours).
Subbasin plan_subbasin(std::mt19937& engine) {
  Subbasin s;
  s.IZ = draw(engine, 1, 3);
  s.IE = s.IZ == 3 ? draw(engine, 100, 500) : draw(engine, 10, 400);
  const std::int32_t size_class = draw(engine, 1, 10);
  if (size_class <= 5) {
    s.area_thousandths = draw(engine, 20, 250);
  } else if (size_class <= 9) {
    s.area_thousandths = draw(engine, 251, 1200);
  } else {
    s.area_thousandths = draw(engine, 1201, 4000);
  }
  s.lag_hundredths = 10 + s.area_thousandths / 40 + draw(engine, 0, 25);
  s.loss_hundredths = draw(engine, 5, 60);
  s.impervious = draw(engine, 5, 90);
  return s;
}

// Groups of 2 to 5 subbasins, each closed by a combine of the group with the hydrograph of
// the previous combine; the last operation combines what is outstanding when it can. A
// combine so never asks for more hydrographs than are outstanding, nor for more than 9.
std::vector<Operation> plan_operations(std::int32_t N) {
  std::mt19937 engine(kSeed);
  std::vector<Operation> plan;
  plan.reserve(static_cast<std::size_t>(N));
  std::int32_t subbasins = 0;
  std::int32_t combines = 0;
  std::int32_t outstanding = 0;
  std::int32_t since_combine = 0;
  std::int32_t group = draw(engine, 2, 5);
  for (std::int32_t i = 0; i < N; ++i) {
    const bool last = i == N - 1;
    Operation op;
    if (since_combine >= group || (last && outstanding >= 2)) {
      op.combine = true;
      op.number = ++combines;
      op.NSB = outstanding;
      outstanding = 1;
      since_combine = 0;
      group = draw(engine, 2, 5);
    } else {
      op.number = ++subbasins;
      op.subbasin = plan_subbasin(engine);
      ++outstanding;
      ++since_combine;
    }
    plan.push_back(op);
  }
  return plan;
}

// A prefix and a three-digit number: "SB007".
std::string numbered(std::string_view prefix, std::int32_t n) {
  std::string digits = std::to_string(n);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return std::string(prefix) + digits;
}

// Thousandths as a decimal text: 12345 -> "12.345".
std::string thousandths_text(std::int64_t value) {
  std::string fraction = std::to_string(value % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return std::to_string(value / 1000) + "." + fraction;
}

void check_operations(std::int32_t N) {
  if (N < 1 || N > kMaxGeneratedOperations) {
    throw std::invalid_argument("the number of operations must be 1 to 999, not " +
                                std::to_string(N));
  }
}

}  // namespace

GeneratedProject write_generated_project(UnitTable& units, std::int32_t unit, std::int32_t N) {
  check_operations(N);
  const std::vector<Operation> plan = plan_operations(N);

  GeneratedProject project;
  project.operations = N;
  std::int64_t area_thousandths = 0;
  for (const Operation& op : plan) {
    if (op.combine) {
      ++project.combines;
    } else {
      ++project.subbasins;
      area_thousandths += op.subbasin.area_thousandths;
    }
  }
  project.expected = std::min(project.subbasins, kMaxExpectedSubbasins);
  // At most 999 x 4000 thousandths, a whole number that a float holds exactly; the quotient
  // prints with F10.3 as those same thousandths.
  project.total_area = static_cast<float>(area_thousandths) / 1000.0f;

  write_id_card(units, unit, "LARGE GENERATED PROJECT OF " + std::to_string(N) + " OPERATIONS");
  write_id_card(units, unit,
                std::to_string(project.subbasins) + " SUBBASINS, " +
                    std::to_string(project.combines) + " COMBINE POINTS, " +
                    thousandths_text(area_thousandths) + " SQUARE MILES");
  write_id_card(units, unit, "100-YEAR 24-HOUR STORM, HEC-1 VERSION 4.0.1e");
  ItCard it;
  it.NMIN = kTimeInterval;
  it.start_day = 15;
  it.month = "JUN";
  it.year = 94;
  it.start_time = 1;
  it.NQ = kOrdinates;
  write_it_card(units, unit, it);
  write_io_card(units, unit, kPrintOption);
  write_in_card(units, unit, kPiInterval);
  GRecord g;
  g.IR = kGeneratedRecurrence;
  g.LS = kGeneratedStormHours;
  g.NS = project.expected;
  g.TBA = project.total_area;
  g.area_label = "SM";
  g.length_label = "FT";
  g.IVER = kGeneratedVersion;
  write_g_record(units, unit, g, kStormIndex);

  for (const Operation& op : plan) {
    if (op.combine) {
      write_kk_card(units, unit, numbered("CP", op.number));
      write_hc_card(units, unit, op.NSB);
      continue;
    }
    const Subbasin& s = op.subbasin;
    write_kk_card(units, unit, numbered("SB", op.number));
    write_km_card(
        units, unit,
        "GENERATED SUBBASIN " + std::to_string(op.number) + ", ZONE " + std::to_string(s.IZ));
    write_s_record(units, unit, SRecord{s.IZ, s.IE, static_cast<float>(s.lag_hundredths) / 100.0f},
                   0);
    write_ba_card(units, unit, static_cast<float>(s.area_thousandths) / 1000.0f);
    write_lu_card(units, unit,
                  LuCard{kInitialLoss, static_cast<float>(s.loss_hundredths) / 100.0f,
                         static_cast<float>(s.impervious)});
  }
  write_zz_card(units, unit);
  return project;
}

GeneratedProject generate_project_file(const std::filesystem::path& directory,
                                       std::string_view name, std::int32_t N) {
  if (name.empty() || name.size() > 10 || name.find_first_of(" ./\\") != std::string_view::npos) {
    throw std::invalid_argument(
        "the project name must be 1 to 10 characters without blanks, "
        "points or path separators: \"" +
        std::string(name) + "\"");
  }
  check_operations(N);
  constexpr std::int32_t kUnit = 7;
  UnitTable units(directory);
  if (!units.open(kUnit, std::string(name) + ".INT", OpenStatus::overwrite)) {
    throw IoFailure(IoError::cannot_open, "OPEN", kUnit);
  }
  const GeneratedProject project = write_generated_project(units, kUnit, N);
  units.close(kUnit);
  return project;
}

}  // namespace talwen
