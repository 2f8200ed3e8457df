// Card fields that take other decimals in their columns: more where the layout would drop
// digits, fewer where a value would not fit.
#include "cardfit.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "dialogue.hpp"

namespace talwen {
namespace {

// One value written through a one-field layout. `fits` is the expected return value of
// format_card; a value that does not fit still yields a record, with asterisks in the field.
struct FitCase {
  const char* layout;
  float value;
  Decimals rule;
  const char* record;
  bool fits;
};

TEST(FormatCard, ChoosesTheDecimalsOfEachField) {
  const FitCase cases[] = {
      {R"(("RM",F8.1))", 0.2f, Decimals::hold, "RM     0.2", true},
      {R"(("RM",F8.1))", 0.25f, Decimals::hold, "RM    0.25", true},
      {R"(("RD",F8.4))", 0.00025f, Decimals::hold, "RD 0.00025", true},
      {R"(("RD",F8.1))", 13.0f / 12.0f, Decimals::hold, "RD1.083333", true},
      {R"(("SV",F6.0))", 12000.0f, Decimals::hold, "SV12000.", true},
      {R"(("SV",F6.1))", 12000.0f, Decimals::hold, "SV******", false},
      // A value that is not finite is no number that a card can hold.
      {R"(("RD",F6.0))", std::numeric_limits<float>::infinity(), Decimals::hold, "RD   Inf", false},
      {R"(("RC",F8.0))", std::numeric_limits<float>::infinity(), Decimals::hold, "RCInfinity",
       false},
      {R"(("RM",F8.2))", std::numeric_limits<float>::quiet_NaN(), Decimals::hold, "RM     NaN",
       false},
      {R"(("SA",F6.2))", 1000.0f, Decimals::fit, "SA1000.0", true},
      {R"(("SV",F6.1))", 10000.0f, Decimals::fit, "SV10000.", true},
      {R"(("RX",F6.2))", -100.0f, Decimals::fit, "RX-100.0", true},
      {R"(("SQ",F6.0))", 123456.0f, Decimals::fit, "SQ123456", true},
      {R"(("SQ",F6.0))", 1234567.0f, Decimals::fit, "SQ******", false},
      // Without the point a half rounds to even, as the fields with a point do.
      {R"(("SQ",F6.0))", 352896.5f, Decimals::fit, "SQ352896", true},
      {R"(("SQ",F6.0))", 352897.5f, Decimals::fit, "SQ352898", true},
      {R"(("SQ",F6.0))", -99998.5f, Decimals::fit, "SQ-99998", true},
      {R"(("SE",F6.1))", 12.34f, Decimals::fit, "SE  12.3", true},
  };
  for (const FitCase& c : cases) {
    std::vector<std::string> records;
    const Value values[] = {c.value};
    EXPECT_EQ(format_card(Layout(c.layout), values, c.rule, records), c.fits) << c.layout;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], c.record) << c.layout << " " << c.value;
  }
}

TEST(FormatCard, ContinuesOnANewRecordAndEndsAtTheFirstFieldWithoutAValue) {
  std::vector<std::string> records;
  const Value values[] = {1.0f, 2.0f, 3.0f};
  // Three values for two fields start the layout again, text included, on a second record. That
  // record stops before the F8.1, which has no value left.
  format_card(Layout(R"(("SQ",F6.1,F8.1))"), values, Decimals::fit, records);
  EXPECT_EQ(records, (std::vector<std::string>{"SQ   1.0     2.0", "SQ   3.0"}));
  const Value note[] = {22.7f};
  // Text after the last value is still written, here "-CFS.". The vector is used again without
  // clearing: format_card replaces its contents.
  format_card(Layout(R"(("* NOTE: ",F6.1,"-CFS."))"), note, Decimals::fit, records);
  EXPECT_EQ(records, (std::vector<std::string>{"* NOTE:   22.7-CFS."}));
}

// A card of generation that would carry asterisks, Inf or NaN is not written at all: the
// caller reports the card by its identifier. A card written at entry keeps its digits but
// never an infinity either.
TEST(WriteCard, ValueThatCannotStandInItsColumnsIsNotWritten) {
  struct Case {
    float value;
    Decimals rule;
  };
  const Case cases[] = {
      {123456789.0f, Decimals::fit},
      {std::numeric_limits<float>::infinity(), Decimals::fit},
      {-std::numeric_limits<float>::infinity(), Decimals::fit},
      {std::numeric_limits<float>::quiet_NaN(), Decimals::fit},
      {std::numeric_limits<float>::infinity(), Decimals::hold},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    UnitTable units(dir.path());
    ASSERT_TRUE(units.open(6, "CARDS.DAT", OpenStatus::new_file));
    const Value values[] = {2.0f, 1.0f, c.value};
    try {
      write_card(units, 6, Layout(R"(("SQ",F6.0,F8.1))"), values, c.rule);
      ADD_FAILURE() << c.value << " was written";
    } catch (const ValueOutOfRange& e) {
      EXPECT_EQ(e.id(), "SQ");
      EXPECT_EQ(e.unit(), 6);
    }
    units.close_all();
    EXPECT_EQ(testing::read_file(dir / "CARDS.DAT"), "") << c.value;
  }
}

}  // namespace
}  // namespace talwen
