// The run clock: SOURCE_DATE_EPOCH as UTC when it is set (reproducible report dates),
// else the local system time with hundredths of a second.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>

#include "context.hpp"

namespace talwen {

namespace {

// Latest moment whose year still has four digits: 9999-12-31 23:59:59 UTC.
constexpr std::int64_t kLastEpochSecond = 253402300799;

ClockReading from_tm(const std::tm& tm, std::int32_t hundredth) {
  ClockReading r;
  r.year = tm.tm_year + 1900;
  r.month = tm.tm_mon + 1;
  r.day = tm.tm_mday;
  r.hour = tm.tm_hour;
  r.minute = tm.tm_min;
  r.second = tm.tm_sec;
  r.hundredth = hundredth;
  return r;
}

}  // namespace

ClockReading read_clock(const std::optional<std::int64_t>& source_date_epoch) {
  using namespace std::chrono;
  if (source_date_epoch) {
    // Clamped to the four-digit years so that the calendar arithmetic stays in range.
    const std::int64_t value = std::clamp<std::int64_t>(*source_date_epoch, 0, kLastEpochSecond);
    const sys_seconds moment{seconds{value}};
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{moment - day};
    ClockReading r;
    r.year = static_cast<int>(date.year());
    r.month = static_cast<std::int32_t>(static_cast<unsigned>(date.month()));
    r.day = static_cast<std::int32_t>(static_cast<unsigned>(date.day()));
    r.hour = static_cast<std::int32_t>(time.hours().count());
    r.minute = static_cast<std::int32_t>(time.minutes().count());
    r.second = static_cast<std::int32_t>(time.seconds().count());
    return r;
  }
  const auto now = system_clock::now();
  const auto whole = floor<seconds>(now);
  const auto hundredth =
      static_cast<std::int32_t>(duration_cast<milliseconds>(now - whole).count() / 10);
  const std::time_t t = system_clock::to_time_t(whole);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr && gmtime_r(&t, &tm) == nullptr) return ClockReading{};
  return from_tm(tm, hundredth);
}

std::optional<std::int64_t> parse_source_date_epoch(const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::string_view s(text);
  if (s.empty()) return std::nullopt;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;  // too large
  return value;
}

}  // namespace talwen
