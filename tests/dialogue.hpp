// Helpers for dialogue tests: a fresh directory per test, framed forms commands as the
// program sends them, and whole-file reads and writes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace talwen::testing {

// A new empty directory for one test, removed when the object goes.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "t";
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() /
            ("talwen-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A forms command as it appears on the program's console output, without its line end.
inline std::string cmd(std::string_view text) {
  return "\x13\xFF\x01" + std::string(text) + "\x01";
}

// A window text line as the console shows it: the control blank, the box character in
// record columns 3 and 12, the text from column 15.
inline std::string box_line(std::string_view text) {
  const char bar = static_cast<char>(186);
  return std::string(" ") + bar + std::string(8, ' ') + bar + "  " + std::string(text);
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::filesystem::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

// Joins records with CR LF line ends, as the system writes its files.
inline std::string crlf(std::initializer_list<std::string_view> records) {
  std::string s;
  for (auto r : records) {
    s += r;
    s += "\r\n";
  }
  return s;
}

}  // namespace talwen::testing
