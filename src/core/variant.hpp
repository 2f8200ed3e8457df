// The few steps in which QDX's generation differs from TALWEN's. INTER and SBASIN take
// them from the run's variant when it has one (QDX's run); TALWEN's run has none, and then
// every step is TALWEN's own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "storm.hpp"

namespace talwen {

struct Talwen;

class GenerationVariant {
 public:
  virtual ~GenerationVariant() = default;

  // What the interpreter does after the step that follows a "*S" record.
  enum class Next {
    card,         // go on with the next card
    end_of_file,  // the file ended: the pass ends, the open subbasin is not generated
    stop          // the generation ends (NOP 6)
  };
  // INTER, right after a subbasin's "*S" record; KKTEXT holds the subbasin's "KK" card.
  virtual Next after_s_record(Talwen& run, const std::string& KKTEXT) = 0;
  // SBASIN: reduces the subbasin's design depths, in place of the reduction by the total
  // basin area (and with none of its checks).
  virtual void reduce(Talwen& run, Depths& D) = 0;
  // SBASIN: the storm pattern as built, before it is compared with the previous
  // subbasin's and written.
  virtual void place(Talwen& run, Pattern& P) = 0;
  // SBASIN: the subbasin's summary line (with the empty line before it), after room for
  // both lines was made on the page; `area` in acres or hectares, `lag` in minutes.
  virtual void write_summary_line(Talwen& run, std::string_view SID, std::int32_t area,
                                  std::int32_t lag) = 0;
};

}  // namespace talwen
