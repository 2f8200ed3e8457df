// LAGTIME: the set-up form and its unit letters, the summary file with its title block,
// subbasin lines and 51-line pages, the choice of the lag method, and the file dialogues.
#include "lagtime.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "context.hpp"
#include "dialogue.hpp"
#include "forms.hpp"
#include "header.hpp"
#include "iofail.hpp"
#include "tables.hpp"

namespace talwen {
namespace {

using testing::box_line;
using testing::cmd;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Replies: the set-up form accepted with its four fields, a subbasin form accepted with its
// four fields, and a form left.
std::string setup(std::string_view out, std::string_view metric, std::string_view swl,
                  std::string_view swa) {
  return "FK0\n" + std::string(out) + "\n" + std::string(metric) + "\n" + std::string(swl) + "\n" +
         std::string(swa) + "\n";
}
std::string subbasin(std::string_view sid, std::string_view sa, std::string_view lt = "",
                     std::string_view ii = "N") {
  return "FK0\n" + std::string(sid) + "\n" + std::string(sa) + "\n" + std::string(lt) + "\n" +
         std::string(ii) + "\n";
}
const std::string kLeave = "FK1\n";

// What the calculator sends for the forms.
std::string use(std::string_view form) { return cmd("USE," + std::string(form)) + "\n"; }
std::string screen() { return cmd("SCREEN,*") + "\n"; }
std::string setup_recovers() {
  return cmd("RECOVER,OUT") + "\n" + cmd("RECOVER,METRIC") + "\n" + cmd("RECOVER,SWL") + "\n" +
         cmd("RECOVER,SWA") + "\n";
}
std::string subbasin_recovers() {
  return cmd("RECOVER,SID") + "\n" + cmd("RECOVER,SA") + "\n" + cmd("RECOVER,LT") + "\n" +
         cmd("RECOVER,ISWII") + "\n";
}

// The page heading as HEADER writes it, with the form feed before it when `new_page`.
std::string heading(std::int32_t METRIC, bool new_page) {
  TempDir dir;
  std::istringstream in;
  std::ostringstream out;
  RunContext run(in, out, dir.path());
  run.PAGE.IPAGE = new_page ? 1 : 0;
  run.units.open(8, "H.PRN", OpenStatus::new_file);
  std::int32_t LINES = 0;
  HEADER(run, LINES, METRIC);
  run.units.close(8);
  return read_file(dir / "H.PRN");
}

// The title block of a file written at 9:05 on 5 December 2026.
const std::string kTitle =
    std::string(57, ' ') + "VARNOCK CITY AND COUNTY LAG TIME CALCUALATOR\r\n" +
    std::string(57, ' ') + "SUMMARY OUTPUT          DEC  5, 2026     9: 5\r\n\r\n";

// The two records of a subbasin line: an empty record, the identifier and the area.
std::string subbasin_line(std::string_view sid6, std::string_view area5) {
  return "\r\n      " + std::string(sid6) + "  " + std::string(area5) + "\r\n";
}

struct Calculator {
  explicit Calculator(const TempDir& d) : dir(d), run(in, out, d.path()) {
    run.DATTIM = Dattim{2026, 12, 5, 9, 5};
  }
  // One call of LAGTIME with these replies; returns what it wrote to the console.
  std::string session(const std::string& replies) {
    in.clear();
    in.str(replies);
    out.str("");
    LAGTIME(run);
    run.console.flush();
    return out.str();
  }
  std::string file(std::string_view name) const { return read_file(dir / name); }

