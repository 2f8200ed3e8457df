// Record files by unit number, the input/output failure message and the run clock.
#include "units.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "context.hpp"
#include "dialogue.hpp"
#include "iofail.hpp"

namespace talwen {
namespace {

namespace fs = std::filesystem;

// Each test works in a directory of its own: the tests run in parallel.
class UnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("talwen-units-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string bytes(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Names in the directory: shows a temporary file left behind or made too early.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> read_all(UnitTable& units, std::int32_t number) const {
    std::vector<std::string> records;
    std::string record;
    while (units.read(number, record) == UnitRead::ok) records.push_back(record);
    return records;
  }

  fs::path dir_;
};

using Names = std::vector<std::string>;

TEST_F(UnitsTest, WrittenRecordsEndWithCrLf) {
  {
    UnitTable units(dir_);
    ASSERT_TRUE(units.open(6, "OUT.DAT", OpenStatus::new_file));
    units.write(6, "ID  TITLE");
    units.write(6, "");
    units.write(6, "ZZ");
    units.close(6);
  }
  EXPECT_EQ(bytes("OUT.DAT"), "ID  TITLE\r\n\r\nZZ\r\n");
}

TEST_F(UnitsTest, ReadsEveryLineEnd) {
  struct Case {
    const char* contents;
    Names records;
  };
  const Case cases[] = {
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\nB\n", {"A", "B"}},
      {"A\r\nB", {"A", "B"}},          // last line without an end
      {"A\nB\r\nC", {"A", "B", "C"}},  // mixed
      {"", {}},
      {"\r\n\r\n", {"", ""}},
      {"A\rB\r\n", {"A\rB"}},    // a CR inside a record is part of it
      {"A\r\nB\r", {"A", "B"}},  // CR LF cut after its CR
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.contents)));
    put("IN.INT", c.contents);
    UnitTable units(dir_);
    ASSERT_TRUE(units.open(7, "IN.INT", OpenStatus::old_file));
    EXPECT_EQ(read_all(units, 7), c.records);
    std::string record = "left over";
    EXPECT_EQ(units.read(7, record), UnitRead::end_of_file);  // and again: still the end
    EXPECT_EQ(record, "");
  }
}

// A sequence of operations on an old file and the file's bytes after close. Operations:
// "r:X" read, expecting X; "r$" read, expecting the end; "b" backspace; "R" rewind;
// "w:X" write X.
struct Script {
  const char* name;
  std::string initial;
  Names ops;
  std::string expected;
};

void run_script(UnitTable& units, std::int32_t number, const Names& ops) {
  for (const std::string& op : ops) {
    SCOPED_TRACE(op);
    std::string record;
    if (op == "r$") {
      EXPECT_EQ(units.read(number, record), UnitRead::end_of_file);
    } else if (op.starts_with("r:")) {
      ASSERT_EQ(units.read(number, record), UnitRead::ok);
      EXPECT_EQ(record, op.substr(2));
    } else if (op == "b") {
      units.backspace(number);
    } else if (op == "R") {
      units.rewind(number);
    } else if (op.starts_with("w:")) {
      units.write(number, op.substr(2));
    } else {
      FAIL() << "unknown operation";
    }
  }
}

