// FILES: file names from typed base names, the not-found and already-exists dialogues, the
// batch rules and the failure of the overwrite open, as bytes on the console.
#include "files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue.hpp"
#include "forms.hpp"
#include "iofail.hpp"

namespace talwen {
namespace {

using testing::box_line;

using testing::cmd;
using testing::crlf;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// One window line as it appears on the console: the box character in record columns 3
// and 12 (the line-control blank of column 1 is not shown), the text from column 15.
// A window as shown by FILES: "OPEN", the bell, seven empty lines, the lines (each but a
// stay-on-line last one ending with a line end), "CLOSE".
std::string window(std::string_view file, const std::vector<std::string>& lines,
                   bool question = false) {
  std::string s = cmd("OPEN," + std::string(file)) + "\n\a\n" + std::string(7, '\n');
  for (std::size_t i = 0; i < lines.size(); ++i) {
    s += lines[i];
    if (i + 1 < lines.size() || !question) s += "\n";
  }
  return s + cmd("CLOSE," + std::string(file)) + "\n";
}

std::string not_found(std::string_view file14) {
  return window("BLANKE.SCR", {box_line("FILE \"" + std::string(file14) + "\" NOT FOUND."), "",
                               box_line("PRESS RETURN TO CONTINUE.")});
}

std::string already_exists(std::string_view file14) {
  return window("BLANKW.SCR",
                {box_line("FILE \"" + std::string(file14) + "\" ALREADY EXISTS."), "",
                 box_line("ENTER NEW FILE NAME OR PRESS RETURN IF YOU WISH "),
                 box_line("TO OVERWRITE THE OLD FILE: ")},
                true);
}

std::string cannot_open(std::string_view file14) {
  return window("BLANKE.SCR", {box_line("FILE \"" + std::string(file14) + "\" CANNOT BE OPENED."),
                               "", box_line("PRESS RETURN TO CONTINUE.")});
}

// One call of FILES on a fresh run with the given console replies.
struct Call {
  Call(const TempDir& dir, std::string replies)
      : in(std::move(replies)), run(in, out, dir.path()) {}

  void files(std::string_view ext, std::string_view status, std::int32_t unit = 7,
             std::int32_t batch = 0) {
    FILES(run, NAME, ext, status, unit, IERR, batch);
    run.console.flush();
  }
  std::string opened(std::int32_t unit = 7) {
    return run.units.unit(unit).path().filename().string();
  }

