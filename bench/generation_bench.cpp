// Benchmark of a batch generation: TALWEN "'BIG','OUT','Y'" on generated projects of 10,
// 100 and 999 operations, each written once into a temporary directory. Reports the time
// per subbasin and how much the peak memory of the process grew while a case ran, so that
// one sees the cost stay linear and the memory flat as the project grows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "control.hpp"
#include "genproject.hpp"

namespace talwen {
namespace {

namespace fs = std::filesystem;

// A fixed run date, so every run writes the same reports.
constexpr std::int64_t kEpoch = 1700000000;

struct Case {
  std::int32_t N = 0;
  fs::path directory;
  GeneratedProject project;
};

// Peak resident memory of the process so far, in kilobytes.
double peak_rss_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

double file_kb(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? 0.0 : static_cast<double>(size) / 1024.0;
}

// The last non-empty line of the console output: the message that ended a failed run.
std::string last_line(const std::string& text) {
  const std::size_t end = text.find_last_not_of("\r\n");
  if (end == std::string::npos) return {};
  const std::size_t start = text.find_last_of('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start + 1));
}

void batch_generation(benchmark::State& state, const Case& c) {
  const std::vector<std::string> args{"'BIG','OUT','Y'"};
  const double rss_before = peak_rss_kb();
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out;
    const int status = run_talwen(args, in, out, c.directory, kEpoch);
    if (status != 0) {
      const std::string message =
          "TALWEN ended with status " + std::to_string(status) + ": " + last_line(out.str());
      state.SkipWithError(message.c_str());
      break;
    }
    benchmark::DoNotOptimize(out);
  }
  const double subbasins = c.project.subbasins;
  state.counters["subbasins"] = subbasins;
  state.counters["per_subbasin"] = benchmark::Counter(
      subbasins, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["DAT_kB"] = file_kb(c.directory / "OUT.DAT");
  state.counters["PRN_kB"] = file_kb(c.directory / "OUT.PRN");
  state.counters["peak_rss_growth_kB"] = peak_rss_kb() - rss_before;
}

}  // namespace
}  // namespace talwen

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const fs::path root = fs::temp_directory_path() / ("talwen_bench_" + std::to_string(getpid()));
  std::vector<talwen::Case> cases;
  for (const std::int32_t N : {10, 100, 999}) {
    talwen::Case c;
    c.N = N;
    c.directory = root / ("N" + std::to_string(N));
    fs::create_directories(c.directory);
    c.project = talwen::generate_project_file(c.directory, "BIG", N);
    cases.push_back(c);
  }
  // The cases are complete before any is registered: the benchmarks keep references.
  for (const talwen::Case& c : cases) {
    benchmark::RegisterBenchmark(("BatchGeneration/" + std::to_string(c.N)).c_str(),
                                 [&c](benchmark::State& state) { batch_generation(state, c); })
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::error_code ignored;
  fs::remove_all(root, ignored);
  return 0;
}