TEST_F(UnitsTest, PositionsReadsAndWrites) {
  const std::string abc = "A\r\nB\r\nC\r\n";
  const Script scripts[] = {
      {"backspace then read gives the record again",
       abc,
       {"r:A", "r:B", "b", "r:B", "b", "b", "r:A", "r:B", "r:C", "r$"},
       abc},
      {"backspace at the start does nothing", abc, {"b", "r:A", "R", "b", "b", "r:A"}, abc},
      {"backspace after the end steps before the last record",
       abc,
       {"r:A", "r:B", "r:C", "r$", "b", "r:C"},
       abc},
      {"rewind goes back to the first record", abc, {"r:A", "r:B", "R", "r:A"}, abc},
      {"write after backspace replaces and ends the file",
       abc,
       {"r:A", "r:B", "b", "w:X"},
       "A\r\nX\r\n"},
      {"write after reads ends the file after them", abc, {"r:A", "w:Y", "w:Z"}, "A\r\nY\r\nZ\r\n"},
      {"write at the end appends", abc, {"r:A", "r:B", "r:C", "r$", "w:D"}, abc + "D\r\n"},
      {"write after rewind replaces everything", abc, {"r:A", "R", "w:X"}, "X\r\n"},
      {"write right after open replaces everything", abc, {"w:X"}, "X\r\n"},
      {"appending ends a last line that had no end",
       "A\r\nB",
       {"r:A", "r:B", "w:C"},
       "A\r\nB\r\nC\r\n"},
      {"appending completes a CR LF cut after its CR",
       "A\r\nB\r",
       {"r:A", "r:B", "w:C"},
       "A\r\nB\r\nC\r\n"},
      {"records before the write keep their LF ends", "A\nB\n", {"r:A", "w:C"}, "A\nC\r\n"},
      {"reading after writing gives the current contents",
       abc,
       {"r:A", "w:X", "w:Y", "R", "r:A", "r:X", "r:Y", "r$", "b", "b", "r:X", "w:Z", "R", "r:A",
        "r:X", "r:Z", "r$"},
       "A\r\nX\r\nZ\r\n"},
      {"backspace over written records, then write",
       abc,
       {"R", "w:P", "w:Q", "b", "b", "w:S", "w:T"},
       "S\r\nT\r\n"},
      {"only reads leave the file as it was", "A\nB", {"r:A", "r:B", "r$", "b", "b"}, "A\nB"},
  };
  for (const Script& s : scripts) {
    SCOPED_TRACE(s.name);
    put("P.INT", s.initial);
    UnitTable units(dir_);
    ASSERT_TRUE(units.open(7, "P.INT", OpenStatus::old_file));
    run_script(units, 7, s.ops);
    units.close(7);
    EXPECT_EQ(bytes("P.INT"), s.expected);
    EXPECT_EQ(entries(), Names{"P.INT"});
  }
}

TEST_F(UnitsTest, BackspaceFurtherThanTheKeptHistory) {
  std::string contents;
  for (int i = 0; i < 60; ++i) contents += "R" + std::to_string(i) + (i % 2 ? "\n" : "\r\n");
  contents += "LAST";
  put("BIG.INT", contents);
  UnitTable units(dir_);
  ASSERT_TRUE(units.open(7, "BIG.INT", OpenStatus::old_file));
  ASSERT_EQ(read_all(units, 7).size(), 61u);
  for (int i = 0; i < 51; ++i) units.backspace(7);  // before R10
  std::string record;
  ASSERT_EQ(units.read(7, record), UnitRead::ok);
  EXPECT_EQ(record, "R10");
  for (int i = 0; i < 30; ++i) units.backspace(7);  // at the start, and more
  ASSERT_EQ(units.read(7, record), UnitRead::ok);
  EXPECT_EQ(record, "R0");
}

// The checkpoint of a project being entered: the state record is written and the file
// closed; reopened, the state record is found, read again, and replaced by the first
// record of the next operation.
TEST_F(UnitsTest, CheckpointReplacesTheStateRecord) {
  UnitTable units(dir_);
  ASSERT_TRUE(units.open(7, "PROJ.INT", OpenStatus::new_file));
  units.write(7, "ID  PROJECT");
  units.write(7, "KK  SUB1");
  units.write(7, "*!  1");
  units.close(7);
  for (const char* next : {"SUB2", "SUB3"}) {
    SCOPED_TRACE(next);
    ASSERT_TRUE(units.open(7, "PROJ.INT", OpenStatus::old_file));
    std::string record;
    do {
      ASSERT_EQ(units.read(7, record), UnitRead::ok);
    } while (!record.starts_with("*!"));
    units.backspace(7);
    ASSERT_EQ(units.read(7, record), UnitRead::ok);
    EXPECT_TRUE(record.starts_with("*!"));
    units.backspace(7);
    units.write(7, std::string("KK  ") + next);
    units.write(7, std::string("*!  ") + next);
    units.close(7);
  }
  EXPECT_EQ(bytes("PROJ.INT"), "ID  PROJECT\r\nKK  SUB1\r\nKK  SUB2\r\nKK  SUB3\r\n*!  SUB3\r\n");
}

