// Window texts with the box character: every A1 field of a window text holds the box
// character of the run, the other fields take the caller's values in order.
#pragma once

#include <initializer_list>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "context.hpp"
#include "layout.hpp"

namespace talwen {

// The values of a window text: every A1 field holds the box character `bar`, the other
// fields take `others` in order. A text with a repeated group, or with more or fewer
// fields than values, is a programming error and throws std::logic_error.
std::vector<Value> window_values(const Layout& text, std::string_view bar,
                                 std::initializer_list<Value> others = {});

// Shows a message window whose A1 fields hold the box character; returns the reply.
// `where` names the caller in a failure message.
std::string show_window(RunContext& run, std::string_view window, const Layout& text,
                        std::initializer_list<Value> others = {},
                        std::source_location where = std::source_location::current());

// The error window of a value that its record cannot hold: "<what> DOES NOT FIT" and
// "ITS FIELD ON THE "<card>" CARD.", then one reply. The caller shows its form again with
// the user's values, so nothing is written until every value fits.
void show_does_not_fit(RunContext& run, std::string_view what, std::string_view card,
                       std::source_location where = std::source_location::current());

// True when a window reply asks for a redo: its first character is "1".
inline bool redo_reply(std::string_view reply) { return !reply.empty() && reply.front() == '1'; }

// True when a window reply asks for a redo with "1" alone: its first four characters,
// filled with blanks, are "1" and three blanks.
inline bool redo_alone(std::string_view reply) { return fixed_text(reply, 4) == "1   "; }

}  // namespace talwen
