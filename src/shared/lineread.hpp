// Reading one line of text from a stream buffer, bounded in length: used by the console
// and by the file units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ios>
#include <streambuf>
#include <string>

namespace talwen {

// The longest line a read keeps; the rest of a longer line is read past, so that memory
// stays flat for any input. Every record and reply of the system is far shorter.
inline constexpr std::size_t kMaxLineLength = 4096;

struct LineRead {
  std::uint64_t consumed = 0;  // characters taken from the buffer, the LF included
  bool has_line_end = false;   // the line ended in an LF (not at the end of the input)
  bool failed = false;         // the system could not read (a folder, a device error)
};

// Reads the characters up to the next LF into `line` (without the LF), keeping at most
// kMaxLineLength of them. Nothing consumed means the end of the input (or no buffer). A
// read that the system fails (the file buffer reports it by throwing) is `failed`, with the
// line cleared: it is not the end of the input.
inline LineRead read_bounded_line(std::streambuf* buffer, std::string& line) {
  LineRead r;
  line.clear();
  if (buffer == nullptr) return r;
  try {
    for (;;) {
      const int c = buffer->sbumpc();
      if (c == std::char_traits<char>::eof()) break;
      ++r.consumed;
      if (c == '\n') {
        r.has_line_end = true;
        break;
      }
      if (line.size() < kMaxLineLength) line.push_back(static_cast<char>(c));
    }
  } catch (const std::ios_base::failure&) {
    line.clear();
    r.failed = true;
  }
  return r;
}

}  // namespace talwen
