/*
 * Runs `run_renvex` on small old-layout card files and checks its return status, its console text
 * and the files it leaves. String streams mostly stand in for the console, and each run works in a
 * temporary folder of its own. The record and stop tables go through `convert`, which types the
 * two file names itself, checks and removes the two name questions, and hands back the rest for
 * comparison. The dialogue tables go through `run_dialogues`, where a case gives the complete
 * input and the complete console text, along with files present before and expected after.
 * Comparisons are exact to the column, so spacing in the literals is part of the tests.
 */
#include "renvex.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue.hpp"

namespace talwen {
namespace {

using testing::crlf;
using testing::read_file;
using testing::TempDir;
using testing::without_line_numbers;
using testing::write_file;

// The two name questions as the console shows them, the answers not echoed.
constexpr std::string_view kNameQuestions =
    "Enter name of old intermediate file name\n(include \".INT\" extension): "
    "Enter name of new intermediate file name\n(include \".INT\" extension): ";
// The prompts end without a newline and the answers are not echoed, so this text follows directly
// on the last prompt. Its leading blank and newline belong to the expected output.
constexpr std::string_view kCompleted = " \n FILE CONVERSION COMPLETED.\n";
// The file name is fixed in this text, so a case that expects it must call its new file NEW.INT.
constexpr std::string_view kIncomplete =
    "The new file \"NEW.INT\" is incomplete:\nit holds only the cards written before the stop.\n";

// Old cards, written column by column from the earlier layouts.
constexpr std::string_view kOldG =
    "*G  25-YEAR,  6-HOUR        1-SUBBASINS         640 ACRES  LENGTHS IN FEET     1";
// The lag stands without a decimal point, which selects the whole-hours reading: 2 must come out
// as 2.00.
constexpr std::string_view kOldS = "*S  ZONE =1,   ELEV =  0 FT,   LAG =     2-HOURS,    0";
constexpr std::string_view kOldIB =
    "*I LU = 16 (OLD LAND-USE NAME)          ; SOIL =   B; A =    100.0 ( 25.0%)";

// Holds its own copies of the texts, so a caller can still compare them after `convert` has
// returned and its `TempDir` has gone out of scope.
struct Converted {
  int status = 0;
  std::string console;   // after the two name questions
  std::string new_file;  // "<missing>" when there is none
};

// Cards joined into a file's text.
std::string joined(const std::vector<std::string_view>& cards) {
  // Each card gets CR LF, the last one too, and an empty list gives an empty text. Nothing is
  // padded or cut here, so the same function serves for input and for expected output, and a case
  // must spell out trailing blanks where it expects them.
  std::string text;
  for (std::string_view card : cards) text += std::string(card) + "\r\n";
  return text;
}

// Converts OLD.INT holding `cards` into NEW.INT, with `answers` typed after the names;
// the old file must stay as it was.
Converted convert(const std::vector<std::string_view>& cards, std::string_view answers = {}) {
  TempDir dir;
  const std::string old_file = joined(cards);
  write_file(dir / "OLD.INT", old_file);
  // The names come first because both are asked before any card is read. With no further answers
  // the input ends right there, so an unexpected unit question turns into an input/output failure
  // and cannot go unnoticed.
  std::istringstream in("OLD.INT\nNEW.INT\n" + std::string(answers));
  std::ostringstream out;
  Converted c;
  c.status = run_renvex(in, out, dir.path());
  c.console = out.str();
  // This must be an EXPECT, as the ASSERT macros return without a value and do not compile in a
  // function that returns one. A console text shorter than the questions is no problem: `substr`
  // and `erase` stop at the end of the string, so the comparison fails without an exception.
  EXPECT_EQ(c.console.substr(0, kNameQuestions.size()), kNameQuestions);
  c.console.erase(0, kNameQuestions.size());
  // Testing for existence first keeps a file that was never created apart from one that was
  // created and left empty; several cases expect an empty file.
  c.new_file = std::filesystem::exists(dir / "NEW.INT") ? read_file(dir / "NEW.INT") : "<missing>";
  EXPECT_EQ(read_file(dir / "OLD.INT"), old_file);
  return c;
}

// ---- Records ---------------------------------------------------------------------------

TEST(RenvexRecords, OldRecordsBecomeCurrentRecords) {
  struct Case {
    const char* what;
    // The cards are fixed-column text. Adding or dropping a blank in a literal moves the numbers
    // after it into other columns and so changes what the case tests.
    std::vector<std::string_view> old_cards;
    // One line per question, in the order asked; the first character decides. In the case where no
    // word is known, the input 1x, 3, 2, " 1", 2, 0, 2 runs as follows: 1x gives hours, 3 is
    // refused and 2 gives square miles, " 1" is refused for its leading blank and 2 gives miles, 0
    // is refused and 2 gives V-2.
    std::string_view answers;
    // A question that appears twice in a row means that the first answer was refused. An empty
    // text states that the cards convert without asking anything.
    std::string_view console;  // the unit questions asked, before the completion message
    // Converted cards end with their last field, while cards copied through are exactly 80
    // columns, padded or cut. That is why some expected literals carry trailing blanks and others
    // do not.
    std::vector<std::string_view> new_cards;
  };
  const std::vector<Case> cases = {
      {"hour storm, acres and feet",
       {kOldG},
       "",
       "",
       {"*G  25-YR,  6-HR STORM   1-SUBBASINS     640.000 AC    LENGTHS IN FT   V-1"}},
      {"HOURS is read as HOUR; DAY with sq mi and MILES",
       {"*G  25-YEAR,  6-HOURS       1-SUBBASINS         640 Acres  LENGTHS IN feet     1",
        "*G  25-YEAR, 10-Day         1-SUBBASINS         1.5 sq mi  LENGTHS IN MILES    2"},
       "",
       "",
       {"*G  25-YR,  6-HR STORM   1-SUBBASINS     640.000 AC    LENGTHS IN FT   V-1",
        "*G  25-YR, 10-DAY STORM  1-SUBBASINS       1.500 SM    LENGTHS IN MI   V-2"}},
      {"DAYS asks; an empty answer asks again, 2x counts as 2",
       {"*G  25-YEAR,  5-DAYS        1-SUBBASINS         640 ACRES  LENGTHS IN FEET     1"},
       "\n2x\n",
       "Unidentified storm length units identifier.\n"
       "Enter \"1\" for hours or \"2\" for days: "
       "Unidentified storm length units identifier.\n"
       "Enter \"1\" for hours or \"2\" for days: ",
       {"*G  25-YR,  5-DAY STORM  1-SUBBASINS     640.000 AC    LENGTHS IN FT   V-1"}},
      {"every word unknown, in order storm, area, length, version (column 80 blank)",
       {"*G  25-YEAR,  6-HRS         1-SUBBASINS         640 ACRE   LENGTHS IN FT        "},
       "1x\n3\n2\n 1\n2\n0\n2\n",
       "Unidentified storm length units identifier.\n"
       "Enter \"1\" for hours or \"2\" for days: "
       "Unidentified area units identifier.\n"
       "Enter \"1\" for acres or \"2\" for square miles: "
       "Unidentified area units identifier.\n"
       "Enter \"1\" for acres or \"2\" for square miles: "
       "Unidentified length units identifier.\n"
       "Enter \"1\" for feet or \"2\" for miles: "
       "Unidentified length units identifier.\n"
       "Enter \"1\" for feet or \"2\" for miles: "
       "Unidentified HEC-1 version identifier.\n"
       "Enter \"1\" for HEC-1 version 4.0 or \"2\" for 4.0.1e: "
       "Unidentified HEC-1 version identifier.\n"
       "Enter \"1\" for HEC-1 version 4.0 or \"2\" for 4.0.1e: ",
       {"*G  25-YR,  6-HR STORM   1-SUBBASINS     640.000 SM    LENGTHS IN MI   V-2"}},
      {"a version digit other than 1 or 2 is asked for too",
       {"*G  25-YEAR,  6-HOUR        1-SUBBASINS         640 ACRES  LENGTHS IN FEET     3"},
       "1\n",
       "Unidentified HEC-1 version identifier.\n"
       "Enter \"1\" for HEC-1 version 4.0 or \"2\" for 4.0.1e: ",
       {"*G  25-YR,  6-HR STORM   1-SUBBASINS     640.000 AC    LENGTHS IN FT   V-1"}},
      {"a lag without a point is whole hours; 10 hours or more takes five columns",
       {kOldS, "*S  ZONE =2,   ELEV =450 FT,   LAG =  12.5-HOURS,    0",
        "*S  ZONE =3,   ELEV =-10 FT,   LAG =  9.99-HOURS,  1.5"},
       "",
       "",
       {"*S  ZONE =1,   ELEV =  0 FT,   LAG =2.00-HOURS",
        "*S  ZONE =2,   ELEV =450 FT,   LAG =12.50-HOURS",
        "*S  ZONE =3,   ELEV =-10 FT,   LAG =9.99-HOURS"}},
      {"*LN: head as it stands, land uses renumbered with their names, area and percent swap",
       {"*LN  L =     1.200;  LC =     0.600;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
        "*LN LU = 2 (OLD LAND-USE NAME)      ; CF =       1 (COND); PCT = 50.0% A   320.0",
        "*LN LU =14 (OLD LAND-USE NAME)      ; CF =       2 (COND); PCT =   50% A     320"},
       "",
       "",
       {"*LN  L =     1.200;  LC =     0.600;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
        "*LN LU = 2 (Commercial, Offices          ); CF = 1 (DEV.); A =  320.000 ( 50.0%)",
        "*LN LU =17 (Open Space, Woodland, Natural); CF = 2 (NAT.); A =  320.000 ( 50.0%)"}},
      {"*LC: head as it stands, whole-number depth and flow become reals",
       {"*LC  LU =R  SO =0.020  LG =  500.000  SG =0.010  SS =0.005",
        "*LC   1  TYPE = P  L =   1200.5  S =0.010  D/W = 24  Q =  50  n =0.013",
        "*LC   2  TYPE = X  L =        0  S =    0  D/W =  0  Q =   0  n =    0"},
       "",
       "",
       {"*LC  LU =R  SO =0.020  LG =  500.000  SG =0.010  SS =0.005",
        "*LC   1  TYPE = P  L = 1200.500  S =0.010  D/W = 24.0  Q =  50.0  n =0.013",
        "*LC   2  TYPE = X  L =    0.000  S =0.000  D/W =  0.0  Q =   0.0  n =0.000"}},
      {"*I: old 14 goes to 16 (not 17 as on *LN); 13 to 17 gather as 16; 19 and above are 17",
       {"*I LU = 14 (OLD LAND-USE NAME)          ; SOIL =   C; A =    320.0 ( 50.0%)",
        "*I LU = 25 (OLD LAND-USE NAME)          ; SOIL =   D; A =    100.0 ( 25.0%)",
        "*I LU = 13 (OLD LAND-USE NAME)          ; SOIL =   c; A =     80.0 ( 25.0%)",
        "*I LU = 17 (OLD LAND-USE NAME)          ; SOIL =   b; A =    100.0 ( 25.0%)",
        "*I LU = 18 (OLD LAND-USE NAME)          ; SOIL =   d; A =    100.0 ( 25.0%)",
        "*I LU =  4 (OLD LAND-USE NAME)          ; SOIL =   B; A =      0.0 (  0.0%)",
        "*I LU =  1 (OLD LAND-USE NAME)          ; SOIL =   B; A =        0 (    0%)"},
       "",
       "",
       {"*I LU = 16 (Open Space, Grassland, Ag    ); SOIL = B; A =  100.000 ( 14.3%)",
        "*I LU = 16 (Open Space, Grassland, Ag    ); SOIL = C; A =  400.000 ( 57.1%)",
        "*I LU = 17 (Open Space, Woodland, Natural); SOIL = D; A =  100.000 ( 14.3%)",
        "*I LU = 18 (Dense Oak, Shrubs, Vines     ); SOIL = D; A =  100.000 ( 14.3%)"}},
      {"*I groups end at the first other card, each with its own total",
       {kOldIB, "KKA2", kOldIB, kOldIB, "*i copied"},
       "",
       "",
       {"*I LU = 16 (Open Space, Grassland, Ag    ); SOIL = B; A =  100.000 (100.0%)",
        "KKA2                                                                            ",
        "*I LU = 16 (Open Space, Grassland, Ag    ); SOIL = B; A =  200.000 (100.0%)",
        "*i copied                                                                       "}},
      {"*RS: f and M are known, a blank letter asks",
       {"*RS  REACH LENGTH =      250. f,  AVG. VELOC. =      2.5 FPS,  NO. OF STEPS = 1",
        "*RS  REACH LENGTH =       0.5 M,  AVG. VELOC. =      3.0 FPS,  NO. OF STEPS = 2",
        "*RS  REACH LENGTH =      250.  ,  AVG. VELOC. =      2.5 FPS,  NO. OF STEPS = 1"},
       "2\n",
       "Unidentified length units identifier.\n"
       "Enter \"1\" for feet or \"2\" for miles: ",
       {"*RS  REACH LENGTH =   250.000 FT,  AVG. VELOC. =  2.5 FPS,  NO. OF STEPS = 1",
        "*RS  REACH LENGTH =     0.500 MI,  AVG. VELOC. =  3.0 FPS,  NO. OF STEPS = 2",
        "*RS  REACH LENGTH =   250.000 MI,  AVG. VELOC. =  2.5 FPS,  NO. OF STEPS = 1"}},
      {"copies are 80 columns: short ones padded, long ones cut; lower case is copied",
       {"KKSUB1", "*g  25-YEAR,  6-HOUR", "*D",
        "PI 0.007   0.007   0.007   0.007   0.007   0.007   0.007   0.007   0.007   0.007XYZ"},
       "",
       "",
       {"KKSUB1                                                                          ",
        "*g  25-YEAR,  6-HOUR                                                            ",
        "*D                                                                              ",
        "PI 0.007   0.007   0.007   0.007   0.007   0.007   0.007   0.007   0.007   0.007"}},
  };
  // The trace puts the case's description into the failure message, since the checks below are the
  // same lines for the whole table.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Converted converted = convert(c.old_cards, c.answers);
    EXPECT_EQ(converted.status, kConverted);
    // The full text is compared, so a question too many fails the case just as a missing one does.
    EXPECT_EQ(converted.console, std::string(c.console) + std::string(kCompleted));
    EXPECT_EQ(converted.new_file, joined(c.new_cards));
  }
}

// The old file exists here but has no bytes. The run must still count as converted and must create
// the new file: an empty text is expected, not "<missing>".
TEST(RenvexRecords, EmptyOldFileGivesAnEmptyNewFile) {
  const Converted c = convert({});
  EXPECT_EQ(c.status, kConverted);
  EXPECT_EQ(c.console, kCompleted);
  EXPECT_EQ(c.new_file, "");
}

// ---- Stops -----------------------------------------------------------------------------

TEST(RenvexStops, CardsThatDoNotConvertEndTheRunAndKeepTheCardsBefore) {
  // There is no field for answers, because these cards must stop the run without asking anything.
  // A question would find the input at its end and give another status and another message.
  struct Case {
    const char* what;
    std::vector<std::string_view> old_cards;
    // Several texts are put together from `kBlankKk`, `kA1` and padding. The field therefore has
    // to own its string; a view would point into a temporary that is gone once the table is built.
    std::string console;  // before the incomplete-file lines
    std::vector<std::string_view> new_cards;
  };
  // The report shows the latest KK card and then the failing card. The KK line is 79 columns wide,
  // 2 + 77 here and 4 + 75 below, whereas the failing card is shown at 80 and the new file also
  // holds 80. With no KK card read yet, the line shows KK followed by blanks.
  const std::string kBlankKk = "KK" + std::string(77, ' ') + "\n";
  const std::string kA1 = "KKA1" + std::string(75, ' ') + "\n";
  // Some fields are checked although they do not reach the new file: the further number on *S, the
  // old percent on *I, and the soil letter of a card with zero area. In the case of gathered
  // areas, 5000 + 5000 = 10000 for class 1 on soil B does not fit, which is found only when KKA2
  // has ended the group. The report still shows KKA1, as KKA2 was merely read ahead. Once a group
  // has been written, the KK card that ended it becomes the one shown, as with KKB2.
  const std::vector<Case> cases = {
      {"*G in neither layout, before any KK card",
       {"IDTITLE", "*G 100-YR, 24-HR"},
       "\n\nFormat error encountered when reading *G  card.\n" + kBlankKk + "*G 100-YR, 24-HR" +
           std::string(64, ' ') + "\n",
       {"IDTITLE                                                                         "}},
      {"*G in the current layout with an area code it does not have",
       {"*G 100-YR, 24-HR STORM   4-SUBBASINS    1600.000 XX    LENGTHS IN FT   V-2"},
       "\n\nFormat error encountered when reading *G  card.\n" + kBlankKk +
           "*G 100-YR, 24-HR STORM   4-SUBBASINS    1600.000 XX    LENGTHS IN FT   V-2      \n",
       {}},
      {"*G area too wide for the current field",
       {"*G  25-YEAR,  6-HOUR        1-SUBBASINS     1234567 ACRES  LENGTHS IN FEET     1"},
       "\n\nFormat error encountered when reading *G  card.\n" + kBlankKk +
           "*G  25-YEAR,  6-HOUR        1-SUBBASINS     1234567 ACRES  LENGTHS IN FEET     1\n",
       {}},
      {"*S lag with a letter, after a KK card",
       {"KKA1", "*S  ZONE =2,   ELEV =450 FT,   LAG =  1.5X-HOURS,    0"},
       "\n\nFormat error encountered when reading *S  card.\n" + kA1 +
           "*S  ZONE =2,   ELEV =450 FT,   LAG =  1.5X-HOURS,    0" + std::string(26, ' ') + "\n",
       {"KKA1                                                                            "}},
      {"*S whose further number does not read",
       {"KKA1", "*S  ZONE =2,   ELEV =450 FT,   LAG =   1.5-HOURS,  ABC"},
       "\n\nFormat error encountered when reading *S  card.\n" + kA1 +
           "*S  ZONE =2,   ELEV =450 FT,   LAG =   1.5-HOURS,  ABC" + std::string(26, ' ') + "\n",
       {"KKA1                                                                            "}},
      {"*S lag of 100 hours fits no lag field",
       {"KKA1", "*S  ZONE =2,   ELEV =450 FT,   LAG =  100.-HOURS,    0"},
       "\n\nFormat error encountered when reading *S  card.\n" + kA1 +
           "*S  ZONE =2,   ELEV =450 FT,   LAG =  100.-HOURS,    0" + std::string(26, ' ') + "\n",
       {"KKA1                                                                            "}},
      {"a KK card read ahead ends a group and is the one a later report shows",
       {"KKA1", "*LN  L =     1.200;  LC =     0.600;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
        "KKB2", "*S  ZONE =2,   ELEV =450 FT,   LAG =  1.5X-HOURS,    0"},
       "\n\nFormat error encountered when reading *S  card.\nKKB2" + std::string(75, ' ') +
           "\n*S  ZONE =2,   ELEV =450 FT,   LAG =  1.5X-HOURS,    0" + std::string(26, ' ') + "\n",
       {"KKA1                                                                            ",
        "*LN  L =     1.200;  LC =     0.600;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
        "KKB2                                                                            "}},
      {"*LN old class 16 has no current class",
       {"KKA1", "*LN  L =     1.200;  LC =     0.600;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
        "*LN LU =16 (OLD LAND-USE NAME)      ; CF =       2 (COND); PCT = 50.0% A   320.0"},
       "\n\nFormat error encountered when reading *LN card.\n" + kA1 +
           "*LN LU =16 (OLD LAND-USE NAME)      ; CF =       2 (COND); PCT = 50.0% A   320.0\n",
       {"KKA1                                                                            ",
        "*LN  L =     1.200;  LC =     0.600;  SLOPE = 0.0100;  BASIN \"N\" = 0.050"}},
      {"*LN old class 0 has no current class",
       {"KKA1", "*LN  L =     1.200;  LC =     0.600;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
        "*LN LU = 0 (OLD LAND-USE NAME)      ; CF =       2 (COND); PCT = 50.0% A   320.0"},
       "\n\nFormat error encountered when reading *LN card.\n" + kA1 +
           "*LN LU = 0 (OLD LAND-USE NAME)      ; CF =       2 (COND); PCT = 50.0% A   320.0\n",
       {"KKA1                                                                            ",
        "*LN  L =     1.200;  LC =     0.600;  SLOPE = 0.0100;  BASIN \"N\" = 0.050"}},
      {"*LN drainage condition 3 has no name",
       {"KKA1", "*LN  L =     1.200;  LC =     0.600;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
        "*LN LU = 5 (OLD LAND-USE NAME)      ; CF =       3 (COND); PCT = 50.0% A   320.0"},
       "\n\nFormat error encountered when reading *LN card.\n" + kA1 +
           "*LN LU = 5 (OLD LAND-USE NAME)      ; CF =       3 (COND); PCT = 50.0% A   320.0\n",
       {"KKA1                                                                            ",
        "*LN  L =     1.200;  LC =     0.600;  SLOPE = 0.0100;  BASIN \"N\" = 0.050"}},
      {"*LN area too wide for the current field",
       {"KKA1", "*LN  L =     1.200;  LC =     0.600;  SLOPE = 0.0100;  BASIN \"N\" = 0.050",
        "*LN LU = 5 (OLD LAND-USE NAME)      ; CF =       1 (COND); PCT = 50.0% A 99999.5"},
       "\n\nFormat error encountered when reading *LN card.\n" + kA1 +
           "*LN LU = 5 (OLD LAND-USE NAME)      ; CF =       1 (COND); PCT = 50.0% A 99999.5\n",
       {"KKA1                                                                            ",
        "*LN  L =     1.200;  LC =     0.600;  SLOPE = 0.0100;  BASIN \"N\" = 0.050"}},
      {"*LC reach length too wide for the current field",
       {"KKA1", "*LC  LU =R  SO =0.020  LG =  500.000  SG =0.010  SS =0.005",
        "*LC   1  TYPE = P  L =123456789  S = 0.01  D/W = 24  Q =  50  n =0.013"},
       "\n\nFormat error encountered when reading *LC card.\n" + kA1 +
           "*LC   1  TYPE = P  L =123456789  S = 0.01  D/W = 24  Q =  50  n =0.013" +
           std::string(10, ' ') + "\n",
       {"KKA1                                                                            ",
        "*LC  LU =R  SO =0.020  LG =  500.000  SG =0.010  SS =0.005"}},
      {"*I old class 0 has no current class; the group is not written",
       {"KKA1", kOldIB,
        "*I LU =  0 (OLD LAND-USE NAME)          ; SOIL =   B; A =    100.0 ( 25.0%)"},
       "\n\nFormat error encountered when reading *I  card.\n" + kA1 +
           "*I LU =  0 (OLD LAND-USE NAME)          ; SOIL =   B; A =    100.0 ( 25.0%)     \n",
       {"KKA1                                                                            "}},
      {"*I percent that does not read",
       {"KKA1", "*I LU =  1 (OLD LAND-USE NAME)          ; SOIL =   B; A =     5000 (   5O%)"},
       "\n\nFormat error encountered when reading *I  card.\n" + kA1 +
           "*I LU =  1 (OLD LAND-USE NAME)          ; SOIL =   B; A =     5000 (   5O%)     \n",
       {"KKA1                                                                            "}},
      {"*I unidentified soil letter, even with a zero area",
       {"KKA1", kOldIB,
        "*I LU =  4 (OLD LAND-USE NAME)          ; SOIL =   X; A =      0.0 (  0.0%)"},
       " Unidentified soil type identifier: X\n" + kA1 +
           "*I LU =  4 (OLD LAND-USE NAME)          ; SOIL =   X; A =      0.0 (  0.0%)     \n",
       {"KKA1                                                                            "}},
      {"*I areas that gather beyond the current field: the group's last card is shown",
       {"KKA1", "*I LU =  1 (OLD LAND-USE NAME)          ; SOIL =   B; A =     5000 (   50%)",
        "*I LU =  2 (OLD LAND-USE NAME)          ; SOIL =   B; A =        1 (    0%)",
        "*I LU =  1 (OLD LAND-USE NAME)          ; SOIL =   B; A =     5000 (   50%)", "KKA2"},
       "\n\nFormat error encountered when reading *I  card.\n" + kA1 +
           "*I LU =  1 (OLD LAND-USE NAME)          ; SOIL =   B; A =     5000 (   50%)     \n",
       {"KKA1                                                                            "}},
      {"*RS velocity that does not read",
       {"KKR1", "*RS  REACH LENGTH =      250. F,  AVG. VELOC. =      2,5 FPS,  NO. OF STEPS = 1"},
       "\n\nFormat error encountered when reading *RS card.\nKKR1" + std::string(75, ' ') +
           "\n*RS  REACH LENGTH =      250. F,  AVG. VELOC. =      2,5 FPS,  NO. OF STEPS = 1 \n",
       {"KKR1                                                                            "}},
      {"a file already in the current layout: its header cards stay",
       {"IDTITLE", "*G 100-YR, 24-HR STORM   4-SUBBASINS    1600.000 ha    LENGTHS IN M    V-2",
        "KKA1"},
       "\n\nThis intermediate file is already formated for the October 1, 1994\n"
       "version of TALWEN.\n",
       {"IDTITLE                                                                         "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Converted converted = convert(c.old_cards);
    EXPECT_EQ(converted.status, kStopped);
    // The incomplete-file lines are expected even where `new_cards` is empty: the new file is
    // opened before the first card is converted, so a stop on the first card leaves an empty file.
    EXPECT_EQ(converted.console, c.console + std::string(kIncomplete));
    EXPECT_EQ(converted.new_file, joined(c.new_cards));
  }
}

// ---- Dialogue --------------------------------------------------------------------------

struct File {
  std::string name;
  // The two markers work in different lists. "<folder>" is understood in `before` and "<missing>"
  // in `after`; in the other list each would be taken as ordinary file content.
  std::string content;  // "<missing>": the file must not exist; "<folder>": a folder
};

// Unlike the tables above, a case here controls the whole conversation, including the two file
// names, so runs that end before the second name can be described too.
struct DialogueCase {
  const char* what;
  std::vector<File> before;  // besides OLD.INT
  // The raw text of OLD.INT. Line ends must be written out, since this text does not go through
  // `joined`.
  std::string_view old_cards;
  // Everything typed, names included. Where the text runs out, the console is at its end, which
  // the last test uses to stop at a chosen question.
  std::string_view input;
  // The complete output from the first prompt on. Failure messages are written with "LINE N" in
  // place of a number.
  std::string console;
  int status;
  // Only the files listed are checked. An empty list leaves the status, the console text and the
  // unchanged OLD.INT as the checks.
  std::vector<File> after;
};

// Builds the folder, runs the conversion once and compares, for each case in turn. The checks are
// EXPECTs, so a failing case does not keep the following ones from running.
void run_dialogues(const std::vector<DialogueCase>& cases) {
  for (const DialogueCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "OLD.INT", c.old_cards);
    for (const File& f : c.before) {
      if (f.content == "<folder>") {
        // A folder under the new file's name makes the name exist but impossible to open for
        // writing, so the overwrite question appears and the open after it fails.
        std::filesystem::create_directory(dir / f.name);
      } else {
        write_file(dir / f.name, f.content);
      }
    }
    std::istringstream in{std::string(c.input)};
    std::ostringstream out;
    EXPECT_EQ(run_renvex(in, out, dir.path()), c.status);
    // The line number in a failure message is taken out before comparing, so the expected texts do
    // not depend on it.
    EXPECT_EQ(without_line_numbers(out.str()), c.console);
    EXPECT_EQ(read_file(dir / "OLD.INT"), c.old_cards);
    for (const File& f : c.after) {
      SCOPED_TRACE(f.name);
      // A missing file is turned into the marker without calling `read_file`, so expecting absence
      // and expecting content share one comparison.
      EXPECT_EQ(std::filesystem::exists(dir / f.name) ? read_file(dir / f.name) : "<missing>",
                f.content);
    }
  }
}

// A KK card is copied as it stands and raises no unit question, so the dialogue cases see nothing
// but the questions about file names.
constexpr std::string_view kOneCard = "KKA1\r\n";
// The copy is padded to 80 columns, 4 + 76, before the line end.
const std::string kOneCardConverted = "KKA1" + std::string(76, ' ') + "\r\n";
// The two prompts are kept apart here because some runs end between them, for instance when the
// old file cannot be opened.
constexpr std::string_view kOldPrompt =
    "Enter name of old intermediate file name\n(include \".INT\" extension): ";
constexpr std::string_view kNewPrompt =
    "Enter name of new intermediate file name\n(include \".INT\" extension): ";

// The caller passes the name already padded to the 14 columns shown between the quotes, for
// example "NEW.INT" with seven blanks after it. Nothing is padded here, so a name of the wrong
// width gives a mismatch.
std::string exists_question(std::string_view name14) {
  return "File: \"" + std::string(name14) +
         "\" already exists.\nEnter new file name or press \"enter\" to overwrite:\n    > ";
}
// This question offers no overwriting. An empty answer does not get past it; the same question
// comes again with the same name.
std::string old_file_question(std::string_view name14) {
  return "File: \"" + std::string(name14) +
         "\" is the old intermediate file.\nEnter another name for the new file:\n    > ";
}

// Each replacement name goes through the same checks as the first: it may be the old file, it may
// exist, or it may be free. The old file must not be accepted by any of these paths, as opening it
// for output would destroy the input.
TEST(RenvexDialogue, FileNames) {
  const std::string prompts = std::string(kOldPrompt) + std::string(kNewPrompt);
  const std::string done = std::string(kCompleted);
  // In the refusal case the answers are OLD.INT, an empty line, ./OLD.INT and NEW.INT. The first
  // three are refused, the third because it leads to the same file although it is spelled
  // differently, and the question shows it as typed. In the cutting case the first 14 characters
  // of NEWPROJECT.INT.BAK are NEWPROJECT.INT, and that is the file created. A failed open of the
  // new file names unit 11 and brings no incomplete-file lines, as no new file was opened.
  run_dialogues({
      {"a new name that exists is overwritten on an empty answer",
       {{"NEW.INT", "former\r\n"}},
       kOneCard,
       "OLD.INT\nNEW.INT\n\n",
       prompts + exists_question("NEW.INT       ") + done,
       kConverted,
       {{"NEW.INT", kOneCardConverted}}},
      {"an answer of blanks also overwrites",
       {{"NEW.INT", "former\r\n"}},
       kOneCard,
       "OLD.INT\nNEW.INT\n   \n",
       prompts + exists_question("NEW.INT       ") + done,
       kConverted,
       {{"NEW.INT", kOneCardConverted}}},
      {"a second existing name is asked about again; empty overwrites the name last shown",
       {{"NEW.INT", "former\r\n"}, {"SECOND.INT", "second\r\n"}},
       kOneCard,
       "OLD.INT\nNEW.INT\nSECOND.INT\n\n",
       prompts + exists_question("NEW.INT       ") + exists_question("SECOND.INT    ") + done,
       kConverted,
       {{"NEW.INT", "former\r\n"}, {"SECOND.INT", kOneCardConverted}}},
      {"an answer that names no file creates it",
       {{"NEW.INT", "former\r\n"}},
       kOneCard,
       "OLD.INT\nNEW.INT\nTHIRD.INT\n",
       prompts + exists_question("NEW.INT       ") + done,
       kConverted,
       {{"NEW.INT", "former\r\n"}, {"THIRD.INT", kOneCardConverted}}},
      {"the old file's name is refused, also written another way, until another is given",
       {},
       kOneCard,
       "OLD.INT\nOLD.INT\n\n./OLD.INT\nNEW.INT\n",
       prompts + old_file_question("OLD.INT       ") + old_file_question("OLD.INT       ") +
           old_file_question("./OLD.INT     ") + done,
       kConverted,
       {{"NEW.INT", kOneCardConverted}}},
      {"an overwrite answer that names the old file is refused as well",
       {{"NEW.INT", "former\r\n"}},
       kOneCard,
       "OLD.INT\nNEW.INT\nOLD.INT\nNEW.INT\n\n",
       prompts + exists_question("NEW.INT       ") + old_file_question("OLD.INT       ") +
           exists_question("NEW.INT       ") + done,
       kConverted,
       {{"NEW.INT", kOneCardConverted}}},
      {"a name longer than 14 characters is cut",
       {},
       kOneCard,
       "OLD.INT\nNEWPROJECT.INT.BAK\n",
       prompts + done,
       kConverted,
       {{"NEWPROJECT.INT", kOneCardConverted}, {"NEWPROJECT.INT.BAK", "<missing>"}}},
      {"a new name that can be neither created nor overwritten ends the run",
       {{"NEW.INT", "<folder>"}},
       kOneCard,
       "OLD.INT\nNEW.INT\n\n",
       prompts + exists_question("NEW.INT       ") +
           "INPUT/OUTPUT FAILURE IN RENVEX AT LINE N: ERROR 3, OPEN ON UNIT 11.\n",
       kIoFailed,
       {}},
      {"a missing old file ends the run before the new name is asked",
       {},
       kOneCard,
       "MISSING.INT\nNEW.INT\n",
       std::string(kOldPrompt) +
           "INPUT/OUTPUT FAILURE IN RENVEX AT LINE N: ERROR 3, OPEN ON UNIT 10.\n",
       kIoFailed,
       {{"NEW.INT", "<missing>"}}},
  });
}

// The same failure, a read that the system fails, on the console and on the old file: the
// message tells them apart by the unit, 5 for the console and 10 for the old file.
TEST(RenvexDialogue, AFailedReadNamesTheConsoleOrTheOldFile) {
  // Ends just before the unit number, which each half of the test adds. A failed read is error 6,
  // distinct from the end of input, which is error 1 in the next test.
  const std::string failure = "INPUT/OUTPUT FAILURE IN RENVEX AT LINE N: ERROR 6, READ ON UNIT ";
  {
    SCOPED_TRACE("console input that is a folder");
    TempDir dir;
    write_file(dir / "OLD.INT", kOneCard);
    // Some systems let a folder be opened as a stream and fail the first read, which is the
    // condition wanted here.
    std::ifstream folder(dir.path());
    // If the open itself failed, the run would be tested on another condition, so the test ends
    // here in that case.
    ASSERT_TRUE(folder.is_open());
    std::ostringstream out;
    EXPECT_EQ(run_renvex(folder, out, dir.path()), kIoFailed);
    EXPECT_EQ(without_line_numbers(out.str()), std::string(kOldPrompt) + failure + "5.\n");
  }
  const std::filesystem::path failing = testing::file_that_fails_to_read();
  // GTEST_SKIP returns from the test. The console half therefore stands before it and has already
  // been checked on systems that offer no such file for the second half.
  if (failing.empty()) GTEST_SKIP() << "no file whose reads fail on this system";
  {
    SCOPED_TRACE("old file whose reads fail");
    TempDir dir;
    // The link gives the failing file the name OLD.INT inside the temporary folder, so the
    // dialogue runs with the usual names.
    std::filesystem::create_symlink(failing, dir / "OLD.INT");
    std::istringstream in("OLD.INT\nNEW.INT\n");
    std::ostringstream out;
    EXPECT_EQ(run_renvex(in, out, dir.path()), kIoFailed);
    // Both prompts are expected, since opening the old file succeeds and the failure comes with
    // the first card. By then the new file is open, so the incomplete-file lines follow the
    // failure.
    EXPECT_EQ(without_line_numbers(out.str()), std::string(kOldPrompt) + std::string(kNewPrompt) +
                                                   failure + "10.\n" + std::string(kIncomplete));
    // Nothing was read, so nothing was written, but the file has been created.
    EXPECT_EQ(read_file(dir / "NEW.INT"), "");
  }
}

// An end of console input at any question ends the run with the input/output failure;
// once the new file is open, it keeps the cards written before and is called incomplete.
TEST(RenvexDialogue, EndOfConsoleInputAtEveryQuestion) {
  const std::string failure =
      "INPUT/OUTPUT FAILURE IN RENVEX AT LINE N: ERROR 1, READ ON UNIT 5.\n";
  const std::string prompts = std::string(kOldPrompt) + std::string(kNewPrompt);
  // The title card as copied, 7 + 73 = 80 columns. It stands ahead of the *G or *G-like card in
  // the unit cases, so there is something written before the stop to look for.
  const std::string kTitle = "IDTITLE" + std::string(73, ' ') + "\r\n";
  // HRS, ACRE and FT are unknown words, while the version digit 1 is known. The run therefore asks
  // for storm, area and length in that order, and the number of answers given decides at which
  // question the input ends.
  constexpr std::string_view kUnknownWords =
      "IDTITLE\r\n"
      "*G  25-YEAR,  6-HRS         1-SUBBASINS         640 ACRE   LENGTHS IN FT       1\r\n";
  const std::string storm =
      "Unidentified storm length units identifier.\nEnter \"1\" for hours or \"2\" for days: ";
  const std::string area =
      "Unidentified area units identifier.\nEnter \"1\" for acres or \"2\" for square miles: ";
  const std::string length =
      "Unidentified length units identifier.\nEnter \"1\" for feet or \"2\" for miles: ";
  // An end of input is not an empty answer. At the overwrite question it leaves NEW.INT with its
  // former text, where an empty line would have replaced it, so the file must not be emptied
  // before the answer is in. In the *G length case the answers 1 and 2 settle storm and area, 3 is
  // refused, and the input ends at the repeated question, which is why `length` appears twice. The
  // incomplete-file lines are expected only in the cases that got as far as opening the new file.
  run_dialogues({
      {"old file name", {}, kOneCard, "", std::string(kOldPrompt) + failure, kIoFailed, {}},
      {"new file name",
       {},
       kOneCard,
       "OLD.INT\n",
       prompts + failure,
       kIoFailed,
       {{"NEW.INT", "<missing>"}}},
      {"overwrite question",
       {{"NEW.INT", "former\r\n"}},
       kOneCard,
       "OLD.INT\nNEW.INT\n",
       prompts + exists_question("NEW.INT       ") + failure,
       kIoFailed,
       {{"NEW.INT", "former\r\n"}}},
      {"old-file question",
       {},
       kOneCard,
       "OLD.INT\nOLD.INT\n",
       prompts + old_file_question("OLD.INT       ") + failure,
       kIoFailed,
       {}},
      {"storm length question",
       {},
       kUnknownWords,
       "OLD.INT\nNEW.INT\n",
       prompts + storm + failure + std::string(kIncomplete),
       kIoFailed,
       {{"NEW.INT", kTitle}}},
      {"area question",
       {},
       kUnknownWords,
       "OLD.INT\nNEW.INT\n1\n",
       prompts + storm + area + failure + std::string(kIncomplete),
       kIoFailed,
       {{"NEW.INT", kTitle}}},
      {"length question of *G, after a wrong answer",
       {},
       kUnknownWords,
       "OLD.INT\nNEW.INT\n1\n2\n3\n",
       prompts + storm + area + length + length + failure + std::string(kIncomplete),
       kIoFailed,
       {{"NEW.INT", kTitle}}},
      {"version question",
       {},
       "IDTITLE\r\n"
       "*G  25-YEAR,  6-HOUR        1-SUBBASINS         640 ACRES  LENGTHS IN FEET      \r\n",
       "OLD.INT\nNEW.INT\n",
       prompts +
           "Unidentified HEC-1 version identifier.\n"
           "Enter \"1\" for HEC-1 version 4.0 or \"2\" for 4.0.1e: " +
           failure + std::string(kIncomplete),
       kIoFailed,
       {{"NEW.INT", kTitle}}},
      {"length question of *RS",
       {},
       "KKR1\r\n*RS  REACH LENGTH =      250.  ,  AVG. VELOC. =      2.5 FPS,  NO. OF STEPS = "
       "1\r\n",
       "OLD.INT\nNEW.INT\n",
       prompts + length + failure + std::string(kIncomplete),
       kIoFailed,
       {{"NEW.INT", "KKR1" + std::string(76, ' ') + "\r\n"}}},
  });
}

}  // namespace
}  // namespace talwen