TEST_F(UnitsTest, OpenStatuses) {
  put("OLD.INT", "OLD\r\n");
  UnitTable units(dir_);

  EXPECT_FALSE(units.open(7, "MISSING.INT", OpenStatus::old_file));
  EXPECT_FALSE(units.is_open(7));
  EXPECT_FALSE(units.open(7, "", OpenStatus::old_file));  // the directory itself

  EXPECT_FALSE(units.open(6, "OLD.INT", OpenStatus::new_file));
  EXPECT_FALSE(units.is_open(6));
  EXPECT_EQ(bytes("OLD.INT"), "OLD\r\n");

  // A name with a NUL byte in it names no file: the system would take it as the name up to
  // the NUL, and replace the file of that name.
  const std::string nul_name("OLD.INT\0X.INT", 13);
  for (OpenStatus status : {OpenStatus::old_file, OpenStatus::new_file, OpenStatus::overwrite}) {
    SCOPED_TRACE(static_cast<int>(status));
    EXPECT_FALSE(units.open(7, nul_name, status));
    EXPECT_FALSE(units.is_open(7));
  }
  EXPECT_EQ(bytes("OLD.INT"), "OLD\r\n");
  EXPECT_EQ(entries(), Names{"OLD.INT"});

  // A new file is there, empty, as soon as it is opened.
  ASSERT_TRUE(units.open(6, "NEW.DAT", OpenStatus::new_file));
  EXPECT_EQ(entries(), (Names{"NEW.DAT", "OLD.INT"}));
  EXPECT_EQ(fs::file_size(dir_ / "NEW.DAT"), 0u);
  std::string record;
  EXPECT_EQ(units.read(6, record), UnitRead::end_of_file);
  units.close(6);
  EXPECT_EQ(bytes("NEW.DAT"), "");

  ASSERT_TRUE(units.open(8, "OLD.INT", OpenStatus::overwrite));
  EXPECT_EQ(units.read(8, record), UnitRead::end_of_file);  // former contents are gone
  units.write(8, "REPLACED");
  units.close(8);
  EXPECT_EQ(bytes("OLD.INT"), "REPLACED\r\n");

  ASSERT_TRUE(units.open(8, "OLD.INT", OpenStatus::overwrite));
  units.close(8);
  EXPECT_EQ(bytes("OLD.INT"), "");

  ASSERT_TRUE(units.open(8, "FRESH.PRN", OpenStatus::overwrite));
  units.write(8, "X");
  EXPECT_FALSE(fs::exists(dir_ / "FRESH.PRN"));
  units.close(8);
  EXPECT_EQ(bytes("FRESH.PRN"), "X\r\n");
}

