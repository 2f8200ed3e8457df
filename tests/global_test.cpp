// GLOBAL in both modes, played as in-process dialogues: the forms manager's replies on the
// console input, every command and window on the console output, and the files written.
#include "global.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "control.hpp"
#include "dialogue.hpp"
#include "global.generation.hpp"
#include "iofail.hpp"
#include "talwen.hpp"

namespace talwen {
namespace {

// Test names from the `name` member of a case.
struct CaseName {
  // Works for any case struct with a name member, so the parameterized suites here share one
  // functor. GoogleTest builds the test name from the returned text, which must be unique within
  // its suite and free of blanks and punctuation; that is why the case names are written as joined
  // words such as TwentyFour.
  template <typename T>
  std::string operator()(const ::testing::TestParamInfo<T>& p) const {
    return p.param.name;
  }
};

using testing::cmd;
using testing::crlf;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// ---- Console bytes -------------------------------------------------------------------

const std::string kBox(1, kBar);

// A forms command and its line end.
std::string c(std::string_view text) { return cmd(text) + "\n"; }

// A window text line as it reaches the console: the line-control blank is gone, so the
// line starts with one blank, the box, eight blanks and the box.
std::string box(std::string_view text) {
  // The text is appended as given, so callers put the leading blanks of the window line into it.
  // An empty window line is passed to window() as an empty string instead of going through this
  // function, because it reaches the console without the box characters.
  return " " + kBox + std::string(8, ' ') + kBox + std::string(text);
}

// A message window: opened, the bell, `empty` empty lines, the lines, closed. The last line
// of a question stays on the line.
std::string window(std::string_view name, int empty, const std::vector<std::string>& lines,
                   bool question = false) {
  // The bell has its own line straight after the OPEN command. The empty lines come next and place
  // the text vertically; most windows here use 7, a few use 6 or 8, and a wrong count fails the
  // comparison just as a wrong text does.
  std::string s = c("OPEN," + std::string(name)) + "\x07\n" + std::string(empty, '\n');
  for (std::size_t i = 0; i < lines.size(); ++i) {
    s += lines[i];
    // For a question the last line gets no line end, because the reply is typed behind it. The
    // CLOSE command therefore follows the prompt on the same output line, as in "HEC-1 VERSION: "
    // directly followed by the close.
    if (!(question && i + 1 == lines.size())) s += "\n";
  }
  return s + c("CLOSE," + std::string(name));
}

// Each entry becomes one console input line, and an empty entry is a bare Return. A form takes a
// key first, FK0 to accept it or ESC to leave it, and after FK0 one line for each recovered field.
// A missing or extra entry shifts the later answers to the wrong prompts.
std::string replies(std::initializer_list<std::string_view> lines) {
  std::string s;
  for (std::string_view l : lines) {
    s += l;
    s += "\n";
  }
  return s;
}

// The commands come out in the order of the list, which is also the order in which the replies
// must supply the values. Compare edata() with new_project_replies(): IVER, OUT1 and METRIC are
// answered by the version, "NULL" and the units letter.
std::string recovers(std::initializer_list<std::string_view> fields) {
  std::string s;
  for (std::string_view f : fields) s += c("RECOVER," + std::string(f));
  return s;
}

// The form accepted with FK0. When the form comes back after an error window it is already loaded,
// so callers pass false to drop the USE command. A form left with ESC shows no RECOVER commands;
// tests of that spell out the USE and SCREEN commands themselves.
std::string edata(bool load = true) {
  return (load ? c("USE,EDATA.SCR") : "") + c("SCREEN,*") + recovers({"IVER", "OUT1", "METRIC"});
}

// Twelve fields, in the order in which the value lists of new_project_replies() must be given. The
// tests pass GLOBAL.SCR for a project in English units and MG.SCR for a metric one. With load
// false it is the form shown again for a correction.
std::string project_form(std::string_view form, bool load = true) {
  return (load ? c("USE," + std::string(form)) : "") + c("SCREEN,*") +
         recovers({"FILE", "T1", "T2", "T3", "NS", "IR", "LS", "SWL", "SWA", "TBA", "IPRT", "DSW"});
}

// NOP.SCR with the last station identifier, accepted.
std::string nop_form(std::string_view curid) {
  // The caller passes the identifier already padded to six characters, as in "SB1   ". The
  // sequence ends with the recovered answer, so it fits a form accepted with FK0 and an operation
  // number, and not one left with ESC.
  return c("USE,NOP.SCR") + std::string(7, '\n') + " " + kBox + std::string(22, ' ') +
         "LAST OPERATION COMPLETED = " + std::string(curid) + "\n" + c("SCREEN,*") +
         c("RECOVER,NOP");
}

// The subbasin form left at once: NOP.SCR gives the next operation.
std::string subbasin_form_left(std::string_view form = "SBASIN.SCR") {
  // Matches the replies ESC, FK0 and an operation number. NOP.SCR shows no line with the last
  // operation here, unlike in nop_form(), because it is reached from a data entry form and not
  // from a resume. Metric projects pass MSB.SCR.
  return c("USE," + std::string(form)) + c("SCREEN,*") + c("USE,NOP.SCR") + c("SCREEN,*") +
         c("RECOVER,NOP");
}

// Six fields, so a generation dialogue starts with FK0 and six values, for example "DEMO", "Y",
// "Y", "Y", "N", "E": the file name, the data file and summary switches, two further switches and
// the output units. False drops the USE command when the form returns after a file was not found.
std::string pdata(bool load = true) {
  return (load ? c("USE,PDATA.SCR") : "") + c("SCREEN,*") +
         recovers({"IN1", "SWP", "SWS", "SWSRU", "SWSLU", "METOUT"});
}

// ---- Window texts --------------------------------------------------------------------

// The question for a "*G" version digit other than 1 or 2.
std::string g_version_window(const std::string& digit) {
  // The digit stands between the quotes as it was read; a blank version column is reported as "0".
  // The prompt is a question, so one reply follows, and an answer other than 1 or 2 brings the
  // same window again.
  return window("BLANKE.SCR", 7,
                {box("  HEC-1 VERSION IDENTIFIER OF \"" + digit + "\" NOT RECOGNIZED."), "",
                 box("  ENTER \"1\" FOR HEC-1 VERSION 4.0 OR \"2\" FOR"),
                 box("  HEC-1 VERSION 4.0.1e."), "", box("  HEC-1 VERSION: ")},
                true);
}

// The name is the one typed on the form, padded to ten characters, and not the file that was
// opened: a project typed as PROJ.OLD is read from PROJ.INT and reported here as "PROJ.OLD  ".
std::string completed_window(std::string_view name) {
  return window("BLANKE.SCR", 7,
                {box("  " + std::string(name) + " IS A COMPLETED HEC-1 INPUT FILE."), "",
                 box("  PRESS RETURN TO CONTINUE.")});
}

// The text tells the user a way out that has its own test: enter "NULL" as the file name and give
// the old name on the new project form. FILES then finds the empty file and asks about overwriting
// it.
std::string empty_file_window(std::string_view name) {
  return window("BLANKE.SCR", 7,
                {box("  " + std::string(name) + " IS AN EMPTY FILE: IT HOLDS NO RECORD."), "",
                 box("  TO START THE PROJECT AGAIN, ENTER \"NULL\" AS THE FILE"),
                 box("  NAME AND GIVE THIS NAME ON THE NEW PROJECT FORM."), "",
                 box("  PRESS RETURN TO CONTINUE.")});
}

// Shown when the state record cannot be read or holds an index or a unit flag outside its range.
// The resume stops after the one reply and the file stays as it was.
std::string invalid_state_window(std::string_view name) {
  return window("BLANKE.SCR", 7,
                {box("  " + std::string(name) + " HAS AN INVALID \"*!\" STATE RECORD."), "",
                 box("  PRESS RETURN TO CONTINUE.")});
}

// Differs from the invalid state record: the state record itself may be good, but a record that is
// not blank follows it. Writing on from the state record would cut those records off.
std::string not_last_window(std::string_view name) {
  return window("BLANKE.SCR", 7,
                {box("  " + std::string(name) + " HAS RECORDS AFTER ITS \"*!\" STATE RECORD."),
                 box("  THE STATE RECORD MUST BE THE LAST RECORD OF THE FILE."), "",
                 box("  PRESS RETURN TO CONTINUE.")});
}

// A notice in BLANKW.SCR answered with Return, after which the checks of the form go on. It can
// therefore be followed by an error window for the same storm length, as with 3 and 30.
std::string volumetric_window() {
  return window("BLANKW.SCR", 7,
                {box("  Storm lengths of 36-hours, 5- and 10-days are to be"),
                 box("  used for volumetric considerations only and will not"),
                 box("  reflect peak discharges for channel/conduit design."), "",
                 box("  Press return to continue.")});
}

// The caller gives the length right-aligned in two columns, for example " 7". The reply is a bare
// Return, because the value is corrected on the project form, which is shown again.
std::string storm_length_window(std::string_view ls) {
  return window("BLANKE.SCR", 7,
                {box("  STORM LENGTH OF " + std::string(ls) + " NOT SUPPORTED."), "",
                 box("  SELECT 6-, 12-, 24-, 36-HOURS,5- OR 10-DAYS."), "",
                 box("  PRESS RETURN TO CORRECT.")});
}

// The interval is right-aligned in three columns, so 15 is passed as " 15". This is the window of
// the project form; a generation has a different text that takes the corrected value in the window
// itself.
std::string recurrence_window(std::string_view ir) {
  return window("BLANKE.SCR", 7,
                {box("  STORM RECURRENCE INTERVAL OF " + std::string(ir) + " YEARS NOT SUPPORTED."),
                 "", box("  ENTER \"2\"-, \"5\"-, \"10\"-, \"25\"-, \"50\"-, \"100\"-, \"200\"-,"),
                 box("  OR \"500\"-, YEARS."), "", box("  PRESS RETURN TO CORRECT.")});
}

// Takes one reply: 0 returns from the call, 1 shows the project form again, 2 goes on with the
// newer version, and another answer such as "x" repeats the question.
std::string ten_day_question() {
  return window("BLANKE.SCR", 7,
                {box("  10-DAY STORM USING HEC-1 VERSION 4.0 NOT SUPPORTED BY"),
                 box("  THIS PREPROCESSOR.  "), "",
                 box("  ENTER \"0\" TO EXIT, \"1\" TO REVISE STORM LENGTH, OR"),
                 box("  \"2\" TO SWITCH TO HEC-1 VERSION 4.0.1e: ")},
                true);
}

std::string version_window(std::string_view iver) {
  return window("BLANKE.SCR", 7,
                {box("  HEC-1 VERSION " + std::string(iver) + " NOT SUPPORTED."), "",
                 box("  ENTER \"1\" FOR VERSION 4.0 OR \"2\" FOR VERSION 4.0.1e."), "",
                 box("  PRESS RETURN TO CORRECT.")});
}

// The limit follows from the F10.3 fields of the records: 999999.999 fills the ten columns, while
// 1000000.000 needs eleven.
std::string area_too_large_window() {
  return window(
      "BLANKE.SCR", 7,
      {box("  TOTAL AREA TOO LARGE FOR THE INTERMEDIATE FILE."),
       box("  THE AREA MUST BE LESS THAN 1000000."), "", box("  PRESS RETURN TO CORRECT.")});
}

// The part that the question and the notice have in common. Both numbers are passed right-aligned
// in two columns, for example " 1" and " 3".
std::string counts_lines(std::string_view entered, std::string_view expected) {
  return std::string(6, '\n') + box("  NUMBER OF SUBBASINS FOR WHICH DATA WAS ENTERED DOES NOT") +
         "\n" + box("  EQUAL THE NUMBER OF SUBBASINS ENTERED IN THE MAIN MENU.") + "\n\n" +
         box("  DATA WAS ENTERED FOR " + std::string(entered) + " SUBBASINS.") + "\n" +
         box("  DATA WAS EXPECTED FOR " + std::string(expected) + " SUBBASINS.") + "\n";
}

// Shown when fewer subbasins were entered than expected. The prompt stays open for the answer, so
// the CLOSE command follows it on the same line. The window names the choices 1 to 4, but 5 is
// accepted too and pauses the project.
std::string counts_question(std::string_view entered, std::string_view expected) {
  return c("OPEN,BLANKW.SCR") + "\x07\n" + counts_lines(entered, expected) + "\n" +
         box("  ENTER \"1\" FOR ADDITIONAL SUBBASIN DATA, \"2\" TO ROUTE,") + "\n" +
         box("  \"3\" TO COMBINE OR \"4\" TO END: ") + c("CLOSE,BLANKW.SCR");
}

// Shown when more subbasins were entered than expected. Nothing is left to choose then, so one
// Return is enough and the file is ended.
std::string counts_notice(std::string_view entered, std::string_view expected) {
  return c("OPEN,BLANKW.SCR") + "\x07\n" + counts_lines(entered, expected) + "\n" +
         box("  PRESS RETURN TO CONTINUE.") + "\n" + c("CLOSE,BLANKW.SCR");
}

// Both areas are passed as ten-column texts with three decimals, for example "     0.500". The
// shorter label is filled with blanks to the length of the longer one, 27 characters after the two
// leading blanks, so that the numbers line up.
std::string area_window(std::string_view summed, std::string_view total) {
  return window("BLANKW.SCR", 7,
                {box("  SUMMED AREA OF SUBBASINS DOES NOT EQUAL TOTAL AREA."), "",
                 box("  SUMMED AREA OF SUBBASINS = " + std::string(summed)),
                 box("  TOTAL AREA =               " + std::string(total)), "",
                 box("  PRESS RETURN TO CONTINUE.")});
}

// Appears at the end of an interactive generation whose data file received warning blocks. A run
// that writes just the summary has no place for such blocks and does not show it.
std::string errors_window() {
  return window(
      "BLANKW.SCR", 7,
      {box("    ERRORS ENCOUNTERED DURING PROCESSING."), "",
       box("    SEE HEC-1 DATA FILE FOR MESSAGES."), "", box("    PRESS RETURN TO PROCEED.")});
}

// The number is passed right-aligned in two columns. A blank answer counts as zero and appears as
// " 0". After the Return the dialogue goes back to NOP.SCR.
std::string invalid_selection_window(std::string_view nop) {
  return window("BLANKE.SCR", 7,
                {box("  INVALID SELECTION: THERE IS NO OPERATION " + std::string(nop) + "."), "",
                 box("  ENTER \"1\" FOR SUBBASIN DATA, \"2\" TO ROUTE, \"3\" TO"),
                 box("  COMBINE, \"4\" TO END, \"5\" TO PAUSE OR \"6\" TO EXIT."), "",
                 box("  PRESS RETURN TO CONTINUE.")});
}

// The window of a value that could not be written while a file is being built.
std::string building_out_of_range_window(std::string_view where, std::string_view station) {
  // The place is passed together with its quotes, as in "*!" CARD, while the station comes without
  // padding and gets its quotes here. The generation has a similar window with another ending, so
  // the two are not interchangeable.
  return window("BLANKE.SCR", 7,
                {box("  VALUE OUT OF RANGE ON " + std::string(where) + " OF STATION \"" +
                     std::string(station) + "\"."),
                 box("  THE VALUE IS TOO LARGE OR UNDEFINED; CORRECT THE INPUT DATA."),
                 box("  THE FILE KEEPS ITS LAST COMPLETED OPERATION."), "",
                 box("  PRESS RETURN TO CONTINUE.")});
}

// The question of FILES about a new file that exists already.
std::string exists_window(std::string_view file) {
  // The file name must be padded to 14 characters, as in "P.INT" followed by nine blanks. An empty
  // reply overwrites the file; a name is taken as the new file instead, as the test with OTHER
  // shows.
  return window("BLANKW.SCR", 7,
                {box("  FILE \"" + std::string(file) + "\" ALREADY EXISTS."), "",
                 box("  ENTER NEW FILE NAME OR PRESS RETURN IF YOU WISH "),
                 box("  TO OVERWRITE THE OLD FILE: ")},
                true);
}

// Takes the name with its extension, padded to 14 characters. After the Return the form that asked
// for the name is shown again without being loaded again.
std::string not_found_window(std::string_view file) {
  return window("BLANKE.SCR", 7,
                {box("  FILE \"" + std::string(file) + "\" NOT FOUND."), "",
                 box("  PRESS RETURN TO CONTINUE.")});
}

// ---- Intermediate files --------------------------------------------------------------

// A state record with its values in their columns.
std::string state(int NS, int IRI, int ILS, int NMIN, int ILU, int IAU, double TOTA, int NHYD,
                  double SUMA, int NAVAIL, int NCOMB, int NHLAST, const char* CURID, int METRIC) {
  char s[128];
  // The values start at columns 3, 6, 8, 10, 13, 15, 17, 27, 30, 40, 43, 46, 51 and 57, counted
  // from 1, with two blanks before the identifier. The widths are minimums for snprintf: a larger
  // value would push the rest to the right instead of being cut, so callers keep to the field
  // widths unless they want a bad record.
  std::snprintf(s, sizeof s, "*!%3d%2d%2d%3d%2d%2d%10.3f%3d%10.3f%3d%3d%3d  %-6s%3d", NS, IRI, ILS,
                NMIN, ILU, IAU, TOTA, NHYD, SUMA, NAVAIL, NCOMB, NHLAST, CURID, METRIC);
  return s;
}

std::string title(std::string_view t) {
  // "ID" and 60 columns of text make 62. The resize fills a short title with blanks and would cut
  // a longer one.
  std::string s = "ID" + std::string(t);
  s.resize(62, ' ');
  return s;
}

// A "*G" record with its values in their columns.
std::string g_record(int IR, int LS, int NS, double TBA, const char* area, const char* length,
                     int IVER) {
  char s[128];
  // A length of 5 or 10 counts days, the other lengths count hours. The two wordings "-DAY STORM "
  // and "-HR STORM  " are both 11 characters long, so the fields behind them stay in the same
  // columns.
  const bool days = LS == 5 || LS == 10;
  std::snprintf(s, sizeof s, "*G %3d-YR, %2d%s%2d-SUBBASINS  %10.3f %-2s    LENGTHS IN %-2s   V-%d",
                IR, LS, days ? "-DAY STORM " : "-HR STORM  ", NS, TBA, area, length, IVER);
  return s;
}

// The print control is 3 when the field on the project form is left blank. The metric test enters
// 2 and expects "IO     2" instead.
const std::string kIO = "IO     3       0       0";
// The interval of 5 goes with the shorter storms and with version 1; the 10-day storm under
// version 2 expects 60 in the same columns. The 16 blanks are part of the record as written.
const std::string kIN5 = "IN     5" + std::string(16, ' ');
// A 2-minute step and 300 ordinates for the 6-hour storm. The start date is the run date that the
// Dialogue constructor sets, so changing one of the two breaks the header comparisons.
const std::string kIT = "IT     2 21DEC23       1     300";
// 640 acres are 1 square mile, which is the total area of 1.0 in kState1, and the 3 subbasins
// agree with it as well.
const std::string kG = g_record(100, 6, 3, 640.0, "AC", "FT", 1);

// The records of a 6-hour, 100-year English project with one subbasin of 320 acres.
std::vector<std::string> project_records() {
  // Holds neither a state record nor "ZZ", so that callers can turn it into a paused or a
  // completed project. The subbasin's 320 acres are stored in square miles: 320 / 640 = 0.50000 on
  // the "BA" record.
  return {title("TEST PROJECT"),
          title("SECOND LINE"),
          title("THIRD LINE"),
          kIT,
          kIO,
          kIN5,
          kG,
          "KKSB1   ",
          "*S  ZONE =1,   ELEV =  0 FT,   LAG = 0.50-HOURS",
          "BA 0.50000",
          "LU  0.10    0.30   20.00"};
}

// Ends each record with carriage return and line feed, the last one too. It takes a vector, so
// lists put together with the operator+ below can be passed directly.
std::string join(const std::vector<std::string>& records) {
  std::string s;
  for (const std::string& r : records) s += r + "\r\n";
  return s;
}

// A paused project: its records and a state record after them.
std::string paused(const std::string& state_record) {
  // The state record must come last for the project to be resumed; tests of the opposite append
  // text to the result.
  std::vector<std::string> r = project_records();
  r.push_back(state_record);
  return join(r);
}

// Three subbasins expected and one entered, 0.5 of 1.0 square miles, recurrence index 6 for 100
// years, storm index 1 for 6 hours, a 2-minute step, no combines, English units. The record reads
// "*!  3 6 1  2 0 0     1.000  1     0.500  0  0  0  SB1     0". Ending such a project early
// raises both the count question and the area window.
const std::string kState1 = state(3, 6, 1, 2, 0, 0, 1.0, 1, 0.5, 0, 0, 0, "SB1", 0);

// ---- The dialogue --------------------------------------------------------------------

// One GLOBAL call on a console that answers with `input`, in a fresh directory, on the run
// date 21 December 2023, 13:07.
class Dialogue {
 public:
  explicit Dialogue(std::string input) : in_(std::move(input)), run_(in_, out_, dir_.path()) {
    // A fixed date and time keep the "IT" record and the summary title the same on every day the
    // tests run. GlobalStartDate changes the year afterwards to choose between a leap year and
    // another year.
    run_.DATTIM = Dattim{2023, 12, 21, 13, 7};
  }

