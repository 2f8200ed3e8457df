// The benchmark's generated projects: every record reads back with its reader, in the order
// of an intermediate file, with values that a batch generation takes without a fatal error,
// a lag warning or an area warning (zones, elevations, lags, combine counts, area total).
#include "genproject.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>

#include "intfile.hpp"

namespace talwen {
namespace {

namespace fs = std::filesystem;

class GenProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("talwen_genproject_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

// Reads the next record of unit 7 and checks its identifier.
std::string next(UnitTable& units, std::string_view id) {
  std::string record;
  EXPECT_EQ(units.read(7, record), UnitRead::ok);
  EXPECT_EQ(record.substr(0, 2), id) << record;
  return record;
}

TEST_F(GenProjectTest, ReadsBackAsAProjectThatGeneratesWithoutWarnings) {
  for (const std::int32_t N : {1, 2, 3, 10, 100, 999}) {
    SCOPED_TRACE("N = " + std::to_string(N));
    const GeneratedProject project = generate_project_file(dir_, "BIG", N);
    UnitTable units(dir_);
    ASSERT_TRUE(units.open(7, "BIG.INT", OpenStatus::old_file));

    for (int i = 0; i < 3; ++i) next(units, "ID");
    ItCard it;
    EXPECT_EQ(read_it_card(next(units, "IT"), it), ReadStatus::ok);
    EXPECT_EQ(it.NMIN, 2);
    EXPECT_EQ(it.NQ, 1000);
    next(units, "IO");
    InCard in;
    EXPECT_EQ(read_in_card(next(units, "IN"), in), ReadStatus::ok);
    GRecord g;
    ASSERT_EQ(read_g_record(next(units, "*G"), g), ReadStatus::ok);
    EXPECT_EQ(g.IR, 100);
    EXPECT_EQ(g.LS, 24);
    EXPECT_EQ(g.area_label, "SM");
    EXPECT_EQ(g.length_label, "FT");
    EXPECT_EQ(g.IVER, 2);

    // Counted as COMB counts them: a combine takes no more than are outstanding and no
    // more than its one-digit form field holds, and it needs two subbasins at least.
    std::int32_t operations = 0, subbasins = 0, outstanding = 0;
    float SUMA = 0;
    std::string record;
    for (;;) {
      ASSERT_EQ(units.read(7, record), UnitRead::ok);
      if (record.substr(0, 2) == "ZZ") break;
      ASSERT_EQ(record.substr(0, 2), "KK") << record;
      ++operations;
      ASSERT_EQ(units.read(7, record), UnitRead::ok);
      if (record.substr(0, 2) == "HC") {
        std::int32_t NSB = 0;
        ASSERT_EQ(read_hc_card(record, NSB), ReadStatus::ok);
        EXPECT_GE(subbasins, 2);
        EXPECT_GE(NSB, 2);
        EXPECT_LE(NSB, outstanding);
        EXPECT_LE(NSB, 9);
        outstanding -= NSB - 1;
        continue;
      }
      ASSERT_EQ(record.substr(0, 2), "KM") << record;
      SRecord s;
      ASSERT_EQ(read_s_record(next(units, "*S"), s), ReadStatus::ok);
      EXPECT_GE(s.IZ, 1);
      EXPECT_LE(s.IZ, 3);
      if (s.IZ == 3) {
        EXPECT_GE(s.IE, 100);
        EXPECT_LE(s.IE, 500);
      }
      EXPECT_GE(s.TLAG * 60, 5.0f);  // MINLAG, minutes
      EXPECT_LE(s.TLAG, 3.0f);       // MAXLAG of a 24-hour storm with version 2
      BaCard ba;
      ASSERT_EQ(read_ba_card(next(units, "BA"), ba), ReadStatus::ok);
      EXPECT_GT(ba.area, 0.0f);
      LuCard lu;
      ASSERT_EQ(read_lu_card(next(units, "LU"), lu), ReadStatus::ok);
      EXPECT_FLOAT_EQ(lu.INLOSS, 0.10f);
      EXPECT_GT(lu.SIR, 0.0f);  // a 0 would fall back to the averages of II
      EXPECT_GT(lu.XIMP, 0.0f);
      SUMA += ba.area;
      ++subbasins;
      ++outstanding;
    }
    EXPECT_EQ(units.read(7, record), UnitRead::end_of_file);

    EXPECT_EQ(operations, N);
    EXPECT_EQ(subbasins, project.subbasins);
    EXPECT_EQ(operations - subbasins, project.combines);
    EXPECT_EQ(g.NS, std::min(subbasins, kMaxExpectedSubbasins));
    EXPECT_FLOAT_EQ(g.TBA, project.total_area);
    EXPECT_LT(std::fabs(SUMA - g.TBA), 0.01f);  // the end checks' area test passes
  }
}

}  // namespace
}  // namespace talwen