// The file on disk changes only at close; a discarded unit or a table destroyed with
// units open leaves it as it was.
TEST_F(UnitsTest, NothingReachesTheDiskBeforeClose) {
  const std::string before = "A\r\nB\r\n";
  struct Case {
    const char* name;
    OpenStatus status;
    std::string after_discard;
  };
  const Case cases[] = {
      {"old", OpenStatus::old_file, before},
      {"overwrite", OpenStatus::overwrite, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put("P.INT", before);
    {
      UnitTable units(dir_);
      ASSERT_TRUE(units.open(7, "P.INT", c.status));
      units.write(7, "X");
      units.write(7, std::string(100000, 'Y'));  // more than a write buffer holds
      EXPECT_EQ(bytes("P.INT"), before);
      units.discard(7);
      EXPECT_FALSE(units.is_open(7));
      EXPECT_EQ(bytes("P.INT"), before);
      EXPECT_EQ(entries(), Names{"P.INT"});

      ASSERT_TRUE(units.open(7, "P.INT", c.status));
      units.write(7, "Z");
      std::string record;
      units.rewind(7);
      ASSERT_EQ(units.read(7, record), UnitRead::ok);
      EXPECT_EQ(bytes("P.INT"), before);
    }  // destroyed with unit 7 open
    EXPECT_EQ(bytes("P.INT"), before);
    EXPECT_EQ(entries(), Names{"P.INT"});
  }
  // A new file stays as it was created: empty.
  {
    UnitTable units(dir_);
    ASSERT_TRUE(units.open(6, "N.DAT", OpenStatus::new_file));
    units.write(6, "X");
  }
  EXPECT_EQ(bytes("N.DAT"), "");
}

// After an input or output failure every open unit is abandoned: pending writes are
// dropped, a file that its open created is removed again, and the outputs (opened new or
// to be overwritten) are named by unit number as left as they were.
TEST_F(UnitsTest, AbandonedUnitsLeaveEveryFileAsItWasBeforeItsOpen) {
  put("OLD.INT", "A\r\n");
  put("KEPT.DAT", "FORMER\r\n");
  {
    UnitTable units(dir_);
    ASSERT_TRUE(units.open(9, "", OpenStatus::scratch));
    ASSERT_TRUE(units.open(8, "NEW.PRN", OpenStatus::new_file));
    ASSERT_TRUE(units.open(7, "OLD.INT", OpenStatus::old_file));
    ASSERT_TRUE(units.open(6, "KEPT.DAT", OpenStatus::overwrite));
    ASSERT_TRUE(units.open(10, "MADE.DAT", OpenStatus::overwrite));
    ASSERT_TRUE(units.open(11, "EMPTY.PRN", OpenStatus::new_file));
    for (const std::int32_t n : {6, 7, 8, 9, 10}) units.write(n, std::string(100000, 'X'));
    EXPECT_EQ(units.abandon_all(), (Names{"KEPT.DAT", "NEW.PRN", "MADE.DAT", "EMPTY.PRN"}));
    for (const std::int32_t n : {6, 7, 8, 9, 10, 11}) EXPECT_FALSE(units.is_open(n)) << n;
    EXPECT_TRUE(units.abandon_all().empty());
  }
  EXPECT_EQ(entries(), (Names{"KEPT.DAT", "OLD.INT"}));
  EXPECT_EQ(bytes("KEPT.DAT"), "FORMER\r\n");
  EXPECT_EQ(bytes("OLD.INT"), "A\r\n");
}

// A file that a closed unit put in place, or that another run made where a new file was
// created, is not taken away.
TEST_F(UnitsTest, AbandoningRemovesOnlyTheFileItsOpenCreated) {
  UnitTable units(dir_);
  ASSERT_TRUE(units.open(6, "DONE.DAT", OpenStatus::new_file));
  units.write(6, "DONE");
  units.close(6);
  ASSERT_TRUE(units.open(8, "R.PRN", OpenStatus::new_file));
  fs::remove(dir_ / "R.PRN");
  put("R.PRN", "ANOTHER RUN'S\r\n");
  EXPECT_EQ(units.abandon_all(), Names{"R.PRN"});
  EXPECT_EQ(entries(), (Names{"DONE.DAT", "R.PRN"}));
  EXPECT_EQ(bytes("DONE.DAT"), "DONE\r\n");
  EXPECT_EQ(bytes("R.PRN"), "ANOTHER RUN'S\r\n");
}

TEST_F(UnitsTest, ScratchUnitLeavesNoFile) {
  UnitTable units(dir_);
  ASSERT_TRUE(units.open(9, "", OpenStatus::scratch));
  units.write(9, "INTERACTIVE");
  units.write(9, std::string(41, ' ') + ",,,,,,,,,");
  units.rewind(9);
  EXPECT_EQ(read_all(units, 9), (Names{"INTERACTIVE", std::string(41, ' ') + ",,,,,,,,,"}));
  units.backspace(9);
  units.write(9, "LAST");
  units.rewind(9);
  EXPECT_EQ(read_all(units, 9), (Names{"INTERACTIVE", "LAST"}));
  EXPECT_TRUE(entries().empty());
  units.close(9);
  EXPECT_TRUE(entries().empty());
  ASSERT_TRUE(units.open(9, "", OpenStatus::scratch));  // a new scratch starts empty
  EXPECT_TRUE(read_all(units, 9).empty());
}

TEST_F(UnitsTest, OpeningAnOpenNumberClosesItFirst) {
  UnitTable units(dir_);
  ASSERT_TRUE(units.open(7, "FIRST.INT", OpenStatus::new_file));
  units.write(7, "ONE");
  ASSERT_TRUE(units.open(7, "SECOND.INT", OpenStatus::new_file));
  EXPECT_EQ(bytes("FIRST.INT"), "ONE\r\n");
  // A failed open still closed the unit that was open on the number.
  units.write(7, "TWO");
  EXPECT_FALSE(units.open(7, "MISSING.INT", OpenStatus::old_file));
  EXPECT_FALSE(units.is_open(7));
  EXPECT_EQ(bytes("SECOND.INT"), "TWO\r\n");
}

TEST_F(UnitsTest, CloseAllCommitsEveryUnit) {
  UnitTable units(dir_);
  for (std::int32_t n : {6, 7, 8}) {
    ASSERT_TRUE(units.open(n, "F" + std::to_string(n), OpenStatus::new_file));
    units.write(n, "U" + std::to_string(n));
  }
  units.close_all();
  for (std::int32_t n : {6, 7, 8}) {
    EXPECT_FALSE(units.is_open(n));
    EXPECT_EQ(bytes("F" + std::to_string(n)), "U" + std::to_string(n) + "\r\n");
  }
  units.close(7);  // a closed unit, and one never opened: nothing happens
  units.close(42);
  units.discard(42);
}

TEST_F(UnitsTest, OperationsOnAClosedUnitFail) {
  UnitTable units(dir_);
  ASSERT_TRUE(units.open(7, "P.INT", OpenStatus::new_file));
  units.close(7);
  const Layout layout("(A2)");
  std::string id;
  struct Case {
    const char* operation;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"READ", [&] { units.read(7, id); }},
      {"WRITE", [&] { units.write(7, "X"); }},
      {"BACKSPACE", [&] { units.backspace(7); }},
      {"REWIND", [&] { units.rewind(7); }},
      {"READ",
       [&] {
         units.read(7, layout, {Text{&id, 2}});
       }},
      {"WRITE", [&] { units.write(7, layout, {std::string_view("KK")}); }},
      {"ACCESS", [&] { units.unit(7); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    try {
      c.call();
      ADD_FAILURE() << "no failure";
    } catch (const IoFailure& failure) {
      EXPECT_EQ(failure.error(), IoError::unit_not_open);
      EXPECT_EQ(failure.unit(), 7);
      EXPECT_TRUE(failure.message().starts_with("INPUT/OUTPUT FAILURE IN UNITS_TEST AT LINE "));
      EXPECT_TRUE(
          failure.message().ends_with(": ERROR 5, " + std::string(c.operation) + " ON UNIT 7."))
          << failure.message();
    }
  }
}

// A close whose file cannot be replaced (its directory is gone) is a write failure.
TEST_F(UnitsTest, FailedCommitIsAWriteFailure) {
  fs::create_directories(dir_ / "sub");
  UnitTable units(dir_);
  ASSERT_TRUE(units.open(8, "sub/R.PRN", OpenStatus::overwrite));
  units.write(8, "X");
  fs::remove_all(dir_ / "sub");
  try {
    units.close(8);
    ADD_FAILURE() << "no failure";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.error(), IoError::write_failed);
    EXPECT_TRUE(failure.message().ends_with(": ERROR 4, CLOSE ON UNIT 8.")) << failure.message();
  }
  EXPECT_FALSE(units.is_open(8));
}

// A record that the system fails to read (a device error) is a read failure, not the end
// of the file; the file, here a link to it, stays as it was.
TEST_F(UnitsTest, ReadThatTheSystemFailsIsAReadFailure) {
  const fs::path failing = testing::file_that_fails_to_read();
  if (failing.empty()) GTEST_SKIP() << "no file whose reads fail on this system";
  fs::create_symlink(failing, dir_ / "P.INT");
  UnitTable units(dir_);
  ASSERT_TRUE(units.open(7, "P.INT", OpenStatus::old_file));
  std::string record;
  try {
    units.read(7, record);
    ADD_FAILURE() << "no failure";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.error(), IoError::read_failed);
    EXPECT_TRUE(failure.message().ends_with(": ERROR 6, READ ON UNIT 7.")) << failure.message();
  }
  units.close_all();
  EXPECT_EQ(entries(), Names{"P.INT"});
  EXPECT_TRUE(fs::is_symlink(dir_ / "P.INT"));
}