  // Gives tests the program state, both to preset values before the call and to check what the
  // call left behind.
  Talwen& run() { return run_; }

  // Runs GLOBAL and closes the units, as CONTROL does after the menu choice.
  void global(std::int32_t MODE = 0, std::int32_t IBATCH = 0) {
    // Mode 0 builds or resumes a project, mode 1 generates the output files; a nonzero second
    // value makes the generation a batch run without windows.
    GLOBAL(run_, MODE, IBATCH);
    // The data file is on unit 6 and the intermediate file on unit 7; closing them finishes the
    // files before a test reads them. If GLOBAL throws, these lines are skipped, so the tests that
    // cut the input short see what the run itself had put on disk by then.
    run_.units.close(6);
    run_.units.close(7);
    run_.units.close(8);
  }
  // A batch generation with `argument` on the command line.
  void batch(const std::string& argument) {
    // The command line record is 50 columns wide: a longer argument is cut, a shorter one filled
    // with blanks. Keep test arguments within that length, or their last values are lost without a
    // message.
    std::string a = argument.substr(0, 50);
    a.resize(50, ' ');
    run_.units.open(9, "", OpenStatus::scratch);
    run_.units.write(9, a);
    // A second record of 41 blanks and nine commas. In a list read a comma with nothing before it
    // is an empty value, so an argument that stops after the file name still supplies the
    // remaining values of the list as not given.
    run_.units.write(9, std::string(41, ' ') + ",,,,,,,,,");
    // Both records have just been written, so the unit must return to its start before GLOBAL
    // reads the list.
    run_.units.rewind(9);
    global(1, 1);
  }

  std::string output() {
    // Flushes first, so that the returned text holds everything written up to this call, including
    // a prompt without a line end.
    run_.console.flush();
    return out_.str();
  }
  std::string file(std::string_view name) const { return read_file(dir_ / name); }
  void put(std::string_view name, std::string_view content) const {
    write_file(dir_ / name, content);
  }
  bool exists(std::string_view name) const { return std::filesystem::exists(dir_ / name); }
  void make_read_only(std::string_view name) const {
    // Replaces all permissions with read access for the owner, so the file can still be compared
    // afterwards. This imitates a project that the user has protected.
    std::filesystem::permissions(dir_ / name, std::filesystem::perms::owner_read);
  }

