// HEADER: the five heading records of a summary page, the form-feed rule and the page
// break before a group of lines.
#include "header.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dialogue.hpp"

namespace talwen {
namespace {

using testing::read_file;
using testing::TempDir;

// A record with each text starting at its column (column 1 is the first character).
std::string at_columns(const std::vector<std::pair<std::size_t, std::string>>& texts) {
  // Columns must be given in ascending order, and each text must end before the next one starts,
  // because resize() cuts a record that is already longer. In record 1, "SUBBASIN DATA" fills
  // columns 13 to 25, then the resize to 62 adds 37 blanks before column 63.
  std::string record;
  for (const auto& [column, text] : texts) {
    record.resize(column - 1, ' ');
    record += text;
  }
  return record;
}

// Expected text of one complete heading. The metric flag changes only unit labels in record 4.
// "L(m)" is one character shorter than "L(ft)", but the next text has its own fixed column, so the
// record lengths hold for both unit systems.
std::string heading(bool metric) {
  const std::string record1 = at_columns({{13, "SUBBASIN DATA"},
                                          {63, "CONVEYANCE SYSTEM DATA"},
                                          {115, "LAND USE - SOIL TYPE - CHANNEL/FLOODPLAIN"}});
  const std::string record3 = at_columns({{3, "Operation"},
                                          {16, "Area"},
                                          {23, "%"},
                                          {29, "i"},
                                          {35, "Lag"},
                                          {45, "Overland Flow"},
                                          {66, "Gutter Flow"},
                                          {88, "Channel/Pipe Flow"},
                                          {150, "Soil Type/"}});
  const std::string length = metric ? "L(m)" : "L(ft)";
  const std::string record4 = at_columns({{2, "Type"},
                                          {9, "I.D."},
                                          {16, metric ? "(ha)" : "(ac)"},
                                          {22, "Imp"},
                                          {26, metric ? "(mm/hr)" : "(in/hr)"},
                                          {34, "(min)"},
                                          {44, "Land Use"},
                                          {59, "S"},
                                          {66, length},
                                          {76, "S"},
                                          {81, "T"},
                                          {86, "n"},
                                          {92, length},
                                          {101, "S"},
                                          {107, "D/W"},
                                          {114, "%"},
                                          {128, "Land Use"},
                                          {150, "Channelization"}});
  const std::string record5 = at_columns(
      {{1, std::string(38, '-')}, {41, std::string(70, '-')}, {113, std::string(51, '-')}});
  // The lengths check the column tables above: the last text of record 1 starts at column 115 and
  // has 41 characters, so 114 + 41 = 155.
  EXPECT_EQ(record1.size(), 155u);
  EXPECT_EQ(record3.size(), 159u);
  EXPECT_EQ(record4.size(), 163u);
  EXPECT_EQ(record5.size(), 163u);
  // The doubled line end after record 1 makes the blank record 2, which brings the heading to five
  // lines.
  return record1 + "\r\n\r\n" + record3 + "\r\n" + record4 + "\r\n" + record5 + "\r\n";
}

struct Report {
  explicit Report(const TempDir& dir) : run(in, out, dir.path()) {
    run.units.open(8, "R.PRN", OpenStatus::new_file);
  }
  std::string close(const TempDir& dir) {
    run.units.close(8);
    return read_file(dir / "R.PRN");
  }
  // The streams are declared before run because members are constructed in declaration order and
  // run's constructor takes both.
  std::istringstream in;
  std::ostringstream out;
  RunContext run;
};

TEST(Header, FirstHeadingHasNoFormFeedAndEveryLaterOneHas) {
  TempDir dir;
  Report report(dir);
  // A start value other than 0 shows that HEADER sets the line count afresh instead of adding its
  // five lines to it.
  std::int32_t LINES = 40;
  HEADER(report.run, LINES, 0);
  EXPECT_EQ(LINES, 5);
  EXPECT_EQ(report.run.PAGE.IPAGE, 1);
  LINES = 52;
  HEADER(report.run, LINES, 0);
  EXPECT_EQ(LINES, 5);
  // The form feed is a record of its own, a blank and \f, and is not counted in LINES.
  EXPECT_EQ(report.close(dir), heading(false) + " \f\r\n" + heading(false));
  EXPECT_EQ(report.out.str(), "");
}

TEST(Header, AnyNonZeroMetricGivesTheMetricHeading) {
  // The values 2 and -1 would expose a test for METRIC == 1 or METRIC > 0.
  for (const std::int32_t METRIC : {1, 2, -1}) {
    TempDir dir;
    Report report(dir);
    std::int32_t LINES = 0;
    HEADER(report.run, LINES, METRIC);
    EXPECT_EQ(LINES, 5);
    EXPECT_EQ(report.close(dir), heading(true)) << METRIC;
  }
}

TEST(Header, ClearedPageFlagStartsTheNextReportWithoutAFormFeed) {
  TempDir dir;
  Report report(dir);
  std::int32_t LINES = 0;
  HEADER(report.run, LINES, 0);
  report.run.PAGE.IPAGE = 0;
  HEADER(report.run, LINES, 1);
  EXPECT_EQ(report.close(dir), heading(false) + heading(true));
}

TEST(Header, GroupGoesToANewPageOnlyWhenItWouldOverflow) {
  // A heading is due when lines + k > maxlin, and the count then becomes 5 + k: 51 + 2 = 53
  // exceeds 52, giving 7. Otherwise it is lines + k.
  const struct {
    std::int32_t lines, k, maxlin;
    bool heading;
    std::int32_t after;
  } cases[] = {
      {50, 2, 52, false, 52},  // 52 is not greater than 52
      {51, 2, 52, true, 7},   {52, 1, 52, true, 6},
      {49, 2, 51, false, 51},  // the calculator's page
      {50, 2, 51, true, 7},   {5, 0, 52, false, 5},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Report report(dir);
    // With a page already begun, the expected heading follows a form feed.
    report.run.PAGE.IPAGE = 1;
    std::int32_t LINES = c.lines;
    reserve_lines(report.run, LINES, c.k, c.maxlin, 0);
    EXPECT_EQ(LINES, c.after) << c.lines << " + " << c.k;
    // An empty file when the group fits shows that reserve_lines counts the group's lines but
    // writes none of them.
    EXPECT_EQ(report.close(dir), c.heading ? " \f\r\n" + heading(false) : "")
        << c.lines << " + " << c.k;
  }
}

}  // namespace
}  // namespace talwen