  const TempDir& dir;
  std::istringstream in;
  std::ostringstream out;
  RunContext run;
};

TEST(LagTime, LeavingTheSetUpFormReturnsToTheMenu) {
  TempDir dir;
  Calculator calc(dir);
  EXPECT_EQ(calc.session(kLeave), use("NPMAIN.SCR") + screen());
  EXPECT_EQ(calc.run.RUNCOM.BAR, std::string(1, kBar));
  EXPECT_EQ(calc.run.RUNCOM.BELL, std::string(1, kBell));
}

// Each unit system takes its own letters, upper or lower case, alone in the field; any
// other reply shows the form again as it stands (no USE, no message).
TEST(LagTime, UnitLettersOfEachSystem) {
  const struct {
    const char *metric, *swl, *swa;
    bool accepted;
    std::int32_t IAU, ILU;
  } cases[] = {
      {"E", "F", "A", true, 0, 0},  {"E", "m", "s", true, 1, 1},   {"", "f", "a", true, 0, 0},
      {"X", "M", "A", true, 0, 1},  {"M", "M", "H", true, 0, 0},   {"s", "k", "S", true, 1, 1},
      {"m", "m", "h", true, 0, 0},  {"E", "F", "AC", false, 0, 0}, {"E", "F", "H", false, 0, 0},
      {"E", "K", "A", false, 0, 0}, {"M", "F", "A", false, 0, 0},  {"M", "M", "A", false, 0, 0},
      {"E", "", "A", false, 0, 0},  {"E", "F", "", false, 0, 0},   {"E", " F", "A", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.metric) + "/" + c.swl + "/" + c.swa);
    TempDir dir;
    Calculator calc(dir);
    const std::string shown =
        calc.session(setup("NULL", c.metric, c.swl, c.swa) + kLeave + (c.accepted ? kLeave : ""));
    if (c.accepted) {
      EXPECT_EQ(shown, use("NPMAIN.SCR") + screen() + setup_recovers() + use("NLAG1.SCR") +
                           screen() + use("NPMAIN.SCR") + screen());
      EXPECT_EQ(calc.run.RUNCOM.IAU, c.IAU);
      EXPECT_EQ(calc.run.RUNCOM.ILU, c.ILU);
    } else {
      EXPECT_EQ(shown, use("NPMAIN.SCR") + screen() + setup_recovers() + screen());
    }
  }
}

TEST(LagTime, EnglishLettersRefusedInAMetricRunAreTakenOnceTheSystemIsEnglish) {
  TempDir dir;
  Calculator calc(dir);
  EXPECT_EQ(
      calc.session(setup("NULL", "M", "F", "A") + setup("NULL", "E", "F", "A") + kLeave + kLeave),
      use("NPMAIN.SCR") + screen() + setup_recovers() + screen() + setup_recovers() +
          use("NLAG1.SCR") + screen() + use("NPMAIN.SCR") + screen());
}

// The area typed in the entry unit is shown in whole acres (English) or hectares (metric).
TEST(LagTime, SubbasinLineShowsTheAreaInTheHeadingUnit) {
  const struct {
    const char *metric, *swa, *sa, *shown;
  } cases[] = {
      {"E", "S", "1.", "  640"},   {"E", "A", "33.", "   33"}, {"E", "S", "0.5", "  320"},
      {"M", "H", "100.", "  100"}, {"M", "S", "1.", "  100"},  {"E", "S", "200.", "*****"},
      {"E", "A", "0.4", "    0"},  {"E", "A", "0.6", "    1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.metric) + " " + c.swa + " " + c.sa);
    TempDir dir;
    Calculator calc(dir);
    const std::string swl = std::string(c.metric) == "E" ? "F" : "M";
    calc.session(setup("AREAS", c.metric, swl, c.swa) + subbasin("B1", c.sa) + kLeave + kLeave);
    const std::int32_t METRIC = std::string(c.metric) == "E" ? 0 : 1;
    EXPECT_EQ(calc.file("AREAS.PRN"),
              kTitle + heading(METRIC, false) + subbasin_line("B1    ", c.shown));
  }
}

// Lag method "C" or "N" (either case) calls NLAG; any other letter computes no lag. Leaving
// NLAG's first form goes on to the next subbasin.
TEST(LagTime, LagMethodLetterChoosesTheLagForm) {
  const struct {
    const char* lt;
    std::string form;
  } cases[] = {{"N", "NLAG2.SCR"}, {"n", "NLAG2.SCR"}, {"C", "NLAG3.SCR"}, {"c", "NLAG3.SCR"},
               {"", ""},           {"X", ""},          {"NC", "NLAG2.SCR"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lt);
    TempDir dir;
    Calculator calc(dir);
    const bool lag = !c.form.empty();
    const std::string shown =
        calc.session(setup("NULL", "E", "F", "A") + subbasin("B1", "10.", c.lt) +
                     (lag ? kLeave : "") + kLeave + kLeave);
    const std::string title = std::string(" ") + kBar + std::string(30, ' ') + "SUBBASIN B1    \n";
    EXPECT_EQ(shown, use("NPMAIN.SCR") + screen() + setup_recovers() + use("NLAG1.SCR") + screen() +
                         subbasin_recovers() + (lag ? use(c.form) + title + screen() : "") +
                         use("NLAG1.SCR") + screen() + use("NPMAIN.SCR") + screen());
  }
}

TEST(LagTime, MetricTravelTimesUseTheMetricFirstPage) {
  TempDir dir;
  Calculator calc(dir);
  const std::string shown = calc.session(setup("NULL", "S", "M", "H") + subbasin("M1", "10.", "C") +
                                         kLeave + kLeave + kLeave);
  EXPECT_NE(shown.find(use("MNL3.SCR")), std::string::npos);
}

// "NULL" in capitals names no file: nothing is written, however many subbasins there are.
// In lower case it is a file name like any other.
TEST(LagTime, NullNamesNoFileButLowerCaseNullIsAFile) {
  TempDir dir;
  Calculator calc(dir);
  calc.session(setup("NULL", "E", "F", "A") + subbasin("B1", "10.") + subbasin("B2", "20.") +
               kLeave + setup("null", "E", "F", "A") + subbasin("B3", "30.") + kLeave + kLeave);
  EXPECT_FALSE(std::filesystem::exists(dir / "NULL.PRN"));
  EXPECT_EQ(calc.file("null.PRN"), kTitle + heading(0, false) + subbasin_line("B3    ", "   30"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A file named in one pass is closed when its subbasin loop ends; a second pass with
// "NULL" writes nothing to it, and a third file starts without a form feed.
TEST(LagTime, EachPassThroughTheSetUpFormStartsAfresh) {
  TempDir dir;
  Calculator calc(dir);
  calc.session(setup("FIRST", "E", "F", "A") + subbasin("B1", "10.") + kLeave +
               setup("NULL", "E", "F", "A") + subbasin("B2", "20.") + kLeave +
               setup("THIRD", "M", "M", "H") + subbasin("B3", "30.") + kLeave + kLeave);
  EXPECT_EQ(calc.file("FIRST.PRN"), kTitle + heading(0, false) + subbasin_line("B1    ", "   10"));
  EXPECT_EQ(calc.file("THIRD.PRN"), kTitle + heading(1, false) + subbasin_line("B3    ", "   30"));
  EXPECT_EQ(calc.run.PAGE.IPAGE, 0);
}

// 8 lines after the title and heading, 2 per subbasin: subbasins 1 to 21 fill lines 9 to
// 50; the 22nd would need lines 51 and 52 and starts a new page (lines 6 and 7).
TEST(LagTime, TwentySecondSubbasinStartsANewPage) {
  TempDir dir;
  Calculator calc(dir);
  std::string replies = setup("PAGES", "E", "F", "S");
  std::string expected = kTitle + heading(0, false);
  for (int k = 1; k <= 23; ++k) {
    char sid[7];
    std::snprintf(sid, sizeof sid, "S%-5d", k);
    replies += subbasin(sid, "1.");
    if (k == 22) expected += heading(0, true);
    expected += subbasin_line(sid, "  640");
  }
  calc.session(replies + kLeave + kLeave);
  EXPECT_EQ(calc.file("PAGES.PRN"), expected);
}

// An existing summary file goes through the already-exists question: a new name, or return
// to overwrite it.
TEST(LagTime, ExistingSummaryFileIsAskedAbout) {
  const auto exists = [](std::string_view file) {
    return cmd("OPEN,BLANKW.SCR") + "\n\a\n" + std::string(7, '\n') +
           box_line("FILE \"" + std::string(file) + "\" ALREADY EXISTS.") + "\n\n" +
           box_line("ENTER NEW FILE NAME OR PRESS RETURN IF YOU WISH ") + "\n" +
           box_line("TO OVERWRITE THE OLD FILE: ") + cmd("CLOSE,BLANKW.SCR") + "\n";
  };
  {
    TempDir dir;
    write_file(dir / "OLD.PRN", "old contents\r\n");
    Calculator calc(dir);
    EXPECT_EQ(calc.session(setup("OLD", "E", "F", "A") + "\n" + kLeave + kLeave),
              use("NPMAIN.SCR") + screen() + setup_recovers() + exists("OLD.PRN       ") +
                  use("NLAG1.SCR") + screen() + use("NPMAIN.SCR") + screen());
    EXPECT_EQ(calc.file("OLD.PRN"), kTitle + heading(0, false));
  }
  {
    TempDir dir;
    write_file(dir / "OLD.PRN", "old contents\r\n");
    Calculator calc(dir);
    calc.session(setup("OLD", "E", "F", "A") + "NEWER\n" + subbasin("B1", "5.") + kLeave + kLeave);
    EXPECT_EQ(calc.file("OLD.PRN"), "old contents\r\n");
    EXPECT_EQ(calc.file("NEWER.PRN"),
              kTitle + heading(0, false) + subbasin_line("B1    ", "    5"));
  }
}

// A file that can be neither created nor overwritten: FILES says so, and the set-up form
// comes back with its values; nothing is written to a unit that is not open.
TEST(LagTime, SummaryFileThatCannotBeOpenedShowsTheSetUpFormAgain) {
  TempDir dir;
  std::filesystem::create_directory(dir / "BAD.PRN");
  Calculator calc(dir);
  const std::string shown = calc.session(setup("BAD", "E", "F", "A") + "\n\n" +
                                         setup("NULL", "E", "F", "A") + kLeave + kLeave);
  const std::string cannot_open = cmd("OPEN,BLANKE.SCR") + "\n\a\n" + std::string(7, '\n') +
                                  box_line("FILE \"BAD.PRN       \" CANNOT BE OPENED.") + "\n\n" +
                                  box_line("PRESS RETURN TO CONTINUE.") + "\n" +
                                  cmd("CLOSE,BLANKE.SCR") + "\n";
  const std::size_t at = shown.find(cannot_open);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(shown.substr(at + cannot_open.size()), screen() + setup_recovers() + use("NLAG1.SCR") +
                                                       screen() + use("NPMAIN.SCR") + screen());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "BAD.PRN"));
}

// The minute and the day without leading zeros, the month right-justified in ten columns.
TEST(LagTime, TitleBlockDateAndTime) {
  const struct {
    Dattim when;
    const char* line;
  } cases[] = {
      {{2026, 1, 31, 23, 59}, "SUMMARY OUTPUT          JAN 31, 2026    23:59"},
      {{1999, 7, 4, 0, 0}, "SUMMARY OUTPUT          JUL  4, 1999     0: 0"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Calculator calc(dir);
    calc.run.DATTIM = c.when;
    calc.session(setup("T", "E", "F", "A") + kLeave + kLeave);
    const std::string file = calc.file("T.PRN");
    const std::size_t second = file.find("\r\n") + 2;
    EXPECT_EQ(file.substr(second, file.find("\r\n", second) - second),
              std::string(57, ' ') + c.line);
  }
}

TEST(LagTime, EndOfConsoleInputEndsTheRun) {
  TempDir dir;
  Calculator calc(dir);
  EXPECT_THROW(calc.session(setup("NULL", "E", "F", "A") + subbasin("B1", "1.")), IoFailure);
}

// Replies to II's land-use form: the shares by class (outer) and soil group B, C, D
// (inner), then the return in its result window.
struct Share {
  int land_use, soil;
  const char* value;
};
std::string ii_replies(std::initializer_list<Share> shares) {
  std::string s = "FK0\n";
  for (int land_use = 1; land_use <= 18; ++land_use) {
    for (int soil = 1; soil <= 3; ++soil) {
      std::string value;
      for (const Share& x : shares) {
        if (x.land_use == land_use && x.soil == soil) value = x.value;
      }
      s += value + "\n";
    }
  }
  return s + "\n";
}
std::string land_use_line(std::string_view percent3, int land_use, int METRIC,
                          std::string_view soil) {
  return std::string(109, ' ') + std::string(percent3) + "   " +
         std::string(LUNAME(land_use, METRIC + 1)) + std::string(7, ' ') + std::string(soil) +
         "\r\n";
}

// Losses on request: the I&I line with the impervious percent and the loss rate, then a line
// for each land use and soil group whose share of the total rounds to a nonzero percent.
TEST(LagTime, LossRateAndImperviousShareWithTheirLandUseLines) {
  const struct {
    const char* metric;
    std::string shares;
    std::string lines;
  } cases[] = {
      {"E", ii_replies({{9, 2, "1."}}),
       " I&I                  40   0.10\r\n" + land_use_line("100", 9, 0, "C")},
      {"E", ii_replies({{1, 1, "50."}, {18, 3, "50."}}),
       " I&I                  48   0.13\r\n" + land_use_line(" 50", 1, 0, "B") +
           land_use_line(" 50", 18, 0, "D")},
      {"E", ii_replies({{4, 3, ".333"}, {4, 1, ".333"}, {12, 2, ".334"}}),
       " I&I                  60   0.11\r\n" + land_use_line(" 33", 4, 0, "B") +
           land_use_line(" 33", 4, 0, "D") + land_use_line(" 33", 12, 0, "C")},
      {"M", ii_replies({{9, 2, "1."}}),
       " I&I                  40   2.54\r\n" + land_use_line("100", 9, 1, "C")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    TempDir dir;
    Calculator calc(dir);
    const bool english = std::string(c.metric) == "E";
    calc.session(setup("LOSS", c.metric, english ? "F" : "M", "S") + subbasin("B1", "1.", "", "y") +
                 c.shares + kLeave + kLeave);
    EXPECT_EQ(calc.file("LOSS.PRN"), kTitle + heading(english ? 0 : 1, false) +
                                         subbasin_line("B1    ", english ? "  640" : "  100") +
                                         c.lines);
    for (const auto& group : calc.run.SUBEXT.LUSHR) {
      for (float x : group) EXPECT_EQ(x, 0.0f);
    }
  }
}

// Without a summary file II still shows its form and window; nothing is written.
TEST(LagTime, LossesWithoutASummaryFile) {
  TempDir dir;
  Calculator calc(dir);
  const std::string shown =
      calc.session(setup("NULL", "E", "F", "S") + subbasin("B1", "1.", "", "Y") +
                   ii_replies({{9, 2, "1."}}) + kLeave + kLeave);
  EXPECT_NE(shown.find(cmd("USE,II.SCR")), std::string::npos);
  EXPECT_NE(shown.find("Subbasin impervious area equals 40.0 percent."), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            0);
}

}  // namespace
}  // namespace talwen