 private:
  // The order of these members matters. The program object refers to both streams and to the
  // directory, so they are constructed before it and destroyed after it; moving it up would hand
  // it streams that do not exist yet.
  TempDir dir_;
  std::istringstream in_;
  std::ostringstream out_;
  Talwen run_;
};

// ---- New project ---------------------------------------------------------------------

// EDATA.SCR accepted for a new project, then the project form with these values.
std::string new_project_replies(std::string_view iver, std::string_view units,
                                std::initializer_list<std::string_view> form) {
  // The first FK0 accepts EDATA.SCR, "NULL" in place of a file name asks for a new project, and
  // the second FK0 accepts the project form. The list must then hold its twelve values in the
  // order of project_form(); windows raised by those values are answered by replies that the
  // caller appends.
  std::string s = replies({"FK0", iver, "NULL", units, "FK0"});
  for (std::string_view v : form) s += std::string(v) + "\n";
  return s;
}

TEST(GlobalNewProject, EnglishHeaderRecords) {
  // The form leaves the print control blank and answers the last field with "Y". The first gives
  // the default 3 on the "IO" record, the second adds the "*D" record, which the tests with "N" or
  // a blank there do not expect. The added replies leave the subbasin form and exit with 6.
  Dialogue d(new_project_replies("1", "E",
                                 {"PROJ", "FIRST TITLE", "SECOND TITLE", "THIRD TITLE", "3", "100",
                                  "6", "F", "A", "640.000", "", "Y"}) +
             replies({"ESC", "FK0", "6"}));
  d.global();
  EXPECT_EQ(d.output(), edata() + project_form("GLOBAL.SCR") + subbasin_form_left());
  // With no operation entered yet the file already ends with a state record: count 0, summed area
  // 0 and a blank identifier. The entered 640 acres appear unchanged in "*G" but as 1.000 square
  // miles in the state record.
  EXPECT_EQ(d.file("PROJ.INT"),
            crlf({title("FIRST TITLE"), title("SECOND TITLE"), title("THIRD TITLE"), kIT, kIO, "*D",
                  kIN5, kG, state(3, 6, 1, 2, 0, 0, 1.0, 0, 0.0, 0, 0, 0, "", 0)}));
  const Talwen& run = d.run();
  EXPECT_EQ(run.RUNCOM.NMIN, 2);
  EXPECT_EQ(run.RUNCOM.IAU, 0);
  EXPECT_EQ(run.RUNCOM.ILU, 0);
  EXPECT_FLOAT_EQ(run.STORM.TOTA, 1.0f);
  EXPECT_EQ(run.CARDS.MINLAG, 5);
  EXPECT_FLOAT_EQ(run.CARDS.MAXLAG, 1.5f);
}

// A 10-day storm with version 1 and the answer 2: version 2's interval, ordinates and "PI"
// interval, the "-DAY STORM " form and "V-2"; metric units from MG.SCR.
TEST(GlobalNewProject, MetricTenDayStormSwitchedToVersionTwo) {
  // The empty reply closes the notice about long storms and "2" answers the 10-day question. Both
  // come before the subbasin form, which is then MSB.SCR because the project is metric.
  Dialogue d(
      new_project_replies(
          "1", "M", {"PROJM", "T1", "T2", "T3", "3", "100", "10", "K", "H", "259.000", "2", "N"}) +
      replies({"", "2", "ESC", "FK0", "6"}));
  d.global();
  EXPECT_EQ(d.output(), edata() + project_form("MG.SCR") + volumetric_window() +
                            ten_day_question() + subbasin_form_left("MSB.SCR"));
  // The "*G" record keeps the 259 hectares as entered, while the state record holds 1.000 square
  // mile, since 259 hectares make one. The storm index is 6 for ten days, the length unit 1 for
  // kilometres, the area unit 0 for hectares, and the last field marks the project as metric.
  EXPECT_EQ(d.file("PROJM.INT"),
            crlf({title("T1"), title("T2"), title("T3"), "IT    10 21DEC23       1    1750",
                  "IO     2       0       0", "IN    60" + std::string(16, ' '),
                  g_record(100, 10, 3, 259.000, "HA", "KM", 2),
                  state(3, 6, 6, 10, 1, 0, 1.0, 0, 0.0, 0, 0, 0, "", 1)}));
  EXPECT_EQ(d.run().STORM.IVER, 2);
  EXPECT_FLOAT_EQ(d.run().STORM.TOTA, 1.0f);
  EXPECT_FLOAT_EQ(d.run().CARDS.MAXLAG, 14.0f);
}

// One combination of unit letters with the results expected from it. The area is entered in the
// chosen unit, and TOTA is the same area in square miles whatever the unit.
struct UnitCase {
  const char* name;
  std::string units, SWL, SWA, TBA;
  std::string g;  // the "*G" record written
  float TOTA;
};

// GoogleTest finds this overload through the namespace of the type and uses it when it reports a
// parameter. Without it a failing case would be shown as raw bytes. The other case structs have
// one for the same reason.
void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }

class GlobalUnits : public ::testing::TestWithParam<UnitCase> {};

TEST_P(GlobalUnits, LettersChooseTheLabelsAndTheAreaInSquareMiles) {
  const UnitCase& u = GetParam();
  Dialogue d(new_project_replies("2", u.units,
                                 {"P", "", "", "", "2", "25", "24", u.SWL, u.SWA, u.TBA, "", ""}) +
             replies({"ESC", "FK0", "6"}));
  d.global();
  const std::string file = d.file("P.INT");
  // Looks for the whole record with its line end, so extra characters after the version digit
  // would fail too.
  EXPECT_NE(file.find(u.g + "\r\n"), std::string::npos) << file;
  EXPECT_FLOAT_EQ(d.run().STORM.TOTA, u.TOTA);
}

// The letters are accepted in both cases, and their meaning depends on the unit system: M is miles
// with E but metres with S. Each area but one is chosen to give 2 square miles: 1280 / 640 acres,
// 518 / 259 hectares and 5.18 / 2.59 square kilometres.
INSTANTIATE_TEST_SUITE_P(
    Letters, GlobalUnits,
    ::testing::Values(UnitCase{"AcresFeet", "E", "F", "a", "1280.000",
                               g_record(25, 24, 2, 1280.000, "AC", "FT", 2), 2.0f},
                      UnitCase{"SquareMilesMiles", "E", "m", "S", "3.500",
                               g_record(25, 24, 2, 3.500, "SM", "MI", 2), 3.5f},
                      UnitCase{"HectaresMetres", "s", "M", "h", "518.000",
                               g_record(25, 24, 2, 518.000, "HA", "M", 2), 2.0f},
                      UnitCase{"SquareKilometresKilometres", "S", "k", "K", "5.180",
                               g_record(25, 24, 2, 5.180, "SK", "KM", 2), 2.0f}),
    CaseName());

// Storm lengths 36, 5 and 10 warn; 6, 12 and 24 do not; 7 gives only the error; 3 and 30
// warn and then give the error. After an error the form comes back without "USE", and the
// file made by the first pass is offered for overwriting.
struct LengthCase {
  // The two flags are independent. A length can raise the notice, the error, both or neither, and
  // both the replies and the expected output are put together from them.
  const char* name;
  std::string LS;
  bool warns;
  bool refused;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class GlobalStormLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(GlobalStormLength, WarnsAndRefusesByTheTable) {
  const LengthCase& l = GetParam();
  // The replies have to follow the windows that appear. The notice takes one Return if it is
  // shown. A refused length takes another Return, then ESC on the project form and ESC on
  // EDATA.SCR, which is loaded again after the project form is left.
  Dialogue d(
      new_project_replies("2", "E", {"P", "", "", "", "1", "10", l.LS, "F", "S", "1.000", "", ""}) +
      (l.warns ? "\n" : "") + (l.refused ? replies({"", "ESC", "ESC"}) : "") +
      replies({"ESC", "FK0", "6"}));
  d.global();
  std::string expected = edata() + project_form("GLOBAL.SCR");
  if (l.warns) expected += volumetric_window();
  if (l.refused) {
    std::string shown = l.LS;
    // Right-aligns the length in two columns, as the window prints it: "7" becomes " 7" and "30"
    // stays as it is. The subtraction is unsigned, so lengths in the table must not have more than
    // two digits.
    shown.insert(0, 2 - shown.size(), ' ');
    expected += storm_length_window(shown) + c("SCREEN,*") + c("USE,EDATA.SCR") + c("SCREEN,*");
  } else {
    expected += subbasin_form_left();
  }
  EXPECT_EQ(d.output(), expected);
}

INSTANTIATE_TEST_SUITE_P(Lengths, GlobalStormLength,
                         ::testing::Values(LengthCase{"Six", "6", false, false},
                                           LengthCase{"Twelve", "12", false, false},
                                           LengthCase{"TwentyFour", "24", false, false},
                                           LengthCase{"ThirtySix", "36", true, false},
                                           LengthCase{"FiveDays", "5", true, false},
                                           LengthCase{"TenDays", "10", true, false},
                                           LengthCase{"Seven", "7", false, true},
                                           LengthCase{"Three", "3", true, true},
                                           LengthCase{"Thirty", "30", true, true}),
                         CaseName());

// The correction pass also changes the area unit from acres to square miles.
TEST(GlobalNewProject, RecurrenceIntervalRefusedThenCorrectedOnAnOverwrittenFile) {
  // The replies play two passes. The first ends with a Return at the error window for 15 years.
  // The second gives twelve corrected values and one more empty reply, which accepts the
  // overwriting of P.INT, because the first pass had already created that file.
  Dialogue d(
      new_project_replies("1", "E", {"P", "", "", "", "1", "15", "6", "F", "A", "1.000", "", ""}) +
      replies({""}) +
      replies({"FK0", "P", "", "", "", "1", "10", "6", "F", "S", "1.000", "", "", ""}) +
      replies({"ESC", "FK0", "6"}));
  d.global();
  const std::string exists = exists_window("P.INT         ");
  EXPECT_EQ(d.output(), edata() + project_form("GLOBAL.SCR") + recurrence_window(" 15") +
                            project_form("GLOBAL.SCR", false) + exists + subbasin_form_left());
  EXPECT_NE(d.file("P.INT").find(g_record(10, 6, 1, 1.0, "SM", "FT", 1)), std::string::npos);
  // The unit must come from the second pass. With acres left over from the first, an area of 1.000
  // would give 1/640 square mile and not 1.0.
  EXPECT_EQ(d.run().RUNCOM.IAU, 1);
  EXPECT_FLOAT_EQ(d.run().STORM.TOTA, 1.0f);
}

// The area must print in the "*G" record and in the state record (F10.3).
TEST(GlobalNewProject, TotalAreaTooLargeForTheRecordsIsRefused) {
  // After the Return at the window, ESC leaves the project form and another ESC leaves EDATA.SCR.
  // The file has been created by then but no header was written, so it is empty.
  Dialogue d(new_project_replies("1", "E",
                                 {"P", "", "", "", "1", "10", "6", "F", "S", "1000000.0", "", ""}) +
             replies({"", "ESC", "ESC"}));
  d.global();
  EXPECT_EQ(d.output(), edata() + project_form("GLOBAL.SCR") + area_too_large_window() +
                            c("SCREEN,*") + c("USE,EDATA.SCR") + c("SCREEN,*"));
  EXPECT_EQ(d.file("P.INT"), "");
}

TEST(GlobalNewProject, TenDayQuestionAnswers) {
  // "x" asks again, "1" revises the storm length, "0" returns with the file empty.
  Dialogue d(
      new_project_replies("1", "E", {"P", "", "", "", "1", "10", "10", "F", "S", "1.000", "", ""}) +
      replies({"", "x", "1"}) +
      replies({"FK0", "P", "", "", "", "1", "10", "10", "F", "S", "1.000", "", ""}) +
      replies({"", "", "0"}));
  d.global();
  const std::string exists = exists_window("P.INT         ");
  // Shows the order of the questions in the second pass: first the notice about the storm length,
  // then the question about the file that the first pass created, then the 10-day question. The
  // replies "", "" and "0" depend on this order.
  EXPECT_EQ(d.output(), edata() + project_form("GLOBAL.SCR") + volumetric_window() +
                            ten_day_question() + ten_day_question() +
                            project_form("GLOBAL.SCR", false) + volumetric_window() + exists +
                            ten_day_question());
  EXPECT_TRUE(d.exists("P.INT"));
  EXPECT_EQ(d.file("P.INT"), "");
}

TEST(GlobalNewProject, LeavingTheFormStartsTheCallOver) {
  // The first ESC leaves the project form, which brings back EDATA.SCR from its start with a new
  // USE command; the second ESC leaves the call. No file name was accepted, so no question about a
  // file appears.
  Dialogue d(replies({"FK0", "1", "NULL", "E", "ESC", "ESC"}));
  d.global();
  EXPECT_EQ(d.output(),
            edata() + c("USE,GLOBAL.SCR") + c("SCREEN,*") + c("USE,EDATA.SCR") + c("SCREEN,*"));
}

TEST(GlobalNewProject, SecondProjectStartsWithFreshCombineCounters) {
  Dialogue d(
      new_project_replies("1", "E", {"P", "", "", "", "1", "10", "6", "F", "S", "1.000", "", ""}) +
      replies({"ESC", "FK0", "6"}));
  // Stands for the counters of an earlier project in the same session. If they were carried over,
  // the new project's state record would claim combines that it does not have.
  d.run().COMBST = Combst{4, 3, 5};
  d.global();
  EXPECT_EQ(d.run().COMBST.NAVAIL, 0);
  EXPECT_EQ(d.run().COMBST.NCOMB, 0);
  EXPECT_EQ(d.run().COMBST.NHLAST, 0);
}

// ---- EDATA.SCR -----------------------------------------------------------------------

TEST(GlobalEdata, LeavingReturnsBeforeAnyFileIsOpened) {
  Dialogue d(replies({"ESC"}));
  d.global();
  EXPECT_EQ(d.output(), c("USE,EDATA.SCR") + c("SCREEN,*"));
  // Leaving at the first form must not leave an empty project behind, which a later resume would
  // have to refuse.
  EXPECT_TRUE(std::filesystem::is_empty(d.run().units.directory()));
}

TEST(GlobalEdata, VersionOtherThanOneOrTwoIsRefused) {
  // Each refused version takes one Return for the window, after which the form returns without USE
  // and all three fields are read again. The values 3 and 0 test both sides of the accepted pair.
  Dialogue d(replies({"FK0", "3", "NULL", "E", "", "FK0", "0", "NULL", "E", "", "ESC"}));
  d.global();
  EXPECT_EQ(d.output(),
            edata() + version_window("3") + edata(false) + version_window("0") + c("SCREEN,*"));
}

TEST(GlobalEdata, MissingFileShowsTheFormAgain) {
  Dialogue d(replies({"FK0", "1", "null", "E", "", "ESC"}));
  d.global();
  // Lower-case "null" is a file name.
  EXPECT_EQ(d.output(), edata() + not_found_window("null.INT      ") + c("SCREEN,*"));
}

// ---- Resume --------------------------------------------------------------------------

TEST(GlobalResume, PausingRightAfterAResumeRewritesTheSameStateRecord) {
  // Answers the NOP.SCR of the resume with 5 at once. The state record is read and written again
  // without an operation in between, so the file must come out byte for byte the same, which also
  // tests that reading and writing use the same columns.
  Dialogue d(replies({"FK0", "1", "PROJ", "E", "FK0", "5"}));
  d.put("PROJ.INT", paused(kState1));
  d.global();
  EXPECT_EQ(d.output(), edata() + nop_form("SB1   "));
  EXPECT_EQ(d.file("PROJ.INT"), paused(kState1));
  const Talwen& run = d.run();
  EXPECT_EQ(run.STORM.NS, 3);
  EXPECT_EQ(run.STORM.IRI, 6);
  EXPECT_EQ(run.STORM.ILS, 1);
  EXPECT_EQ(run.RUNCOM.NMIN, 2);
  EXPECT_EQ(run.RUNCOM.NHYD, 1);
  EXPECT_FLOAT_EQ(run.STORM.SUMA, 0.5f);
  EXPECT_EQ(run.STORM.IVER, 1);
}

TEST(GlobalResume, MetricComesFromTheStateRecordWhateverTheFormSays) {
  Dialogue d(replies({"FK0", "2", "PROJ", "E", "FK0", "1", "ESC", "FK0", "6"}));
  // The form says "E" while the state record ends with 1 for metric. The subbasin form that
  // follows must be MSB.SCR, so the flag from the file wins over the one typed.
  d.put("PROJ.INT", paused(state(3, 6, 1, 2, 0, 0, 1.0, 1, 0.5, 0, 0, 0, "SB1", 1)));
  d.global();
  EXPECT_EQ(d.output(), edata() + nop_form("SB1   ") + subbasin_form_left("MSB.SCR"));
  EXPECT_EQ(d.run().global.METRIC, 1);
}

TEST(GlobalResume, LeavingNopFormLeavesTheFileAsItWas) {
  Dialogue d(replies({"FK0", "1", "PROJ", "E", "ESC"}));
  d.put("PROJ.INT", paused(kState1));
  d.global();
  // Written out instead of calling nop_form(), because a form left with ESC has no RECOVER command
  // after SCREEN.
  EXPECT_EQ(d.output(), edata() + c("USE,NOP.SCR") + std::string(7, '\n') + " " + kBox +
                            std::string(22, ' ') + "LAST OPERATION COMPLETED = SB1   \n" +
                            c("SCREEN,*"));
  EXPECT_EQ(d.file("PROJ.INT"), paused(kState1));
}

TEST(GlobalResume, FileWithoutStateRecordIsReportedAsCompleted) {
  // The name is typed with another extension. The project is still read from PROJ.INT, while the
  // window repeats the name as typed.
  Dialogue d(replies({"FK0", "1", "PROJ.OLD", "E", ""}));
  const std::string finished = join(project_records()) + "ZZ\r\n";
  d.put("PROJ.INT", finished);
  d.global();
  EXPECT_EQ(d.output(), edata() + completed_window("PROJ.OLD  "));
  EXPECT_EQ(d.file("PROJ.INT"), finished);
}

// A project the user made read-only cannot take new operations: it is refused before any
// is typed, and EDATA.SCR comes back with the values.
TEST(GlobalResume, ReadOnlyFileIsRefusedBeforeAnyEntry) {
  // The empty reply closes the window, and ESC leaves the EDATA.SCR that is shown again. No
  // NOP.SCR may appear in between, since entries made there could not be saved.
  Dialogue d(replies({"FK0", "1", "PROJ", "E", "", "ESC"}));
  d.put("PROJ.INT", paused(kState1));
  d.make_read_only("PROJ.INT");
  d.global();
  EXPECT_EQ(d.output(), edata() +
                            window("BLANKE.SCR", 7,
                                   {box("  FILE \"PROJ.INT      \" CANNOT BE OPENED."), "",
                                    box("  PRESS RETURN TO CONTINUE.")}) +
                            c("SCREEN,*"));
  EXPECT_EQ(d.file("PROJ.INT"), paused(kState1));
}

// A hand-edited state record must not index the tables or choose impossible units.
struct StateCase {
  // Holds a complete state record, so a case can also be a text that state() could not produce,
  // such as a letter in a number field.
  const char* name;
  std::string record;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class GlobalUnusableState : public ::testing::TestWithParam<StateCase> {};

TEST_P(GlobalUnusableState, IsReportedAndTheFileLeftUnchanged) {
  Dialogue d(replies({"FK0", "1", "PROJ", "E", ""}));
  const std::string content = paused(GetParam().record);
  d.put("PROJ.INT", content);
  d.global();
  EXPECT_EQ(d.output(), edata() + invalid_state_window("PROJ      "));
  EXPECT_EQ(d.file("PROJ.INT"), content);
}

// The limits follow from the choices: eight recurrence intervals give indexes 1 to 8, so 0 and 9
// fail; six storm lengths give 1 to 6, so 7 fails. The unit flags and the metric flag are 0 or 1.
// The last two cases cannot be read as complete records at all.
INSTANTIATE_TEST_SUITE_P(
    Records, GlobalUnusableState,
    ::testing::Values(
        StateCase{"RecurrenceIndexNine", state(3, 9, 1, 2, 0, 0, 1.0, 1, 0.5, 0, 0, 0, "SB1", 0)},
        StateCase{"RecurrenceIndexZero", state(3, 0, 1, 2, 0, 0, 1.0, 1, 0.5, 0, 0, 0, "SB1", 0)},
        StateCase{"StormIndexSeven", state(3, 6, 7, 2, 0, 0, 1.0, 1, 0.5, 0, 0, 0, "SB1", 0)},
        StateCase{"MetricTwo", state(3, 6, 1, 2, 0, 0, 1.0, 1, 0.5, 0, 0, 0, "SB1", 2)},
        StateCase{"AreaUnitsTwo", state(3, 6, 1, 2, 0, 2, 1.0, 1, 0.5, 0, 0, 0, "SB1", 0)},
        StateCase{"LengthUnitsMinusOne", state(3, 6, 1, 2, -1, 0, 1.0, 1, 0.5, 0, 0, 0, "SB1", 0)},
        StateCase{"LetterInACounter",
                  "*!  3 6 1  2 0 0     1.000  X     0.500  0  0  0  SB1     0"},
        StateCase{"BareIdentifier", "*!"}),
    CaseName());

// The next record written replaces the state record and ends the file there: cards added
// after it by hand would be lost, so the file is reported instead. Blank records carry
// nothing and do not count.
TEST(GlobalResume, CardsAfterTheStateRecordAreReportedAndKept) {
  Dialogue d(replies({"FK0", "1", "PROJ", "E", ""}));
  // The blank line is skipped by the check, but the "PI" record behind it is not. One blank line
  // between the state record and a real card must not hide that card.
  const std::string content = paused(kState1) + "\r\nPI  0.10\r\n";
  d.put("PROJ.INT", content);
  d.global();
  EXPECT_EQ(d.output(), edata() + not_last_window("PROJ      "));
  EXPECT_EQ(d.file("PROJ.INT"), content);
}

TEST(GlobalResume, BlankRecordsAfterTheStateRecordDoNotStopAResume) {
  Dialogue d(replies({"FK0", "1", "PROJ", "E", "FK0", "5"}));
  d.put("PROJ.INT", paused(kState1) + "\r\n   \r\n");
  d.global();
  EXPECT_EQ(d.output(), edata() + nop_form("SB1   "));
  // The blank records are gone afterwards: the state record written by the pause is again the end
  // of the file.
  EXPECT_EQ(d.file("PROJ.INT"), paused(kState1));
}

TEST(GlobalResume, NextOperationOutsideOneToSixIsRefusedAndAskedAgain) {
  // The numbers just outside the range, 7 and 0, are each followed by a Return for the window and
  // then by FK0 for the next NOP.SCR. The final 5 shows that the loop still takes a valid choice.
  Dialogue d(replies({"FK0", "1", "PROJ", "E", "FK0", "7", "", "FK0", "0", "", "FK0", "5"}));
  d.put("PROJ.INT", paused(kState1));
  d.global();
  EXPECT_EQ(d.output(), edata() + nop_form("SB1   ") + invalid_selection_window(" 7") +
                            nop_form("SB1   ") + invalid_selection_window(" 0") +
                            nop_form("SB1   "));
  EXPECT_EQ(d.file("PROJ.INT"), paused(kState1));
}

// ---- Counters the state record cannot hold -------------------------------------------

TEST(GlobalLimits, NoSubbasinBeyondNineHundredNinetyNine) {
  // The count of 999 fills the three columns of its field in the state record, and one more
  // subbasin would need four. The request must be refused before the form opens; 6 then leaves and
  // the file is unchanged.
  const std::string s = state(999, 6, 1, 2, 0, 1, 1.0, 999, 1.0, 0, 0, 0, "SB999", 0);
  Dialogue d(replies({"FK0", "1", "PROJ", "E", "FK0", "1", "", "FK0", "6"}));
  d.put("PROJ.INT", paused(s));
  d.global();
  EXPECT_EQ(d.output(),
            edata() + nop_form("SB999 ") +
                window("BLANKE.SCR", 7,
                       {box("  THIS PROJECT HOLDS 999 SUBBASINS, THE MOST THAT THE"),
                        box("  INTERMEDIATE FILE CAN RECORD.  NO FURTHER SUBBASIN"),
                        box("  CAN BE ENTERED."), "", box("  PRESS RETURN TO CONTINUE.")}) +
                nop_form("SB999 "));
  EXPECT_EQ(d.file("PROJ.INT"), paused(s));
}

TEST(GlobalLimits, NoCombineBeyondNineHundredNinetyNine) {
  // Here the combine counter is the one at 999. One hydrograph is available and five subbasins are
  // entered, so it is the counter's limit that the test is after. The window comes before the
  // combine form is loaded.
  const std::string s = state(5, 6, 1, 2, 0, 1, 1.0, 5, 1.0, 1, 999, 5, "C999", 0);
  Dialogue d(replies({"FK0", "1", "PROJ", "E", "FK0", "3", "", "FK0", "5"}));
  d.put("PROJ.INT", paused(s));
  d.global();
  EXPECT_EQ(
      d.output(),
      edata() + nop_form("C999  ") +
          window("BLANKE.SCR", 7,
                 {box("  THIS PROJECT HOLDS THE MOST COMBINE OPERATIONS THAT THE"),
                  box("  INTERMEDIATE FILE CAN RECORD.  NO FURTHER COMBINE"),
                  box("  OPERATION CAN BE ENTERED."), "", box("  PRESS RETURN TO CONTINUE.")}) +
          nop_form("C999  "));
  EXPECT_EQ(d.file("PROJ.INT"), paused(s));
}

// A value that still reaches a record it does not fit (here a hand-edited summed area that
// the next subbasin carries past the state record's F10.3) is written nowhere: the window
// says so, and the file keeps its last completed operation.
TEST(GlobalLimits, StateRecordThatCannotHoldAValueKeepsTheLastCompletedOperation) {
  // The summed area starts at 999999.5 and the new subbasin adds 1.0 square mile, the area unit
  // being square miles. The sum 1000000.500 needs eleven columns where the field has ten. The
  // starting value itself still fits, so the resume succeeds and the failure comes with the first
  // new record.
  const std::string s = state(3, 6, 1, 2, 0, 1, 1.0, 1, 999999.5, 0, 0, 0, "SB1", 0);
  Dialogue d(replies({"FK0", "1", "PROJ", "E", "FK0", "1", "FK0", "S2", "2", "0", "0.50", "45",
                      "0.30", "1.0", "5", "", ""}));
  d.put("PROJ.INT", paused(s));
  d.global();
  const std::string shown = building_out_of_range_window("\"*!\" CARD", "S2");
  // Compares the end of the output with the expected window. The min keeps the start position from
  // going below zero when the output is shorter than the window; the comparison then fails with a
  // readable text instead of an exception from substr.
  EXPECT_EQ(d.output().substr(d.output().size() - std::min(shown.size(), d.output().size())),
            shown);
  EXPECT_EQ(d.file("PROJ.INT"), paused(s));
}

// The window names the operation being entered, whose records (and the state record after
// them) could not be written; a pause names the last completed operation. Here a
// hand-edited summed area reads from the state record but does not fit it when written.
struct StationCase {
  // The replies begin at NOP.SCR, after the project has been resumed, and end with the Return that
  // closes the window.
  const char* name;
  std::vector<std::string> entry;  // replies from NOP.SCR on
  const char* station;
};

void PrintTo(const StationCase& c, std::ostream* os) { *os << c.name; }

class GlobalOutOfRangeStation : public ::testing::TestWithParam<StationCase> {};

TEST_P(GlobalOutOfRangeStation, WindowNamesTheOperation) {
  std::string s = state(3, 6, 1, 2, 0, 1, 1.0, 2, 0.5, 0, 0, 0, "SB2", 0);
  // Offset 29 is column 30, where the summed area starts. Ten digits fill its ten columns and can
  // be read, but written back with three decimals the field has room for just six digits before
  // the point. So the state record is accepted on the resume and fails when it is written again.
  s.replace(29, 10, "9999999999");
  std::string input = replies({"FK0", "1", "PROJ", "E"});
  for (const std::string& r : GetParam().entry) input += r + "\n";
  Dialogue d(input);
  d.put("PROJ.INT", paused(s));
  d.global();
  const std::string shown = building_out_of_range_window("\"*!\" CARD", GetParam().station);
  EXPECT_EQ(d.output().substr(d.output().size() - std::min(shown.size(), d.output().size())),
            shown);
  EXPECT_EQ(d.file("PROJ.INT"), paused(s));
}

// The reach and the combine are new operations, so the window gives R1 and C1. The pause adds
// nothing and gives SB2, the identifier from the state record that was read.
INSTANTIATE_TEST_SUITE_P(
    Operations, GlobalOutOfRangeStation,
    ::testing::Values(
        StationCase{
            "Reach", {"FK0", "2", "FK0", "2", "R1", "", "FK0", "1", "1.", "0.2", "5", ""}, "R1"},
        StationCase{"Combine", {"FK0", "3", "FK0", "C1", "2", "5", "", ""}, "C1"},
        StationCase{"Pause", {"FK0", "5", ""}, "SB2"}),
    CaseName());

// ---- End checks while building -------------------------------------------------------

// One subbasin of three and the answer 4: NS becomes 1 for the rest of the run, the area
// check follows and "ZZ" replaces the state record.
TEST(GlobalEnd, FewerSubbasinsAcceptedWithFour) {
  // The first 4 ends the project on NOP.SCR, the second 4 confirms the end at the count question,
  // and the empty reply closes the area window. The area check runs too, because 0.5 of 1.0 square
  // miles were entered.
  Dialogue d(replies({"FK0", "1", "PROJ", "E", "FK0", "4", "4", ""}));
  d.put("PROJ.INT", paused(kState1));
  d.global();
  EXPECT_EQ(d.output(), edata() + nop_form("SB1   ") + counts_question(" 1", " 3") +
                            area_window("     0.500", "     1.000"));
  EXPECT_EQ(d.file("PROJ.INT"), join(project_records()) + "ZZ\r\n");
  EXPECT_EQ(d.run().STORM.NS, 1);
}

TEST(GlobalEnd, CountQuestionAsksAgainForAReplyThatIsNotADigit) {
  // A letter cannot be read as a number, so the question is repeated without an error window and
  // takes no extra Return. Compare the answer 9 in the next test, which reads but names no
  // operation.
  Dialogue d(replies({"FK0", "1", "PROJ", "E", "FK0", "4", "X", "5"}));
  d.put("PROJ.INT", paused(kState1));
  d.global();
  EXPECT_EQ(d.output(), edata() + nop_form("SB1   ") + counts_question(" 1", " 3") +
                            counts_question(" 1", " 3"));
  // Pausing keeps the expected number.
  EXPECT_EQ(d.file("PROJ.INT"), paused(kState1));
}

TEST(GlobalEnd, CountQuestionAnswerOutsideTheChoicesIsRefused) {
  // The 9 is a digit, so it leaves the count question and is refused like a wrong choice on
  // NOP.SCR, with a window and its Return. The dialogue continues at NOP.SCR and not at the
  // question.
  Dialogue d(replies({"FK0", "1", "PROJ", "E", "FK0", "4", "9", "", "FK0", "6"}));
  d.put("PROJ.INT", paused(kState1));
  d.global();
  EXPECT_EQ(d.output(), edata() + nop_form("SB1   ") + counts_question(" 1", " 3") +
                            invalid_selection_window(" 9") + nop_form("SB1   "));
  EXPECT_EQ(d.file("PROJ.INT"), paused(kState1));
}

TEST(GlobalEnd, MoreSubbasinsThanExpectedAreAcknowledgedWithOneReply) {
  // Two subbasins expected and three entered, with the summed area equal to the total area, so the
  // count notice is the one window. The single empty reply answers it, and "ZZ" then takes the
  // place of the state record.
  const std::string s = state(2, 6, 1, 2, 0, 1, 1.5, 3, 1.5, 0, 0, 0, "SB3", 0);
  Dialogue d(replies({"FK0", "1", "PROJ", "E", "FK0", "4", ""}));
  d.put("PROJ.INT", paused(s));
  d.global();
  EXPECT_EQ(d.output(), edata() + nop_form("SB3   ") + counts_notice(" 3", " 2"));
  EXPECT_EQ(d.file("PROJ.INT"), join(project_records()) + "ZZ\r\n");
}

// The summed area of a project whose total is 10 square miles, and whether the difference must be
// reported.
struct AreaCase {
  const char* name;
  double SUMA;
  bool reported;
};

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class GlobalAreaCheck : public ::testing::TestWithParam<AreaCase> {};

TEST_P(GlobalAreaCheck, ReportsADifferenceOfAHundredthOrMore) {
  const AreaCase& a = GetParam();
  Dialogue d(replies({"FK0", "1", "PROJ", "E", "FK0", "4", ""}));
  // The expected and entered counts are both 1, which keeps the count check silent and leaves the
  // area check alone. The last reply stays unread in the cases without a window.
  d.put("PROJ.INT", paused(state(1, 6, 1, 2, 0, 1, 10.0, 1, a.SUMA, 0, 0, 0, "SB1", 0)));
  d.global();
  char summed[16];
  std::snprintf(summed, sizeof summed, "%10.3f", a.SUMA);
  EXPECT_EQ(d.output(),
            edata() + nop_form("SB1   ") + (a.reported ? area_window(summed, "    10.000") : ""));
}

// The differences are 0, 0.005, 0.02 and 1.0 against a limit of 0.01. The last case lies above the
// total, so a check without the absolute value would miss it.
INSTANTIATE_TEST_SUITE_P(Areas, GlobalAreaCheck,
                         ::testing::Values(AreaCase{"Equal", 10.0, false},
                                           AreaCase{"HalfAHundredthShort", 9.995, false},
                                           AreaCase{"TwoHundredthsShort", 9.98, true},
                                           AreaCase{"OneMore", 11.0, true}),
                         CaseName());

// ---- Operation loop and checkpoint ---------------------------------------------------

// The replies of SBASIN.SCR accepted with one subbasin of 320 acres.
std::string subbasin(std::string_view id, std::string_view nop) {
  // After FK0 come the identifier, the zone, the elevation, the lag, two loss values, the area,
  // the next operation and one empty last field. The form takes 20 before 0.30, while the "LU"
  // record lists 0.30 first. The area is in acres here, so these replies fit projects started by
  // new_project_start().
  return replies({"FK0", id, "1", "0", "0.50", "20", "0.30", "320.000", nop, ""});
}

std::vector<std::string> subbasin_records(std::string_view id) {
  // The identifier takes six columns behind "KK", so "S1" becomes "KKS1" and four blanks.
  std::string kk = "KK" + std::string(id);
  kk.resize(8, ' ');
  return {kk, "*S  ZONE =1,   ELEV =  0 FT,   LAG = 0.50-HOURS", "BA 0.50000",
          "LU  0.10    0.30   20.00"};
}

std::vector<std::string> new_header() {
  // No "*D" record, because new_project_start() leaves the last form field blank. The "*G" record
  // is the element with index 6; tests with another number of subbasins replace that element.
  return {title("A"), title("B"), title("C"), kIT, kIO, kIN5, kG};
}

std::string new_project_start() {
  // Three subbasins are expected and 640 acres make 1 square mile, which gives the 3 and the 1.0
  // in the state records below. Two calls of subbasin() add up to the full area.
  return new_project_replies("1", "E",
                             {"PROJ", "A", "B", "C", "3", "100", "6", "F", "A", "640.000", "", ""});
}

// Lets expected files be written as header + operations + state record. The first operand is taken
// by value and extended, so chains of sums reuse the temporary. It is found because it stands in
// the same namespace as its callers; the operands are standard library types.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(GlobalLoop, CheckpointAfterEveryPassAndPause) {
  // Pass 1: a subbasin and 1 (checkpoint); pass 2: a subbasin and 5 (pause).
  Dialogue d(new_project_start() + subbasin("SB1", "1") + subbasin("SB2", "5"));
  d.global();
  // The checkpoint after the first subbasin wrote a state record as well. It must be gone: the
  // second subbasin's records start where it stood, and one state record is left at the end with
  // count 2 and summed area 1.0.
  EXPECT_EQ(
      d.file("PROJ.INT"),
      join(new_header() + subbasin_records("SB1") + subbasin_records("SB2") +
           std::vector<std::string>{state(3, 6, 1, 2, 0, 0, 1.0, 2, 1.0, 0, 0, 0, "SB2", 0)}));
  EXPECT_FALSE(d.run().units.is_open(7));
}

TEST(GlobalLoop, EachResumeAddsOneOperationAndKeepsOneStateRecord) {
  const auto header = new_header() + subbasin_records("SB1");
  {
    // The inner block lets the first session end, and its directory with it, before the second
    // starts. The second session gets the same file by put(), so nothing but the file's contents
    // passes between them.
    Dialogue d(new_project_start() + subbasin("SB1", "5"));
    d.global();
    EXPECT_EQ(d.file("PROJ.INT"),
              join(header + std::vector<std::string>{
                                state(3, 6, 1, 2, 0, 0, 1.0, 1, 0.5, 0, 0, 0, "SB1", 0)}));
  }
  Dialogue d(replies({"FK0", "1", "PROJ", "E", "FK0", "1"}) + subbasin("SB2", "5"));
  d.put("PROJ.INT", join(header + std::vector<std::string>{
                                      state(3, 6, 1, 2, 0, 0, 1.0, 1, 0.5, 0, 0, 0, "SB1", 0)}));
  d.global();
  EXPECT_EQ(
      d.file("PROJ.INT"),
      join(header + subbasin_records("SB2") +
           std::vector<std::string>{state(3, 6, 1, 2, 0, 0, 1.0, 2, 1.0, 0, 0, 0, "SB2", 0)}));
}

// A subbasin whose form chooses a combine: both run in one pass, and the pause after them
// writes one state record that carries the combine counters.
TEST(GlobalLoop, SubbasinThenCombineInOnePass) {
  // The second subbasin names 3 as the next operation, so the combine form follows without a
  // NOP.SCR. Combining the two hydrographs leaves one available and counts one combine, which
  // gives the 1, 1 and 2 in the state record. The summed area stays 1.0.
  Dialogue d(new_project_start() + subbasin("SB1", "1") + subbasin("SB2", "3") +
             replies({"FK0", "C1", "2", "5", ""}));
  d.global();
  EXPECT_EQ(d.file("PROJ.INT"),
            join(new_header() + subbasin_records("SB1") + subbasin_records("SB2") +
                 std::vector<std::string>{"KKC1    ", "HC     2",
                                          state(3, 6, 1, 2, 0, 0, 1.0, 2, 1.0, 1, 1, 2, "C1", 0)}));
}

// Leaving with 6 in a pass that wrote records keeps them resumable: the state record is
// written first (a file without one would later be taken as completed).
TEST(GlobalLoop, LeavingAfterRecordsOfThePassWritesTheStateRecord) {
  Dialogue d(new_project_start() + subbasin("SB1", "1") + subbasin("SB2", "6"));
  d.global();
  EXPECT_EQ(
      d.file("PROJ.INT"),
      join(new_header() + subbasin_records("SB1") + subbasin_records("SB2") +
           std::vector<std::string>{state(3, 6, 1, 2, 0, 0, 1.0, 2, 1.0, 0, 0, 0, "SB2", 0)}));
}

TEST(GlobalLoop, LeavingRightAfterACheckpointKeepsItsStateRecord) {
  // The checkpoint ends the first pass. The second pass writes nothing, since its form is left at
  // once, so the exit with 6 must neither remove the state record nor add another.
  Dialogue d(new_project_start() + subbasin("SB1", "1") + replies({"ESC", "FK0", "6"}));
  d.global();
  EXPECT_EQ(
      d.file("PROJ.INT"),
      join(new_header() + subbasin_records("SB1") +
           std::vector<std::string>{state(3, 6, 1, 2, 0, 0, 1.0, 1, 0.5, 0, 0, 0, "SB1", 0)}));
}

// The header is saved with a state record as soon as the project form is accepted, so a
// project left (or cut off) before its first operation resumes like a paused one.
TEST(GlobalLoop, LeavingANewProjectBeforeItsFirstOperationKeepsItResumable) {
  const std::string empty_state = state(3, 6, 1, 2, 0, 0, 1.0, 0, 0.0, 0, 0, 0, "", 0);
  Dialogue d(new_project_start() + replies({"ESC", "FK0", "6"}));
  d.global();
  EXPECT_EQ(d.file("PROJ.INT"), join(new_header() + std::vector<std::string>{empty_state}));
  // The end of console input at the first subbasin form keeps the same file.
  Dialogue cut(new_project_start());
  // The input ends right after the project form, so the first read on the subbasin form fails. The
  // failure must leave the call as an exception, while the header and its state record are already
  // on disk.
  EXPECT_THROW(cut.global(), IoFailure);
  EXPECT_EQ(cut.file("PROJ.INT"), join(new_header() + std::vector<std::string>{empty_state}));
}

TEST(GlobalLoop, EndingAfterTheLastSubbasinFinishesTheFile) {
  const std::string start = new_project_replies(
      "1", "E", {"PROJ", "A", "B", "C", "2", "100", "6", "F", "A", "640.000", "", ""});
  Dialogue d(start + subbasin("SB1", "1") + subbasin("SB2", "4"));
  d.global();
  std::vector<std::string> header = new_header();
  // The shared header names three subbasins and this project has two, so its "*G" record is
  // replaced before the comparison.
  header[6] = g_record(100, 6, 2, 640.000, "AC", "FT", 1);
  EXPECT_EQ(d.file("PROJ.INT"), join(header + subbasin_records("SB1") + subbasin_records("SB2") +
                                     std::vector<std::string>{"ZZ"}));
  // The count and area windows both open BLANKW.SCR. Two subbasins of 0.5 square miles match the
  // expected count and the total area, so neither may appear.
  EXPECT_EQ(d.output().find("OPEN,BLANKW.SCR"), std::string::npos);
}

// The checkpoint reopens the file under the name FILES handed back.
TEST(GlobalLoop, CheckpointReopensTheFileUnderTheNameTypedForIt) {
  // PROJ.INT exists, so the question about overwriting comes up and "OTHER" is given as the new
  // name. A checkpoint that reopened the name from the form would damage the old project, which
  // the first comparison would show.
  Dialogue d(new_project_start() + replies({"OTHER"}) + subbasin("SB1", "1") +
             replies({"ESC", "FK0", "5"}));
  d.put("PROJ.INT", "old project\r\n");
  d.global();
  EXPECT_EQ(d.file("PROJ.INT"), "old project\r\n");
  EXPECT_EQ(
      d.file("OTHER.INT"),
      join(new_header() + subbasin_records("SB1") +
           std::vector<std::string>{state(3, 6, 1, 2, 0, 0, 1.0, 1, 0.5, 0, 0, 0, "SB1", 0)}));
}

TEST(GlobalLoop, EndOfConsoleInputEndsTheRunWithTheFailure) {
  // The replies stop after the 4 on NOP.SCR, so the count question finds the end of the input. The
  // run must not take this for an empty answer and repeat the question without end.
  Dialogue d(replies({"FK0", "1", "PROJ", "E", "FK0", "4"}));
  d.put("PROJ.INT", paused(kState1));
  EXPECT_THROW(d.global(), IoFailure);
}

// ROUTE0.SCR accepted with a method and an identifier, and the Muskingum form after it.
std::string reach(std::string_view method, std::string_view id) {
  // Accepts the form that selects the routing method; the last field stays empty. With method "2"
  // the form ROUTE2.SCR follows, whose replies come from muskingum().
  return replies({"FK0", method, id, ""});
}
// The values 1, 1.00 and 0.20 come back on the "RM" record of reach_records(); the last reply is
// the next operation.
std::string muskingum(std::string_view nop) { return replies({"FK0", "1", "1.00", "0.20", nop}); }

std::vector<std::string> reach_records(std::string_view id) {
  std::string kk = "KK" + std::string(id);
  kk.resize(8, ' ');
  return {kk, "RM     1    1.00     0.2"};
}

const std::string kStateS1 = state(3, 6, 1, 2, 0, 0, 1.0, 1, 0.5, 0, 0, 0, "S1", 0);

// A window as far as the console gets when the input ends at its reply: not closed.
std::string unanswered(const std::string& shown, std::string_view window) {
  // Takes the final CLOSE command off an expected window. The argument must be the name the window
  // was built with, since its length decides how much is cut.
  return shown.substr(0, shown.size() - c("CLOSE," + std::string(window)).size());
}

// An operation that its entry routine has finished is on disk, with a state record after
// it, before the next form or window of the same pass: a session that ends there (here by
// the end of console input) loses at most the operation being typed.
struct CutCase {
  const char* name;
  std::string dialogue;           // after the new project's form
  std::vector<std::string> kept;  // the records after the header
  std::string tail;               // how the console output ends (not checked when empty)
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class GlobalCutShort : public ::testing::TestWithParam<CutCase> {};

TEST_P(GlobalCutShort, KeepsEveryFinishedOperation) {
  const CutCase& k = GetParam();
  // The replies run out inside the operation loop, and the exception is expected in all cases. The
  // file is then compared as a whole, so a half-written operation or a second state record would
  // be noticed.
  Dialogue d(new_project_start() + k.dialogue);
  EXPECT_THROW(d.global(), IoFailure);
  EXPECT_EQ(d.file("PROJ.INT"), join(new_header() + k.kept));
  const std::string out = d.output();
  // The size is compared first, because the subtraction is unsigned and would wrap for an output
  // shorter than the tail. An empty tail matches any output.
  EXPECT_TRUE(out.size() >= k.tail.size() &&
              out.compare(out.size() - k.tail.size(), k.tail.size(), k.tail) == 0)
      << out;
}

// In the first case NOP.SCR shows a blank identifier, since the reach form was accepted with an
// empty one, yet the state record on disk still names S1. In the third case three operations are
// finished, so the record names R1 while the count is 2 and the summed area 1.0: a reach adds
// neither.
INSTANTIATE_TEST_SUITE_P(
    Sessions, GlobalCutShort,
    ::testing::Values(
        // The reach form accepted without a method (the error window), then left; 4 on
        // NOP.SCR; the count question answered with a blank; the input ends at NOP.SCR.
        CutCase{"AtNopScrAfterTheEndChecks",
                subbasin("S1", "2") + reach("", "") + replies({"", "ESC", "FK0", "4", "", ""}),
                subbasin_records("S1") + std::vector<std::string>{kStateS1},
                counts_question(" 1", " 3") + invalid_selection_window(" 0") + c("USE,NOP.SCR") +
                    std::string(7, '\n') + " " + kBox + std::string(22, ' ') +
                    "LAST OPERATION COMPLETED =       \n" + c("SCREEN,*")},
        CutCase{"WhileAReachIsTypedAfterASubbasin", subbasin("S1", "2") + reach("2", "R1"),
                subbasin_records("S1") + std::vector<std::string>{kStateS1},
                c("USE,ROUTE2.SCR") + " " + kBox + std::string(31, ' ') + "REACH R1    \n" +
                    c("SCREEN,*")},
        CutCase{
            "WhileACombineIsTypedAfterASubbasinAndAReach",
            subbasin("S1", "1") + subbasin("S2", "2") + reach("2", "R1") + muskingum("3"),
            subbasin_records("S1") + subbasin_records("S2") + reach_records("R1") +
                std::vector<std::string>{state(3, 6, 1, 2, 0, 0, 1.0, 2, 1.0, 0, 0, 0, "R1", 0)},
            ""},
        CutCase{"AtTheCountQuestionAfterTheSubbasinThatEnds", subbasin("S1", "4"),
                subbasin_records("S1") + std::vector<std::string>{kStateS1},
                unanswered(counts_question(" 1", " 3"), "BLANKW.SCR")},
        CutCase{"AtTheWindowOfAnOperationThatDoesNotExist", subbasin("S1", "8"),
                subbasin_records("S1") + std::vector<std::string>{kStateS1},
                unanswered(invalid_selection_window(" 8"), "BLANKE.SCR")}),
    CaseName());

// The operation is saved without reading its state record back: the end checks of the
// same pass see the summed area as entered (0.9896 square miles is 0.010 from the total
// area when rounded to three decimals, but 0.0104 as entered).
TEST(GlobalLoop, EndChecksOfThePassTakeTheAreaAsEntered) {
  const std::string start = new_project_replies(
      "1", "E", {"PROJ", "A", "B", "C", "1", "100", "6", "F", "A", "640.000", "", ""});
  // 633.344 acres are 633.344 / 640 = 0.9896 square miles. The window rounds this to 0.990,
  // although the decision was made on the unrounded value. The last empty reply closes that
  // window; a missing window would also show in the first expectation.
  Dialogue d(start + replies({"FK0", "S1", "1", "0", "0.50", "20", "0.30", "633.344", "4", ""}) +
             replies({""}));
  d.global();
  EXPECT_NE(d.output().find(area_window("     0.990", "     1.000")), std::string::npos);
  std::vector<std::string> header = new_header();
  header[6] = g_record(100, 6, 1, 640.000, "AC", "FT", 1);
  EXPECT_EQ(d.file("PROJ.INT"),
            join(header + std::vector<std::string>{
                              "KKS1    ", "*S  ZONE =1,   ELEV =  0 FT,   LAG = 0.50-HOURS",
                              "BA 0.98960", "LU  0.10    0.30   20.00", "ZZ"}));
}

// Leaving with 6 leaves the file ending with the state record of the last finished
// operation, so that it resumes from there (and is not taken as completed).
struct LeaveCase {
  // The same dialogue is checked twice: by the file it leaves, and by the identifier that NOP.SCR
  // shows when that file is resumed.
  const char* name;
  std::string dialogue;           // after the new project's form
  std::vector<std::string> kept;  // the records after the header
  std::string last;               // the station shown at the resume
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class GlobalLeaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(GlobalLeaving, LeavesAFileThatResumes) {
  const LeaveCase& k = GetParam();
  Dialogue d(new_project_start() + k.dialogue);
  d.global();
  const std::string file = join(new_header() + k.kept);
  EXPECT_EQ(d.file("PROJ.INT"), file);

  // A second program object with its own directory gets the expected file and pauses at once. An
  // unchanged file shows that what the first session left can be resumed, and not just that its
  // text looks right.
  Dialogue resumed(replies({"FK0", "1", "PROJ", "E", "FK0", "5"}));
  resumed.put("PROJ.INT", file);
  resumed.global();
  EXPECT_EQ(resumed.output(), edata() + nop_form(k.last));
  EXPECT_EQ(resumed.file("PROJ.INT"), file);
}

// In the second case both the Muskingum form and the method form are left with ESC, so R1 must not
// turn up in the file. In the third case the reach is finished by its form, and 6 is given there
// as the next operation.
INSTANTIATE_TEST_SUITE_P(
    Passes, GlobalLeaving,
    ::testing::Values(
        LeaveCase{"FromTheSubbasinForm", subbasin("S1", "6"),
                  subbasin_records("S1") + std::vector<std::string>{kStateS1}, "S1    "},
        // The reach form left: the state record stays the subbasin's.
        LeaveCase{"FromNopScrAfterTheReachFormWasLeft",
                  subbasin("S1", "2") + reach("2", "R1") + replies({"ESC", "ESC", "FK0", "6"}),
                  subbasin_records("S1") + std::vector<std::string>{kStateS1}, "S1    "},
        LeaveCase{
            "FromTheReachFormAfterASubbasin",
            subbasin("S1", "2") + reach("2", "R1") + muskingum("6"),
            subbasin_records("S1") + reach_records("R1") +
                std::vector<std::string>{state(3, 6, 1, 2, 0, 0, 1.0, 1, 0.5, 0, 0, 0, "R1", 0)},
            "R1    "}),
    CaseName());

// ---- Resuming an empty file ----------------------------------------------------------

// A file cut off between its creation and its header holds no record: it is neither
// resumed nor taken as completed, and EDATA.SCR comes back with the values typed.
TEST(GlobalResume, EmptyFileIsReportedAndLeftAsItIs) {
  // The empty reply closes the window. ESC then leaves the form, which has come back without USE
  // and therefore still holds the typed values.
  Dialogue d(replies({"FK0", "1", "PROJ", "E", "", "ESC"}));
  d.put("PROJ.INT", "");
  d.global();
  EXPECT_EQ(d.output(), edata() + empty_file_window("PROJ      ") + c("SCREEN,*"));
  EXPECT_EQ(d.file("PROJ.INT"), "");
}

TEST(GlobalResume, EmptyFileCanBeStartedAgainUnderItsName) {
  // The first five replies end at the window about the empty file. The new project then takes the
  // same name, so the first of the added empty replies accepts the overwriting of the file.
  Dialogue d(replies({"FK0", "1", "PROJ", "E", ""}) + new_project_start() +
             replies({"", "ESC", "FK0", "6"}));
  d.put("PROJ.INT", "");
  d.global();
  const std::string exists = exists_window("PROJ.INT      ");
  EXPECT_EQ(d.output(), edata() + empty_file_window("PROJ      ") + edata(false) +
                            project_form("GLOBAL.SCR") + exists + subbasin_form_left());
  EXPECT_EQ(d.file("PROJ.INT"),
            join(new_header() +
                 std::vector<std::string>{state(3, 6, 1, 2, 0, 0, 1.0, 0, 0.0, 0, 0, 0, "", 0)}));
}

// ---- Generation ----------------------------------------------------------------------

std::string padded(std::string_view s, std::size_t n) {
  // Cuts as well as fills: a text longer than n loses its end.
  std::string r(s);
  r.resize(n, ' ');
  return r;
}

// A finished English project for generation: the header, one subbasin of 0.5 square miles
// and "ZZ". `g` is its "*G" record, `it` its "IT" record.
std::string finished(const std::string& g, const std::string& it = kIT,
                     const std::string& in = kIN5) {
  // The "KK" record is left unpadded here, as in a file edited by hand; the generated card must
  // still be filled to 80 columns. The defaults give a project without warnings when it is
  // combined with kG1.
  return join({title("TEST PROJECT"), title("SECOND LINE"), title("THIRD LINE"), it, kIO, in, g,
               "KKSB1", "*S  ZONE =1,   ELEV =  0 FT,   LAG = 0.50-HOURS", "BA 0.50000",
               "LU  0.10    0.30   20.00", "ZZ"});
}

// One subbasin and 0.500 square miles agree with the single subbasin of finished(), so the count
// and area checks stay silent and tests see just the effect they ask for.
const std::string kG1 = g_record(100, 6, 1, 0.500, "SM", "FT", 1);

// The header cards of the data file for `finished` with kG1.
std::string header_cards(const std::string& it = "IT     2 21DEC23       1     300",
                         bool metric = false) {
  // The cards do not share one width: copied cards have 80 columns, the rebuilt "IT" card 110 and
  // the rebuilt "IN" card 86. The "*G" record is not copied. Metric output adds an "IM" card
  // between "IO" and "IN".
  std::string s = padded(title("TEST PROJECT"), 80) + "\r\n" + padded(title("SECOND LINE"), 80) +
                  "\r\n" + padded(title("THIRD LINE"), 80) + "\r\n" + padded(it, 110) + "\r\n" +
                  padded(kIO, 80) + "\r\n";
  if (metric) s += "IM\r\n";
  return s + padded("IN     5", 86) + "\r\n" + padded("KKSB1", 80) + "\r\n";
}

bool starts_with(const std::string& s, const std::string& prefix) {
  // A text shorter than the prefix compares unequal, so no length check is needed here.
  return s.compare(0, prefix.size(), prefix) == 0;
}
bool ends_with(const std::string& s, const std::string& suffix) {
  // The length check is needed first, because the start position is an unsigned difference that
  // would wrap for a short text.
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

TEST(GlobalGeneration, InteractiveHeaderCardsAndSummaryTitle) {
  Dialogue d(replies({"FK0", "DEMO", "Y", "Y", "Y", "N", "E"}));
  d.put("DEMO.INT", finished(kG1));
  d.global(1, 0);
  EXPECT_TRUE(starts_with(d.output(), pdata())) << d.output();
  EXPECT_TRUE(starts_with(d.file("DEMO.DAT"), header_cards())) << d.file("DEMO.DAT");
  // The title lines lose their "ID" and keep 60 columns. The recurrence interval, the duration and
  // the time step come from the "*G" and "IT" records, the date and time from the Dialogue
  // constructor.
  const std::string title_block =
      crlf({std::string(57, ' ') + "VARNOCK CITY AND COUNTY HEC-1 PREPROCESSOR",
            std::string(57, ' ') + "SUMMARY OUTPUT     DECEMBER 21, 2023    13:07",
            std::string(72, ' ') + "FILE: DEMO      ", "", padded("TEST PROJECT", 60),
            padded("SECOND LINE", 60), padded("THIRD LINE", 60), "",
            "Storm Recurrence Interval:  100-Years", "Storm Duration:               6-Hours",
            "Model Timestep:               2-Minute(s)", "", ""});
  EXPECT_TRUE(starts_with(d.file("DEMO.PRN"), title_block)) << d.file("DEMO.PRN");
  // Both outputs give 2. The answers "Y" and "N" to the two switches after them come back as 1 and
  // 0.
  EXPECT_EQ(d.run().global.IOUT, 2);
  EXPECT_EQ(d.run().global.ISWSRU, 1);
  EXPECT_EQ(d.run().global.ISWLU, 0);
}

struct SwitchCase {
  // The value of IOUT stands for the files made: 1 is the data file, 2 both files, 3 the summary.
  const char* name;
  std::string SWP, SWS;
  std::int32_t IOUT;
  bool data, summary;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class GlobalSwitches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(GlobalSwitches, ChooseTheOutputs) {
  const SwitchCase& s = GetParam();
  Dialogue d(replies({"FK0", "DEMO", s.SWP, s.SWS, "Y", "N", "E"}));
  d.put("DEMO.INT", finished(kG1));
  d.global(1, 0);
  EXPECT_EQ(d.run().global.IOUT, s.IOUT);
  EXPECT_EQ(d.exists("DEMO.DAT"), s.data);
  EXPECT_EQ(d.exists("DEMO.PRN"), s.summary);
}

// Refusing both outputs would leave nothing to do, so it falls back to the data file. The switches
// compare with a capital N, which is why the lower-case answers select both outputs.
INSTANTIATE_TEST_SUITE_P(Switches, GlobalSwitches,
                         ::testing::Values(SwitchCase{"Both", "Y", "Y", 2, true, true},
                                           SwitchCase{"DataOnly", "Y", "N", 1, true, false},
                                           SwitchCase{"NoDataNoSummaryIsDataOnly", "N", "N", 1,
                                                      true, false},
                                           SwitchCase{"SummaryOnly", "N", "Y", 3, false, true},
                                           SwitchCase{"LowerCaseIsNotN", "n", "n", 2, true, true}),
                         CaseName());

TEST(GlobalGeneration, MissingFileShowsTheFormWithTheUsersValues) {
  // The first attempt refuses the summary and names a missing file, and the second asks for the
  // summary. IOUT must be 2 at the end, so the switches are worked out again from the second
  // answers.
  Dialogue d(replies(
      {"FK0", "NOPE", "Y", "N", "Y", "N", "E", "", "FK0", "DEMO", "Y", "Y", "Y", "N", "E"}));
  d.put("DEMO.INT", finished(kG1));
  d.global(1, 0);
  EXPECT_TRUE(starts_with(d.output(), pdata() + not_found_window("NOPE.INT      ") + pdata(false)))
      << d.output();
  EXPECT_EQ(d.run().global.IOUT, 2);
  EXPECT_TRUE(d.exists("DEMO.PRN"));
}

TEST(GlobalGeneration, LeavingTheFormOpensNothing) {
  Dialogue d(replies({"ESC"}));
  d.global(1, 0);
  EXPECT_EQ(d.output(), c("USE,PDATA.SCR") + c("SCREEN,*"));
}

// Subbasin count and area differences become comment blocks after "ZZ", then the window.
TEST(GlobalGeneration, EndChecksAsCommentBlocksAndTheErrorsWindow) {
  // The record promises 3 subbasins and 2.000 square miles while the file holds 1 and 0.500, so
  // both checks fail. Their blocks stand one after the other behind "ZZ", each between lines with
  // just an asterisk and a blank.
  const std::string g = g_record(100, 6, 3, 2.000, "SM", "FT", 1);
  Dialogue d(replies({"FK0", "DEMO", "Y", "N", "Y", "N", "E", ""}));
  d.put("DEMO.INT", finished(g));
  d.global(1, 0);
  EXPECT_TRUE(ends_with(
      d.file("DEMO.DAT"),
      crlf({"ZZ", "* ", "*  NUMBER OF SUBBASINS FOR WHICH DATA WAS ENTERED DOES NOT",
            "*  EQUAL THE NUMBER OF SUBBASINS ENTERED IN THE MAIN MENU.", "* ",
            "*  DATA WAS ENTERED FOR  1 SUBBASINS.", "*  DATA WAS EXPECTED FOR  3 SUBBASINS.", "* ",
            "* ", "*  SUMMED AREA OF SUBBASINS DOES NOT EQUAL TOTAL AREA.",
            "*  SUMMED AREA OF SUBBASINS =      0.500", "*  TOTAL AREA =                    2.000",
            "* "})))
      << d.file("DEMO.DAT");
  EXPECT_TRUE(ends_with(d.output(), errors_window())) << d.output();
}

// The outputs are finished once the end checks are written: a console that ends at the
// errors window does not take them back.
TEST(GlobalGeneration, OutputsFinishedBeforeTheErrorsWindowAreKeptWhenTheConsoleEnds) {
  const std::string g = g_record(100, 6, 3, 2.000, "SM", "FT", 1);
  TempDir dir;
  write_file(dir / "DEMO.INT", finished(g));
  std::istringstream in("0\n\nFK0\n2\n" + replies({"FK0", "DEMO", "Y", "Y", "Y", "N", "E"}));
  std::ostringstream out;
  // The input stops after the values of PDATA.SCR, so the Return for the errors window is missing.
  // The exit status for this input failure is 2, which differs from the 1 of a fatal error in a
  // batch run. Both output files must still be complete.
  EXPECT_EQ(run_talwen({}, in, out, dir.path(), 1703164020), 2);
  EXPECT_TRUE(ends_with(testing::without_line_numbers(out.str()),
                        "PRESS RETURN TO PROCEED.\n"
                        "INPUT/OUTPUT FAILURE IN GLOBAL AT LINE N: ERROR 1, READ ON UNIT 5.\n"))
      << out.str();
  EXPECT_TRUE(ends_with(read_file(dir / "DEMO.DAT"),
                        crlf({"*  TOTAL AREA =                    2.000", "* "})));
  EXPECT_TRUE(starts_with(read_file(dir / "DEMO.PRN"), std::string(57, ' ') + "VARNOCK"));
}

// The end-check blocks are comments: a number too wide for its field takes fewer decimals in
// the same columns, then a whole number, then the columns it needs.
TEST(GlobalGeneration, EndCheckBlocksWidenANumberTooWideForItsField) {
  const auto counts = [](std::string_view entered, std::string_view expected) {
    return crlf({"* ", "*  NUMBER OF SUBBASINS FOR WHICH DATA WAS ENTERED DOES NOT",
                 "*  EQUAL THE NUMBER OF SUBBASINS ENTERED IN THE MAIN MENU.", "* ",
                 "*  DATA WAS ENTERED FOR " + std::string(entered) + " SUBBASINS.",
                 "*  DATA WAS EXPECTED FOR " + std::string(expected) + " SUBBASINS.", "* "});
  };
  const auto areas = [](std::string_view summed, std::string_view total) {
    return crlf({"* ", "*  SUMMED AREA OF SUBBASINS DOES NOT EQUAL TOTAL AREA.",
                 "*  SUMMED AREA OF SUBBASINS = " + std::string(summed),
                 "*  TOTAL AREA =               " + std::string(total), "* "});
  };
  // Each case upsets one check and keeps the other in balance, so one block appears. 1234567.5
  // with three decimals needs eleven columns and is written with two. The float nearest 123456789
  // is 123456792 and fits as a whole number with its point. 1.0e12 needs twelve digits, more than
  // the ten columns.
  const struct {
    std::int32_t NHYD, NS;
    float SUMA, TOTA;
    std::string blocks;
  } cases[] = {
      {100, 3, 2.0f, 2.0f, counts("100", " 3")},
      {5, 1234, 2.0f, 2.0f, counts(" 5", "1234")},
      {1, 1, 1234567.5f, 2.0f, areas("1234567.50", "     2.000")},
      {1, 1, 2.0f, 123456789.0f, areas("     2.000", "123456792.")},
      {1, 1, 2.0f, 1.0e12f, areas("     2.000", "999999995904")},
  };
  for (const auto& c : cases) {
    Dialogue d(replies({""}));
    Talwen& run = d.run();
    // Calls the closing step directly, so the data file has to be opened here and the counters and
    // areas set by hand. The unit is closed again before the file is read.
    ASSERT_TRUE(run.units.open(6, "DEMO.DAT", OpenStatus::new_file));
    run.global.IOUT = 1;
    run.RUNCOM.NHYD = c.NHYD;
    run.STORM.NS = c.NS;
    run.STORM.SUMA = c.SUMA;
    run.STORM.TOTA = c.TOTA;
    finish_generation(run, 0);
    run.units.close(6);
    EXPECT_EQ(d.file("DEMO.DAT"), c.blocks);
    EXPECT_EQ(run.global.IWARN, 1);
    EXPECT_NE(d.output().find("ERRORS ENCOUNTERED DURING PROCESSING."), std::string::npos);
  }
}

TEST(GlobalGeneration, SummaryOnlyWritesNoBlockAndShowsNoWindow) {
  const std::string g = g_record(100, 6, 3, 2.000, "SM", "FT", 1);
  // The counts and areas differ just as in the test with comment blocks. With the data file
  // refused there is nowhere to put the blocks, so the warning flag stays 0 as well, and no reply
  // for a window is supplied.
  Dialogue d(replies({"FK0", "DEMO", "N", "Y", "Y", "N", "E"}));
  d.put("DEMO.INT", finished(g));
  d.global(1, 0);
  EXPECT_FALSE(d.exists("DEMO.DAT"));
  EXPECT_EQ(d.output().find("ERRORS ENCOUNTERED"), std::string::npos);
  EXPECT_EQ(d.run().global.IWARN, 0);
}

TEST(GlobalGeneration, SummaryOnlyTakesAnUnknownMonthAsJanuaryWithoutABlock) {
  Dialogue d(replies({"FK0", "DEMO", "N", "Y", "Y", "N", "E"}));
  d.put("DEMO.INT", finished(kG1, "IT     2 21XYZ23       1     300"));
  d.global(1, 0);
  // The summary still needs a month, so the fallback is taken even though nothing reports it.
  EXPECT_EQ(d.run().global.IT.month, "JAN");
  EXPECT_EQ(d.run().global.IWARN, 0);
}

// Hand-edited "IT" and "IN" records longer than a card: the rebuilt cards carry the
// columns up to 80 and blanks after them.
TEST(GlobalGeneration, HeaderCardsTakeNothingPastColumnEighty) {
  Dialogue d(replies({"FK0", "DEMO", "Y", "N", "Y", "N", "E"}));
  // Filling the records to 80 columns first makes the added text start at column 81. The expected
  // cards are the same as for the normal records.
  d.put("DEMO.INT",
        finished(kG1, padded(kIT, 80) + "PAST COLUMN 80", padded(kIN5, 80) + "PAST COLUMN 80"));
  d.global(1, 0);
  EXPECT_TRUE(starts_with(d.file("DEMO.DAT"), header_cards())) << d.file("DEMO.DAT");
}

// Header problems that the user corrects in a window (the file itself is not changed).
TEST(GlobalHeader, InteractiveCorrections) {
  // Puts five problems into one record: 15 years, a length of 7, two unknown unit labels and
  // version 0. The windows must come up in the order of the fields.
  const std::string g = g_record(15, 7, 1, 0.500, "XX", "YD", 0);
  // After the six form values, 100 corrects the interval, "X" is refused and 6 sets the length, 3
  // is refused and 2 chooses square miles, 1 chooses feet, and 2 sets the version. The corrected
  // value is typed in the window itself, so no separate Return is needed.
  Dialogue d(
      replies({"FK0", "DEMO", "Y", "N", "Y", "N", "E", "100", "X", "6", "3", "2", "1", "2"}));
  d.put("DEMO.INT", finished(g));
  d.global(1, 0);
  const std::string recurrence =
      window("BLANKE.SCR", 8,
             {box("  STORM RECURRENCE INTERVAL OF  15-YEARS IS NOT SUPPORTED."), "",
              box("  ENTER \"2\"-, \"5\"-, \"10\"-, \"25\"-, \"50\"-, \"100\"-, \"200\"-,"),
              box("  OR \"500\"-, YEARS AND PRESS RETURN TO CORRECT: ")},
             true);
  const std::string length = window("BLANKE.SCR", 7,
                                    {box("  STORM LENGTH OF  7 NOT SUPPORTED."), "",
                                     box("  SELECT 6-, 12-, 24-, 36-HOURS,5- OR 10-DAYS."), "",
                                     box("  ENTER CORRECT STORM LENGTH AND PRESS RETURN: ")},
                                    true);
  const std::string area =
      window("BLANKE.SCR", 7,
             {box("  AREA UNITS IDENTIFIER OF \"XX\" NOT RECOGNIZED."), "",
              box("  ENTER \"1\" FOR ACRES OR HECTARES OR \"2\" FOR"),
              box("  SQUARE MILES OR SQUARE KILOMETERS."), "", box("  AREA UNITS: ")},
             true);
  const std::string lengths =
      window("BLANKE.SCR", 7,
             {box("  LENGTH UNITS IDENTIFIER OF \"YD\" NOT RECOGNIZED."), "",
              box("  ENTER \"1\" FOR FEET OR METERS OR \"2\" FOR MILES"), box("  OR KILOMETERS."),
              "", box("  LENGTH UNITS: ")},
             true);
  // The letter asks for the storm length again, 3 for the area units again; the version
  // digit, the record's last field, comes last.
  EXPECT_TRUE(starts_with(d.output(), pdata() + recurrence + length + length + area + area +
                                          lengths + g_version_window("0")))
      << d.output();
  const Talwen& run = d.run();
  // The unit answers 2 and 1 end up as 1 and 0, one less than the number typed, while the version
  // is stored as typed. The years and the storm length become their indexes, 6 and 1.
  EXPECT_EQ(run.STORM.IRI, 6);
  EXPECT_EQ(run.STORM.ILS, 1);
  EXPECT_EQ(run.RUNCOM.IAU, 1);
  EXPECT_EQ(run.RUNCOM.ILU, 0);
  EXPECT_EQ(run.STORM.IVER, 2);
  EXPECT_EQ(d.file("DEMO.INT"), finished(g));
}

TEST(GlobalHeader, HectaresMakeAMetricProject) {
  // The labels are in lower case, and there is no other sign that the project is metric. 129.5
  // hectares divided by 259 give the 0.5 square miles expected below.
  const std::string g = g_record(100, 6, 1, 129.500, "ha", "m ", 1);
  // The subbasin's 0.5 square kilometres differ from the total: the errors window follows.
  Dialogue d(replies({"FK0", "DEMO", "Y", "N", "Y", "N", "E", ""}));
  d.put("DEMO.INT", finished(g));
  d.global(1, 0);
  EXPECT_EQ(d.run().global.METRIC, 1);
  EXPECT_EQ(d.run().RUNCOM.IAU, 0);
  EXPECT_FLOAT_EQ(d.run().STORM.TOTA, 0.5f);
}

TEST(GlobalHeader, TenDayStormWithVersionOneSwitchesWithAWarningWindow) {
  // Unlike on the project form there is no choice here: the window reports the switch and takes
  // one Return. The generation then goes on with version 2 and its longer lag limit.
  const std::string g = g_record(100, 10, 1, 0.500, "SM", "FT", 1);
  Dialogue d(replies({"FK0", "DEMO", "Y", "N", "Y", "N", "E", ""}));
  d.put("DEMO.INT", finished(g, "IT    10 21DEC23       1    1750"));
  d.global(1, 0);
  EXPECT_TRUE(starts_with(
      d.output(), pdata() + window("BLANKW.SCR", 7,
                                   {box("  10-DAY STORM USING HEC-1 VERSION 4.0 NOT SUPPORTED."),
                                    box("  PREPROCESSOR SWITCHING TO HEC-1 VERSION 4.0.1e "), "",
                                    box("  PRESS RETURN TO CONTINUE.")})))
      << d.output();
  EXPECT_EQ(d.run().STORM.IVER, 2);
  EXPECT_FLOAT_EQ(d.run().CARDS.MAXLAG, 14.0f);
}

struct FatalCase {
  // The same faulty file is run in both modes: the interactive run must end with the window and no
  // data file, the batch run with the block and no console output.
  const char* name;
  std::string file;
  std::string window;  // interactive
  std::string block;   // data file of a batch run
};

void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }

std::vector<FatalCase> fatal_cases() {
  const std::string no_kk = join({title("T"), kIT, kIO, kIN5, kG1});
  std::vector<std::string> many = {kIT, kG1};
  for (int i = 0; i < 98; ++i) many.push_back("*  NOTE");
  // Copied at exactly 100 cards, the "IT" and "*G" records and 98 notes. The "KK" card added next
  // is the 101st and gives the other error. The pair separates a file that ends without "KK" from
  // one whose header is too long.
  const std::vector<std::string> hundred_without_kk = many;
  many.push_back("KKSB1");
  const std::string no_kk_window =
      window("BLANKE.SCR", 8,
             {box("          NO \"KK\" CARD FOUND"), "", box("          PRESS RETURN TO EXIT.")});
  const std::string no_kk_block = crlf({"* ", "*  *** FATAL ERROR ***  NO \"KK\" CARD FOUND.", ""});
  return {
      {"NoIT", join({title("T"), kIO, kIN5, kG1, "KKSB1", "ZZ"}),
       window("BLANKE.SCR", 8,
              {box("          NO \"IT\" CARD FOUND"), "", box("          PRESS RETURN TO EXIT.")}),
       crlf({"* ", "*  *** FATAL ERROR ***  NO \"IT\" CARD FOUND.", ""})},
      {"NoG", join({title("T"), kIT, kIO, kIN5, "KKSB1", "ZZ"}),
       window("BLANKE.SCR", 8,
              {box("          NO ENCODED DATA CARD FOUND"), "",
               box("          PRESS RETURN TO EXIT.")}),
       crlf({"* ", "*  *** FATAL ERROR ***  NO ENCODED DATA CARD FOUND.", ""})},
      {"NoKK", no_kk, no_kk_window, no_kk_block},
      // A file that ends after a hundred cards has no "KK" card at all.
      {"AHundredCardsWithoutKK", join(hundred_without_kk), no_kk_window, no_kk_block},
      {"MoreThanAHundredHeaderCards", join(many),
       window("BLANKE.SCR", 8,
              {box("          MORE THAN 100 CARDS BEFORE THE FIRST \"KK\" CARD"), "",
               box("          PRESS RETURN TO EXIT.")}),
       crlf({"* ", "*  *** FATAL ERROR ***  MORE THAN 100 CARDS BEFORE THE FIRST \"KK\" CARD.",
             ""})},
  };
}

class GlobalHeaderFatal : public ::testing::TestWithParam<FatalCase> {};

TEST_P(GlobalHeaderFatal, InteractiveWindowEndsTheGeneration) {
  const FatalCase& f = GetParam();
  Dialogue d(replies({"FK0", "DEMO", "Y", "N", "Y", "N", "E", ""}));
  d.put("DEMO.INT", f.file);
  d.global(1, 0);
  EXPECT_EQ(d.output(), pdata() + f.window);
  // The header is checked before the data file is made, so a failed interactive generation leaves
  // no file behind.
  EXPECT_FALSE(d.exists("DEMO.DAT"));
}

TEST_P(GlobalHeaderFatal, BatchBlockIsTheWholeDataFile) {
  const FatalCase& f = GetParam();
  Dialogue d("");
  d.put("DEMO.INT", f.file);
  d.batch("'DEMO'");
  // The comparison covers the whole file: no header card may come before the block, even when the
  // titles were read without trouble.
  EXPECT_EQ(d.file("DEMO.DAT"), f.block);
  EXPECT_EQ(d.output(), "");
}

INSTANTIATE_TEST_SUITE_P(Header, GlobalHeaderFatal, ::testing::ValuesIn(fatal_cases()), CaseName());

TEST(GlobalHeader, AHundredHeaderCardsStillRead) {
  std::vector<std::string> records = {kIT, kG1};
  // Two records, 97 notes and the "KK" card make exactly 100, the largest header accepted. The
  // card counter includes the "KK" card.
  for (int i = 0; i < 97; ++i) records.push_back("*  NOTE");
  records.push_back("KKSB1");
  records.push_back("ZZ");
  Dialogue d("");
  d.put("DEMO.INT", join(records));
  d.batch("'DEMO'");
  EXPECT_EQ(d.run().CARDS.NCARD, 100);
  EXPECT_TRUE(starts_with(d.file("DEMO.DAT"), padded("IT     2 21DEC23       1     300", 110)));
}

struct IncompatibleCase {
  const char* name;
  std::string g;
};

void PrintTo(const IncompatibleCase& c, std::ostream* os) { *os << c.name; }

class GlobalIncompatible : public ::testing::TestWithParam<IncompatibleCase> {};

TEST_P(GlobalIncompatible, InteractiveWindowNamesTheConverter) {
  // The last reply is the Return at the window. The name is shown padded to ten characters before
  // ".INT", which explains the gap inside the quotes.
  Dialogue d(replies({"FK0", "DEMO", "Y", "N", "Y", "N", "E", ""}));
  d.put("DEMO.INT", finished(GetParam().g));
  d.global(1, 0);
  EXPECT_EQ(d.output(),
            pdata() + window("BLANKE.SCR", 6,
                             {box("  FILE \"DEMO      .INT\" IS NOT COMPATIBLE WITH THE"),
                              box("  OCTOBER 1, 1994 VERSION OF TALWEN OR A FORMAT ERROR"),
                              box("  EXISTS IN THE \"*G\" CARD."), "",
                              box("  THE \"RENVEX\" UTILITY MAY BE USED TO MAKE OLD \"INT\""),
                              box("  FILES COMPATIBLE WITH THIS VERSION OF TALWEN."), "",
                              box("  PRESS ENTER TO CONTINUE.")}));
}

TEST_P(GlobalIncompatible, BatchConsoleMessage) {
  Dialogue d("");
  d.put("DEMO.INT", finished(GetParam().g));
  d.batch("'DEMO'");
  // A batch run has no windows, so the message goes to the console as plain text. No error block
  // is written, and the data file stays empty.
  EXPECT_EQ(d.output(),
            "\n\n\n FILE \"DEMO      .INT\" IS NOT COMPATIBLE WITH THE OCTOBER 1, 1994\n"
            " VERSION OF TALWEN OR A FORMAT ERROR EXISTS IN THE \"*G\" CARD.\n\n"
            " THE \"RENVEX\" UTILITY MAY BE USED TO MAKE OLD \"INT\" FILES COMPATIBLE \n"
            " WITH THIS VERSION OF TALWEN.\n");
  EXPECT_EQ(d.file("DEMO.DAT"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Records, GlobalIncompatible,
    ::testing::Values(
        IncompatibleCase{
            "LetterInTheStormLength",
            "*G 100-YR,  X-HR STORM   1-SUBBASINS       0.500 SM    LENGTHS IN FT   V-1"},
        IncompatibleCase{
            "LetterInTheVersion",
            "*G 100-YR,  6-HR STORM   1-SUBBASINS       0.500 SM    LENGTHS IN FT   V-X"}),
    CaseName());

// A "*G" record that reads but holds a version digit other than 1 or 2 (0 where the column
// is blank, as in a file converted from the earlier layout): asked for interactively like
// the units, fatal in a batch run.
struct VersionCase {
  // The digit is kept apart from the record because the two can differ: a missing version is named
  // as "0".
  const char* name;
  std::string g;
  std::string digit;  // as the window and the block name it
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class GlobalVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(GlobalVersion, InteractiveWindowAsksForTheVersion) {
  const VersionCase& v = GetParam();
  // 3 is no version: the window again; 2 goes on with HEC-1 version 4.0.1e.
  Dialogue d(replies({"FK0", "DEMO", "Y", "N", "Y", "N", "E", "3", "2"}));
  d.put("DEMO.INT", finished(v.g));
  d.global(1, 0);
  // The window must appear twice, since 3 is refused like the digit in the file. The data file
  // that follows has the normal header, so the correction leaves no trace in it.
  EXPECT_TRUE(
      starts_with(d.output(), pdata() + g_version_window(v.digit) + g_version_window(v.digit)))
      << d.output();
  EXPECT_EQ(d.run().STORM.IVER, 2);
  EXPECT_TRUE(starts_with(d.file("DEMO.DAT"), header_cards())) << d.file("DEMO.DAT");
  EXPECT_NE(d.file("DEMO.DAT").find("ZZ"), std::string::npos);
}

TEST_P(GlobalVersion, BatchBlockNamesTheDigitAndEndsTheRun) {
  const VersionCase& v = GetParam();
  Dialogue d("");
  d.put("DEMO.INT", finished(v.g));
  d.batch("'DEMO'");
  EXPECT_EQ(d.file("DEMO.DAT"), crlf({"* ",
                                      "*  *** FATAL ERROR ***  HEC-1 VERSION IDENTIFIER OF \"" +
                                          v.digit + "\" NOT RECOGNIZED.",
                                      ""}));
  EXPECT_EQ(d.output(), "");
  // The flag is how the caller learns of the fatal error; the console stays silent.
  EXPECT_TRUE(d.run().global.FAILED);
}

INSTANTIATE_TEST_SUITE_P(
    Records, GlobalVersion,
    ::testing::Values(
        VersionCase{"VersionZero", g_record(100, 6, 1, 0.500, "SM", "FT", 0), "0"},
        VersionCase{"VersionMissing",
                    "*G 100-YR,  6-HR STORM   1-SUBBASINS       0.500 SM    LENGTHS IN FT", "0"},
        VersionCase{"VersionThree", g_record(100, 6, 1, 0.500, "SM", "FT", 3), "3"}),
    CaseName());

// ---- Batch ---------------------------------------------------------------------------

TEST(GlobalBatch, NameAloneWritesTheDataFileOnly) {
  Dialogue d("");
  d.put("DEMO.INT", finished(kG1));
  d.batch("'DEMO'");
  EXPECT_TRUE(starts_with(d.file("DEMO.DAT"), header_cards())) << d.file("DEMO.DAT");
  EXPECT_FALSE(d.exists("DEMO.PRN"));
  EXPECT_EQ(d.output().find('\x13'), std::string::npos);
}

TEST(GlobalBatch, OutputNameSummaryAndMetricOutput) {
  Dialogue d("");
  d.put("DEMO.INT", finished(kG1));
  // The values go by position: the intermediate file, the output name, the summary switch and, as
  // the ninth, the output units. The empty places between the commas keep their defaults. The
  // output name changes both output files, while the summary title still names the input.
  d.batch("'DEMO','RUN2','Y',,,,,,'M'");
  EXPECT_TRUE(
      starts_with(d.file("RUN2.DAT"), header_cards("IT     2 21DEC23       1     300", true)))
      << d.file("RUN2.DAT");
  EXPECT_TRUE(d.exists("RUN2.PRN"));
  EXPECT_NE(d.file("RUN2.PRN").find("FILE: DEMO      "), std::string::npos);
  EXPECT_FALSE(d.exists("DEMO.DAT"));
  EXPECT_EQ(d.run().global.METOUT, 1);
}

TEST(GlobalBatch, OverridesReplaceTheStormData) {
  const std::string g = g_record(15, 6, 1, 0.500, "SM", "FT", 1);
  Dialogue d("");
  d.put("DEMO.INT", finished(g));
  // The sixth, seventh and eighth values replace the recurrence interval, the storm length and the
  // total area. The record's own 15 years are not supported, so the test also shows that the
  // replacement takes place before the check.
  d.batch("'DEMO',,'Y',,,100,12,0.75");
  EXPECT_EQ(d.run().STORM.IRI, 6);
  EXPECT_EQ(d.run().STORM.ILS, 2);
  EXPECT_FLOAT_EQ(d.run().STORM.TOTA, 0.75f);
  EXPECT_NE(d.file("DEMO.PRN")
                .find("Storm Recurrence Interval:  100-Years\r\n"
                      "Storm Duration:              12-Hours"),
            std::string::npos);
}

TEST(GlobalBatch, UnsupportedRecurrenceIntervalIsFatal) {
  const std::string g = g_record(15, 6, 1, 0.500, "SM", "FT", 1);
  Dialogue d("");
  d.put("DEMO.INT", finished(g));
  // The same record as in the test before, but without a replacement for the 15 years. A batch run
  // cannot ask, so the value ends the run.
  d.batch("'DEMO'");
  EXPECT_EQ(
      d.file("DEMO.DAT"),
      crlf({"* ", "*  *** FATAL ERROR ***  RECURRENCE INTERVAL OF  15-YEARS IS NOT SUPPORTED.",
            ""}));
}

TEST(GlobalBatch, OtherFatalBlocks) {
  struct Case {
    std::string g, block;
  };
  // Each record has a single bad field. The checks stop at the first error, so two bad fields in
  // one record would hide the second.
  const std::vector<Case> cases = {
      {g_record(100, 7, 1, 0.500, "SM", "FT", 1),
       "*  *** FATAL ERROR ***  STORM LENGTH OF  7 NOT SUPPORTED."},
      {g_record(100, 6, 1, 0.500, "XX", "FT", 1),
       "*  *** FATAL ERROR ***  AREA UNITS IDENTIFIER OF \"XX\" NOT RECOGNIZED."},
      {g_record(100, 6, 1, 0.500, "SM", "YD", 1),
       "*  *** FATAL ERROR ***  LENGTH UNITS IDENTIFIER OF \"YD\" NOT RECOGNIZED."}};
  for (const Case& c : cases) {
    Dialogue d("");
    d.put("DEMO.INT", finished(c.g));
    d.batch("'DEMO'");
    EXPECT_EQ(d.file("DEMO.DAT"), crlf({"* ", c.block, ""})) << c.g;
  }
}

TEST(GlobalBatch, TenDayStormWithVersionOneIsAWarningBlock) {
  const std::string g = g_record(100, 10, 1, 0.500, "SM", "FT", 1);
  Dialogue d("");
  d.put("DEMO.INT", finished(g, "IT    10 21DEC23       1    1750"));
  // The "N" in the fifth place keeps the time step of the file. The block stands before the first
  // header card, because the switch is found while the header is checked, and the generation goes
  // on after it.
  d.batch("'DEMO',,,,'N'");
  EXPECT_TRUE(starts_with(
      d.file("DEMO.DAT"),
      crlf({"* ", "*  *** WARNING ***  10-DAY STORM USING HEC-1 VERSION 4.0 NOT SUPPORTED.",
            "* " + std::string(18, ' ') + "DATA FILE PREPARED FOR HEC-1 VERSION 4.0.1e.", "* ",
            padded(title("TEST PROJECT"), 80)})))
      << d.file("DEMO.DAT");
  EXPECT_EQ(d.run().STORM.IVER, 2);
  EXPECT_EQ(d.run().global.IWARN, 1);
}

// A whole batch run through the program entry, which closes the units after a stop.
struct BatchRun {
  std::string output;
  int status;
};
BatchRun run_program(const std::string& argument, const TempDir& dir) {
  std::istringstream in;
  std::ostringstream out;
  // The input stream is empty, so a batch run that tried to ask something would end with an input
  // failure instead of waiting.
  const int status = run_talwen({argument}, in, out, dir.path(), 1703164020);
  return {out.str(), status};
}

// A mistyped name must not replace a data file with an empty one.
TEST(GlobalBatch, MissingIntermediateFileLeavesTheDataFileAlone) {
  TempDir dir;
  write_file(dir / "NOPE.DAT", "old data\r\n");
  // The data file exists but the intermediate file does not. The input has to be found before the
  // output is opened, otherwise the old data would be lost for a typing error.
  const BatchRun r = run_program("'NOPE'", dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(dir / "NOPE.DAT"), "old data\r\n");
  EXPECT_EQ(r.output,
            "FILE \"NOPE.INT      \" NOT FOUND, RUN ABORTED.\nStop - Program terminated.\n");
}

// A script must be able to tell a batch run that ended in a fatal error: it exits with 1,
// as a missing input file does; warning blocks alone keep 0. A value that 32-bit
// arithmetic carries to infinity never reaches a card: it is a fatal error.
TEST(GlobalBatch, ExitStatusTellsAFatalErrorFromWarnings) {
  // Ends after the "*S" record, so that a case can add its own "BA" and "LU" records with a value
  // out of range.
  const std::string subbasin_head =
      join({title("T"), title("T2"), title("T3"), kIT, kIO, kIN5, kG1, "KKSB1",
            "*S  ZONE =1,   ELEV =  0 FT,   LAG = 0.50-HOURS"});
  struct Case {
    const char* name;
    std::string input;
    int status;
    std::string in_data_file;  // a line the data file holds
    std::string argument = "'DEMO'";
  };
  // Two cases mark the border between status 0 and 1: a wrong subbasin count is a warning, a
  // missing "KK" card is an error. The loss of 3.0E+38 lies just below the largest float, about
  // 3.4E+38, so it can be read but overflows in the conversion to metric.
  const Case cases[] = {
      {"complete", finished(kG1), 0, "ZZ"},
      {"count warning", finished(g_record(100, 6, 2, 0.5, "SM", "FT", 1)), 0,
       "*  DATA WAS EXPECTED FOR  2 SUBBASINS."},
      {"no KK card", join({title("T"), kIT, kIO, kIN5, kG1}), 1,
       "*  *** FATAL ERROR ***  NO \"KK\" CARD FOUND."},
      {"recurrence interval", finished(g_record(7, 6, 1, 0.5, "SM", "FT", 1)), 1,
       "*  *** FATAL ERROR ***  RECURRENCE INTERVAL OF   7-YEARS IS NOT SUPPORTED."},
      {"incompatible *G", finished("*G GARBLED"), 1, "<none>"},
      {"area too large for its card",
       subbasin_head + join({"BA 1E37", "LU  0.10    0.30   20.00", "ZZ"}), 1,
       "*  *** FATAL ERROR ***  VALUE OUT OF RANGE ON \"BA\" CARD OF STATION \"SB1\"."},
      {"infinite metric loss",
       subbasin_head + join({"BA 0.50000", "LU  0.10 3.0E+38   20.00", "ZZ"}), 1,
       "*  *** FATAL ERROR ***  VALUE OUT OF RANGE ON \"LU\" CARD OF STATION \"SB1\".",
       "'DEMO',,,,,,,,'M'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir / "DEMO.INT", c.input);
    const BatchRun r = run_program(c.argument, dir);
    EXPECT_EQ(r.status, c.status) << r.output;
    const std::string data = std::filesystem::exists(dir / "DEMO.DAT") ? read_file(dir / "DEMO.DAT")
                                                                       : std::string("<none>");
    if (c.in_data_file == "<none>") {
      EXPECT_EQ(data, "") << data;
    } else {
      // Searches for the line between two line ends, so it must be a whole record and not part of
      // a longer one. It cannot be the first record of the file; the error block begins with an
      // asterisk line for that.
      EXPECT_NE(data.find("\r\n" + c.in_data_file + "\r\n"), std::string::npos) << data;
    }
    EXPECT_EQ(data.find("Inf"), std::string::npos) << data;
    EXPECT_EQ(data.find("NaN"), std::string::npos) << data;
  }
}

// A card value that no form fits in its columns, or that the conversion to the output
// units carries to infinity, ends a batch run as a fatal error naming the card and the
// operation's station: the card is not written, nor asterisks, Inf or NaN anywhere.
TEST(GlobalBatch, ValueThatFitsNoFormIsAFatalError) {
  // Metric input with English output, so the values are converted on their way to the cards. Cases
  // that use kG1 have English input and need no conversion unless the argument asks for metric
  // output.
  const std::string metric = g_record(100, 6, 1, 1.0, "SK", "M ", 1);
  const std::string subbasin = "*S  ZONE =1,   ELEV =  0 FT,   LAG = 0.50-HOURS";
  // The members with defaults come last, so most cases name just the units, the cards and the card
  // expected in the message. The station goes into the "KK" record and must come back in the error
  // text.
  struct Case {
    std::string g;  // the "*G" record: its units
    std::vector<std::string> cards;
    const char* id;
    std::string argument = "'DEMO'";
    const char* station = "R1";
  };
  const Case cases[] = {
      // Metric to English: the factors above 34 carry 1E37 past the largest float; the
      // others overflow 1E38.
      {metric, {"DI 1E37", "DQ 100."}, "DI"},
      {metric, {"DI 100.", "DQ 1E37"}, "DQ"},
      {metric, {"SQ 1E37"}, "SQ"},
      {metric, {"SA 1E38"}, "SA"},
      {metric, {"SE 1E38"}, "SE"},
      {metric, {"RX 1E38"}, "RX"},
      {metric, {"RY 1E38"}, "RY"},
      {metric, {"SL 1E38"}, "SL"},
      {metric, {"SS 1E38"}, "SS"},
      {metric, {"RC        0.1     0.1    1E38"}, "RC"},
      {metric, {"RD 1E38  0.0100   0.013            TRAP     3.0     0.0"}, "RD"},
      {metric, {"RS     1    ELEV    1E38"}, "RS"},
      // Finite values too wide for every form of their field.
      {metric, {"SV 1E37"}, "SV"},
      {metric, {"RS     1    STOR    1E37"}, "RS"},
      {kG1, {"SA 1E37"}, "SA"},
      {kG1, {"BA12345678"}, "BA"},
      {kG1, {subbasin, "BA12345678", "LU  0.10    0.30   20.00"}, "BA", "'DEMO'", "SUB1"},
      {kG1,
       {subbasin, "BA 0.50000", "LU  0.10 4000000   20.00"},
       "LU",
       "'DEMO',,,,,,,,'M'",
       "SUB1"},
  };
  for (const Case& c : cases) {
    const std::string at = c.cards.back();
    SCOPED_TRACE(at);
    std::vector<std::string> records = {
        title("T"), title("T2"), title("T3"), kIT, kIO, kIN5, c.g, std::string("KK") + c.station};
    records.insert(records.end(), c.cards.begin(), c.cards.end());
    records.push_back("ZZ");
    TempDir dir;
    write_file(dir / "DEMO.INT", join(records));
    const BatchRun r = run_program(c.argument, dir);
    EXPECT_EQ(r.status, 1) << r.output;
    const std::string data = read_file(dir / "DEMO.DAT");
    const std::string fatal =
        std::string("\r\n* \r\n*  *** FATAL ERROR ***  VALUE OUT OF RANGE ON \"") + c.id +
        "\" CARD OF STATION \"" + c.station +
        "\".\r\n*  THE VALUE IS TOO LARGE OR UNDEFINED; CORRECT THE INPUT "
        "DATA.\r\n\r\n";
    EXPECT_TRUE(data.ends_with(fatal)) << data;
    for (std::size_t line = 0; line < data.size(); line = data.find("\r\n", line) + 2) {
      const std::string record = data.substr(line, data.find("\r\n", line) - line);
      // Comment blocks begin with an asterisk and may hold more of them. In all other records an
      // asterisk would mean that a number was printed as a field full of asterisks.
      if (!record.starts_with("*")) {
        EXPECT_EQ(record.find('*'), std::string::npos) << record;
      }
    }
    EXPECT_EQ(data.find("Inf"), std::string::npos) << data;
    EXPECT_EQ(data.find("NaN"), std::string::npos) << data;
  }
}

// Interactively the same error is the error window, and the data file keeps the cards
// before it, without a block.
TEST(GlobalGeneration, ValueThatFitsNoFormIsTheErrorWindow) {
  Dialogue d(replies({"FK0", "DEMO", "Y", "N", "Y", "N", "E", ""}));
  // "DI 100." converts and is written as "DI 3529.", while 1E37 on the next card goes past the
  // largest float with the same kind of factor. The bad card is the last one tried, so the data
  // file has to end with the "DI" card.
  d.put("DEMO.INT",
        join({title("T"), title("T2"), title("T3"), kIT, kIO, kIN5,
              g_record(100, 6, 1, 1.0, "SK", "M ", 1), "KKR1", "DI 100.", "DQ 1E37", "ZZ"}));
  d.global(1, 0);
  EXPECT_EQ(d.output(),
            pdata() + window("BLANKE.SCR", 7,
                             {box("  VALUE OUT OF RANGE ON \"DQ\" CARD OF STATION \"R1\"."),
                              box("  THE VALUE IS TOO LARGE OR UNDEFINED; CORRECT THE INPUT DATA."),
                              "", box("  PRESS RETURN TO EXIT.")}));
  EXPECT_TRUE(ends_with(d.file("DEMO.DAT"), padded("KKR1", 80) + "\r\nDI 3529.\r\n"))
      << d.file("DEMO.DAT");
  // The generation ends with operation 6, the number that also leaves the operation loop.
  EXPECT_EQ(d.run().RUNCOM.NOP, 6);
}

// A data file the user made read-only is not replaced by the rename that writes it.
TEST(GlobalBatch, ReadOnlyDataFileIsNotReplaced) {
  TempDir dir;
  write_file(dir / "DEMO.INT", finished(kG1));
  write_file(dir / "DEMO.DAT", "protected\r\n");
  std::filesystem::permissions(dir / "DEMO.DAT", std::filesystem::perms::owner_read);
  const BatchRun r = run_program("'DEMO'", dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output,
            "FILE \"DEMO.DAT      \" CANNOT BE OPENED, RUN ABORTED.\n"
            "Stop - Program terminated.\n");
  EXPECT_EQ(read_file(dir / "DEMO.DAT"), "protected\r\n");
}

TEST(GlobalBatch, ListWithoutAFirstValueStopsTheRun) {
  // Three ways to leave the first value out: an empty place before a comma, a blank argument, and
  // a slash, which ends a list. The directory must stay empty, so the run stops before it creates
  // a file.
  for (const std::string argument : {",'RUN2'", " ", "/"}) {
    TempDir dir;
    const BatchRun r = run_program(argument, dir);
    EXPECT_EQ(r.status, 1) << argument;
    EXPECT_EQ(r.output,
              "PARAMETER LIST WITHOUT AN INTERMEDIATE FILE NAME, RUN ABORTED.\n"
              "Stop - Program terminated.\n")
        << argument;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST(GlobalBatch, ListThatDoesNotReadIsAnInputFailure) {
  Dialogue d("");
  d.put("DEMO.INT", finished(kG1));
  try {
    // The "X" is in the sixth place, where the recurrence interval is expected as a number. The
    // failure must name unit 9, from which the list is read, and it comes before the data file is
    // created.
    d.batch("'DEMO',,,,,X");
    FAIL() << "no failure";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.unit(), 9);
    EXPECT_EQ(failure.error(), IoError::bad_field);
  }
  EXPECT_FALSE(d.exists("DEMO.DAT"));
}

// ---- Time step, start date and the "IT" and "IN" cards --------------------------------

struct DateCase {
  // The year is the one of the run date, while the card carries its own two digits. The cases use
  // different values for the two to show which of them decides about a leap day.
  const char* name;
  std::string g, it, argument;
  std::int32_t year;
  std::vector<std::string> blocks;  // before the header cards
  std::string it_card;              // the "IT" card written, without its blank fill
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class GlobalStartDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(GlobalStartDate, WarningBlocksAndTheRebuiltCard) {
  const DateCase& t = GetParam();
  Dialogue d("");
  // Set before the batch call, because the check of the start date takes place while the header is
  // read.
  d.run().DATTIM.IYEAR = t.year;
  d.put("DEMO.INT", finished(t.g, t.it));
  d.batch(t.argument);
  std::vector<std::string> expected = t.blocks;
  expected.push_back(padded(title("TEST PROJECT"), 80));
  expected.push_back(padded(title("SECOND LINE"), 80));
  expected.push_back(padded(title("THIRD LINE"), 80));
  expected.push_back(padded(t.it_card, 110));
  // Compares the blocks, the titles and the "IT" card as one text, so a block in the wrong place
  // fails as well. With no expected blocks the file must begin with the first title.
  EXPECT_TRUE(starts_with(d.file("DEMO.DAT"), join(expected))) << d.file("DEMO.DAT");
  EXPECT_EQ(d.run().global.IWARN, t.blocks.empty() ? 0 : 1);
}

const std::string kG24 = g_record(100, 24, 1, 0.500, "SM", "FT", 1);
// A 36-hour storm has 2160 minutes, which the 10-minute step of the date cases divides into 216
// intervals. That is below the limit of 360, so these cases raise no warning about the time step.
const std::string kG36 = g_record(100, 36, 1, 0.500, "SM", "FT", 1);

// A 3-minute step divides the 1440 minutes of a 24-hour storm into 480 intervals, more than 360,
// and is reported but kept. Without the "N" the standard 5-minute card takes its place. The date
// 29feb23 is accepted when the run year is 2024 and becomes the first of the month when it is
// 2023. The month keeps its spelling.
INSTANTIATE_TEST_SUITE_P(
    Header, GlobalStartDate,
    ::testing::Values(DateCase{"ShortTimeStep",
                               kG24,
                               "IT     3 21DEC23       1     300",
                               "'DEMO',,,,'N'",
                               2023,
                               {"* ",
                                "*   3-MINUTE TIMESTEP IS TO SHORT FOR THE 24-HOUR (DAY) STORM.",
                                "*  ENTER TIMESTEP IN MINUTES SUCH THAT THE STORM LENGTH",
                                "*  DIVIDED BY THE TIMESTEP DOES NOT EXCEED 360.", "* "},
                               "IT     3 21DEC23       1     300"},
                      DateCase{"TimeStepFine",
                               kG36,
                               "IT    10 21DEC23       1     300",
                               "'DEMO',,,,'N'",
                               2023,
                               {},
                               "IT    10 21DEC23       1     300"},
                      DateCase{"StandardTimeStepReplacesTheCard",
                               kG24,
                               "IT     3 21DEC23       1     100",
                               "'DEMO'",
                               2023,
                               {},
                               "IT     5 21DEC23       1     300"},
                      DateCase{"UnknownMonth",
                               kG36,
                               "IT    10 21XYZ23       1     300",
                               "'DEMO',,,,'N'",
                               2023,
                               {"* ", "*  MONTH \"XYZ\" NOT RECOGNIZED.", "* "},
                               "IT    10 21JAN23       1     300"},
                      DateCase{"LeapDayInALeapYear",
                               kG36,
                               "IT    10 29feb23       1     300",
                               "'DEMO',,,,'N'",
                               2024,
                               {},
                               "IT    10 29feb23       1     300"},
                      DateCase{"LeapDayInAnotherYear",
                               kG36,
                               "IT    10 29feb23       1     300",
                               "'DEMO',,,,'N'",
                               2023,
                               {"*   FEBRUARY ONLY HAS 28 DAYS.",
                                "*  STORM START DATE OF \"29 feb\" IS NOT VALID.", "* "},
                               "IT    10  1feb23       1     300"},
                      DateCase{"ThirtyFirstOfApril",
                               kG36,
                               "IT    10 31APR23       1     300",
                               "'DEMO',,,,'N'",
                               2023,
                               {"*      APRIL ONLY HAS 30 DAYS.",
                                "*  STORM START DATE OF \"31 APR\" IS NOT VALID.", "* "},
                               "IT    10  1APR23       1     300"}),
    CaseName());

TEST(GlobalHeader, InCardAlwaysGetsTheTableInterval) {
  Dialogue d("");
  // The "N" keeps the time step of the "IT" card but does not protect the interval on the "IN"
  // card, which changes from 15 to 5. The text behind the rebuilt columns is carried over.
  d.put("DEMO.INT", finished(kG1, kIT, "IN    15        REST"));
  d.batch("'DEMO',,,,'N'");
  EXPECT_NE(d.file("DEMO.DAT").find("\r\n" + padded("IN     5        REST", 86) + "\r\n"),
            std::string::npos)
      << d.file("DEMO.DAT");
}

TEST(GlobalHeader, ItCardKeepsTheRestOfTheCard) {
  Dialogue d("");
  // Only the leading columns are rebuilt from the values read; what follows them on the card is
  // kept, and blanks fill the rest up to 110 columns.
  d.put("DEMO.INT", finished(kG1, "IT     2 21DEC23       1     300 EXTRA"));
  d.batch("'DEMO',,,,'N'");
  EXPECT_NE(d.file("DEMO.DAT")
                .find("\r\n" + padded("IT     2 21DEC23       1     300 EXTRA", 110) + "\r\n"),
            std::string::npos);
}

// Generating a file without "*G" after a run that had one still reports the missing record.
TEST(GlobalHeader, MissingGRecordFoundAfterAnEarlierRun) {
  Dialogue d("");
  d.put("DEMO.INT", finished(kG1));
  d.put("BARE.INT", join({title("T"), kIT, kIO, kIN5, "KKSB1", "ZZ"}));
  d.batch("'DEMO'");
  // The batch helper would open unit 9 a second time, so the list is rewritten in place: back to
  // the start, the two records, and back again for the reading. The program object is the same
  // one, and its memory of the first file's "*G" record must not count for the second file.
  d.run().units.rewind(9);
  d.run().units.write(9, padded("'BARE'", 50));
  d.run().units.write(9, std::string(41, ' ') + ",,,,,,,,,");
  d.run().units.rewind(9);
  d.global(1, 1);
  EXPECT_EQ(d.file("BARE.DAT"),
            crlf({"* ", "*  *** FATAL ERROR ***  NO ENCODED DATA CARD FOUND.", ""}));
}

}  // namespace
}  // namespace talwen