// A run that is killed after a write leaves its temporary behind; the next run that writes
// the file replaces it, so a file never has more than one beside it. Temporaries of the
// earlier random naming go too; another file's temporary stays.
TEST_F(UnitsTest, KilledRunsLeaveAtMostOneTemporary) {
  put("P.INT", "A\r\n");
  put(".P.INT.0123456789abcdef.tmp", "OLD NAMING");
  put(".Q.INT.tmp", "ANOTHER FILE'S");
  for (int kill = 0; kill < 3; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      UnitTable units(dir_);
      if (!units.open(7, "P.INT", OpenStatus::old_file)) ::_exit(1);
      std::string record;
      units.read(7, record);
      units.write(7, "PENDING");
      ::_exit(0);  // no destructor runs, as when the run is killed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(entries(), (Names{".P.INT.tmp", ".Q.INT.tmp", "P.INT"}));
  }
  EXPECT_EQ(bytes("P.INT"), "A\r\n");
  {
    UnitTable units(dir_);
    ASSERT_TRUE(units.open(7, "P.INT", OpenStatus::old_file));
    units.write(7, "B");
    units.close(7);
  }
  EXPECT_EQ(bytes("P.INT"), "B\r\n");
  EXPECT_EQ(entries(), (Names{".Q.INT.tmp", "P.INT"}));
}

