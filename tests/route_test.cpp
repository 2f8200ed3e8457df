// Routing reach entry is not available yet: the user is told so and picks the next
// operation; nothing is written to the intermediate file.
#include <gtest/gtest.h>

#include <sstream>

#include "dialogue.hpp"
#include "talwen.hpp"

namespace talwen {
namespace {

using testing::cmd;

struct RouteCase {
  const char* replies;
  std::int32_t nop;
};

class RoutePlaceholder : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RoutePlaceholder, TellsTheUserAndTakesTheNextOperation) {
  testing::TempDir dir;
  std::istringstream in(GetParam().replies);
  std::ostringstream out;
  Talwen run(in, out, dir.path());
  run.RUNCOM.BAR = std::string(1, kBar);
  run.RUNCOM.NOP = 2;
  std::int32_t metric = 0;
  ROUTE(run, metric);
  EXPECT_EQ(run.RUNCOM.NOP, GetParam().nop);
  const std::string bar(1, kBar);
  EXPECT_EQ(out.str().substr(0, out.str().find(cmd("USE,NOP.SCR"))),
            cmd("OPEN,BLANKE.SCR") + "\n\a\n\n\n\n\n\n\n\n " + bar + "        " + bar +
                "  ROUTING REACH ENTRY IS NOT AVAILABLE IN THIS VERSION.\n\n " + bar + "        " +
                bar + "  PRESS RETURN TO CHOOSE ANOTHER OPERATION.\n" + cmd("CLOSE,BLANKE.SCR") +
                "\n");
  EXPECT_TRUE(run.units.is_open(7) == false);
}

INSTANTIATE_TEST_SUITE_P(Choices, RoutePlaceholder,
                         ::testing::Values(RouteCase{"\nFK0\n3\n", 3}, RouteCase{"\nFK1\n", 6}));

}  // namespace
}  // namespace talwen
