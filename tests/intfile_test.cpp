// Records of the intermediate file: the exact text of every record as written, read back
// through its reader, and the edge cases of the layouts (variants, short forms, values too
// wide for their fields).
#include "intfile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tables.hpp"

namespace talwen {
namespace {

namespace fs = std::filesystem;

// A text padded with blanks to n characters.
std::string pad(std::string text, std::size_t n) {
  // resize cuts as well as pads: a text already longer than n loses its tail, so n has to be at
  // least the text's length where the whole text matters.
  text.resize(n, ' ');
  return text;
}

// Columns first..first+width-1 (1-based) of a card.
std::string columns(const std::string& card, std::size_t first, std::size_t width) {
  // substr throws when its start lies beyond the end of the string, so a card that stops before
  // the field gives an empty text and an ordinary mismatch instead. With "*M", first 3 and width
  // 4, size 2 is below 3 and the result is empty. A card ending inside the field gives the shorter
  // part. first has to be 1 or more, since first - 1 is unsigned.
  return card.size() < first ? std::string() : card.substr(first - 1, width);
}

// Gives each test a directory of its own, writes records into it through a UnitTable and reads the
// file back as raw bytes. The checks therefore see the exact characters on disk, line ends
// included, and not what a reader makes of them.
class IntFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name makes a directory left behind easy to recognise; the random number keeps two
    // runs of the same test, at once or one after the other, from sharing files.
    dir_ = fs::temp_directory_path() / ("talwen_intfile_" + std::string(info->name()) + "_" +
                                        std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  // Removes the directory with everything in it, so a test may write what it likes below dir_
  // without tidying up.
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `write` against unit 7 of a new file and returns the file's records; checks that
  // every record ends with CR LF.
  std::vector<std::string> written(const std::function<void(UnitTable&)>& write) {
    {
      // The table lives in this inner block only, so the unit is closed and the table destroyed
      // before the file is opened again for reading. Reading earlier could miss text still held in
      // a buffer.
      UnitTable units(dir_);
      // EXPECT and not ASSERT, because the ASSERT macros return without a value and so cannot
      // stand in a function that returns the records.
      EXPECT_TRUE(units.open(7, "T.INT", OpenStatus::overwrite));
      write(units);
      units.close(7);
    }
    // Binary mode keeps the CR characters; a text-mode stream on Windows would turn CR LF into LF
    // and the search below would find no line end.
    std::ifstream in(dir_ / "T.INT", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each pass takes the text up to the next CR LF and steps over the two characters. For
    // "AB\r\nC\r\n" start goes 0, 4, 7; 7 is the size, so the result is "AB" and "C" with no empty
    // record after the last line end. A bare CR LF does count as an empty record, and an empty
    // file gives no records.
    while (start < text.size()) {
      const std::size_t end = text.find("\r\n", start);
      EXPECT_NE(end, std::string::npos) << "record without CR LF";
      // The failure is already noted above. The unterminated remainder is kept as the last record
      // so that the caller's comparison still shows it, and the break is needed because end + 2
      // would wrap round from npos.
      if (end == std::string::npos) {
        lines.push_back(text.substr(start));
        break;
      }
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  // For writers that should produce exactly one record. With another number of records the test is
  // marked as failed but goes on: with none it gets an empty string, since front() on an empty
  // vector is undefined, and with several it gets the first.
  std::string one_card(const std::function<void(UnitTable&)>& write) {
    const auto lines = written(write);
    EXPECT_EQ(lines.size(), 1u);
    return lines.empty() ? std::string() : lines.front();
  }

  // Set in SetUp, before the test body runs; written() creates T.INT here anew on every call, so a
  // test can call it repeatedly.
  fs::path dir_;
};

// One record: how it is written, its exact text, and a check of what its reader gets back.
struct RecordCase {
  // Shown through SCOPED_TRACE, so a failure inside the shared loop can be traced to its record.
  const char* name;
  // Receives a table on which unit 7 is already open, and has to write to that unit and leave the
  // closing to written().
  std::function<void(UnitTable&)> write;
  std::string text;
  // Is given the card as it came from the file, not the expected text, so writer and reader are
  // tested against each other.
  std::function<void(const std::string&)> read_back;
};

// Checks a card by its two parts as read_card splits them: the two-character id and the rest. The
// rest comes back blank-filled to column 80, 78 characters after the id, hence the padding of the
// expected text. A failed ASSERT leaves this function alone; the calling test continues.
void expect_card(const std::string& card, const char* id, const std::string& rest) {
  std::string i, r;
  ASSERT_EQ(read_card(card, i, r), ReadStatus::ok);
  EXPECT_EQ(i, id);
  EXPECT_EQ(r, pad(rest, 78));
}

// The table of layouts. The lambdas capture nothing, so the returned cases do not depend on any
// local variable. The structures are filled by position, so a change in the order of their members
// changes what these braces mean. The read-back lambdas return void, which lets them use ASSERT.
std::vector<RecordCase> record_cases() {
  return {
      {"ID", [](UnitTable& u) { write_id_card(u, 7, "STORM DRAIN STUDY"); },
       pad("IDSTORM DRAIN STUDY", 62),
       [](const std::string& c) { expect_card(c, "ID", "STORM DRAIN STUDY"); }},
      {"IT",
       [](UnitTable& u) {
         // The last member, rest, is left empty; the card then ends with the 300 in column 32 and
         // has no trailing blanks.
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
         // The text after the numbers is returned blank-filled to 78 characters, although fewer
         // columns than that remain on the card after column 32.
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
         // The number ends in column 8. The expected text goes on with blanks behind it, and these
         // count, because the written card is compared character by character.
         EXPECT_EQ(in.JXMIN, 5);
         EXPECT_EQ(in.rest, pad("", 78));
       }},
      {"*G hours",
       [](UnitTable& u) {
         // The final 3 is the storm's position in the list of lengths, where the third entry is 24
         // hours; it has to agree with the 24 in the structure.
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
         // Position 6 selects the day form. "-DAY STORM " is as long as "-HR STORM  ", so the
         // fields behind it stay in the same columns and one reader serves both.
         write_g_record(u, 7, {100, 10, 12, 1234.5f, "AC", "MI", 2}, 6);
       },
       "*G 100-YR, 10-DAY STORM 12-SUBBASINS    1234.500 AC    LENGTHS IN MI   V-2",
       [](const std::string& c) {
         GRecord g;
         ASSERT_EQ(read_g_record(c, g), ReadStatus::ok);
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
         // The final argument chooses the units: 0 writes " FT" after the elevation, 1 writes " M
         // ".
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
         // " M " takes the same three columns as " FT", so the lag starts in column 37 in either
         // system.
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
         std::string LT, check;
         // read_lag_kind looks at columns 3 and 4 only: the letter after "*L" and the character
         // behind it. With the kind known, the matching reader can be applied to the whole card.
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
         // The land-use name fills 29 columns, blanks included, so the closing bracket and the
         // fields after it do not move with the length of the name.
         write_ln_land_use(u, 7, {" ", 9, std::string(LUNAME(9, 1)), 1, "DEV.", 160.0f, 25.0f});
       },
       "*LN LU = 9 (Res:   4-6 du/ac             ); CF = 1 (DEV.); A =  160.000 ( 25.0%)",
       [](const std::string& c) {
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
         // LT comes from column 3 and h.LU below from column 10. They are separate fields that
         // happen to hold the same letter in this record.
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
         // The units argument is left to its default, which gives the English decimals: 24.0 and
         // 35.5 with one place each, where the metric cases further down show more.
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
         BaCard ba;
         ASSERT_EQ(read_ba_card(c, ba), ReadStatus::ok);
         EXPECT_FLOAT_EQ(ba.area, 0.1f);
         EXPECT_EQ(ba.rest, pad("", 78));
       }},
      {"LU",
       [](UnitTable& u) {
         // The id takes two of the first eight columns, so the first value has six (3-8) and the
         // following ones eight each. Many of the cards here share this pattern, which is why the
         // first value is the first to run out of room.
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
         // The unit word is left empty on writing, because the writer derives it from the last two
         // arguments: 0, 0 gives FT, 0, 1 gives MI, 1, 0 gives M and 1, 1 gives KM. The first of
         // them also chooses between FPS and M/S.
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
         // The unit word is read as its full two columns, so metres come back as "M " with the
         // blank; a comparison with "M" would fail.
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
         // The capacity is part of a sentence, so the card is checked as plain text. The English
         // form rounds to one decimal, 22.685 to 22.7.
         expect_card(c, "*M", "  NOTE: FULL PIPE CAPACITY IS   22.7-CFS.");
       }},
      {"*M capacity cms", [](UnitTable& u) { write_m_capacity(u, 7, 0.6234f, 1); },
       "*M  NOTE: FULL PIPE CAPACITY IS  0.62-CMS.",
       [](const std::string& c) {
         // The metric form keeps two decimals, 0.6234 becoming 0.62, since one decimal would lose
         // much of so small a flow.
         expect_card(c, "*M", "  NOTE: FULL PIPE CAPACITY IS  0.62-CMS.");
       }},
      {"RD English",
       [](UnitTable& u) {
         write_rd_card(u, 7, {1000.0f, 0.01f, 0.013f, "CIRC", 2.0f, 0.0f}, 0);
       },
       "RD 1000.  0.0100   0.013            CIRC     2.0     0.0",
       [](const std::string& c) {
         // Columns 25-32 are blank between the third number and the section word, and CIRC stands
         // at the right end of its field, in columns 37-40. The reader returns the four letters
         // without the blanks before them.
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
         // The metric form writes this value with two decimals, 0.60, where the English one writes
         // 2.0; the reader takes both because the decimal point is in the text.
         EXPECT_FLOAT_EQ(rd.WD, 0.6f);
       }},
      {"RD bare", [](UnitTable& u) { write_rd_bare(u, 7); }, "RD",
       [](const std::string& c) {
         // A card of the two id letters alone still reads with status ok: blank number fields give
         // 0 and the section comes back as four blanks. An ok status therefore does not show that
         // the card held data.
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
         // Starts at a value the card cannot produce, so that the 0 checked at the end shows that
         // the reader really stored the blank field and did not just skip it.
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
         // RX is written with two decimals and RY, in the next case, with one; both go through
         // read_rx_ry_card.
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
         // With one decimal, 1250.0 exactly fills the six columns the id leaves to the first
         // value; a second decimal would not fit.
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
         RsCard rs;
         ASSERT_EQ(read_rs_card(c, rs), ReadStatus::ok);
         EXPECT_EQ(rs.steps, 1);
         // The word is returned as its whole eight-column field, so STOR keeps its four leading
         // blanks. The fourth field is returned as eight blanks although the card ends at column
         // 24.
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
         // Filled by position; the column list below follows the same order as the members.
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
         // The identifier is written and read at its full six columns, so "SB2" comes back with
         // three blanks added.
         EXPECT_EQ(s.CURID, "SB2   ");
         EXPECT_EQ(s.METRIC, 0);
       }},
      {"*! three-digit counters",
       [](UnitTable& u) {
         write_state_record(
             u, 7, {120, 8, 6, 100, 1, 0, 1234.567f, 999, 987.654f, 100, 101, 999, "C99999", 1});
       },
       "*!120 8 6100 1 0  1234.567999   987.654100101999  C99999  1",
       [](const std::string& c) {
         // With three-digit values the fields touch: 100101999 in columns 40-48 is 100, 101 and
         // 999, and 999 follows 1234.567 directly. The record can be split by column only, not at
         // blanks.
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
  for (const RecordCase& rc : record_cases()) {
    SCOPED_TRACE(rc.name);
    const std::string card = one_card(rc.write);
    EXPECT_EQ(card, rc.text);
    // Runs even when the text above differs, so one run reports both kinds of failure. An ASSERT
    // that fails in the lambda ends that lambda, and the loop goes on with the next record.
    rc.read_back(card);
  }
}

// Field positions of a few records, counted from the record table's columns.
TEST_F(IntFileTest, FieldsStandInTheirColumns) {
  struct Field {
    // Counted from 1. The width is not stated separately: it is the length of text, so blanks in
    // the expected text are checked too.
    std::size_t first;
    std::string text;
  };
  struct Case {
    const char* name;
    std::function<void(UnitTable&)> write;
    std::vector<Field> fields;
  };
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
         // 12.25 uses all five lag columns, 37-41, and "-HOURS" follows in column 42 without a
         // gap.
         write_s_record(u, 7, {1, 450, 12.25f}, 0);
       },
       {{11, "1"}, {22, "450"}, {25, " FT"}, {37, "12.25"}, {42, "-HOURS"}}},
      {"*LN land use",
       [](UnitTable& u) {
         // This name is exactly 29 characters long and needs no padding, unlike the one in the
         // "*I" case that follows.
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
         // 250.25 lies exactly halfway between two one-decimal values and is expected to go to the
         // even digit, 250.2 and not 250.3. Reach number 100 fills all three columns of its field.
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
         // 0.0045 needs six characters and the slope field has five, so the zero before the point
         // is dropped to keep the fourth decimal. A zero flow still shows the four decimals that
         // fit, "0.0000".
         write_lc_reach(u, 7, {3, "C", 150.0f, 0.0045f, 0.45f, 0.0f, 0.013f}, 1);
       },
       {{37, ".0045"}, {49, "0.450"}, {59, "0.0000"}}},
      {"*LC reach, metric estimate",
       [](UnitTable& u) {
         // 69 / 35.29 is 1.95523, which leaves room for four decimals in six columns: 1.9552. The
         // slope 0.01 has nothing in its fourth decimal and is written with three.
         write_lc_reach(u, 7, {4, "T", 0.5f, 0.01f, 0.0f, 69.0f / 35.29f, 0.0f}, 1);
       },
       {{37, "0.010"}, {49, "0.000"}, {59, "1.9552"}}},
      {"*LC reach, metric wide values",
       [](UnitTable& u) {
         // The larger the number, the fewer the decimals: 12.5 keeps two in its five columns and
         // 1234.5 one in its six.
         write_lc_reach(u, 7, {5, "R", 0.5f, 1.5f, 12.5f, 1234.5f, 0.0f}, 1);
       },
       {{37, "1.500"}, {49, "12.50"}, {59, "1234.5"}}},
      // An English estimate of 10000 cfs or more loses its decimal rather than its digits.
      {"*LC reach, large English flow",
       [](UnitTable& u) {
         // "12000.0" would take seven characters where the field has six; "12000." fits, so all
         // digits before the point survive.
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
         // Columns 49-50 belong to no field and are checked as blank; they separate the last
         // counter from the identifier.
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
      // EXPECT lets the remaining fields of the card be checked too, so a shift shows as a run of
      // failures from the first displaced column on.
      EXPECT_EQ(columns(card, f.first, f.text.size()), f.text) << "column " << f.first;
    }
  }
}

// Storm lengths 5 and 10 days give "-DAY STORM ", all others "-HR STORM  "; both forms read
// with the one reader.
TEST_F(IntFileTest, StormRecordTakesTheDayFormForFiveAndTenDays) {
  // Indexed by ILS - 1: positions 1 to 4 are lengths in hours, 5 and 6 are the lengths in days.
  const std::int32_t LSTAB[] = {6, 12, 24, 36, 5, 10};
  for (std::int32_t ILS = 1; ILS <= 6; ++ILS) {
    SCOPED_TRACE(ILS);
    const GRecord g{10, LSTAB[ILS - 1], 3, 2.5f, "SK", "KM", 2};
    const std::string card = one_card([&](UnitTable& u) { write_g_record(u, 7, g, ILS); });
    // Both forms are 11 characters, the shorter word being made up with a blank, so nothing after
    // column 24 moves.
    EXPECT_EQ(columns(card, 14, 11), ILS >= 5 ? "-DAY STORM " : "-HR STORM  ");
    GRecord back;
    ASSERT_EQ(read_g_record(card, back), ReadStatus::ok);
    EXPECT_EQ(back.IR, 10);
    // LS comes back as the bare number, 5 or 10 for the day storms; the unit is not part of it.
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
  SRecord s;
  // Here the lag has four columns and "-HOURS" begins in column 41, which the written form uses
  // for the last digit of the lag. The reader has to tell the two apart, or it would take the "-"
  // as part of the number.
  ASSERT_EQ(read_s_record("*S  ZONE =2,   ELEV =  0 FT,   LAG =0.50-HOURS", s), ReadStatus::ok);
  EXPECT_EQ(s.IZ, 2);
  EXPECT_FLOAT_EQ(s.TLAG, 0.5f);
  ASSERT_EQ(read_s_record("*S  ZONE =3,   ELEV =250 FT,   LAG =12.5-HOURS", s), ReadStatus::ok);
  EXPECT_EQ(s.IZ, 3);
  EXPECT_EQ(s.IE, 250);
  EXPECT_FLOAT_EQ(s.TLAG, 12.5f);

  // Starts at 7 so that the 0 shows that a blank field was stored as zero.
  std::int32_t NSB = 7;
  ASSERT_EQ(read_hc_card("HC", NSB), ReadStatus::ok);
  EXPECT_EQ(NSB, 0);

  std::string id, rest;
  ASSERT_EQ(read_card("PI", id, rest), ReadStatus::ok);
  EXPECT_EQ(id, "PI");
  EXPECT_EQ(rest, pad("", 78));
  // read_id takes the first two columns and does not read the fields behind them, so an incomplete
  // record still gives its id.
  ASSERT_EQ(read_id("*!  5 6 3", id), ReadStatus::ok);
  EXPECT_EQ(id, "*!");
  // Columns beyond 80 are not part of the card.
  ASSERT_EQ(read_card(pad("KKSB1", 80) + "EXTRA", id, rest), ReadStatus::ok);
  // 80 columns less the two of the id leave 78; EXTRA stands in columns 81-85 and is dropped.
  EXPECT_EQ(rest, pad("SB1", 78));

  BaCard ba;
  ASSERT_EQ(read_ba_card("BA  2.5900  SUBBASIN NOTE", ba), ReadStatus::ok);
  EXPECT_FLOAT_EQ(ba.area, 2.59f);
  // The area occupies columns 3-10, so the text begins in column 11 with its own two blanks and is
  // then filled up to 78 characters.
  EXPECT_EQ(ba.rest, pad("  SUBBASIN NOTE", 78));

  // A real field without a decimal point is a whole number under F8.0.
  ASSERT_EQ(read_ba_card("BA      12", ba), ReadStatus::ok);
  EXPECT_FLOAT_EQ(ba.area, 12.0f);

  std::string LT, check;
  ASSERT_EQ(read_lag_kind("*L* comment", LT, check), ReadStatus::ok);
  EXPECT_EQ(LT, "*");
  EXPECT_EQ(check, " ");
  ASSERT_EQ(read_lag_kind("*LN*", LT, check), ReadStatus::ok);
  EXPECT_EQ(LT, "N");
  EXPECT_EQ(check, "*");
  LnLandUse lu;
  // The short record reads as ok although its number fields are blank. Code that uses the numbers
  // therefore has to look at check as well as at the status.
  ASSERT_EQ(read_ln_land_use("*LN*", lu), ReadStatus::ok);
  EXPECT_EQ(lu.check, "*");
}

// A value too wide for its field is written as asterisks, and the card then does not read
// back.
TEST_F(IntFileTest, ValuesTooWideBecomeAsterisksThatDoNotRead) {
  struct Case {
    const char* name;
    std::function<void(UnitTable&)> write;
    std::size_t first, width;  // the field that overflows
    std::function<ReadStatus(const std::string&)> read;
  };
  // A state that fits every field. The cases below copy it and enlarge one counter, so that the
  // asterisks and the failed read can be put down to that field. The lambdas refer to it by
  // reference, so it has to stay declared before the table and in the same scope.
  const StateRecord state{5, 6, 3, 5, 0, 1, 12.5f, 2, 4.25f, 2, 0, 0, "SB2", 0};
  const auto read_state = [](const std::string& c) {
    StateRecord s;
    return read_state_record(c, s);
  };
  const auto read_g = [](const std::string& c) {
    GRecord g;
    return read_g_record(c, g);
  };
  const Case cases[] = {
      {"*! NS 1000",
       [&](UnitTable& u) {
         // Works on a copy, so the enlarged counter does not carry over into the next case. 1000
         // needs four digits where the field has three.
         StateRecord s = state;
         s.NS = 1000;
         write_state_record(u, 7, s);
       },
       3, 3, read_state},
      {"*! NMIN 1000",
       [&](UnitTable& u) {
         StateRecord s = state;
         s.NMIN = 1000;
         write_state_record(u, 7, s);
       },
       10, 3, read_state},
      {"*! NHYD 1000",
       [&](UnitTable& u) {
         StateRecord s = state;
         s.NHYD = 1000;
         write_state_record(u, 7, s);
       },
       27, 3, read_state},
      {"*! NCOMB 1000",
       [&](UnitTable& u) {
         StateRecord s = state;
         s.NCOMB = 1000;
         write_state_record(u, 7, s);
       },
       43, 3, read_state},
      {"*G NS 100",
       [](UnitTable& u) {
         // This count has only two columns, so 100 is already too much, while the number in
         // columns 4-6 of the same record still takes 100.
         write_g_record(u, 7, {100, 24, 100, 12.5f, "SM", "FT", 1}, 3);
       },
       25, 2, read_g},
      {"*G IR 1000",
       [](UnitTable& u) {
         write_g_record(u, 7, {1000, 24, 5, 12.5f, "SM", "FT", 1}, 3);
       },
       4, 3, read_g},
      {"IT NMIN 1000000",
       [](UnitTable& u) {
         // Seven digits against the six columns that the id leaves to the first number.
         write_it_card(u, 7, {1000000, 5, "JAN", 94, 1, 300, ""});
       },
       3, 6,
       [](const std::string& c) {
         ItCard it;
         return read_it_card(c, it);
       }},
      {"*S elevation 1000",
       [](UnitTable& u) {
         write_s_record(u, 7, {3, 1000, 0.5f}, 0);
       },
       22, 3,
       [](const std::string& c) {
         SRecord s;
         return read_s_record(c, s);
       }},
      {"*S lag 100 hours",
       [](UnitTable& u) {
         // Written with two decimals, 100.00 is six characters in a field of five; 99.99 is the
         // largest lag that fits.
         write_s_record(u, 7, {3, 100, 100.0f}, 0);
       },
       37, 5,
       [](const std::string& c) {
         SRecord s;
         return read_s_record(c, s);
       }},
      {"*I area 10000",
       [](UnitTable& u) {
         // With three decimals 10000.000 takes nine characters and the field has eight. The limit
         // is 9999.999.
         write_i_record(u, 7, {9, std::string(LUNAME(9, 1)), "C", 10000, 100});
       },
       59, 8,
       [](const std::string& c) {
         IRecord r;
         return read_i_record(c, r);
       }},
      {"BA 1000", [](UnitTable& u) { write_ba_card(u, 7, 1000.0f); }, 3, 8,
       [](const std::string& c) {
         // The area has five decimals in eight columns, so 1000.00000, ten characters long, is
         // well beyond the field.
         BaCard ba;
         return read_ba_card(c, ba);
       }},
      {"HC 1000000", [](UnitTable& u) { write_hc_card(u, 7, 1000000); }, 3, 6,
       [](const std::string& c) {
         std::int32_t NSB = 0;
         return read_hc_card(c, NSB);
       }},
      {"pond SV 10000",
       [](UnitTable& u) {
         // The plain SV form is chosen directly here; its first field has six columns and one
         // decimal, and 10000.0 needs seven characters. The test of the variants further down
         // shows the wide form that avoids this.
         const float v[10] = {10000, 0, 0, 0, 0, 0, 0, 0, 0, 0};
         write_table_card(u, 7, TableCard::SV, v);
       },
       3, 6,
       [](const std::string& c) {
         std::array<float, 10> v{};
         return read_table_card(c, v);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string card = one_card(c.write);
    // The whole width of the field has to be asterisks, so no digits remain that could be read as
    // a smaller, plausible number.
    EXPECT_EQ(columns(card, c.first, c.width), std::string(c.width, '*'));
    EXPECT_EQ(c.read(card), ReadStatus::bad_field);
  }
}

// A card that does not read leaves the reader's structure as it was.
TEST(IntFileRead, ACardThatDoesNotReadChangesNothing) {
  StateRecord s;
  s.NS = 4;
  s.CURID = "OLD   ";
  // The asterisks stand in the first field, and the fields behind them are readable: IRI would be
  // 6 and the identifier SB2. That both keep their earlier values shows that nothing is stored
  // piecemeal.
  EXPECT_EQ(read_state_record("*!*** 6 3  5 0 1    12.500  2     4.250  2  0  0  SB2     0", s),
            ReadStatus::bad_field);
  EXPECT_EQ(s.NS, 4);
  EXPECT_EQ(s.IRI, 0);
  EXPECT_EQ(s.CURID, "OLD   ");

  GRecord g;
  g.IR = 25;
  // The letters O in "1OO" make the field unreadable. The area label further on is valid, yet
  // stays at its two initial blanks.
  EXPECT_EQ(read_g_record("*G 1OO-YR, 24-HR STORM   5-SUBBASINS      12.500 SM", g),
            ReadStatus::bad_field);
  EXPECT_EQ(g.IR, 25);
  EXPECT_EQ(g.area_label, "  ");
}

// Modified Puls cards take their wide variant on the card's own first value.
TEST_F(IntFileTest, TableCardsTakeTheirVariantFromTheFirstValue) {
  struct Case {
    // Found by passing the same first value to the choosing function, as a caller would do before
    // writing the card.
    TableCard card;
    float first;
    std::string text;  // the card's first field, columns 1-8
  };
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
  // The limits themselves already take the wide form: 10000 for volumes and English flows, 1000
  // for metric flows, which carry one decimal more and so fill the six columns sooner.
  EXPECT_EQ(puls_volume_card(10000), TableCard::SV_wide);
  EXPECT_EQ(puls_discharge_card(10000, 0), TableCard::SQ_wide);
  EXPECT_EQ(puls_discharge_card(1000, 1), TableCard::SQ_metric_wide);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Apart from the first, the values are small enough for any variant. The 9.5 at the end shows
    // that the last field, columns 73-80, is read from its proper place.
    const float values[10] = {c.first, 1, 2, 3, 4, 5, 6, 7, 8, 9.5f};
    const std::string card =
        one_card([&](UnitTable& u) { write_table_card(u, 7, c.card, values); });
    // Ten values at eight columns each, the id being counted in the first eight.
    EXPECT_EQ(card.size(), 80u);
    EXPECT_EQ(columns(card, 1, 8), c.text);
    std::array<float, 10> back{};
    ASSERT_EQ(read_table_card(card, back), ReadStatus::ok);
    // One decimal may move a value by up to 0.05 and the last 0.001 allows for float error. It is
    // needed for forms that keep one decimal or none; the values used here come back closer than
    // that.
    EXPECT_NEAR(back[0], c.first, 0.051f);
    EXPECT_FLOAT_EQ(back[1], 1.0f);
    EXPECT_FLOAT_EQ(back[9], 9.5f);
  }
}

TEST_F(IntFileTest, TableCardsWriteTheirTenValues) {
  const float v[10] = {0, 10, 25.5f, 40, 60, 85, 110, 140, 175, 9999.9f};
  // The second value, 1000.00, would not fit six columns but has eight, so the narrow form still
  // holds it. Only the first value is squeezed by the id, which is why the variant depends on that
  // one alone.
  const float q[10] = {999.99f, 1000, 0, 0, 0, 0, 0, 0, 0, 0};
  const auto lines = written([&](UnitTable& u) {
    write_table_card(u, 7, TableCard::SV, v);
    write_table_card(u, 7, TableCard::SQ_metric, q);
  });
  // Fatal, because the lines are indexed directly below.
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
  const std::vector<std::string> expected = {
      "*M",
      "*M WARNING: INCOMPLETE BRIEF MUSKINGUM CUNGE PIPE DATA.",
      "*M PIPE CAPACITY COMPUTATION NOT CONDUCTED.",
      "*M  HYDROGRAPHS SUBSTANTIALLY EXCEEDING THIS CAPACITY SHOULD BE ROUTED USING",
      "*M  OTHER METHODS SUCH AS MODIFIED PULS FOR PIPE AND OVERFLOW (STREET) SYSTEMS.",
  };
  // Compares the whole list, so order and number of lines count as well as their text. The blank
  // note is the bare id with no trailing blanks.
  EXPECT_EQ(lines, expected);
}

// Texts are cut to their field or padded with blanks, never right-justified.
TEST_F(IntFileTest, TextsFillTheirFieldsFromTheLeft) {
  // The name field has six columns; the last two letters are dropped without any error.
  EXPECT_EQ(one_card([](UnitTable& u) { write_kk_card(u, 7, "ABCDEFGH"); }), "KKABCDEF");
  EXPECT_EQ(one_card([](UnitTable& u) { write_kk_card(u, 7, "A"); }), "KKA     ");
  // A title has 60 columns after the id, so ten of the 70 letters are lost.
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
  const char* ids[] = {"ID", "ID", "ID", "IT", "IO", "*D", "IN", "*G", "KK"};
  ASSERT_EQ(lines.size(), 9u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string id;
    // Stops the test at the first record without a readable id, since id would otherwise be
    // compared without having been set by this read.
    ASSERT_EQ(read_id(lines[i], id), ReadStatus::ok);
    EXPECT_EQ(id, ids[i]) << i;
  }
  ItCard it;
  // Index 3 is the IT card, after the three titles; index 7 below is the storm record. Adding a
  // record to the header above shifts both.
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