// A file that the user made read-only is not replaced: it cannot be opened to be written
// anew, and an old file that is read may not be written.
TEST_F(UnitsTest, ReadOnlyFileIsNotReplaced) {
  put("R.DAT", "KEEP\r\n");
  fs::permissions(dir_ / "R.DAT", fs::perms::owner_read | fs::perms::group_read);
  UnitTable units(dir_);
  EXPECT_FALSE(units.open(6, "R.DAT", OpenStatus::overwrite));
  EXPECT_FALSE(units.open(6, "R.DAT", OpenStatus::new_file));
  ASSERT_TRUE(units.open(7, "R.DAT", OpenStatus::old_file));
  std::string record;
  ASSERT_EQ(units.read(7, record), UnitRead::ok);
  EXPECT_EQ(record, "KEEP");
  try {
    units.write(7, "LOST");
    ADD_FAILURE() << "no failure";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.error(), IoError::write_failed);
    EXPECT_TRUE(failure.message().ends_with(": ERROR 4, WRITE ON UNIT 7.")) << failure.message();
  }
  units.close(7);
  EXPECT_EQ(bytes("R.DAT"), "KEEP\r\n");
  EXPECT_EQ(entries(), Names{"R.DAT"});
}

// Writing a file through a symbolic link writes the file it leads to (existing or not yet
// made, in another folder) and keeps the link.
TEST_F(UnitsTest, LinkIsWrittenThrough) {
  fs::create_directories(dir_ / "real");
  put("real/T.INT", "OLD\r\n");
  fs::create_symlink("real/T.INT", dir_ / "L.INT");
  fs::create_symlink(dir_ / "real" / "NEW.DAT", dir_ / "D.DAT");  // dangling
  struct Case {
    const char* link;
    OpenStatus status;
    const char* target;
  };
  const Case cases[] = {
      {"L.INT", OpenStatus::overwrite, "real/T.INT"},
      {"L.INT", OpenStatus::old_file, "real/T.INT"},
      {"D.DAT", OpenStatus::overwrite, "real/NEW.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    UnitTable units(dir_);
    ASSERT_TRUE(units.open(6, c.link, c.status));
    units.write(6, "NEW");
    units.close(6);
    EXPECT_TRUE(fs::is_symlink(dir_ / c.link));
    EXPECT_EQ(bytes(c.target), "NEW\r\n");
  }
  EXPECT_EQ(entries(), (Names{"D.DAT", "L.INT", "real"}));
}

// An over-long line is read up to the record limit and the rest of it is skipped: memory
// does not grow with the line, and the next record reads whole.
TEST_F(UnitsTest, OverLongLineKeepsMemoryFlat) {
  constexpr std::size_t kLine = 64u << 20;
  {
    std::ofstream out(dir_ / "BIG.INT", std::ios::binary);
    const std::string chunk(1u << 20, '\0');
    for (std::size_t n = 0; n < kLine; n += chunk.size()) out << chunk;
    out << "\r\nNEXT\r\n";
  }
  const auto peak_kb = [] {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  };
  const long before = peak_kb();
  UnitTable units(dir_);
  ASSERT_TRUE(units.open(7, "BIG.INT", OpenStatus::old_file));
  std::string record;
  ASSERT_EQ(units.read(7, record), UnitRead::ok);
  EXPECT_LT(record.size(), 1u << 16);
  EXPECT_EQ(record.find_first_not_of('\0'), std::string::npos);
  ASSERT_EQ(units.read(7, record), UnitRead::ok);
  EXPECT_EQ(record, "NEXT");
  units.backspace(7);  // offsets count the whole line
  ASSERT_EQ(units.read(7, record), UnitRead::ok);
  EXPECT_EQ(record, "NEXT");
  EXPECT_LT(peak_kb() - before, 16 * 1024);
}

TEST_F(UnitsTest, LayoutWritesEveryLineAsARecordAndReadsPassStatusOn) {
  UnitTable units(dir_);
  ASSERT_TRUE(units.open(7, "L.INT", OpenStatus::new_file));
  units.write(7, Layout("(\"HC\",I6/\"ZZ\")"), {std::int32_t{2}});
  units.write(7, "HC  ab");
  units.close(7);
  EXPECT_EQ(bytes("L.INT"),
            "HC     2\r\nZZ\r\n"
            "HC  ab\r\n");

  ASSERT_TRUE(units.open(7, "L.INT", OpenStatus::old_file));
  const Layout hc("(2X,I6)");
  std::int32_t n = 0;
  EXPECT_EQ(units.read(7, hc, {&n}), ReadStatus::ok);
  EXPECT_EQ(n, 2);
  std::string id;
  EXPECT_EQ(units.read(7, Layout("(A2)"), {Text{&id, 2}}), ReadStatus::ok);
  EXPECT_EQ(id, "ZZ");
  EXPECT_EQ(units.read(7, hc, {&n}), ReadStatus::bad_field);
  EXPECT_EQ(units.read(7, hc, {&n}), ReadStatus::end_of_file);
}

TEST(IoFailureTest, MessageNamesModuleLineErrorOperationAndUnit) {
  const IoFailure failure(IoError::bad_field, "READ", 7);
  const auto line = __LINE__ - 1;
  EXPECT_EQ(failure.message(), "INPUT/OUTPUT FAILURE IN UNITS_TEST AT LINE " +
                                   std::to_string(line) + ": ERROR 2, READ ON UNIT 7.");
  EXPECT_STREQ(failure.what(), failure.message().c_str());
  EXPECT_EQ(failure.error(), IoError::bad_field);
  EXPECT_EQ(failure.unit(), 7);
}

TEST(IoFailureTest, ModuleName) {
  const std::pair<const char*, const char*> cases[] = {
      {"src/core/global.cpp", "GLOBAL"},
      {"src/core/global.building.cpp", "GLOBAL"},
      {"/work/src/core/global.generation.hpp", "GLOBAL"},
      {"/work/src/hydrology/lagtime.cpp", "LAGTIME"},
      {"C:\\src\\inter.cpp", "INTER"},
      {"sbasin.hpp", "SBASIN"},
      {"files", "FILES"},
      {"src/a.b/qdx.cpp", "QDX"},
  };
  for (const auto& [file, module] : cases) EXPECT_EQ(module_name(file), module) << file;
}

TEST(ClockTest, EpochIsUtcCalendarTime) {
  struct Case {
    std::int64_t epoch;
    ClockReading expected;
  };
  const Case cases[] = {
      {0, {1970, 1, 1, 0, 0, 0, 0}},
      {951782400, {2000, 2, 29, 0, 0, 0, 0}},
      {1703164020, {2023, 12, 21, 13, 7, 0, 0}},
      {4102444799, {2099, 12, 31, 23, 59, 59, 0}},
  };
  // The time zone of the process has no part in it.
  const char* old_tz = std::getenv("TZ");
  const std::optional<std::string> saved =
      old_tz ? std::optional<std::string>(old_tz) : std::nullopt;
  for (const char* tz : {"UTC", "Pacific/Chatham", "America/St_Johns"}) {
    ::setenv("TZ", tz, 1);
    ::tzset();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(tz) + " " + std::to_string(c.epoch));
      const ClockReading r = read_clock(c.epoch);
      const ClockReading& e = c.expected;
      EXPECT_EQ((std::array{r.year, r.month, r.day, r.hour, r.minute, r.second, r.hundredth}),
                (std::array{e.year, e.month, e.day, e.hour, e.minute, e.second, e.hundredth}));
    }
  }
  if (saved) {
    ::setenv("TZ", saved->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

TEST(ClockTest, SystemTimeIsAPlausibleReading) {
  const ClockReading r = read_clock(std::nullopt);
  EXPECT_GE(r.year, 2024);
  EXPECT_TRUE(r.month >= 1 && r.month <= 12);
  EXPECT_TRUE(r.day >= 1 && r.day <= 31);
  EXPECT_TRUE(r.hour >= 0 && r.hour <= 23);
  EXPECT_TRUE(r.minute >= 0 && r.minute <= 59);
  EXPECT_TRUE(r.second >= 0 && r.second <= 60);
  EXPECT_TRUE(r.hundredth >= 0 && r.hundredth <= 99);
}

TEST(ClockTest, ParseSourceDateEpoch) {
  EXPECT_EQ(parse_source_date_epoch(nullptr), std::nullopt);
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"", std::nullopt},
      {"1703164020", 1703164020},
      {"0", 0},
      {"12a", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"99999999999999999999", std::nullopt},  // beyond 64 bits
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(parse_source_date_epoch(text), value) << text;
}

}  // namespace
}  // namespace talwen
