// Helpers for dialogue tests: a fresh directory per test, framed forms commands as the
// program sends them, and whole-file reads and writes.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

// Forms commands as the program sends them, each on its own line.
inline std::string commands(std::initializer_list<std::string_view> texts) {
  std::string s;
  for (auto t : texts) s += cmd(t) + "\n";
  return s;
}

// A message window as the console shows it: "OPEN", the bell record of the error and
// warning windows, `empty` empty lines, the lines ("" for an empty one, the others through
// box_line), "CLOSE". The last line of a question stays on its line for the reply.
inline std::string shown_window(std::string_view name, int empty,
                                std::initializer_list<std::string_view> lines,
                                bool question = false) {
  std::string s = cmd("OPEN," + std::string(name)) + "\n";
  if (name == "BLANKE.SCR" || name == "BLANKW.SCR") s += "\a\n";
  s += std::string(static_cast<std::size_t>(empty), '\n');
  std::size_t k = 0;
  for (auto l : lines) {
    ++k;
    s += l.empty() ? std::string() : box_line(l);
    if (!(question && k == lines.size())) s += '\n';
  }
  return s + cmd("CLOSE," + std::string(name)) + "\n";
}

// The error window of a value that its record cannot hold.
inline std::string fit_window(std::string_view what, std::string_view card) {
  const std::string first = std::string(what) + " DOES NOT FIT";
  const std::string second = "ITS FIELD ON THE \"" + std::string(card) + "\" CARD.";
  return shown_window("BLANKE.SCR", 7, {first, second, "", "PRESS RETURN TO CORRECT."});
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

// A console text with the line numbers of failure messages made "N".
inline std::string without_line_numbers(std::string text) {
  const std::string mark = " AT LINE ";
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
    const std::size_t digits = at + mark.size();
    std::size_t end = digits;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    text.replace(digits, end - digits, "N");
  }
  return text;
}

// A file whose every read fails with a device error (EIO): a process's own memory read from
// offset 0, which is never mapped. Empty on a system where it does not fail so.
inline std::filesystem::path file_that_fails_to_read() {
  const std::filesystem::path memory = "/proc/self/mem";
  const int fd = ::open(memory.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char byte = 0;
  const bool fails = ::read(fd, &byte, 1) < 0 && errno == EIO;
  ::close(fd);
  return fails ? memory : std::filesystem::path();
}

}  // namespace talwen::testing