  std::istringstream in;
  std::ostringstream out;
  RunContext run;
  std::string NAME;
  std::int32_t IERR = -1;
};

TEST(Files, BaseNameIsEverythingBeforeTheFirstBlankOrPoint) {
  const struct {
    std::string name;
    std::string file;
  } cases[] = {
      {"PROJ      ", "PROJ.INT"},
      {"PROJ", "PROJ.INT"},  // a shorter text reads as blank-padded
      {"PROJ.OLD  ", "PROJ.INT"},
      {"PROJ OLD  ", "PROJ.INT"},
      {"PR.J X.Y  ", "PR.INT"},
      {"ABCDEFGHIJ", "ABCDEFGHIJ.INT"},
      {"ABCDEFGHIJKL", "ABCDEFGHIJ.INT"},  // only 10 characters are the name
      {"          ", ".INT"},
      {".PROJ     ", ".INT"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_file(dir / c.file, crlf({"KKA"}));
    Call call(dir, "");
    call.NAME = c.name;
    call.files("INT", "OLD");
    EXPECT_EQ(call.IERR, 0) << c.name;
    EXPECT_EQ(call.opened(), c.file) << c.name;
    EXPECT_EQ(call.NAME, c.name);
    EXPECT_EQ(call.out.str(), "") << c.name;
    std::string record;
    ASSERT_EQ(call.run.units.read(7, record), UnitRead::ok);
    EXPECT_EQ(record, "KKA");
  }
}

TEST(Files, MissingOldFileInteractiveShowsTheNotFoundWindowAndReturnsOne) {
  const struct {
    std::string name;
    std::string status;
    std::string shown;
  } cases[] = {
      {"PROJ      ", "OLD", "PROJ.INT      "},
      {"ABCDEFGHIJ", "OLD", "ABCDEFGHIJ.INT"},
      {"PROJ      ", "XYZ", "PROJ.INT      "},  // anything but "NEW" is "OLD"
      {"          ", "OLD", ".INT          "},
      // Control characters of a typed name cannot forge a forms command.
      {std::string("A\x13\xFF") + "B      ", "OLD", "A??B.INT      "},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Call call(dir, "anything\n");
    call.NAME = c.name;
    call.files("INT", c.status);
    EXPECT_EQ(call.IERR, 1);
    EXPECT_EQ(call.out.str(), not_found(c.shown));
    EXPECT_FALSE(call.run.units.is_open(7));
    EXPECT_EQ(call.NAME, c.name);
  }
}

TEST(Files, NewFileThatDoesNotExistIsCreatedWithoutADialogue) {
  TempDir dir;
  Call call(dir, "");
  call.NAME = "OUT.TXT   ";
  call.files("DAT", "NEW", 6);
  EXPECT_EQ(call.IERR, 0);
  EXPECT_EQ(call.opened(6), "OUT.DAT");
  EXPECT_EQ(call.NAME, "OUT.TXT   ");
  EXPECT_EQ(call.out.str(), "");
  EXPECT_TRUE(std::filesystem::exists(dir / "OUT.DAT"));
}

TEST(Files, ExistingNewFileAnsweredWithANameOpensThatNameAndHandsItBack) {
  TempDir dir;
  write_file(dir / "PROJ.INT", crlf({"OLD CONTENTS"}));
  // The answer's first 10 characters are the name; its extension is dropped as well.
  Call call(dir, "OTHER.TXT EXTRA\n");
  call.NAME = "PROJ      ";
  call.files("INT", "NEW");
  EXPECT_EQ(call.IERR, 0);
  EXPECT_EQ(call.out.str(), already_exists("PROJ.INT      "));
  EXPECT_EQ(call.opened(), "OTHER.INT");
  EXPECT_EQ(call.NAME, "OTHER.TXT ");
  call.run.units.write(7, "NEW");
  call.run.units.close(7);
  EXPECT_EQ(read_file(dir / "OTHER.INT"), crlf({"NEW"}));
  EXPECT_EQ(read_file(dir / "PROJ.INT"), crlf({"OLD CONTENTS"}));
}

TEST(Files, ExistingNewFileAnsweredWithReturnIsReplacedUnderTheNameAsPassed) {
  // An answer of blanks only (within its first 10 characters) also means overwrite.
  for (const std::string reply : {"\n", "   \n", "          X\n"}) {
    TempDir dir;
    write_file(dir / "PROJ.PRN", crlf({"OLD CONTENTS", "MORE"}));
    Call call(dir, reply);
    call.NAME = "PROJ.X";
    call.files("PRN", "NEW", 8);
    EXPECT_EQ(call.IERR, 0);
    EXPECT_EQ(call.out.str(), already_exists("PROJ.PRN      "));
    EXPECT_EQ(call.NAME, "PROJ.X");
    call.run.units.write(8, "NEW");
    call.run.units.close(8);
    EXPECT_EQ(read_file(dir / "PROJ.PRN"), crlf({"NEW"}));
  }
}

TEST(Files, EveryExistingNameTypedLeadsToTheWindowAgainNamingThatFile) {
  TempDir dir;
  write_file(dir / "PROJ.INT", crlf({"A"}));
  write_file(dir / "OTHER.INT", crlf({"B"}));
  Call call(dir, "OTHER\n\n");
  call.NAME = "PROJ      ";
  call.files("INT", "NEW");
  EXPECT_EQ(call.IERR, 0);
  EXPECT_EQ(call.out.str(), already_exists("PROJ.INT      ") + already_exists("OTHER.INT     "));
  EXPECT_EQ(call.opened(), "OTHER.INT");
  EXPECT_EQ(call.NAME, "OTHER     ");
  call.run.units.close(7);
  EXPECT_EQ(read_file(dir / "OTHER.INT"), "");
  EXPECT_EQ(read_file(dir / "PROJ.INT"), crlf({"A"}));
}

TEST(Files, EndOfConsoleInputInTheDialogueEndsTheRun) {
  TempDir dir;
  write_file(dir / "PROJ.INT", crlf({"A"}));
  write_file(dir / "OTHER.INT", crlf({"B"}));
  Call call(dir, "OTHER\n");
  call.NAME = "PROJ";
  EXPECT_THROW(call.files("INT", "NEW"), IoFailure);
}

TEST(Files, BatchNewFileIsReplacedSilently) {
  TempDir dir;
  write_file(dir / "PROJ.DAT", crlf({"OLD"}));
  Call call(dir, "");  // nothing to read: a read would end the run
  call.NAME = "PROJ      ";
  call.files("DAT", "NEW", 6, 1);
  EXPECT_EQ(call.IERR, 0);
  EXPECT_EQ(call.out.str(), "");
  EXPECT_EQ(call.NAME, "PROJ      ");
  call.run.units.write(6, "NEW");
  call.run.units.close(6);
  EXPECT_EQ(read_file(dir / "PROJ.DAT"), crlf({"NEW"}));
}

TEST(Files, BatchMissingOldFileWritesTheLineAndStopsWithAFailureStatus) {
  TempDir dir;
  Call call(dir, "");
  call.NAME = "PROJ      ";
  try {
    call.files("INT", "OLD", 7, 1);
    FAIL() << "a missing input file in a batch run ends the run";
  } catch (const PlainStop& stop) {
    EXPECT_NE(stop.status(), 0);
  }
  call.run.console.flush();
  EXPECT_EQ(call.out.str(), "FILE \"PROJ.INT      \" NOT FOUND, RUN ABORTED.\n");
}

// A directory of the file's name can be neither created nor replaced as a file.
TEST(Files, OverwriteThatFailsInteractiveShowsAnErrorAndReturnsOne) {
  TempDir dir;
  std::filesystem::create_directory(dir / "PROJ.INT");
  Call call(dir, "\n\n");
  call.NAME = "PROJ      ";
  call.files("INT", "NEW");
  EXPECT_EQ(call.IERR, 1);
  EXPECT_EQ(call.out.str(), already_exists("PROJ.INT      ") + cannot_open("PROJ.INT      "));
  EXPECT_FALSE(call.run.units.is_open(7));
  EXPECT_EQ(call.NAME, "PROJ      ");
}

TEST(Files, OverwriteThatFailsAfterATypedNameHandsBackTheNameAsPassed) {
  TempDir dir;
  write_file(dir / "PROJ.INT", crlf({"A"}));
  std::filesystem::create_directory(dir / "OTHER.INT");
  Call call(dir, "OTHER\n\n\n");
  call.NAME = "PROJ      ";
  call.files("INT", "NEW");
  EXPECT_EQ(call.IERR, 1);
  EXPECT_EQ(call.out.str(), already_exists("PROJ.INT      ") + already_exists("OTHER.INT     ") +
                                cannot_open("OTHER.INT     "));
  EXPECT_EQ(call.NAME, "PROJ      ");
}

TEST(Files, OverwriteThatFailsInABatchRunWritesTheLineAndStops) {
  TempDir dir;
  std::filesystem::create_directory(dir / "PROJ.DAT");
  Call call(dir, "");
  call.NAME = "PROJ      ";
  try {
    call.files("DAT", "NEW", 6, 1);
    FAIL() << "an output file that cannot be opened in a batch run ends the run";
  } catch (const PlainStop& stop) {
    EXPECT_NE(stop.status(), 0);
  }
  call.run.console.flush();
  EXPECT_EQ(call.out.str(), "FILE \"PROJ.DAT      \" CANNOT BE OPENED, RUN ABORTED.\n");
  EXPECT_FALSE(call.run.units.is_open(6));
}

}  // namespace
}  // namespace talwen
