// Window texts with the box character.
#include "windows.hpp"

#include <stdexcept>

namespace talwen {

// One pass over the parsed items pairs fields with values by position; literals, spacing and line
// ends take none.
std::vector<Value> window_values(const Layout& text, std::string_view bar,
                                 std::initializer_list<Value> others) {
  std::vector<Value> values;
  const Value* next = others.begin();
  for (const Descriptor& d : text.items()) {
    using Kind = Descriptor::Kind;
    // The pass meets the items of a group once, so a group repeated twice would get only half the
    // values it needs.
    if (d.kind == Kind::group_open && d.repeat != 1) {
      throw std::logic_error("window text with a repeated group");
    }
    if (d.kind != Kind::integer && d.kind != Kind::real && d.kind != Kind::text) continue;
    for (int r = 0; r < d.repeat; ++r) {
      // Width 1 alone marks a box field, so a caller's value never lands in an A1 field.
      if (d.kind == Kind::text && d.width == 1) {
        values.emplace_back(bar);
      } else {
        if (next == others.end()) throw std::logic_error("window text without its value");
        values.push_back(*next++);
      }
    }
  }
  if (next != others.end()) throw std::logic_error("window text with a value too many");
  return values;
}

std::string show_window(RunContext& run, std::string_view window, const Layout& text,
                        std::initializer_list<Value> others, std::source_location where) {
  const std::vector<Value> values = window_values(text, run.RUNCOM.BAR, others);
  return run.forms.show(window, text, values, where);
}

void show_does_not_fit(RunContext& run, std::string_view what, std::string_view card,
                       std::source_location where) {
  static const Layout kWindow(
      R"((///////2X,A1,8X,A1,2X,A," DOES NOT FIT"/2X,A1,8X,A1,2X,"ITS FIELD ON THE """,A,""" CARD."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT."))");
  // The finished value list is bar, bar, what, bar, bar, card, bar, bar. The reply is dropped,
  // since the window offers no choice.
  show_window(run, kErrorWindow, kWindow, {what, card}, where);
}

}  // namespace talwen
