// Free-form list input as the batch run reads its parameters: the argument record and the
// comma line that follows it.
#include "listread.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace talwen {
namespace {

// Test names from the `name` member of a case.
struct CaseName {
  // GoogleTest builds the full test name from this, so names must be unique within an
  // instantiation and hold only letters, digits and underscores. Being a template, it serves both
  // case types below.
  template <typename T>
  std::string operator()(const ::testing::TestParamInfo<T>& p) const {
    return p.param.name;
  }
};

// Blanks up to column 41, then nine commas, one for each parameter. After 'DEMO' alone, the first
// comma ends that value and the other eight leave the remaining items empty, so the list is
// complete without a third record.
const std::string kCommaLine = std::string(41, ' ') + ",,,,,,,,,";

// The nine batch parameters with their defaults.
struct Parameters {
  // A value that is read gets padded to ten characters, so a bare "?" afterwards means that the
  // item was left alone.
  std::string IN1 = "?";
  std::string OUT1 = std::string(10, ' ');
  std::string SWS = "N", SWSRU = "Y", SWSLU = "Y";
  std::int32_t IR = 0, LS = 0;
  float TBA = 0.0f;
  std::string METOUT = "E";
  // One flag per target, in the order of the target list below.
  std::array<bool, 9> given{};
};

// Feeds the records one at a time and reports the end once they are used up. The targets point
// into p, so whatever was stored before a failure can be seen by the caller.
ReadStatus read_parameters(const std::vector<std::string>& records, Parameters& p) {
  std::size_t k = 0;
  const RecordSource next = [&](std::string& r) {
    if (k == records.size()) return false;
    r = records[k++];
    return true;
  };
  // Position is the only link between a value and its variable: the sixth value goes to IR because
  // IR stands sixth here. The number after a text is the length it is cut or padded to.
  const std::array<Target, 9> targets = {Text{&p.IN1, 10},
                                         Text{&p.OUT1, 10},
                                         Text{&p.SWS, 1},
                                         Text{&p.SWSRU, 1},
                                         Text{&p.SWSLU, 1},
                                         &p.IR,
                                         &p.LS,
                                         &p.TBA,
                                         Text{&p.METOUT, 1}};
  return read_list(next, targets, p.given);
}

// The argument padded to 50 characters, as the scratch file holds it.
std::vector<std::string> argument(const std::string& text) {
  // The blanks added here also end a value written without quotes, but inside an unclosed
  // apostrophe they become part of the text.
  std::string a = text;
  a.resize(50, ' ');
  return {a, kCommaLine};
}

struct ListCase {
  const char* name;
  std::string argument;
  std::string IN1, OUT1, SWS, SWSRU, SWSLU;
  std::int32_t IR, LS;
  float TBA;
  std::string METOUT;
};

// GoogleTest finds this by the type of its argument and prints the name instead of the bytes of
// the struct.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class BatchList : public ::testing::TestWithParam<ListCase> {};

TEST_P(BatchList, ReadsTheItemsAndKeepsTheDefaultsOfEmptyOnes) {
  const ListCase& c = GetParam();
  Parameters p;
  // Stops here on failure, since the comparisons below mean nothing after an incomplete read.
  ASSERT_EQ(read_parameters(argument(c.argument), p), ReadStatus::ok);
  EXPECT_EQ(p.IN1, c.IN1);
  EXPECT_EQ(p.OUT1, c.OUT1);
  EXPECT_EQ(p.SWS, c.SWS);
  EXPECT_EQ(p.SWSRU, c.SWSRU);
  EXPECT_EQ(p.SWSLU, c.SWSLU);
  EXPECT_EQ(p.IR, c.IR);
  EXPECT_EQ(p.LS, c.LS);
  EXPECT_FLOAT_EQ(p.TBA, c.TBA);
  EXPECT_EQ(p.METOUT, c.METOUT);
}

const std::string B10(10, ' ');

// Empty places keep their defaults: in 'DEMO',,'Y',,,100 the 100 is the sixth value and becomes
// IR. Blanks around a comma belong to that one separator, while blanks alone separate too. A slash
// ends the list, so the 'Y' behind it is ignored and SWS stays "N". A text that is too long keeps
// its left part, unlike a wide A field in a fixed layout, which keeps its right part.
INSTANTIATE_TEST_SUITE_P(
    Lists, BatchList,
    ::testing::Values(
        ListCase{"NameAlone", "'DEMO'", "DEMO      ", B10, "N", "Y", "Y", 0, 0, 0.0f, "E"},
        ListCase{"OutputsAndMetric", "'DEMO','RUN2','Y',,,,,,'M'", "DEMO      ", "RUN2      ", "Y",
                 "Y", "Y", 0, 0, 0.0f, "M"},
        ListCase{"RecurrenceOverride", "'DEMO',,'Y',,,100", "DEMO      ", B10, "Y", "Y", "Y", 100,
                 0, 0.0f, "E"},
        ListCase{"AllNine", "'A','B','Y','N','N',25,36,12.5,'S'", "A         ", "B         ", "Y",
                 "N", "N", 25, 36, 12.5f, "S"},
        ListCase{"BlanksAroundCommas", " 'DEMO' ,  'RUN2' , 'Y' ", "DEMO      ", "RUN2      ", "Y",
                 "Y", "Y", 0, 0, 0.0f, "E"},
        ListCase{"BlanksSeparateToo", "'DEMO' 'RUN2'", "DEMO      ", "RUN2      ", "N", "Y", "Y", 0,
                 0, 0.0f, "E"},
        ListCase{"TrailingComma", "'DEMO',", "DEMO      ", B10, "N", "Y", "Y", 0, 0, 0.0f, "E"},
        ListCase{"SlashEndsTheList", "'DEMO','X'/,'Y'", "DEMO      ", "X         ", "N", "Y", "Y",
                 0, 0, 0.0f, "E"},
        ListCase{"PlainTextValues", "DEMO,RUN2,Y", "DEMO      ", "RUN2      ", "Y", "Y", "Y", 0, 0,
                 0.0f, "E"},
        ListCase{"LongNameIsCutOnTheRight", "'ABCDEFGHIJKL'", "ABCDEFGHIJ", B10, "N", "Y", "Y", 0,
                 0, 0.0f, "E"},
        ListCase{"QuotationMarksAndDoubledApostrophe", "\"D'X\",'O''K'", "D'X       ", "O'K       ",
                 "N", "Y", "Y", 0, 0, 0.0f, "E"},
        ListCase{"SignedNumbersAndExponent", "'D',,,,,+5,-6,1.5E2", "D         ", B10, "N", "Y",
                 "Y", 5, -6, 150.0f, "E"},
        ListCase{"RealWithoutPointAndDExponent", "'D',,,,,,,2D1", "D         ", B10, "N", "Y", "Y",
                 0, 0, 20.0f, "E"},
        ListCase{"EmptyFirstValueKeepsItsValue", ",'RUN2'", "?", "RUN2      ", "N", "Y", "Y", 0, 0,
                 0.0f, "E"}),
    CaseName());

TEST(ListRead, ReportsWhichItemsWereGiven) {
  Parameters p;
  ASSERT_EQ(read_parameters(argument("'DEMO',,'Y',,,100"), p), ReadStatus::ok);
  // Items 1, 3 and 6 were given. The flags tell an omitted item from one that was given a value
  // equal to its default.
  const std::array<bool, 9> expected = {true, false, true, false, false, true, false, false, false};
  EXPECT_EQ(p.given, expected);

  Parameters q;
  // An empty argument is still a complete list, because the comma line supplies nine empty items.
  ASSERT_EQ(read_parameters(argument(""), q), ReadStatus::ok);
  EXPECT_FALSE(q.given[0]);
  EXPECT_EQ(q.IN1, "?");
}

struct BadCase {
  const char* name;
  // Whole records instead of an argument, so that a case can leave out the comma line or have no
  // records at all.
  std::vector<std::string> records;
  ReadStatus status;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadList : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadList, EndsWithAStatusAndNeverOverruns) {
  Parameters p;
  EXPECT_EQ(read_parameters(GetParam().records, p), GetParam().status);
}

// Digits in apostrophes are text and do not count as a number, and an integer takes no decimal
// point. The unclosed apostrophe swallows the comma line as text and then runs out of records, so
// it ends as end_of_file and not as a bad field.
INSTANTIATE_TEST_SUITE_P(
    Lists, BadList,
    ::testing::Values(
        BadCase{"LetterInAnInteger", argument("'D',,,,,X"), ReadStatus::bad_field},
        BadCase{"PointInAnInteger", argument("'D',,,,,100."), ReadStatus::bad_field},
        BadCase{"IntegerTooLarge", argument("'D',,,,,99999999999"), ReadStatus::bad_field},
        BadCase{"TextInANumber", argument("'D',,,,,'5'"), ReadStatus::bad_field},
        BadCase{"BrokenExponent", argument("'D',,,,,,,1.5E"), ReadStatus::bad_field},
        BadCase{"RealOutOfRange", argument("'D',,,,,,,1E99"), ReadStatus::bad_field},
        BadCase{"TextRightAfterTheClosingApostrophe", argument("'D'X"), ReadStatus::bad_field},
        BadCase{"UnclosedApostrophe", argument("'DEMO"), ReadStatus::end_of_file},
        BadCase{"RecordsEndBeforeTheList", {"'A','B'"}, ReadStatus::end_of_file},
        BadCase{"NoRecords", {}, ReadStatus::end_of_file}),
    CaseName());

// Values are stored as they are read, not all together at the end. The X stands sixth, so both
// names are already in place and IR keeps its default.
TEST(ListRead, ValuesBeforeABadOneAreKept) {
  Parameters p;
  ASSERT_EQ(read_parameters(argument("'DEMO','RUN2',,,,X"), p), ReadStatus::bad_field);
  EXPECT_EQ(p.IN1, "DEMO      ");
  EXPECT_EQ(p.OUT1, "RUN2      ");
  EXPECT_EQ(p.IR, 0);
}

TEST(ListRead, ATextValueGoesOnInTheNextRecord) {
  Parameters p;
  // The two pieces join without a blank because the first record is passed unpadded. The slash
  // completes the list, so no comma line is needed.
  ASSERT_EQ(read_parameters({"'DE", "MO'/"}, p), ReadStatus::ok);
  EXPECT_EQ(p.IN1, "DEMO      ");
}

}  // namespace
}  // namespace talwen
