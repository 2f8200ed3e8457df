// Records of the intermediate file: the exact text of every record as written, read back
// through its reader, and the edge cases of the layouts (variants, short forms, values too
// wide for their fields).
#include "intfile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tables.hpp"

namespace talwen {
namespace {

namespace fs = std::filesystem;

// A text padded with blanks to n characters.
std::string pad(std::string text, std::size_t n) {
  // Blanks are added on the right, and a text already longer than n is cut to n, so the result has
  // exactly n characters either way.
  text.resize(n, ' ');
  return text;
}

// Columns first..first+width-1 (1-based) of a card.
std::string columns(const std::string& card, std::size_t first, std::size_t width) {
  // substr throws when its start lies past the end, so a card that ends before the field gives an
  // empty text instead. A card that ends inside the field gives the shorter piece, and the
  // comparison in the test then fails with a readable message. `first` must be at least 1, because
  // 0 would wrap around in `first - 1`.
  return card.size() < first ? std::string() : card.substr(first - 1, width);
}

// GoogleTest makes a new object of this class for each test, so the directory and the file in it
// are not shared between tests. Tests hand a writing function to written() or one_card() and
// compare the text that comes back.
class IntFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name makes a directory easy to recognise, and the random number keeps two runs of
    // the same test, or a directory left behind by an aborted run, from meeting in one place.
    dir_ = fs::temp_directory_path() / ("talwen_intfile_" + std::string(info->name()) + "_" +
                                        std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  // TearDown also runs after a fatal assertion has ended the test body, so the directory goes away
  // for failed tests too.
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `write` against unit 7 of a new file and returns the file's records; checks that
  // every record ends with CR LF.
  std::vector<std::string> written(const std::function<void(UnitTable&)>& write) {
    {
      // The inner block ends the table's life before the file is opened for reading below. Moving
      // the reading into this block would let the table still be around while the file is
      // examined.
      UnitTable units(dir_);
      // EXPECT is needed here because the ASSERT macros return without a value and so do not
      // compile in a function that returns a vector. The overwrite status matters as well: several
      // tests call this function many times with the same file name and count the records of one
      // call.
      EXPECT_TRUE(units.open(7, "T.INT", OpenStatus::overwrite));
      write(units);
      // The unit is closed before the file is read, so what follows sees the file as it is left
      // after closing. An exception leaving `write` would skip this line, which is why the tests
      // of refused records catch it inside their own function.
      units.close(7);
    }
    // Binary mode keeps the line ends as they stand in the file. In text mode on Windows, CR LF
    // would arrive as a single LF and the search for "\r\n" below would find nothing.
    std::ifstream in(dir_ / "T.INT", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A file holding "ZZ\r\n" gives one record: `end` is 2, "ZZ" is stored, and `start` becomes 4,
    // the size of the text, which ends the loop. So the last CR LF adds no empty record, and an
    // empty file gives an empty vector.
    while (start < text.size()) {
      const std::size_t end = text.find("\r\n", start);
      EXPECT_NE(end, std::string::npos) << "record without CR LF";
      // The unfinished tail is kept so that the test can still show it. The break is needed
      // because npos + 2 wraps around to 1, and the loop would then start again near the beginning
      // of the text without end.
      if (end == std::string::npos) {
        lines.push_back(text.substr(start));
        break;
      }
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  // For functions that write exactly one record. Another number of records is reported but does
  // not stop the test.
  std::string one_card(const std::function<void(UnitTable&)>& write) {
    const auto lines = written(write);
    EXPECT_EQ(lines.size(), 1u);
    // front() of an empty vector is undefined, and the check above does not return on failure, so
    // a missing record becomes an empty text here.
    return lines.empty() ? std::string() : lines.front();
  }

  // Set by SetUp before the test body runs. The units are opened by bare file name through a table
  // built on this path, and written() looks for the file at the same place.
  fs::path dir_;
};

// One record: how it is written, its exact text, and a check of what its reader gets back.
struct RecordCase {
  // Shown by SCOPED_TRACE when a check fails. The two forms of one record type need different
  // names here to be told apart.
  const char* name;
  std::function<void(UnitTable&)> write;
  // The whole record without its CR LF. Trailing blanks count: "KKSB1   " and "KKSB1" are
  // different results, and pad() is used where the blank tail is long.
  std::string text;
  // Receives the card that was really written, not `text`, so it tests the writer and the reader
  // as a pair.
  std::function<void(const std::string&)> read_back;
};

// For records checked through the general reader, which splits a card into its two-column
// identifier and the remaining 78 columns up to column 80. Short records come back filled with
// blanks, hence the pad. A failed ASSERT leaves only this helper, and the calling test goes on.
void expect_card(const std::string& card, const char* id, const std::string& rest) {
  std::string i, r;
  ASSERT_EQ(read_card(card, i, r), ReadStatus::ok);
  EXPECT_EQ(i, id);
  EXPECT_EQ(r, pad(rest, 78));
}

// The structures are filled by position, so reordering the members of a record structure changes
// what these lines mean even when they still compile. Each case stands alone and is written to a
// fresh file.
std::vector<RecordCase> record_cases() {
  return {
      {"ID", [](UnitTable& u) { write_id_card(u, 7, "STORM DRAIN STUDY"); },
       pad("IDSTORM DRAIN STUDY", 62),
       [](const std::string& c) { expect_card(c, "ID", "STORM DRAIN STUDY"); }},
      {"IT",
       [](UnitTable& u) {
         write_it_card(u, 7, {5, 5, "JAN", 94, 1, 300, ""});
       },
       // 3-8: NMIN; 10-11: day; 12-14: month; 15-16: year; 21-24: start; 29-32: NQ
       "IT     5  5JAN94       1     300",
       [](const std::string& c) {
         ItCard it;
         ASSERT_EQ(read_it_card(c, it), ReadStatus::ok);
         EXPECT_EQ(it.NMIN, 5);
         EXPECT_EQ(it.start_day, 5);  // read from columns 9-11
         EXPECT_EQ(it.month, "JAN");
         EXPECT_EQ(it.year, 94);
         EXPECT_EQ(it.start_time, 1);
         EXPECT_EQ(it.NQ, 300);
         // Text after the last field comes back filled with blanks to 78 characters, so a card
         // with nothing there gives 78 blanks and not an empty string.
         EXPECT_EQ(it.rest, pad("", 78));
       }},
      {"IO", [](UnitTable& u) { write_io_card(u, 7, 3); }, "IO     3       0       0",
       [](const std::string& c) { expect_card(c, "IO", "     3       0       0"); }},
      {"*D", [](UnitTable& u) { write_d_record(u, 7); }, "*D",
       [](const std::string& c) { expect_card(c, "*D", ""); }},
      {"IN", [](UnitTable& u) { write_in_card(u, 7, 5); }, "IN     5                ",
       [](const std::string& c) {
         InCard in;
         ASSERT_EQ(read_in_card(c, in), ReadStatus::ok);
         EXPECT_EQ(in.JXMIN, 5);
         EXPECT_EQ(in.rest, pad("", 78));
       }},
      {"*G hours",
       [](UnitTable& u) {
         // The final argument is the 1-based place of the storm in the list 6, 12, 24, 36, 5, 10,
         // which StormRecordTakesTheDayFormForFiveAndTenDays runs through. So 3 goes with the 24
         // here, and 6 with the 10 of the next case. The two must be kept in step by the caller.
         write_g_record(u, 7, {100, 24, 5, 12.5f, "SM", "FT", 1}, 3);
       },
       "*G 100-YR, 24-HR STORM   5-SUBBASINS      12.500 SM    LENGTHS IN FT   V-1",
       [](const std::string& c) {
         GRecord g;
         ASSERT_EQ(read_g_record(c, g), ReadStatus::ok);
         EXPECT_EQ(g.IR, 100);
         EXPECT_EQ(g.LS, 24);
         EXPECT_EQ(g.NS, 5);
         EXPECT_FLOAT_EQ(g.TBA, 12.5f);
         EXPECT_EQ(g.area_label, "SM");
         EXPECT_EQ(g.length_label, "FT");
         EXPECT_EQ(g.IVER, 1);
       }},
      {"*G days",
       [](UnitTable& u) {
         write_g_record(u, 7, {100, 10, 12, 1234.5f, "AC", "MI", 2}, 6);
       },
       "*G 100-YR, 10-DAY STORM 12-SUBBASINS    1234.500 AC    LENGTHS IN MI   V-2",
       [](const std::string& c) {
         GRecord g;
         ASSERT_EQ(read_g_record(c, g), ReadStatus::ok);
         // The reader returns the number as printed, 10, and the word after it does not scale it
         // to 240 hours.
         EXPECT_EQ(g.LS, 10);
         EXPECT_EQ(g.NS, 12);
         EXPECT_FLOAT_EQ(g.TBA, 1234.5f);
         EXPECT_EQ(g.area_label, "AC");
         EXPECT_EQ(g.length_label, "MI");
         EXPECT_EQ(g.IVER, 2);
       }},
      {"KK", [](UnitTable& u) { write_kk_card(u, 7, "SB1"); }, "KKSB1   ",
       [](const std::string& c) { expect_card(c, "KK", "SB1"); }},
      {"KM", [](UnitTable& u) { write_km_card(u, 7, "NORTH BRANCH"); },
       pad("KM      NORTH BRANCH", 58),
       [](const std::string& c) { expect_card(c, "KM", "      NORTH BRANCH"); }},
      {"*S English",
       [](UnitTable& u) {
         // The last argument chooses the unit word: 0 writes " FT" and 1, in the next case, writes
         // " M ".
         write_s_record(u, 7, {2, 0, 0.5f}, 0);
       },
       "*S  ZONE =2,   ELEV =  0 FT,   LAG = 0.50-HOURS",
       [](const std::string& c) {
         SRecord s;
         ASSERT_EQ(read_s_record(c, s), ReadStatus::ok);
         EXPECT_EQ(s.IZ, 2);
         EXPECT_EQ(s.IE, 0);
         EXPECT_FLOAT_EQ(s.TLAG, 0.5f);
       }},
      {"*S metric",
       [](UnitTable& u) {
         write_s_record(u, 7, {3, 120, 1.25f}, 1);
       },
       "*S  ZONE =3,   ELEV =120 M ,   LAG = 1.25-HOURS",
       [](const std::string& c) {
         // " M " fills the same three columns as " FT" with a blank on each side, so everything
         // after it stays in place and one reader serves both forms.
         EXPECT_EQ(columns(c, 25, 3), " M ");
         SRecord s;
         ASSERT_EQ(read_s_record(c, s), ReadStatus::ok);
         EXPECT_EQ(s.IZ, 3);
         EXPECT_EQ(s.IE, 120);
         EXPECT_FLOAT_EQ(s.TLAG, 1.25f);
       }},
      {"*LN head",
       [](UnitTable& u) {
         write_ln_head(u, 7, {1.5f, 0.75f, 0.0125f, 0.05f});
       },
       "*LN  L =     1.500;  LC =     0.750;  SLOPE = 0.0125;  BASIN \"N\" = 0.050",
       [](const std::string& c) {
         // The two texts come from columns 3 and 4. In "*LN  L =" they are "N" and a blank, and
         // the same call on a "*LC" record gives "C".
         std::string LT, check;
         ASSERT_EQ(read_lag_kind(c, LT, check), ReadStatus::ok);
         EXPECT_EQ(LT, "N");
         EXPECT_EQ(check, " ");
         LnHead h;
         ASSERT_EQ(read_ln_head(c, h), ReadStatus::ok);
         EXPECT_FLOAT_EQ(h.CL, 1.5f);
         EXPECT_FLOAT_EQ(h.XLC, 0.75f);
         EXPECT_FLOAT_EQ(h.SB, 0.0125f);
         EXPECT_FLOAT_EQ(h.BN, 0.05f);
       }},
      {"*LN land use",
       [](UnitTable& u) {
         // The text from LUNAME fills 29 columns, from 13 to 41, including its own trailing
         // blanks. That is why the closing bracket stands far to the right of the last word.
         write_ln_land_use(u, 7, {" ", 9, std::string(LUNAME(9, 1)), 1, "DEV.", 160.0f, 25.0f});
       },
       "*LN LU = 9 (Res:   4-6 du/ac             ); CF = 1 (DEV.); A =  160.000 ( 25.0%)",
       [](const std::string& c) {
         // The percentage is written but not compared here, since it is not among the fields read
         // back; wide_fields() gives it no reader for the same reason.
         LnLandUse r;
         ASSERT_EQ(read_ln_land_use(c, r), ReadStatus::ok);
         EXPECT_EQ(r.check, " ");
         EXPECT_EQ(r.land_use, 9);
         EXPECT_EQ(r.condition, 1);
         EXPECT_FLOAT_EQ(r.area, 160.0f);
       }},
      {"*LC head",
       [](UnitTable& u) {
         write_lc_head(u, 7, {"C", 0.02f, 500.0f, 0.01f, 0.015f});
       },
       "*LC  LU =C  SO =0.020  LG =  500.000  SG =0.010  SS =0.015",
       [](const std::string& c) {
         std::string LT, check;
         ASSERT_EQ(read_lag_kind(c, LT, check), ReadStatus::ok);
         EXPECT_EQ(LT, "C");
         LcHead h;
         ASSERT_EQ(read_lc_head(c, h), ReadStatus::ok);
         EXPECT_EQ(h.LU, "C");
         EXPECT_FLOAT_EQ(h.SO, 0.02f);
         EXPECT_FLOAT_EQ(h.LG, 500.0f);
         EXPECT_FLOAT_EQ(h.SG, 0.01f);
         EXPECT_FLOAT_EQ(h.SS, 0.015f);
       }},
      {"*LC reach",
       [](UnitTable& u) {
         write_lc_reach(u, 7, {1, "P", 1200.0f, 0.005f, 24.0f, 35.5f, 0.013f});
       },
       "*LC   1  TYPE = P  L = 1200.000  S =0.005  D/W = 24.0  Q =  35.5  n =0.013",
       [](const std::string& c) {
         LcReach r;
         ASSERT_EQ(read_lc_reach(c, r), ReadStatus::ok);
         EXPECT_EQ(r.TY, "P");
         EXPECT_FLOAT_EQ(r.L, 1200.0f);
         EXPECT_FLOAT_EQ(r.S, 0.005f);
         EXPECT_FLOAT_EQ(r.D, 24.0f);
         EXPECT_FLOAT_EQ(r.Q, 35.5f);
         EXPECT_FLOAT_EQ(r.XN, 0.013f);
       }},
      {"*I",
       [](UnitTable& u) {
         write_i_record(u, 7, {9, std::string(LUNAME(9, 1)), "C", 640.0f, 100.0f});
       },
       "*I LU =  9 (Res:   4-6 du/ac             ); SOIL = C; A =  640.000 (100.0%)",
       [](const std::string& c) {
         IRecord r;
         ASSERT_EQ(read_i_record(c, r), ReadStatus::ok);
         EXPECT_EQ(r.land_use, 9);
         EXPECT_EQ(r.soil, "C");
         EXPECT_FLOAT_EQ(r.area, 640.0f);
       }},
      {"BA", [](UnitTable& u) { write_ba_card(u, 7, 0.1f); }, "BA 0.10000",
       [](const std::string& c) {
         // The area has five decimals in the eight columns 3-10, so 0.1 is written as " 0.10000"
         // and touches nothing else on the card.
         BaCard ba;
         ASSERT_EQ(read_ba_card(c, ba), ReadStatus::ok);
         EXPECT_FLOAT_EQ(ba.area, 0.1f);
         EXPECT_EQ(ba.rest, pad("", 78));
       }},
      {"LU",
       [](UnitTable& u) {
         write_lu_card(u, 7, {0.10f, 0.25f, 37.8f});
       },
       "LU  0.10    0.25   37.80",
       [](const std::string& c) {
         LuCard lu;
         ASSERT_EQ(read_lu_card(c, lu), ReadStatus::ok);
         EXPECT_FLOAT_EQ(lu.INLOSS, 0.10f);
         EXPECT_FLOAT_EQ(lu.SIR, 0.25f);
         EXPECT_FLOAT_EQ(lu.XIMP, 37.8f);
       }},
      {"*RS feet",
       [](UnitTable& u) {
         // The unit word in the structure is left empty because the writer takes it from the last
         // two arguments: 0 and 0 give FT, 0 and 1 give MI, 1 and 0 give "M ", 1 and 1 give KM.
         // The first of the two also selects FPS or M/S. The reader does fill the word in.
         write_rs_record(u, 7, {2000.0f, 2.0f, 0, ""}, 0, 0);
       },
       "*RS  REACH LENGTH =  2000.000 FT,  AVG. VELOC. =  2.0 FPS,  NO. OF STEPS = 0",
       [](const std::string& c) {
         RsRecord r;
         ASSERT_EQ(read_rs_record(c, r), ReadStatus::ok);
         EXPECT_FLOAT_EQ(r.L, 2000.0f);
         EXPECT_EQ(r.unit_word, "FT");
         EXPECT_FLOAT_EQ(r.VEL, 2.0f);
         EXPECT_EQ(r.NS, 0);
       }},
      {"*RS miles",
       [](UnitTable& u) {
         write_rs_record(u, 7, {1.5f, 2.0f, 4, ""}, 0, 1);
       },
       "*RS  REACH LENGTH =     1.500 MI,  AVG. VELOC. =  2.0 FPS,  NO. OF STEPS = 4",
       [](const std::string& c) {
         RsRecord r;
         ASSERT_EQ(read_rs_record(c, r), ReadStatus::ok);
         EXPECT_EQ(r.unit_word, "MI");
         EXPECT_EQ(r.NS, 4);
       }},
      {"*RS metres",
       [](UnitTable& u) {
         write_rs_record(u, 7, {610.0f, 0.6f, 2, ""}, 1, 0);
       },
       "*RS  REACH LENGTH =   610.000 M ,  AVG. VELOC. =  0.6 M/S,  NO. OF STEPS = 2",
       [](const std::string& c) {
         RsRecord r;
         ASSERT_EQ(read_rs_record(c, r), ReadStatus::ok);
         EXPECT_FLOAT_EQ(r.L, 610.0f);
         // The word is two columns wide, so the single letter comes back with its blank. Comparing
         // it with "M" would fail.
         EXPECT_EQ(r.unit_word, "M ");
         EXPECT_FLOAT_EQ(r.VEL, 0.6f);
       }},
      {"*RS kilometres",
       [](UnitTable& u) {
         write_rs_record(u, 7, {1.5f, 1.2f, 3, ""}, 1, 1);
       },
       "*RS  REACH LENGTH =     1.500 KM,  AVG. VELOC. =  1.2 M/S,  NO. OF STEPS = 3",
       [](const std::string& c) {
         RsRecord r;
         ASSERT_EQ(read_rs_record(c, r), ReadStatus::ok);
         EXPECT_FLOAT_EQ(r.L, 1.5f);
         EXPECT_EQ(r.unit_word, "KM");
         EXPECT_FLOAT_EQ(r.VEL, 1.2f);
         EXPECT_EQ(r.NS, 3);
       }},
      {"RM",
       [](UnitTable& u) {
         write_rm_card(u, 7, {3, 0.5f, 0.2f});
       },
       "RM     3    0.50     0.2",
       [](const std::string& c) {
         RmCard rm;
         ASSERT_EQ(read_rm_card(c, rm), ReadStatus::ok);
         EXPECT_EQ(rm.NS, 3);
         EXPECT_FLOAT_EQ(rm.RK, 0.5f);
         EXPECT_FLOAT_EQ(rm.XM, 0.2f);
       }},
      {"*M capacity cfs", [](UnitTable& u) { write_m_capacity(u, 7, 22.685f, 0); },
       "*M  NOTE: FULL PIPE CAPACITY IS   22.7-CFS.",
       [](const std::string& c) {
         // The note has no reader of its own, so the general reader is used to show that it still
         // passes as a card. The English form has one decimal, 22.685 becoming 22.7, and the
         // metric form two, 0.6234 becoming 0.62.
         expect_card(c, "*M", "  NOTE: FULL PIPE CAPACITY IS   22.7-CFS.");
       }},
      {"*M capacity cms", [](UnitTable& u) { write_m_capacity(u, 7, 0.6234f, 1); },
       "*M  NOTE: FULL PIPE CAPACITY IS  0.62-CMS.",
       [](const std::string& c) {
         expect_card(c, "*M", "  NOTE: FULL PIPE CAPACITY IS  0.62-CMS.");
       }},
      {"RD English",
       [](UnitTable& u) {
         // The last argument changes only the width field, columns 41-48: 2.0 has one decimal here
         // and 0.60 two in the metric case. Columns 25-32 stay blank, and the section word ends at
         // column 40.
         write_rd_card(u, 7, {1000.0f, 0.01f, 0.013f, "CIRC", 2.0f, 0.0f}, 0);
       },
       "RD 1000.  0.0100   0.013            CIRC     2.0     0.0",
       [](const std::string& c) {
         RdCard rd;
         ASSERT_EQ(read_rd_card(c, rd), ReadStatus::ok);
         EXPECT_FLOAT_EQ(rd.L, 1000.0f);
         EXPECT_FLOAT_EQ(rd.S, 0.01f);
         EXPECT_FLOAT_EQ(rd.RNC, 0.013f);
         EXPECT_EQ(rd.section, "CIRC");
         EXPECT_FLOAT_EQ(rd.WD, 2.0f);
         EXPECT_FLOAT_EQ(rd.Z, 0.0f);
       }},
      {"RD metric",
       [](UnitTable& u) {
         write_rd_card(u, 7, {1000.0f, 0.01f, 0.013f, "CIRC", 0.6f, 0.0f}, 1);
       },
       "RD 1000.  0.0100   0.013            CIRC    0.60     0.0",
       [](const std::string& c) {
         RdCard rd;
         ASSERT_EQ(read_rd_card(c, rd), ReadStatus::ok);
         EXPECT_FLOAT_EQ(rd.WD, 0.6f);
       }},
      {"RD bare", [](UnitTable& u) { write_rd_bare(u, 7); }, "RD",
       [](const std::string& c) {
         // A card with nothing but its identifier still reads well: blank number fields become
         // zero and the section word becomes four blanks.
         RdCard rd;
         ASSERT_EQ(read_rd_card(c, rd), ReadStatus::ok);
         EXPECT_EQ(rd.section, "    ");
         EXPECT_FLOAT_EQ(rd.L, 0.0f);
       }},
      {"RC",
       [](UnitTable& u) {
         write_rc_card(u, 7, {0.05f, 0.035f, 0.05f, 15000.0f, 0.002f, 0});
       },
       "RC 0.050   0.035   0.050  15000.  0.0020",
       [](const std::string& c) {
         RcCard rc;
         // A value other than zero is put in first, so that the check below proves the reader
         // stores 0 for blank columns and does not just leave the member alone.
         rc.max_elevation = 99;
         ASSERT_EQ(read_rc_card(c, rc), ReadStatus::ok);
         EXPECT_FLOAT_EQ(rc.RNL, 0.05f);
         EXPECT_FLOAT_EQ(rc.RNC, 0.035f);
         EXPECT_FLOAT_EQ(rc.RNR, 0.05f);
         EXPECT_FLOAT_EQ(rc.L, 15000.0f);
         EXPECT_FLOAT_EQ(rc.S, 0.002f);
         EXPECT_FLOAT_EQ(rc.max_elevation, 0.0f);  // blank columns 41-48
       }},
      {"RX",
       [](UnitTable& u) {
         // The first value has six columns because the identifier takes two of the first eight;
         // the other seven have eight columns each. The same layout holds for the elevations in
         // the next case.
         const float X[8] = {0, 10, 20, 30, 40, 50, 60, 70};
         write_rx_card(u, 7, X);
       },
       "RX  0.00   10.00   20.00   30.00   40.00   50.00   60.00   70.00",
       [](const std::string& c) {
         std::array<float, 8> v{};
         ASSERT_EQ(read_rx_ry_card(c, v), ReadStatus::ok);
         EXPECT_FLOAT_EQ(v[0], 0.0f);
         EXPECT_FLOAT_EQ(v[7], 70.0f);
       }},
      {"RY",
       [](UnitTable& u) {
         const float Y[8] = {1250, 1248.5f, 1245, 1240, 1240, 1245, 1248.5f, 1250};
         write_ry_card(u, 7, Y);
       },
       "RY1250.0  1248.5  1245.0  1240.0  1240.0  1245.0  1248.5  1250.0",
       [](const std::string& c) {
         std::array<float, 8> v{};
         ASSERT_EQ(read_rx_ry_card(c, v), ReadStatus::ok);
         EXPECT_FLOAT_EQ(v[0], 1250.0f);
         EXPECT_FLOAT_EQ(v[1], 1248.5f);
         EXPECT_FLOAT_EQ(v[6], 1248.5f);
       }},
      {"RS", [](UnitTable& u) { write_rs_card(u, 7); }, "RS     1    STOR       0",
       [](const std::string& c) {
         // The card has no values to pass in; its text is fixed. It ends at column 24, so the
         // fourth field lies wholly past the end and reads as eight blanks.
         RsCard rs;
         ASSERT_EQ(read_rs_card(c, rs), ReadStatus::ok);
         EXPECT_EQ(rs.steps, 1);
         EXPECT_EQ(rs.type_word, "    STOR");
         EXPECT_FLOAT_EQ(rs.value, 0.0f);
         EXPECT_EQ(rs.fourth, "        ");
       }},
      {"SL",
       [](UnitTable& u) {
         write_sl_card(u, 7, {100.5f, 0.79f, 0.6f, 0.5f});
       },
       "SL 100.5    0.79    0.60    0.50",
       [](const std::string& c) {
         SlCard sl;
         ASSERT_EQ(read_sl_card(c, sl), ReadStatus::ok);
         EXPECT_FLOAT_EQ(sl.CLEL, 100.5f);
         EXPECT_FLOAT_EQ(sl.OA, 0.79f);
         EXPECT_FLOAT_EQ(sl.OC, 0.6f);
         EXPECT_FLOAT_EQ(sl.OE, 0.5f);
       }},
      {"SS",
       [](UnitTable& u) {
         write_ss_card(u, 7, {105.0f, 20.0f, 3.0f, 1.5f});
       },
       "SS 105.0    20.0    3.00    1.50",
       [](const std::string& c) {
         SsCard ss;
         ASSERT_EQ(read_ss_card(c, ss), ReadStatus::ok);
         EXPECT_FLOAT_EQ(ss.SCEL, 105.0f);
         EXPECT_FLOAT_EQ(ss.SL, 20.0f);
         EXPECT_FLOAT_EQ(ss.SC, 3.0f);
         EXPECT_FLOAT_EQ(ss.SE, 1.5f);
       }},
      {"HC", [](UnitTable& u) { write_hc_card(u, 7, 3); }, "HC     3",
       [](const std::string& c) {
         std::int32_t NSB = 0;
         ASSERT_EQ(read_hc_card(c, NSB), ReadStatus::ok);
         EXPECT_EQ(NSB, 3);
       }},
      {"*!",
       [](UnitTable& u) {
         // The values differ from field to field as far as their ranges allow, so that most
         // mix-ups of neighbouring fields would show in the text or in the values read back.
         write_state_record(u, 7, {5, 6, 3, 5, 0, 1, 12.5f, 2, 4.25f, 2, 0, 0, "SB2", 0});
       },
       // NS 3-5, IRI 6-7, ILS 8-9, NMIN 10-12, ILU 13-14, IAU 15-16, TOTA 17-26, NHYD 27-29,
       // SUMA 30-39, NAVAIL 40-42, NCOMB 43-45, NHLAST 46-48, CURID 51-56, METRIC 57-59
       "*!  5 6 3  5 0 1    12.500  2     4.250  2  0  0  SB2     0",
       [](const std::string& c) {
         StateRecord s;
         ASSERT_EQ(read_state_record(c, s), ReadStatus::ok);
         EXPECT_EQ(s.NS, 5);
         EXPECT_EQ(s.IRI, 6);
         EXPECT_EQ(s.ILS, 3);
         EXPECT_EQ(s.NMIN, 5);
         EXPECT_EQ(s.ILU, 0);
         EXPECT_EQ(s.IAU, 1);
         EXPECT_FLOAT_EQ(s.TOTA, 12.5f);
         EXPECT_EQ(s.NHYD, 2);
         EXPECT_FLOAT_EQ(s.SUMA, 4.25f);
         EXPECT_EQ(s.NAVAIL, 2);
         EXPECT_EQ(s.NCOMB, 0);
         EXPECT_EQ(s.NHLAST, 0);
         // The name comes back with its blanks up to six characters. Code that compares it with an
         // entered name has to pad or trim first.
         EXPECT_EQ(s.CURID, "SB2   ");
         EXPECT_EQ(s.METRIC, 0);
       }},
      {"*! three-digit counters",
       [](UnitTable& u) {
         // With full fields there is no blank between neighbours: " 6" and "100" give " 6100", and
         // 1234.567 followed by 999 gives "1234.567999". Only a reader that goes by column can
         // take these apart, so splitting at blanks is not an option.
         write_state_record(
             u, 7, {120, 8, 6, 100, 1, 0, 1234.567f, 999, 987.654f, 100, 101, 999, "C99999", 1});
       },
       "*!120 8 6100 1 0  1234.567999   987.654100101999  C99999  1",
       [](const std::string& c) {
         StateRecord s;
         ASSERT_EQ(read_state_record(c, s), ReadStatus::ok);
         EXPECT_EQ(s.NS, 120);
         EXPECT_EQ(s.IRI, 8);
         EXPECT_EQ(s.ILS, 6);
         EXPECT_EQ(s.NMIN, 100);
         EXPECT_EQ(s.ILU, 1);
         EXPECT_EQ(s.IAU, 0);
         EXPECT_FLOAT_EQ(s.TOTA, 1234.567f);
         EXPECT_EQ(s.NHYD, 999);
         EXPECT_FLOAT_EQ(s.SUMA, 987.654f);
         EXPECT_EQ(s.NAVAIL, 100);
         EXPECT_EQ(s.NCOMB, 101);
         EXPECT_EQ(s.NHLAST, 999);
         EXPECT_EQ(s.CURID, "C99999");
         EXPECT_EQ(s.METRIC, 1);
       }},
      {"ZZ", [](UnitTable& u) { write_zz_card(u, 7); }, "ZZ",
       [](const std::string& c) { expect_card(c, "ZZ", ""); }},
  };
}

TEST_F(IntFileTest, EveryRecordIsWrittenAsItsLayoutAndReadsBack) {
  // The read-back check runs even when the text differs, because EXPECT_EQ does not end the test.
  // A layout change therefore shows both its effect on the text and its effect on the reader.
  for (const RecordCase& rc : record_cases()) {
    SCOPED_TRACE(rc.name);
    const std::string card = one_card(rc.write);
    EXPECT_EQ(card, rc.text);
    rc.read_back(card);
  }
}

// Field positions of a few records, counted from the record table's columns.
TEST_F(IntFileTest, FieldsStandInTheirColumns) {
  // The number of columns compared is the length of `text`, so leading blanks of right-justified
  // numbers must be written out: " 25" tests three columns and "25" only two.
  struct Field {
    std::size_t first;
    std::string text;
  };
  struct Case {
    const char* name;
    std::function<void(UnitTable&)> write;
    std::vector<Field> fields;
  };
  // The full text is compared above for ordinary values. These cases pin down single columns
  // instead, so a failure names the field that has moved.
  const Case cases[] = {
      {"*G",
       [](UnitTable& u) {
         write_g_record(u, 7, {25, 6, 12, 640.0f, "AC", "M ", 2}, 1);
       },
       {{4, " 25"},
        {12, " 6"},
        {14, "-HR STORM  "},
        {25, "12"},
        {39, "   640.000"},
        {50, "AC"},
        {67, "M "},
        {74, "2"}}},
      {"*S",
       [](UnitTable& u) {
         write_s_record(u, 7, {1, 450, 12.25f}, 0);
       },
       {{11, "1"}, {22, "450"}, {25, " FT"}, {37, "12.25"}, {42, "-HOURS"}}},
      {"*LN land use",
       [](UnitTable& u) {
         write_ln_land_use(u, 7, {" ", 17, std::string(LUNAME(17, 2)), 2, "NAT.", 12.5f, 4.0f});
       },
       {{9, "17"},
        {13, "Open Space, Woodland, Natural"},
        {49, " 2"},
        {53, "NAT."},
        {64, "  12.500"},
        {74, "  4.0"},
        {79, "%)"}}},
      {"*I",
       [](UnitTable& u) {
         write_i_record(u, 7, {14, std::string(LUNAME(14, 1)), "D", 3.2f, 0.5f});
       },
       {{9, "14"},
        {13, pad("Res: .2-.5 du/ac, Ag Res", 29)},
        {52, "D"},
        {59, "   3.200"},
        {69, "  0.5"},
        {74, "%)"}}},
      {"*LC reach",
       [](UnitTable& u) {
         // The flow 250.25 is exact in binary and lies halfway between 250.2 and 250.3; the tie
         // goes to the even digit, so the text is " 250.2". Leaving out the last argument gives
         // the English form with one decimal.
         write_lc_reach(u, 7, {100, "X", 10.0f, 0.1f, 4.5f, 250.25f, 0.05f});
       },
       {{5, "100"},
        {17, "X"},
        {23, "   10.000"},
        {37, "0.100"},
        {49, "  4.5"},
        {59, " 250.2"},
        {70, "0.050"}}},
      // Metric diameters and flows keep the decimals that fit; a fourth slope decimal stays.
      {"*LC reach, metric",
       [](UnitTable& u) {
         // The slope has five columns, and "0.0045" would need six. Dropping the zero before the
         // point keeps the fourth decimal, whereas rounding to three decimals would lose part of
         // the value. The depth takes three decimals and the zero flow four, the most that five
         // and six columns hold.
         write_lc_reach(u, 7, {3, "C", 150.0f, 0.0045f, 0.45f, 0.0f, 0.013f}, 1);
       },
       {{37, ".0045"}, {49, "0.450"}, {59, "0.0000"}}},
      {"*LC reach, metric estimate",
       [](UnitTable& u) {
         // 69 divided by 35.29 is 1.95523, which fills the six flow columns as "1.9552". The slope
         // 0.01 needs no fourth decimal, so it keeps its zero before the point.
         write_lc_reach(u, 7, {4, "T", 0.5f, 0.01f, 0.0f, 69.0f / 35.29f, 0.0f}, 1);
       },
       {{37, "0.010"}, {49, "0.000"}, {59, "1.9552"}}},
      {"*LC reach, metric wide values",
       [](UnitTable& u) {
         // Each digit more before the point costs one decimal: 12.5 is written "12.50" in five
         // columns and 1234.5 is written "1234.5" in six.
         write_lc_reach(u, 7, {5, "R", 0.5f, 1.5f, 12.5f, 1234.5f, 0.0f}, 1);
       },
       {{37, "1.500"}, {49, "12.50"}, {59, "1234.5"}}},
      // An English estimate of 10000 cfs or more loses its decimal rather than its digits.
      {"*LC reach, large English flow",
       [](UnitTable& u) {
         // "12000.0" would take seven columns and the field has six, so the number is written as
         // "12000." with its point kept.
         write_lc_reach(u, 7, {6, "T", 5.0f, 0.002f, 0.0f, 12000.0f, 0.0f}, 0);
       },
       {{49, "  0.0"}, {59, "12000."}}},
      {"*RS",
       [](UnitTable& u) {
         write_rs_record(u, 7, {7920.0f, 2.5f, 5, ""}, 0, 0);
       },
       {{21, " 7920.000"}, {31, "FT"}, {50, " 2.5"}, {76, "5"}}},
      {"*!",
       [](UnitTable& u) {
         write_state_record(u, 7, {3, 1, 2, 10, 1, 0, 0.5f, 3, 0.25f, 1, 2, 3, "REACH1", 1});
       },
       {{3, "  3"},
        {6, " 1"},
        {8, " 2"},
        {10, " 10"},
        {13, " 1"},
        {15, " 0"},
        {17, "     0.500"},
        {27, "  3"},
        {30, "     0.250"},
        {40, "  1"},
        {43, "  2"},
        {46, "  3"},
        {49, "  "},
        {51, "REACH1"},
        {57, "  1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string card = one_card(c.write);
    for (const Field& f : c.fields) {
      // A card that is too short gives a short or empty piece from columns() and fails here,
      // without an exception that would stop the remaining fields.
      EXPECT_EQ(columns(card, f.first, f.text.size()), f.text) << "column " << f.first;
    }
  }
}

// Storm lengths 5 and 10 days give "-DAY STORM ", all others "-HR STORM  "; both forms read
// with the one reader.
TEST_F(IntFileTest, StormRecordTakesTheDayFormForFiveAndTenDays) {
  // The order is that of the storm index, with the two lengths in days at the end, so indexes 5
  // and 6 are the day storms.
  const std::int32_t LSTAB[] = {6, 12, 24, 36, 5, 10};
  for (std::int32_t ILS = 1; ILS <= 6; ++ILS) {
    SCOPED_TRACE(ILS);
    // ILS counts from 1 and the array from 0. The record carries the length from the table, while
    // ILS goes to the writer as a separate argument.
    const GRecord g{10, LSTAB[ILS - 1], 3, 2.5f, "SK", "KM", 2};
    const std::string card = one_card([&](UnitTable& u) { write_g_record(u, 7, g, ILS); });
    // Both words are 11 columns long, the hour form having one more blank at its end. The number
    // after it therefore starts at column 25 in either form.
    EXPECT_EQ(columns(card, 14, 11), ILS >= 5 ? "-DAY STORM " : "-HR STORM  ");
    GRecord back;
    ASSERT_EQ(read_g_record(card, back), ReadStatus::ok);
    EXPECT_EQ(back.IR, 10);
    EXPECT_EQ(back.LS, LSTAB[ILS - 1]);
    EXPECT_EQ(back.NS, 3);
    EXPECT_FLOAT_EQ(back.TBA, 2.5f);
    EXPECT_EQ(back.area_label, "SK");
    EXPECT_EQ(back.length_label, "KM");
  }
}

// Cards typed or converted rather than written here: the older "*S" form with the lag in
// columns 37-40, short lines, a "BA" card with text after its area, lag-record check
// letters.
TEST(IntFileRead, CardsNotWrittenByTheWriters) {
  // In these cards the hyphen stands in column 41, which holds the last digit of the lag on a card
  // written now. The reader must accept "0.50-" and "12.5-" there and still give 0.5 and 12.5.
  SRecord s;
  ASSERT_EQ(read_s_record("*S  ZONE =2,   ELEV =  0 FT,   LAG =0.50-HOURS", s), ReadStatus::ok);
  EXPECT_EQ(s.IZ, 2);
  EXPECT_FLOAT_EQ(s.TLAG, 0.5f);
  ASSERT_EQ(read_s_record("*S  ZONE =3,   ELEV =250 FT,   LAG =12.5-HOURS", s), ReadStatus::ok);
  EXPECT_EQ(s.IZ, 3);
  EXPECT_EQ(s.IE, 250);
  EXPECT_FLOAT_EQ(s.TLAG, 12.5f);

  // Starting from 7 shows that the blank field is stored as 0 and not skipped.
  std::int32_t NSB = 7;
  ASSERT_EQ(read_hc_card("HC", NSB), ReadStatus::ok);
  EXPECT_EQ(NSB, 0);

  std::string id, rest;
  // A line of two characters is a whole card. The rest is still 78 blanks, so callers can take
  // columns from it without looking at its length.
  ASSERT_EQ(read_card("PI", id, rest), ReadStatus::ok);
  EXPECT_EQ(id, "PI");
  EXPECT_EQ(rest, pad("", 78));
  // read_id gives the identifier alone and does not judge the other fields, so it can be used to
  // decide which reader a card needs.
  ASSERT_EQ(read_id("*!  5 6 3", id), ReadStatus::ok);
  EXPECT_EQ(id, "*!");
  // Columns beyond 80 are not part of the card.
  ASSERT_EQ(read_card(pad("KKSB1", 80) + "EXTRA", id, rest), ReadStatus::ok);
  // The card is "KKSB1" with blanks up to column 80, and "EXTRA" begins in column 81. Columns 3-80
  // remain, which is where 78 comes from.
  EXPECT_EQ(rest, pad("SB1", 78));

  BaCard ba;
  // The area takes columns 3-10, "  2.5900", and everything from column 11 on is the rest,
  // including the two blanks before the note.
  ASSERT_EQ(read_ba_card("BA  2.5900  SUBBASIN NOTE", ba), ReadStatus::ok);
  EXPECT_FLOAT_EQ(ba.area, 2.59f);
  EXPECT_EQ(ba.rest, pad("  SUBBASIN NOTE", 78));

  // A real field without a decimal point is a whole number under F8.0.
  ASSERT_EQ(read_ba_card("BA      12", ba), ReadStatus::ok);
  EXPECT_FLOAT_EQ(ba.area, 12.0f);

  std::string LT, check;
  // The third column here is an asterisk, so such a line is neither an "N" nor a "C" record. The
  // call still succeeds, which means the caller has to look at the letter and not just at the
  // status.
  ASSERT_EQ(read_lag_kind("*L* comment", LT, check), ReadStatus::ok);
  EXPECT_EQ(LT, "*");
  EXPECT_EQ(check, " ");
  ASSERT_EQ(read_lag_kind("*LN*", LT, check), ReadStatus::ok);
  EXPECT_EQ(LT, "N");
  EXPECT_EQ(check, "*");
  LnLandUse lu;
  // All number fields are missing from this line, yet it reads well with blanks taken for them.
  // The letter in column 4 is what sets it apart from a record with data.
  ASSERT_EQ(read_ln_land_use("*LN*", lu), ReadStatus::ok);
  EXPECT_EQ(lu.check, "*");
}

// A value too wide for its field is written as asterisks, and the card then does not read
// back.
// One numeric field of a record: `put` writes the record with `value` in that field, `fits`
// is the record's check for entry (null when entry has no check of its own for it), and
// `read` its reader (null for a field that is not read back).
struct WideField {
  // Kept as a bare pointer, so it must point to text that outlives the list. The string literals
  // used below do.
  const char* name;
  // Writes one complete record in which only the field under test depends on the given value.
  std::function<void(UnitTable&, float)> put;
  std::function<bool(float)> fits;
  // The two values are chosen close to the limit of the field where its format is fixed. `ok` must
  // really fit and `wide` must really not, since both sides are tested.
  float ok, wide;            // a value the field holds, and one too wide for it
  std::size_t first, width;  // the field's columns
  // Only the status of the reader is kept, because the tests look for bad_field and not for
  // values.
  std::function<ReadStatus(const std::string&)> read;
  // Also tells the test of infinities and NaN to pass over the field, since such a value has no
  // integer to be converted to.
  bool whole = false;  // an integer field, which takes `value` as a whole number
};

// Turns a reader of any record type into a function with one common signature, so that all fit in
// one list. R is deduced from the address passed in, as in reader(&read_it_card), and must be
// default constructible. The value read is dropped. Only the function pointer is captured, so the
// result can be kept for as long as needed.
template <class R>
std::function<ReadStatus(const std::string&)> reader(ReadStatus (*read)(std::string_view, R&)) {
  return [read](const std::string& c) {
    R r;
    return read(c, r);
  };
}

// Columns of field f (from 0) of a card whose first field is 6 wide and the others 8.
std::size_t card_column(int f) { return f == 0 ? 3 : 1 + 8 * static_cast<std::size_t>(f); }
// Together the two functions give columns 3-8 for field 0, 9-16 for field 1 and 17-24 for field 2:
// the identifier takes two of the first eight columns and so the first value has only six.
std::size_t card_width(int f) { return f == 0 ? 6 : 8; }

// Builds the list by taking a record whose values all fit and replacing one field at a time, so a
// refusal can come from that field alone. The functions stored in the list run after this one has
// returned and therefore capture by value. Only the helpers state_field and add capture by
// reference, and they are called just here.
std::vector<WideField> wide_fields() {
  using U = UnitTable;
  const StateRecord state{5, 6, 3, 5, 0, 1, 12.5f, 2, 4.25f, 2, 0, 0, "SB2", 0};
  // A float holds whole numbers exactly up to 16777216, well above the largest value passed
  // through this conversion, so 999999 and 1000000 arrive as written. An infinity or NaN must not
  // come here, as the conversion would be undefined.
  const auto i = [](float v) { return static_cast<std::int32_t>(v); };
  // The state record with one field changed.
  const auto with_state = [state](std::function<void(StateRecord&, float)> set) {
    return [state, set](float v) {
      StateRecord s = state;
      set(s, v);
      return s;
    };
  };
  std::vector<WideField> fields;
  const auto state_field = [&](const char* name, std::function<void(StateRecord&, float)> set,
                               float ok, float wide, std::size_t first, std::size_t width,
                               bool whole = true) {
    const auto make = with_state(set);
    // No check of its own: GLOBAL keeps the counters within 999 before any entry.
    fields.push_back({name, [make](U& u, float v) { write_state_record(u, 7, make(v)); }, nullptr,
                      ok, wide, first, width, reader(&read_state_record), whole});
  };
  // Three columns hold 999, and 1000 needs four. The two-column fields below are tested with 100
  // in the same way.
  state_field(
      "*! NS", [i](StateRecord& s, float v) { s.NS = i(v); }, 999, 1000, 3, 3);
  state_field(
      "*! IRI", [i](StateRecord& s, float v) { s.IRI = i(v); }, 8, 100, 6, 2);
  state_field(
      "*! ILS", [i](StateRecord& s, float v) { s.ILS = i(v); }, 6, 100, 8, 2);
  state_field(
      "*! NMIN", [i](StateRecord& s, float v) { s.NMIN = i(v); }, 999, 1000, 10, 3);
  state_field(
      "*! ILU", [i](StateRecord& s, float v) { s.ILU = i(v); }, 1, 100, 13, 2);
  state_field(
      "*! IAU", [i](StateRecord& s, float v) { s.IAU = i(v); }, 1, 100, 15, 2);
  // Ten columns with three decimals leave six digits before the point. 1000000.000 would need
  // eleven columns and is refused.
  state_field(
      "*! TOTA", [](StateRecord& s, float v) { s.TOTA = v; }, 99999.9f, 1e6f, 17, 10, false);
  state_field(
      "*! NHYD", [i](StateRecord& s, float v) { s.NHYD = i(v); }, 999, 1000, 27, 3);
  state_field(
      "*! SUMA", [](StateRecord& s, float v) { s.SUMA = v; }, 99999.9f, 1e6f, 30, 10, false);
  state_field(
      "*! NAVAIL", [i](StateRecord& s, float v) { s.NAVAIL = i(v); }, 999, 1000, 40, 3);
  state_field(
      "*! NCOMB", [i](StateRecord& s, float v) { s.NCOMB = i(v); }, 999, 1000, 43, 3);
  state_field(
      "*! NHLAST", [i](StateRecord& s, float v) { s.NHLAST = i(v); }, 999, 1000, 46, 3);
  state_field(
      "*! METRIC", [i](StateRecord& s, float v) { s.METRIC = i(v); }, 1, 1000, 57, 3);

  // The general form for records other than the state record. The functions are taken by value and
  // moved into the list, so lambdas written directly in the call are not copied a second time.
  const auto add = [&](const char* name, std::function<void(U&, float)> put,
                       std::function<bool(float)> fits, float ok, float wide, std::size_t first,
                       std::size_t width, std::function<ReadStatus(const std::string&)> read,
                       bool whole = false) {
    fields.push_back(
        {name, std::move(put), std::move(fits), ok, wide, first, width, std::move(read), whole});
  };
  // Only the first two values vary. The zeros in the other places fit their fields, so they cannot
  // cause a refusal that belongs to the value under test.
  const auto rows = [](float first, float second) {
    return std::array<float, 10>{first, second, 0, 0, 0, 0, 0, 0, 0, 0};
  };
  const auto points = [](float first, float second) {
    return std::array<float, 8>{first, second, 0, 0, 0, 0, 0, 0};
  };
  // Gives the reader somewhere to put its ten values and passes on the status alone.
  const auto read_rows = [](const std::string& c) {
    std::array<float, 10> v{};
    return read_table_card(c, v);
  };
  const auto read_points = [](const std::string& c) {
    std::array<float, 8> v{};
    return read_rx_ry_card(c, v);
  };
  const auto read_hc = [](const std::string& c) {
    std::int32_t NSB = 0;
    return read_hc_card(c, NSB);
  };

  // Header records.
  add(
      "*G IR",
      [i](U& u, float v) {
        // The identifier and the other values are the same as in the "*G hours" case, so only the
        // number in columns 4-6 decides whether the record is written.
        write_g_record(u, 7, {i(v), 24, 5, 12.5f, "SM", "FT", 1}, 3);
      },
      nullptr, 999, 1000, 4, 3, reader(&read_g_record), true);
  add(
      "*G NS",
      [i](U& u, float v) {
        write_g_record(u, 7, {100, 24, i(v), 12.5f, "SM", "FT", 1}, 3);
      },
      nullptr, 99, 100, 25, 2, reader(&read_g_record), true);
  // The float nearest 999999.9 is 999999.875, which with three decimals fills the ten columns
  // exactly. One digit more before the point does not fit.
  add(
      "*G area",
      [](U& u, float v) {
        write_g_record(u, 7, {100, 24, 5, v, "SM", "FT", 1}, 3);
      },
      nullptr, 999999.9f, 1e6f, 39, 10, reader(&read_g_record));
  add(
      "IT NMIN",
      [i](U& u, float v) {
        write_it_card(u, 7, {i(v), 5, "JAN", 94, 1, 300, ""});
      },
      nullptr, 999999, 1000000, 3, 6, reader(&read_it_card), true);

  // Subbasin records.
  add(
      "*S zone",
      [i](U& u, float v) {
        write_s_record(u, 7, {i(v), 100, 0.5f}, 0);
      },
      nullptr, 9, 10, 11, 1, reader(&read_s_record), true);
  add(
      "*S elevation",
      [i](U& u, float v) {
        write_s_record(u, 7, {3, i(v), 0.5f}, 0);
      },
      nullptr, 999, 1000, 22, 3, reader(&read_s_record), true);
  // Two decimals in five columns: "99.99" fills the field and "100.00" would need six.
  add(
      "*S lag",
      [](U& u, float v) {
        write_s_record(u, 7, {3, 100, v}, 0);
      },
      nullptr, 99.99f, 100, 37, 5, reader(&read_s_record));
  // The float nearest 99.99999 is slightly above it, about 99.999992, and still rounds to
  // "99.99999" with five decimals, which is eight columns. Had it rounded up to 100.00000 it would
  // no longer fit, so this value sits right at the limit.
  add(
      "BA", [](U& u, float v) { write_ba_card(u, 7, v); }, nullptr, 99.99999f, 100, 3, 8,
      reader(&read_ba_card));
  add(
      "LU initial loss",
      [](U& u, float v) {
        write_lu_card(u, 7, {v, 0.1f, 20});
      },
      nullptr, 999.99f, 1000, 3, 6, reader(&read_lu_card));
  add(
      "LU loss rate",
      [](U& u, float v) {
        write_lu_card(u, 7, {0.4f, v, 20});
      },
      nullptr, 99999.99f, 100000, 9, 8, reader(&read_lu_card));
  add(
      "LU impervious",
      [](U& u, float v) {
        write_lu_card(u, 7, {0.4f, 0.1f, v});
      },
      nullptr, 99999.99f, 100000, 17, 8, reader(&read_lu_card));

  // Lag records.
  const auto ln_head = [](int field, float v) {
    // The chain of conditions that follows names a member and not a copy, so the assignment stores
    // v in the record. A field number other than 0, 1 or 2 falls through to the last member. The
    // same form is used for the other records whose fields are all floats.
    LnHead h{1000, 500, 0.01f, 0.05f};
    (field == 0 ? h.CL : field == 1 ? h.XLC : field == 2 ? h.SB : h.BN) = v;
    return h;
  };
  // These arrays run in parallel: position f in each belongs to the same field, and f is also the
  // number given to ln_head. A new field has to be added at the same place in all of them.
  const char* ln_names[] = {"*LN L", "*LN LC", "*LN slope", "*LN basin n"};
  const float ln_ok[] = {99999.99f, 99999.99f, 9.9999f, 9.999f};
  const float ln_wide[] = {100000, 100000, 10, 10};
  // Columns and widths are those of the text in the "*LN head" case. The test of edited cards
  // writes asterisks into exactly these columns, so a wrong start would damage a neighbour or a
  // label.
  const std::size_t ln_first[] = {10, 27, 47, 68}, ln_width[] = {9, 9, 6, 5};
  for (int f = 0; f < 4; ++f) {
    add(
        ln_names[f], [=](U& u, float v) { write_ln_head(u, 7, ln_head(f, v)); },
        [=](float v) { return ln_head_fits(ln_head(f, v)); }, ln_ok[f], ln_wide[f], ln_first[f],
        ln_width[f], reader(&read_ln_head));
  }
  // The name stays that of class 9 whatever number is put in its place, because only the width of
  // the number is tested.
  const auto ln_use = [i](int field, float v) {
    LnLandUse r;
    r.land_use = field == 0 ? i(v) : 9;
    r.name = LUNAME(9, 1);
    r.condition = field == 1 ? i(v) : 1;
    r.condition_name = "DEV.";
    r.area = field == 2 ? v : 12.5f;
    r.percent = field == 3 ? v : 50;
    return r;
  };
  const char* use_names[] = {"*LN class", "*LN condition", "*LN area", "*LN percent"};
  // The first two fields are whole numbers in two columns, so 99 fits and 100 does not; the area
  // has three decimals in eight columns and the percentage one in five.
  const float use_ok[] = {99, 99, 9999.999f, 999.9f}, use_wide[] = {100, 100, 10000, 1000};
  const std::size_t use_first[] = {9, 49, 64, 74}, use_width[] = {2, 2, 8, 5};
  for (int f = 0; f < 4; ++f) {
    // The last field, the percentage, gets no reader because it is not read back, and the first
    // two are marked as whole numbers.
    add(
        use_names[f], [=](U& u, float v) { write_ln_land_use(u, 7, ln_use(f, v)); },
        [=](float v) { return ln_land_use_fits(ln_use(f, v)); }, use_ok[f], use_wide[f],
        use_first[f], use_width[f], f == 3 ? nullptr : reader(&read_ln_land_use), f < 2);
  }
  const auto lc_head = [](int field, float v) {
    LcHead h{"O", 0.01f, 500, 0.01f, 0.02f};
    (field == 0 ? h.SO : field == 1 ? h.LG : field == 2 ? h.SG : h.SS) = v;
    return h;
  };
  const char* lc_names[] = {"*LC SO", "*LC LG", "*LC SG", "*LC SS"};
  const float lc_ok[] = {9.999f, 99999.99f, 9.999f, 9.999f}, lc_wide[] = {10, 100000, 10, 10};
  const std::size_t lc_first[] = {17, 28, 43, 54}, lc_width[] = {5, 9, 5, 5};
  for (int f = 0; f < 4; ++f) {
    add(
        lc_names[f], [=](U& u, float v) { write_lc_head(u, 7, lc_head(f, v)); },
        [=](float v) { return lc_head_fits(lc_head(f, v)); }, lc_ok[f], lc_wide[f], lc_first[f],
        lc_width[f], reader(&read_lc_head));
  }
  // Only the numbered field changes. The others hold small values that fit in both the English and
  // the metric form, since the same record is used for both.
  const auto lc_reach = [i](int field, float v) {
    LcReach r{1, "C", 1000, 0.01f, 2, 0, 0.013f};
    if (field == 0) r.row = i(v);
    if (field == 1) r.L = v;
    if (field == 2) r.S = v;
    if (field == 3) r.D = v;
    if (field == 4) r.Q = v;
    if (field == 5) r.XN = v;
    return r;
  };
  const char* reach_names[] = {"*LC row", "*LC L", "*LC S", "*LC D", "*LC Q", "*LC n"};
  // The slope, diameter and flow fields give up decimals to make room, so their limits are whole
  // numbers: 9999 can stand as "9999." in five columns. The wide values have more digits than the
  // field has columns, 100000 for five and 1000000 for six, so dropping the decimals and the point
  // does not help.
  const float reach_ok[] = {999, 99999.99f, 9999, 9999, 99999, 9.999f};
  const float reach_wide[] = {1000, 100000, 100000, 100000, 1000000, 10};
  const std::size_t reach_first[] = {5, 23, 37, 49, 59, 70}, reach_width[] = {3, 9, 5, 5, 6, 5};
  for (int f = 0; f < 6; ++f) {
    // The columns are the same for both unit systems and only the number of decimals differs, so
    // the same limits are tested twice. The row number gets no reader, as it is not read back.
    for (std::int32_t metric : {0, 1}) {
      add(
          reach_names[f], [=](U& u, float v) { write_lc_reach(u, 7, lc_reach(f, v), metric); },
          [=](float v) { return lc_reach_fits(lc_reach(f, v), metric); }, reach_ok[f],
          reach_wide[f], reach_first[f], reach_width[f], f == 0 ? nullptr : reader(&read_lc_reach),
          f == 0);
    }
  }
  // Class in two columns, area in eight and percentage in five, as on the "*LN" land use record
  // but at other columns. Here too the percentage is written without being read back.
  const auto i_record = [i](int field, float v) {
    IRecord r{9, std::string(LUNAME(9, 1)), "C", 12.5f, 50};
    if (field == 0) r.land_use = i(v);
    if (field == 1) r.area = v;
    if (field == 2) r.percent = v;
    return r;
  };
  const char* i_names[] = {"*I class", "*I area", "*I percent"};
  const float i_ok[] = {99, 9999.999f, 999.9f}, i_wide[] = {100, 10000, 1000};
  const std::size_t i_first[] = {9, 59, 69}, i_width[] = {2, 8, 5};
  for (int f = 0; f < 3; ++f) {
    add(
        i_names[f], [=](U& u, float v) { write_i_record(u, 7, i_record(f, v)); },
        [=](float v) { return i_record_fits(i_record(f, v)); }, i_ok[f], i_wide[f], i_first[f],
        i_width[f], f == 2 ? nullptr : reader(&read_i_record), f == 0);
  }

  // Routing records.
  const auto rs = [i](int field, float v) {
    RsRecord r{1000, 3, 0, ""};
    if (field == 0) r.L = v;
    if (field == 1) r.VEL = v;
    if (field == 2) r.NS = i(v);
    return r;
  };
  const char* rs_names[] = {"*RS length", "*RS velocity", "*RS steps"};
  const float rs_ok[] = {99999.99f, 99.9f, 9}, rs_wide[] = {100000, 100, 10};
  // The number of steps has a single column at the end of the record, so 9 is the largest that can
  // be written and 10 is refused.
  const std::size_t rs_first[] = {21, 50, 76}, rs_width[] = {9, 4, 1};
  // Feet, miles, metres and kilometres: only the unit words differ.
  for (const auto& [metric, ilu] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) {
    // The stored functions copy metric and ilu, which are structured bindings; the language
    // standard allows capturing those from C++20 on.
    for (int f = 0; f < 3; ++f) {
      add(
          rs_names[f], [=](U& u, float v) { write_rs_record(u, 7, rs(f, v), metric, ilu); },
          [=](float v) { return rs_record_fits(rs(f, v), metric, ilu); }, rs_ok[f], rs_wide[f],
          rs_first[f], rs_width[f], reader(&read_rs_record), f == 2);
    }
  }
  struct Table {
    const char* name;
    // Chooses the format of the first value, which has six columns in every variant. The limits
    // follow from it: one decimal stops at 9999.9, a whole number with its point at 99999, and two
    // decimals at 999.99.
    TableCard card;
    float ok, wide;
  };
  const Table tables[] = {
      {"SV first", TableCard::SV, 9999.9f, 10000},
      {"SV wide first", TableCard::SV_wide, 99999, 100000},
      {"SA first", TableCard::SA, 9999.9f, 10000},
      {"SE first", TableCard::SE, 9999.9f, 10000},
      {"SQ first", TableCard::SQ, 9999.9f, 10000},
      {"SQ wide first", TableCard::SQ_wide, 99999, 100000},
      {"SQ metric first", TableCard::SQ_metric, 999.99f, 1000},
      {"SQ metric wide first", TableCard::SQ_metric_wide, 9999.9f, 10000},
  };
  // Each variant is given directly here, so a value past its limit is refused and does not move to
  // the wide variant. That choice belongs to puls_volume_card and puls_discharge_card, which the
  // caller must ask first.
  for (const Table& t : tables) {
    const TableCard card = t.card;
    add(
        t.name, [=](U& u, float v) { write_table_card(u, 7, card, rows(v, 0)); },
        [=](float v) { return table_card_fits(card, rows(v, 0)); }, t.ok, t.wide, 3, 6, read_rows);
  }
  // From the second value on there are eight columns, two more than for the first, so with one
  // decimal the limit rises from 9999.9 to 999999.9.
  add(
      "SV second", [=](U& u, float v) { write_table_card(u, 7, TableCard::SV, rows(0, v)); },
      [=](float v) { return table_card_fits(TableCard::SV, rows(0, v)); }, 999999.9f, 1e7f, 9, 8,
      read_rows);
  add(
      "SQ metric second",
      [=](U& u, float v) { write_table_card(u, 7, TableCard::SQ_metric, rows(0, v)); },
      [=](float v) { return table_card_fits(TableCard::SQ_metric, rows(0, v)); }, 99999.99f, 1e6f,
      9, 8, read_rows);
  const auto rm = [i](int field, float v) {
    RmCard c{1, 1, 0.2f};
    if (field == 0) c.NS = i(v);
    if (field == 1) c.RK = v;
    if (field == 2) c.XM = v;
    return c;
  };
  const char* rm_names[] = {"RM steps", "RM K", "RM X"};
  // The decimals differ within the card: two for the second value, so 99999.99 fills its eight
  // columns, and one for the third, so that one reaches 999999.9.
  const float rm_ok[] = {999999, 99999.99f, 999999.9f}, rm_wide[] = {1000000, 100000, 1e7f};
  for (int f = 0; f < 3; ++f) {
    add(
        rm_names[f], [=](U& u, float v) { write_rm_card(u, 7, rm(f, v)); },
        [=](float v) { return rm_card_fits(rm(f, v)); }, rm_ok[f], rm_wide[f], card_column(f),
        card_width(f), reader(&read_rm_card), f == 0);
  }
  const auto rd = [](int field, float v) {
    RdCard c{1000, 0.01f, 0.03f, "TRAP", 4, 2};
    (field == 0 ? c.L : field == 1 ? c.S : field == 2 ? c.RNC : field == 3 ? c.WD : c.Z) = v;
    return c;
  };
  const char* rd_names[] = {"RD length", "RD slope", "RD n", "RD width", "RD side slope"};
  const float rd_ok[] = {99999, 999.9999f, 9999.999f, 999999.9f, 999999.9f};
  const float rd_wide[] = {100000, 1000, 10000, 1e7f, 1e7f};
  // The start jumps from 17 to 41 because columns 25-32 are blank and 33-40 hold the section word.
  // card_column() assumes numbers without a gap and would give the wrong place for the last two.
  const std::size_t rd_first[] = {3, 9, 17, 41, 49}, rd_width[] = {6, 8, 8, 8, 8};
  for (std::int32_t metric : {0, 1}) {
    for (int f = 0; f < 5; ++f) {
      // The metric width has two decimals.
      const float ok = metric == 1 && f == 3 ? 99999.99f : rd_ok[f];
      add(
          rd_names[f], [=](U& u, float v) { write_rd_card(u, 7, rd(f, v), metric); },
          [=](float v) { return rd_card_fits(rd(f, v), metric); }, ok, rd_wide[f], rd_first[f],
          rd_width[f], reader(&read_rd_card));
    }
  }
  const auto rc = [](int field, float v) {
    RcCard c{0.05f, 0.03f, 0.05f, 1000, 0.01f, 0};
    (field == 0 ? c.RNL : field == 1 ? c.RNC : field == 2 ? c.RNR : field == 3 ? c.L : c.S) = v;
    return c;
  };
  const char* rc_names[] = {"RC left n", "RC channel n", "RC right n", "RC length", "RC slope"};
  const float rc_ok[] = {99.999f, 9999.999f, 9999.999f, 9999999, 999.9999f};
  // The length is written as a whole number with a point: 9999999 gives "9999999." in eight
  // columns, and 10000000 would need nine.
  const float rc_wide[] = {100, 10000, 10000, 1e7f, 1000};
  for (int f = 0; f < 5; ++f) {
    add(
        rc_names[f], [=](U& u, float v) { write_rc_card(u, 7, rc(f, v)); },
        [=](float v) { return rc_card_fits(rc(f, v)); }, rc_ok[f], rc_wide[f], card_column(f),
        card_width(f), reader(&read_rc_card));
  }
  // The first RX value has two decimals in six columns and stops at 999.99. The RY card below has
  // one decimal and reaches 9999.9, so the two cards need separate checks although their layout is
  // the same.
  add(
      "RX first", [=](U& u, float v) { write_rx_card(u, 7, points(v, 0)); },
      [=](float v) { return rx_card_fits(points(v, 0)); }, 999.99f, 1000, 3, 6, read_points);
  add(
      "RX second", [=](U& u, float v) { write_rx_card(u, 7, points(0, v)); },
      [=](float v) { return rx_card_fits(points(0, v)); }, 99999.99f, 100000, 9, 8, read_points);
  add(
      "RY first", [=](U& u, float v) { write_ry_card(u, 7, points(v, 0)); },
      [=](float v) { return ry_card_fits(points(v, 0)); }, 9999.9f, 10000, 3, 6, read_points);
  add(
      "RY second", [=](U& u, float v) { write_ry_card(u, 7, points(0, v)); },
      [=](float v) { return ry_card_fits(points(0, v)); }, 999999.9f, 1e7f, 9, 8, read_points);
  const auto sl = [](int field, float v) {
    SlCard c{100, 1.5f, 0.6f, 0.5f};
    (field == 0 ? c.CLEL : field == 1 ? c.OA : field == 2 ? c.OC : c.OE) = v;
    return c;
  };
  const auto ss = [](int field, float v) {
    SsCard c{110, 20, 3, 1.5f};
    (field == 0 ? c.SCEL : field == 1 ? c.SL : field == 2 ? c.SC : c.SE) = v;
    return c;
  };
  const char* sl_names[] = {"SL elevation", "SL area", "SL coefficient", "SL exponent"};
  const char* ss_names[] = {"SS elevation", "SS length", "SS coefficient", "SS exponent"};
  const float sl_ok[] = {9999.9f, 99999.99f, 99999.99f, 99999.99f};
  const float sl_wide[] = {10000, 100000, 100000, 100000};
  const float ss_ok[] = {9999.9f, 999999.9f, 99999.99f, 99999.99f};
  const float ss_wide[] = {10000, 1e7f, 100000, 100000};
  // Both cards have four values in the common layout of six and then eight columns, so one loop
  // serves them. Only the decimals of the second value differ, which is why the limits stand in
  // separate arrays.
  for (int f = 0; f < 4; ++f) {
    const std::size_t first = card_column(f);
    const std::size_t width = card_width(f);
    add(
        sl_names[f], [=](U& u, float v) { write_sl_card(u, 7, sl(f, v)); },
        [=](float v) { return sl_card_fits(sl(f, v)); }, sl_ok[f], sl_wide[f], first, width,
        reader(&read_sl_card));
    add(
        ss_names[f], [=](U& u, float v) { write_ss_card(u, 7, ss(f, v)); },
        [=](float v) { return ss_card_fits(ss(f, v)); }, ss_ok[f], ss_wide[f], first, width,
        reader(&read_ss_card));
  }

  // Combine.
  add(
      "HC", [i](U& u, float v) { write_hc_card(u, 7, i(v)); }, nullptr, 999999, 1000000, 3, 6,
      read_hc, true);
  return fields;
}

// No writer ever writes a number that its field cannot hold: the record is refused whole
// with ValueOutOfRange and nothing is written, and the record's check for entry says so
// beforehand. A value one step narrower is written. Asterisks in a field (an edited or
// old file) do not read.
TEST_F(IntFileTest, ValuesTooWideAreNeverWritten) {
  for (const WideField& f : wide_fields()) {
    SCOPED_TRACE(f.name);
    const std::string card = one_card([&](UnitTable& u) { f.put(u, f.ok); });
    // The search starts after the identifier, since names such as "*S" and "*!" begin with an
    // asterisk themselves. An asterisk further on would mean that a field had overflowed.
    EXPECT_EQ(card.find('*', 2), std::string::npos) << card;
    // The check for entry and the writer have to agree on both sides of the limit; otherwise a
    // value could be accepted on entry and then be refused when the record is written.
    if (f.fits) {
      EXPECT_TRUE(f.fits(f.ok));
      EXPECT_FALSE(f.fits(f.wide));
    }
    std::string id;
    EXPECT_TRUE(written([&](UnitTable& u) {
                  // The exception is caught inside the function passed to written(), so the unit
                  // is still closed and the file is read afterwards. An empty result then shows
                  // that not even the start of the record reached the file.
                  try {
                    f.put(u, f.wide);
                    ADD_FAILURE() << "written";
                  } catch (const ValueOutOfRange& e) {
                    id = e.id();
                  }
                }).empty());
    // The exception names the record by the first columns of its card. They are compared with the
    // card written just before, cut to the length of the name given.
    EXPECT_EQ(id, card.substr(0, id.size()));
    if (f.read) {
      // replace() throws when its start lies past the end of the text, so a card that is too short
      // must end the test here.
      ASSERT_GE(card.size(), f.first - 1 + f.width);
      std::string edited = card;
      // As many asterisks go in as the field has columns, so the length of the card and all later
      // fields stay as they were and only this field can make the reader fail.
      edited.replace(f.first - 1, f.width, std::string(f.width, '*'));
      EXPECT_EQ(f.read(edited), ReadStatus::bad_field) << edited;
    }
  }
}

// Nor does any writer write an infinity or a NaN, which no reader takes as a number: the
// record is refused whole as a value too wide is, and the record's check for entry says so.
TEST_F(IntFileTest, ValuesThatAreNotFiniteAreNeverWritten) {
  // All three are needed, as a plain comparison with an upper limit would let some of them
  // through: a NaN compares false with everything, and minus infinity is below any limit.
  const float values[] = {std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  for (const WideField& f : wide_fields()) {
    // Converting an infinity or a NaN to an integer is undefined in C++, so fields that take whole
    // numbers cannot be given these values.
    if (f.whole) continue;
    // This card is not examined for its own sake. It supplies the identifier that the refusals
    // below must name.
    const std::string card = one_card([&](UnitTable& u) { f.put(u, f.ok); });
    for (const float v : values) {
      SCOPED_TRACE(std::string(f.name) + " " + std::to_string(v));
      if (f.fits) {
        EXPECT_FALSE(f.fits(v));
      }
      std::string id;
      EXPECT_TRUE(written([&](UnitTable& u) {
                    try {
                      f.put(u, v);
                      ADD_FAILURE() << "written";
                    } catch (const ValueOutOfRange& e) {
                      id = e.id();
                    }
                  }).empty());
      EXPECT_EQ(id, card.substr(0, id.size()));
    }
  }
}

// A card that does not read leaves the reader's structure as it was.
TEST(IntFileRead, ACardThatDoesNotReadChangesNothing) {
  // The members are preset to values that the card does not contain, so a store made before the
  // bad field was noticed would show.
  StateRecord s;
  s.NS = 4;
  s.CURID = "OLD   ";
  EXPECT_EQ(read_state_record("*!*** 6 3  5 0 1    12.500  2     4.250  2  0  0  SB2     0", s),
            ReadStatus::bad_field);
  EXPECT_EQ(s.NS, 4);
  // The card holds a readable 6 for this member, directly after the bad field. The 0 shows that
  // good fields are not stored either when one of them fails.
  EXPECT_EQ(s.IRI, 0);
  EXPECT_EQ(s.CURID, "OLD   ");

  GRecord g;
  g.IR = 25;
  // The number contains two letters O in place of zeros, so it is not a number although it looks
  // like 100.
  EXPECT_EQ(read_g_record("*G 1OO-YR, 24-HR STORM   5-SUBBASINS      12.500 SM", g),
            ReadStatus::bad_field);
  EXPECT_EQ(g.IR, 25);
  // "SM" stands on the card and could be read, but the label keeps the two blanks it started with.
  EXPECT_EQ(g.area_label, "  ");
}

// Modified Puls cards take their wide variant on the card's own first value.
TEST_F(IntFileTest, TableCardsTakeTheirVariantFromTheFirstValue) {
  struct Case {
    TableCard card;
    float first;
    std::string text;  // the card's first field, columns 1-8
  };
  // For the Puls cards the variant is asked for with the same value that is then written first.
  // For 9999.9 the usual form fills its six columns; 12000 would need seven with a decimal and is
  // therefore written "12000.".
  const Case cases[] = {
      {puls_volume_card(9999.9f), 9999.9f, "SV9999.9"},
      {puls_volume_card(12000), 12000, "SV12000."},
      {puls_discharge_card(9999.9f, 0), 9999.9f, "SQ9999.9"},
      {puls_discharge_card(12000, 0), 12000, "SQ12000."},
      {puls_discharge_card(999.99f, 1), 999.99f, "SQ999.99"},
      {puls_discharge_card(1500, 1), 1500, "SQ1500.0"},
      {TableCard::SA, 12.5f, "SA  12.5"},
      // An elevation entered with two decimals keeps them in the same six columns.
      {TableCard::SE, 101.25f, "SE101.25"},
  };
  // The limits themselves already take the wide form: "10000.0" and, in the metric case, "1000.00"
  // have seven characters, one more than the first field holds.
  EXPECT_EQ(puls_volume_card(10000), TableCard::SV_wide);
  EXPECT_EQ(puls_discharge_card(10000, 0), TableCard::SQ_wide);
  EXPECT_EQ(puls_discharge_card(1000, 1), TableCard::SQ_metric_wide);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const float values[10] = {c.first, 1, 2, 3, 4, 5, 6, 7, 8, 9.5f};
    const std::string card =
        one_card([&](UnitTable& u) { write_table_card(u, 7, c.card, values); });
    // Two columns for the identifier, six for the first value and nine times eight for the others
    // add up to 80, so the card is written to its full width.
    EXPECT_EQ(card.size(), 80u);
    EXPECT_EQ(columns(card, 1, 8), c.text);
    std::array<float, 10> back{};
    ASSERT_EQ(read_table_card(card, back), ReadStatus::ok);
    // A first value with one decimal can be off by up to 0.05, and the extra 0.001 covers the
    // rounding of floats. The other values are written exactly and are compared more closely.
    EXPECT_NEAR(back[0], c.first, 0.051f);
    EXPECT_FLOAT_EQ(back[1], 1.0f);
    EXPECT_FLOAT_EQ(back[9], 9.5f);
  }
}

TEST_F(IntFileTest, TableCardsWriteTheirTenValues) {
  const float v[10] = {0, 10, 25.5f, 40, 60, 85, 110, 140, 175, 9999.9f};
  // The first value stays just within the usual metric variant. The second is larger but has eight
  // columns and so needs no wide form: it is written " 1000.00".
  const float q[10] = {999.99f, 1000, 0, 0, 0, 0, 0, 0, 0, 0};
  const auto lines = written([&](UnitTable& u) {
    write_table_card(u, 7, TableCard::SV, v);
    write_table_card(u, 7, TableCard::SQ_metric, q);
  });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "SV   0.0    10.0    25.5    40.0    60.0    85.0   110.0   140.0   175.0  9999.9");
  EXPECT_EQ(lines[1],
            "SQ999.99 1000.00    0.00    0.00    0.00    0.00    0.00    0.00    0.00    0.00");
}

TEST_F(IntFileTest, PipeNotesAreWrittenAsTheirLines) {
  const auto lines = written([](UnitTable& u) {
    write_m_note(u, 7, MNote::blank);
    write_m_note(u, 7, MNote::incomplete);
    write_m_note(u, 7, MNote::not_conducted);
    write_m_note(u, 7, MNote::exceeding);
    write_m_note(u, 7, MNote::other_methods);
  });
  // The lines are compared in the order in which they were written. The blank note is just "*M",
  // without trailing blanks.
  const std::vector<std::string> expected = {
      "*M",
      "*M WARNING: INCOMPLETE BRIEF MUSKINGUM CUNGE PIPE DATA.",
      "*M PIPE CAPACITY COMPUTATION NOT CONDUCTED.",
      "*M  HYDROGRAPHS SUBSTANTIALLY EXCEEDING THIS CAPACITY SHOULD BE ROUTED USING",
      "*M  OTHER METHODS SUCH AS MODIFIED PULS FOR PIPE AND OVERFLOW (STREET) SYSTEMS.",
  };
  EXPECT_EQ(lines, expected);
}

// The capacity note is text that no reader takes: a capacity too wide for its field takes
// fewer decimals in the same columns, then a whole number, then the columns it needs, and the
// "-CFS." or "-CMS." moves right. Only a capacity that is not finite is refused.
TEST_F(IntFileTest, FullPipeCapacityNoteTakesTheColumnsItNeeds) {
  struct Case {
    float capacity;
    std::int32_t METRIC;
    const char* line;
  };
  // In the English form the number has six columns: 9999.94 keeps one decimal, 10610.7 is rounded
  // to "10611.", 123456.4 loses its point too, and 4795310 takes a seventh column. The metric form
  // has five columns and starts with two decimals. The very large value is printed with all the
  // digits of the float nearest to 3.0e21.
  const Case cases[] = {
      {9999.94f, 0, "*M  NOTE: FULL PIPE CAPACITY IS 9999.9-CFS."},
      {10610.7f, 0, "*M  NOTE: FULL PIPE CAPACITY IS 10611.-CFS."},
      {123456.4f, 0, "*M  NOTE: FULL PIPE CAPACITY IS 123456-CFS."},
      {4795310.0f, 0, "*M  NOTE: FULL PIPE CAPACITY IS 4795310-CFS."},
      {3.0e21f, 0, "*M  NOTE: FULL PIPE CAPACITY IS 2999999989753887850496-CFS."},
      {99.994f, 1, "*M  NOTE: FULL PIPE CAPACITY IS 99.99-CMS."},
      {288.06f, 1, "*M  NOTE: FULL PIPE CAPACITY IS 288.1-CMS."},
      {12345.6f, 1, "*M  NOTE: FULL PIPE CAPACITY IS 12346-CMS."},
      {135880.0f, 1, "*M  NOTE: FULL PIPE CAPACITY IS 135880-CMS."},
  };
  for (const Case& c : cases) {
    // The check must accept even the 22-digit number, as width is no reason to refuse a note that
    // no reader has to take apart by columns.
    EXPECT_TRUE(m_capacity_fits(c.capacity, c.METRIC)) << c.line;
    EXPECT_EQ(one_card([&](UnitTable& u) { write_m_capacity(u, 7, c.capacity, c.METRIC); }),
              c.line);
  }
  for (const float capacity :
       {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN()}) {
    for (const std::int32_t METRIC : {0, 1}) {
      EXPECT_FALSE(m_capacity_fits(capacity, METRIC)) << capacity << " " << METRIC;
      // The exception is caught within the function given to written(), so the file is closed and
      // can be examined. It must be empty, with no part of the note in it.
      EXPECT_TRUE(written([&](UnitTable& u) {
                    EXPECT_THROW(write_m_capacity(u, 7, capacity, METRIC), ValueOutOfRange);
                  }).empty());
    }
  }
}

// Texts are cut to their field or padded with blanks, never right-justified.
TEST_F(IntFileTest, TextsFillTheirFieldsFromTheLeft) {
  // The name has six columns: eight letters lose the last two, and a single letter is followed by
  // five blanks. Two names that share their first six letters therefore give the same card.
  EXPECT_EQ(one_card([](UnitTable& u) { write_kk_card(u, 7, "ABCDEFGH"); }), "KKABCDEF");
  EXPECT_EQ(one_card([](UnitTable& u) { write_kk_card(u, 7, "A"); }), "KKA     ");
  // The title has 60 columns after the identifier, so the last ten of the 70 letters are dropped
  // and no error is raised.
  EXPECT_EQ(one_card([](UnitTable& u) { write_id_card(u, 7, std::string(70, 'T')); }),
            "ID" + std::string(60, 'T'));
  const std::string state = one_card([](UnitTable& u) {
    write_state_record(u, 7, {1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, "X", 0});
  });
  EXPECT_EQ(columns(state, 51, 6), "X     ");
}

// The header of a new project, written in order, reads back record by record.
TEST_F(IntFileTest, AHeaderReadsBackInOrder) {
  const auto lines = written([](UnitTable& u) {
    write_id_card(u, 7, "TITLE ONE");
    write_id_card(u, 7, "TITLE TWO");
    write_id_card(u, 7, "TITLE THREE");
    write_it_card(u, 7, {2, 28, "FEB", 96, 1, 300, ""});
    write_io_card(u, 7, 3);
    write_d_record(u, 7);
    write_in_card(u, 7, 5);
    write_g_record(u, 7, {2, 6, 1, 640.0f, "AC", "FT", 1}, 1);
    write_kk_card(u, 7, "A1");
  });
  // The expected order is that of the calls above; position i here belongs to the record i of the
  // file.
  const char* ids[] = {"ID", "ID", "ID", "IT", "IO", "*D", "IN", "*G", "KK"};
  // The count must be right before going on, because the loop uses the index on `ids` as well, and
  // records 3 and 7 are taken directly afterwards.
  ASSERT_EQ(lines.size(), 9u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string id;
    ASSERT_EQ(read_id(lines[i], id), ReadStatus::ok);
    EXPECT_EQ(id, ids[i]) << i;
  }
  ItCard it;
  // Index 3 is the fourth record, after the three titles, and index 7 is the "*G" record. Another
  // record in the header moves both.
  ASSERT_EQ(read_it_card(lines[3], it), ReadStatus::ok);
  EXPECT_EQ(it.start_day, 28);
  EXPECT_EQ(it.month, "FEB");
  GRecord g;
  ASSERT_EQ(read_g_record(lines[7], g), ReadStatus::ok);
  EXPECT_EQ(g.NS, 1);
  EXPECT_FLOAT_EQ(g.TBA, 640.0f);
}

}  // namespace
}  // namespace talwen
