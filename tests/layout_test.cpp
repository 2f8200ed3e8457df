/*
 * Checks a fixed-column layout from three sides: the text parsed into descriptors, values written
 * through it as records, and records read back through it into variables. Cases mostly sit in
 * tables that a loop runs under SCOPED_TRACE, so a failure names its layout. Three kinds of
 * trouble are kept apart: malformed layout text throws std::invalid_argument on construction, a
 * value or target that does not match its field throws std::logic_error on use, and bad record
 * data comes back as a ReadStatus. Comment editing adds an overflow flag to the written records
 * instead of throwing.
 */
#include "layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace talwen {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// ---------------------------------------------------------------------------------------
// Writing

struct WriteCase {
  // A view, not a copy: the characters must outlive the case, as those of a string literal do.
  std::string_view layout;
  std::vector<Value> values;
  std::vector<std::string> lines;
};

// Layouts, values and the records gfortran writes for them.
const std::vector<WriteCase>& gfortran_table() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid. The included data is pasted in as initialisers and must therefore be a
  // comma-separated list of braced WriteCase entries.
  static const std::vector<WriteCase> table = {
#include "data/layout/write_table.inc"
  };
  return table;
}

TEST(LayoutWrite, WritesWhatGfortranWrites) {
  for (const WriteCase& c : gfortran_table()) {
    SCOPED_TRACE(c.layout);
    const Layout layout(c.layout);
    const Records r = format(layout, std::span<const Value>(c.values));
    EXPECT_EQ(r.lines, c.lines);
    EXPECT_FALSE(r.stay_on_line);
  }
}

// The mark must set the flag on the parsed layout and on the written records, yet add nothing to
// the text. Each case therefore pairs a marked layout with the same layout without the mark and
// expects equal lines.
TEST(LayoutWrite, TrailingBackslashKeepsTheLastLineOpen) {
  struct Case {
    std::string_view with_mark;
    std::string_view without;
    std::vector<Value> values;
  };
  // The mark is tried directly after a literal, after a comma, between blanks, after a slash and
  // alone in the parentheses. A doubled quotation mark inside a literal stands for one such
  // character and does not end the literal.
  const std::vector<Case> cases = {
      {R"((" Enter name of old intermediate file name"/" (include "".INT"" extension): "\))",
       R"((" Enter name of old intermediate file name"/" (include "".INT"" extension): "))",
       {}},
      {R"((2X,A1,8X,"enter ""1"" and press return to redo: ",\))",
       R"((2X,A1,8X,"enter ""1"" and press return to redo: "))",
       {"|"}},
      {R"(("LAG",F7.2 \ ))", R"(("LAG",F7.2))", {1.5f}},
      {R"(("a"/\))", R"(("a"/))", {}},
      {R"((\))", R"(())", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.with_mark);
    const Layout marked(c.with_mark);
    const Layout plain(c.without);
    EXPECT_TRUE(marked.stays_on_line());
    EXPECT_FALSE(plain.stays_on_line());
    const Records r = format(marked, std::span<const Value>(c.values));
    EXPECT_TRUE(r.stay_on_line);
    EXPECT_EQ(r.lines, format(plain, std::span<const Value>(c.values)).lines);
  }
}

// Going from three lines to one shows that old lines are dropped, and going back to three that the
// shrunken object can grow again. Were the lines merely overwritten, "second line" and "third"
// would still follow "x 7".
TEST(LayoutWrite, ReusedRecordsHoldOnlyTheNewResult) {
  const Layout three(R"(("first line"/"second line"/"third"))");
  const Layout one(R"(("x",I2))");
  Records out;
  format_into(three, {}, out);
  // Taken before the second call, because the comparison below needs the address that the first
  // result used. It holds only while the first string object itself stays in place.
  const char* kept = out.lines[0].data();
  const Value v[] = {7};
  format_into(one, v, out);
  EXPECT_EQ(out.lines, (std::vector<std::string>{"x 7"}));
  EXPECT_EQ(out.lines[0].data(), kept);  // the line's buffer was reused
  format_into(three, {}, out);
  EXPECT_EQ(out.lines, (std::vector<std::string>{"first line", "second line", "third"}));
}

// Kinds are never converted: the integer 3 is refused by F5.2 although it could be shown as 3.00,
// and the text "12" is refused by I3. In the last case "SUB1" satisfies A6 before 2.0 meets I2, so
// the check has to reach later fields too.
TEST(LayoutWrite, ValueOfTheWrongKindIsAProgrammingError) {
  struct Case {
    std::string_view layout;
    std::vector<Value> values;
  };
  const std::vector<Case> cases = {
      {"(I3)", {1.5f}},
      {"(I3)", {"12"}},
      {"(F5.2)", {3}},
      {"(F5.2)", {"1.5"}},
      {"(A3)", {3}},
      {"(A3)", {1.5f}},
      {R"(("KK",A6,I2))", {"SUB1", 2.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const Layout layout(c.layout);
    EXPECT_THROW(format(layout, std::span<const Value>(c.values)), std::logic_error);
  }
}

TEST(LayoutWrite, ValuesBeyondALayoutWithoutFieldsAreAProgrammingError) {
  // Used again from its last group, (I2,18(/)) has nowhere to put the second value.
  for (std::string_view text : {R"(("KK"))", "(I2,18(/))", "()"}) {
    SCOPED_TRACE(text);
    const Layout layout(text);
    // The first value fills I2 and the second sends the layout back to 18(/), which can write
    // empty records but never use up a value. Without the throw, that repetition would have no
    // end. The other two layouts have no field even for the first value.
    EXPECT_THROW(format(layout, {1, 2}), std::logic_error);
  }
}

// Ties the predicate real_fits to what the formatter really prints, so that the two cannot drift
// apart in their rounding or in the dropped leading zero.
TEST(LayoutWrite, RealFitsWhenItsFieldWouldNotBeAsterisks) {
  struct Case {
    float value;
    int w;
    int d;
    bool fits;
  };
  // Widths count the sign and the point: 99999.5 in F9.3 is "99999.500", exactly nine characters,
  // while 123456.000 needs ten. Zero in F5.3 is "0.000" and just fits.
  const std::vector<Case> cases = {
      {9.99f, 4, 2, true},    {9.996f, 4, 2, false},  // rounds up to 10.00
      {-0.5f, 4, 2, true},    {-1.5f, 4, 2, false},   // "-.50" drops its 0; "-1.50" cannot
      {99999.5f, 9, 3, true}, {123456.0f, 9, 3, false}, {0.0f, 5, 3, true},
      {kInf, 8, 1, false},    {-kInf, 9, 1, false},     {kNaN, 5, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " F" << c.w << "." << c.d);
    EXPECT_EQ(real_fits(c.value, c.w, c.d), c.fits);
    const std::string layout = "(F" + std::to_string(c.w) + "." + std::to_string(c.d) + ")";
    const bool stars =
        format(Layout(layout), {c.value}).lines.front().find('*') != std::string::npos;
    // Infinity and NaN count as not fitting at any width, whether or not the plain layout prints
    // asterisks for them, so the comparison with the printed text is limited to finite values.
    if (std::isfinite(c.value)) {
      EXPECT_EQ(c.fits, !stars);
    }
  }
}

// A comment record never shows asterisks: a real too wide for its field takes fewer
// decimals in the same columns, then a whole number; a number that fits its columns in no
// form is written in full and the rest of the record moves right. A number that fits is
// written as the plain layout writes it.
TEST(LayoutWrite, CommentRecordsWidenANumberTooWideForItsField) {
  // Under F7.3, 1280 would need eight characters as 1280.000, so it loses one decimal and becomes
  // 1280.00. For -99999.4 just the point remains, 1234567 gives up the point as well, and 12345678
  // has eight digits and pushes the rest to the right. Rounding comes before the fit is judged:
  // 99.996 in F5.2 becomes 100.00, six characters, and is therefore written as 100.0.
  const std::vector<WriteCase> cases = {
      {R"(("*  DATA WAS ENTERED FOR ",I2," SUBBASINS."))",
       {99},
       {"*  DATA WAS ENTERED FOR 99 SUBBASINS."}},
      {R"(("*  DATA WAS ENTERED FOR ",I2," SUBBASINS."))",
       {100},
       {"*  DATA WAS ENTERED FOR 100 SUBBASINS."}},
      {R"(("*  DATA WAS ENTERED FOR ",I2," SUBBASINS."))",
       {-10},
       {"*  DATA WAS ENTERED FOR -10 SUBBASINS."}},
      {R"(("* X= ",I7.3,"."))", {std::int32_t{-2147483647 - 1}}, {"* X= -2147483648."}},
      {R"(("* N= ",I4.3,"."))", {12345}, {"* N= 12345."}},
      {R"(("* SUM = ",F7.3))", {999.999f}, {"* SUM = 999.999"}},
      {R"(("* SUM = ",F7.3))", {1280.0f}, {"* SUM = 1280.00"}},
      {R"(("* SUM = ",F7.3))", {-99999.4f}, {"* SUM = -99999."}},
      {R"(("* SUM = ",F7.3))", {1234567.0f}, {"* SUM = 1234567"}},
      {R"(("* SUM = ",F7.3))", {12345678.0f}, {"* SUM = 12345678"}},
      {R"(("* SUM = ",F7.3))", {-12345678.0f}, {"* SUM = -12345678"}},
      {R"(("* SUM = ",F7.3))", {3.0e21f}, {"* SUM = 2999999989753887850496"}},
      {R"(("* LAG OF ",F5.2,"-HOURS"))", {99.994f}, {"* LAG OF 99.99-HOURS"}},
      {R"(("* LAG OF ",F5.2,"-HOURS"))", {99.996f}, {"* LAG OF 100.0-HOURS"}},
      {R"(("* LAG OF ",F5.2,"-HOURS"))", {99999.5f}, {"* LAG OF 100000-HOURS"}},
      // In full as in its columns, a half rounds to even.
      {R"(("* LAG OF ",F5.2,"-HOURS"))", {352896.5f}, {"* LAG OF 352896-HOURS"}},
      {R"(("* LAG OF ",F5.2,"-HOURS"))", {352897.5f}, {"* LAG OF 352898-HOURS"}},
      // Texts are cut or padded as ever; a record past column 80 whose numbers fit stays.
      {R"(("* ",A3,I2))", {std::string_view("ABCDE"), 7}, {"* ABC 7"}},
      {R"(("* ",78X,I2))", {5}, {"*" + std::string(79, ' ') + " 5"}},
      // Each record of a block by itself; the second is the first again when values remain.
      {R"(("* "/"*  ENTERED ",I2/"*  EXPECTED ",I2/"* "))",
       {100, 3},
       {"* ", "*  ENTERED 100", "*  EXPECTED  3", "* "}},
      {R"(("* A=",F4.1))", {12345.0f, 2.0f}, {"* A=12345", "* A= 2.0"}},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.layout);
    // Editing::comment selects the widening; the calls without this argument keep the asterisks.
    const Records r = format(Layout(c.layout), std::span<const Value>(c.values), Editing::comment);
    EXPECT_EQ(r.lines, c.lines);
    // Length alone is no overflow: the record made with 78X has 2 + 78 + 2 = 82 columns, but its
    // number fits I2, so the flag stays clear.
    EXPECT_FALSE(r.overflow);
  }
}

// What a comment cannot hold: a value that is not finite, and a number that, written in
// full, carries its record past column 80. Up to column 80 it is written.
TEST(LayoutWrite, CommentRecordThatCannotStandOnItsCardIsOverflow) {
  // With two ten-character numbers this record ends exactly in column 80: 24 columns up to the
  // first number, 10 for it, 5 between, 10 for the second and 31 after it. One more digit in Y
  // makes 81 and sets the flag.
  const Layout coordinates(
      R"(("* STORM CENTER DATA: X= ",I7,"  Y= ",I7," (SUBBASIN",": ",A6,")  ANGLE= ",I3))");
  const std::string_view id("S1    ");
  const Records fits = format(coordinates, {-999999999, -999999999, id, 180}, Editing::comment);
  EXPECT_EQ(
      fits.lines,
      std::vector<std::string>{
          "* STORM CENTER DATA: X= -999999999  Y= -999999999 (SUBBASIN: S1    )  ANGLE= 180"});
  EXPECT_FALSE(fits.overflow);
  EXPECT_TRUE(format(coordinates, {-999999999, -1000000000, id, 180}, Editing::comment).overflow);
  const Layout lag(
      R"(("* "/"*  SUBBASIN LAG OF ",F5.2,"-HOURS IS GREATER THAN THE MAXIMUM"/"* "))");
  // 1E27 has 27 digits as a float: the record ends in column 80. 1E28 has 28.
  EXPECT_FALSE(format(lag, {1.0e27f}, Editing::comment).overflow);
  // The fixed text around the number takes 19 + 34 = 53 columns, which leaves 27 for digits. The
  // limit applies to the record that holds the number, not to the block of three.
  EXPECT_TRUE(format(lag, {1.0e28f}, Editing::comment).overflow);
  // These must overflow whatever their printed length, since even a short NaN has no form as a
  // number.
  for (const float v : {kInf, -kInf, kNaN}) {
    EXPECT_TRUE(format(lag, {v}, Editing::comment).overflow) << v;
  }
}

// ---------------------------------------------------------------------------------------
// Parsing

TEST(LayoutParse, MalformedTextIsRefused) {
  // Covers missing or surplus parentheses, absent or zero widths and counts, more decimals or
  // digits than columns, stray commas, and a backslash that is not the last item of the outermost
  // level. Some entries are legal Fortran, such as E10.3, T10 and text in apostrophes, but lie
  // outside the subset this parser accepts.
  const std::vector<std::string_view> bad = {
      "",         "A6",      "(A6",      "(A6))",     "(A6)X",  "(I)",      "(I0)",     "(F6)",
      "(F6.)",    "(F3.4)",  "(I2.3)",   "(0X)",      "(0I3)",  "(0(I3))",  "(Q5)",     "(E10.3)",
      "(T10,A2)", "(\"abc)", "(A6,,I2)", "(,A6)",     "(A6,)",  "(A\\,I2)", "(2(A\\))", "(2\"ab\")",
      "(A0)",     "(I1000)", "(2(I3)",   "('KK',A6)", "(A6.2)", "(3\\)",    "(I3,-2X)", "(F6.2.1)",
  };
  for (std::string_view text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Layout{text}, std::invalid_argument);
  }
  // The parentheses balance and I2 is valid, so nesting depth is the one thing left to refuse. A
  // parser that accepted any depth could be driven as deep as its input asks.
  std::string deep(40, '(');
  deep += "I2";
  deep += std::string(40, ')');
  EXPECT_THROW(Layout{deep}, std::invalid_argument);
}

// Blanks vanish even inside a number, so "1 0 x" is 10X, but within quotation marks they are text
// and "a b" keeps its blank.
TEST(LayoutParse, BlanksAndLowerCaseMeanNothing) {
  const Layout spaced("( i 3 , 2 ( f 6 . 2 ) , \"a b\" , a , 1 0 x )");
  const Layout compact("(I3,2(F6.2),\"a b\",A,10X)");
  // Must stop the test on a mismatch, because the loop indexes both lists by the size of the
  // first.
  ASSERT_EQ(spaced.items().size(), compact.items().size());
  for (std::size_t i = 0; i < spaced.items().size(); ++i) {
    const Descriptor& a = spaced.items()[i];
    const Descriptor& b = compact.items()[i];
    EXPECT_EQ(a.kind, b.kind) << i;
    EXPECT_EQ(a.repeat, b.repeat) << i;
    EXPECT_EQ(a.width, b.width) << i;
    EXPECT_EQ(a.digits, b.digits) << i;
    EXPECT_EQ(a.text, b.text) << i;
    EXPECT_EQ(a.match, b.match) << i;
  }
}

TEST(LayoutParse, GroupsKnowTheirPartnersAndTheLastTopLevelGroupIsReused) {
  using K = Descriptor::Kind;
  // The outermost parentheses yield no items, while inner groups yield an opening and a closing
  // one. Repeats stay as counts instead of being expanded, so 2I2 is the single item 3 and the
  // list has 15 entries.
  const Layout layout(R"(("*!",2(I3,2I2),F10.3,3(I1,(A)),X,I4.2,/))");
  const std::vector<Descriptor>& d = layout.items();
  ASSERT_EQ(d.size(), 15u);
  EXPECT_EQ(d[0].kind, K::literal);
  EXPECT_EQ(d[0].text, "*!");
  EXPECT_EQ(d[1].kind, K::group_open);
  EXPECT_EQ(d[1].repeat, 2);
  // The match is an index into the same list and works both ways: item 1 points to 4 and item 4
  // back to 1. Inserting an item into the layout above shifts these numbers and the indices below.
  EXPECT_EQ(d[1].match, 4);
  EXPECT_EQ(d[2].kind, K::integer);
  // -1 marks an integer field without a minimum digit count; I4.2 at item 13 stores 2.
  EXPECT_EQ(d[2].digits, -1);
  EXPECT_EQ(d[3].repeat, 2);
  EXPECT_EQ(d[4].kind, K::group_close);
  EXPECT_EQ(d[4].match, 1);
  EXPECT_EQ(d[5].kind, K::real);
  EXPECT_EQ(d[5].width, 10);
  EXPECT_EQ(d[5].digits, 3);
  EXPECT_EQ(d[6].kind, K::group_open);
  EXPECT_EQ(d[6].match, 11);
  EXPECT_EQ(d[8].match, 10);
  EXPECT_EQ(d[9].kind, K::text);
  // Width 0 means that A was given without one. It cannot be mistaken for a written width, since
  // "(A0)" is refused by the parser.
  EXPECT_EQ(d[9].width, 0);
  EXPECT_EQ(d[12].kind, K::blanks);
  EXPECT_EQ(d[12].width, 1);
  EXPECT_EQ(d[13].digits, 2);
  EXPECT_EQ(d[14].kind, K::slash);
  EXPECT_EQ(layout.reversion(), 6u);  // 3(...), not the inner (A)
  // Without an inner group the layout is used again from its first item.
  EXPECT_EQ(Layout(R"(("KK",A6))").reversion(), 0u);
}

// ---------------------------------------------------------------------------------------
// Reading

struct IntCase {
  std::string_view layout;
  std::string_view record;
  ReadStatus status;
  std::int32_t value;  // when ok
};

TEST(LayoutRead, IntegerFields) {
  // Blanks in a field are skipped, not read as zeros, so " 1 2" is 12, and a blank field or a
  // record that ends too early gives 0. A tab is no blank and makes the field bad. Range is judged
  // by value and not by digit count: thirty columns holding 42 are fine, 2147483648 is not. The
  // smallest integer is spelled as a difference because 2147483648 does not fit an int literal.
  const std::vector<IntCase> cases = {
      {"(I4)", "  12", ReadStatus::ok, 12},
      {"(I4)", " 1 2", ReadStatus::ok, 12},
      {"(I4)", "12  ", ReadStatus::ok, 12},
      {"(I4)", "    ", ReadStatus::ok, 0},
      {"(I4)", "", ReadStatus::ok, 0},
      {"(I4)", "-12", ReadStatus::ok, -12},
      {"(I4)", " - 5", ReadStatus::ok, -5},
      {"(I4)", "  +5", ReadStatus::ok, 5},
      {"(I3)", "12345", ReadStatus::ok, 123},
      {"(2X,I2)", "ab12", ReadStatus::ok, 12},
      {"(2X,I2)", "ab", ReadStatus::ok, 0},
      {R"(("KK",I2))", "KK12", ReadStatus::ok, 12},
      {"(I10)", "2147483647", ReadStatus::ok, 2147483647},
      {"(I11)", "-2147483648", ReadStatus::ok, -2147483647 - 1},
      {"(I30)", "000000000000000000000000000042", ReadStatus::ok, 42},
      {"(I10)", "2147483648", ReadStatus::bad_field, 0},
      {"(I11)", "-2147483649", ReadStatus::bad_field, 0},
      {"(I20)", "99999999999999999999", ReadStatus::bad_field, 0},
      {"(I4)", "  - ", ReadStatus::bad_field, 0},
      {"(I4)", "  + ", ReadStatus::bad_field, 0},
      {"(I4)", " 1.0", ReadStatus::bad_field, 0},
      {"(I4)", " 1e2", ReadStatus::bad_field, 0},
      {"(I4)", "12a ", ReadStatus::bad_field, 0},
      {"(I4)", " 5- ", ReadStatus::bad_field, 0},
      {"(I4)", "--5 ", ReadStatus::bad_field, 0},
      {"(I3)", "1\t2", ReadStatus::bad_field, 0},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " [" + std::string(c.record) + "]");
    const Layout layout(c.layout);
    // No case expects this number, so finding it afterwards proves that a bad field left the
    // variable alone.
    std::int32_t v = -777;
    EXPECT_EQ(scan(layout, c.record, {&v}), c.status);
    EXPECT_EQ(v, c.status == ReadStatus::ok ? c.value : -777);
  }
}

struct RealCase {
  std::string_view layout;
  std::string_view record;
  ReadStatus status;
  float value;  // when ok
};

TEST(LayoutRead, RealFields) {
  // Without a point the last d digits are decimals: 12345 under F5.2 is 123.45, and "15E2 " under
  // F5.1 is 1.5 times 100. A sign after digits starts an exponent even without a letter, which is
  // why F5.0 fails on "1.50-" while F4.0 stops before the minus sign. Unlike in integer fields, a
  // lone sign reads as 0. Too small a number becomes 0, too large a one is a bad field.
  const std::vector<RealCase> cases = {
      {"(F5.2)", "12345", ReadStatus::ok, 123.45f},  // implied decimals
      {"(F5.2)", "  -12", ReadStatus::ok, -0.12f},
      {"(F5.2)", "123.4", ReadStatus::ok, 123.4f},  // the point wins
      {"(F5.0)", "  12.", ReadStatus::ok, 12.0f},
      {"(F5.0)", "   12", ReadStatus::ok, 12.0f},
      {"(F5.2)", "1 2 3", ReadStatus::ok, 1.23f},
      {"(F5.2)", "     ", ReadStatus::ok, 0.0f},
      {"(F5.2)", "", ReadStatus::ok, 0.0f},
      {"(F5.2)", "  -  ", ReadStatus::ok, 0.0f},
      {"(F5.2)", "  .  ", ReadStatus::ok, 0.0f},
      {"(F8.5)", "   .5   ", ReadStatus::ok, 0.5f},
      {"(F5.2)", "1.5+2", ReadStatus::ok, 150.0f},
      {"(F5.2)", "1.5-2", ReadStatus::ok, 0.015f},
      {"(F5.1)", "15E2 ", ReadStatus::ok, 150.0f},  // implied decimals, then the exponent
      {"(F5.1)", "15e2 ", ReadStatus::ok, 150.0f},
      {"(F5.1)", "15D2 ", ReadStatus::ok, 150.0f},
      {"(F5.1)", "15d-2", ReadStatus::ok, 0.015f},
      {"(F5.1)", "15+2 ", ReadStatus::ok, 150.0f},
      {"(F7.1)", "1.5 E 2", ReadStatus::ok, 150.0f},
      {"(F10.0)", "0.1", ReadStatus::ok, 0.1f},
      {"(F8.0)", "16777217", ReadStatus::ok, 16777216.0f},  // correctly rounded
      {"(F5.0)", "1e-99", ReadStatus::ok, 0.0f},
      {"(F5.0)", "1e-45", ReadStatus::ok, std::numeric_limits<float>::denorm_min()},
      {"(F12.0)", "3.4028235e38", ReadStatus::ok, std::numeric_limits<float>::max()},
      {"(2X,F8.0)", "BA1.5", ReadStatus::ok, 1.5f},
      {"(F4.0)", "1.50-HOURS", ReadStatus::ok, 1.5f},
      {"(F5.0)", "1.50-HOURS", ReadStatus::bad_field, 0.0f},
      {"(F5.1)", "1.5E ", ReadStatus::bad_field, 0.0f},
      {"(F5.1)", "1.5E+", ReadStatus::bad_field, 0.0f},
      {"(F6.1)", "1.5E2.", ReadStatus::bad_field, 0.0f},
      {"(F5.1)", "E5   ", ReadStatus::bad_field, 0.0f},
      {"(F3.0)", "1,5", ReadStatus::bad_field, 0.0f},
      {"(F3.0)", "--1", ReadStatus::bad_field, 0.0f},
      {"(F4.0)", "1..2", ReadStatus::bad_field, 0.0f},
      {"(F5.0)", "  Inf", ReadStatus::bad_field, 0.0f},
      {"(F5.0)", "  NaN", ReadStatus::bad_field, 0.0f},
      {"(F5.0)", " 12AB", ReadStatus::bad_field, 0.0f},
      {"(F4.0)", "1e99", ReadStatus::bad_field, 0.0f},  // beyond the float range
      {"(F3.0)", "1\t5", ReadStatus::bad_field, 0.0f},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " [" + std::string(c.record) + "]");
    const Layout layout(c.layout);
    float v = -777.0f;
    EXPECT_EQ(scan(layout, c.record, {&v}), c.status);
    // Exact comparison is intended: a read value must be the nearest float. 16777217 lies halfway
    // between two floats and goes to the even one, 16777216.
    EXPECT_EQ(v, c.status == ReadStatus::ok ? c.value : -777.0f);
  }
}

TEST(LayoutRead, TextFieldsAreCutOrPaddedToTheVariable) {
  struct Case {
    std::string_view layout;
    std::string_view record;
    std::size_t len;
    std::string_view expected;
  };
  // The field is padded to its own width first and then fitted to the variable. That is why "AB"
  // under A6 gives four blanks to a variable of length 4: the field is "AB" and four blanks, and
  // its rightmost four characters are taken.
  const std::vector<Case> cases = {
      {"(A6)", "ABCDEF", 6, "ABCDEF"},
      {"(A6)", "ABCDEFGH", 4, "CDEF"},  // wider field: its rightmost characters
      {"(A2)", "ABCD", 6, "AB    "},    // narrower field: left-justified
      {"(A)", "ABCDEFGH", 3, "ABC"},    // A alone: the variable's length
      {"(A6)", "AB", 6, "AB    "},      // a short record reads as if blank-padded
      {"(A6)", "AB", 4, "    "},
      {R"(("KK",A6))", "KKSUB1", 6, "SUB1  "},
      {"(2X,A78)", "KM  A DESCRIPTION", 78,
       "  A DESCRIPTION                                                               "},
      {"(4X,A1)", "*LC C", 1, "C"},
      {"(A3)", "ABC", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " [" + std::string(c.record) + "]");
    const Layout layout(c.layout);
    // Old contents show that the text is replaced rather than appended to; with length 0 the
    // string must end up empty.
    std::string s = "previous contents";
    EXPECT_EQ(scan(layout, c.record, {Text{&s, c.len}}), ReadStatus::ok);
    EXPECT_EQ(s, c.expected);
  }
}

TEST(LayoutRead, RecordMayBeTheTextItFills) {
  const Layout layout("(2X,A6)");
  // The record passed below is a view of this same string. Filling it to 40 characters may move
  // its buffer, so the field has to be taken out before the target is changed.
  std::string s = "KKSUB1";
  EXPECT_EQ(scan(layout, s, {Text{&s, 40}}), ReadStatus::ok);
  EXPECT_EQ(s, "SUB1" + std::string(36, ' '));
}

TEST(LayoutRead, StateRecordReadsBackWhatWasWritten) {
  // The two layouts differ only at the start, where the reader skips the two columns of the
  // literal "*!". If any width changes in one, it has to change in the other.
  const Layout write(R"(("*!",2(I3,2I2),F10.3,I3,F10.3,3I3,2X,A6,I3))");
  const Layout read("(2X,2(I3,2I2),F10.3,I3,F10.3,3I3,2X,A6,I3)");
  const Records r = format(write, {12, 10, 24, 5, 1, 2, 123.456f, 7, 45.5f, 3, 1, 2, "SUB12", 1});
  ASSERT_EQ(r.lines.size(), 1u);
  std::int32_t i[12] = {};
  float tota = 0, suma = 0;
  std::string curid;
  EXPECT_EQ(scan(read, r.lines[0],
                 {&i[0], &i[1], &i[2], &i[3], &i[4], &i[5], &tota, &i[6], &suma, &i[7], &i[8],
                  &i[9], Text{&curid, 6}, &i[10]}),
            ReadStatus::ok);
  // Eleven integers are read: six from the repeated group, then 7, then 3, 1, 2, and the 1 after
  // the text. The twelfth array element is spare.
  EXPECT_EQ((std::vector<std::int32_t>(i, i + 11)),
            (std::vector<std::int32_t>{12, 10, 24, 5, 1, 2, 7, 3, 1, 2, 1}));
  EXPECT_EQ(tota, 123.456f);
  EXPECT_EQ(suma, 45.5f);
  // Writing five characters under A6 puts them at the right of the field, so the text returns with
  // a leading blank and not a trailing one.
  EXPECT_EQ(curid, " SUB12");
}

// A record source over a list of records that counts what was taken.
struct Cards {
  std::vector<std::string> records;
  std::size_t taken = 0;
  RecordSource source() {
    // The closure holds a pointer to this object, which must therefore outlive the source and stay
    // where it is. At the end it returns false without touching the record or the count.
    return [this](std::string& record) {
      if (taken == records.size()) return false;
      record = records[taken++];
      return true;
    };
  }
};

TEST(LayoutRead, MoreTargetsThanFieldsContinueOnTheNextRecord) {
  Cards cards{{"SV   0.0    10.2    20.5    -3.8 10000.0     5.0     6.0     7.0     8.0     9.0",
               "SV  10.0    11.0", "SV  99.0"}};
  // Ten fields serve twelve targets. With no inner group the layout starts over on the second
  // card, including the 2X that skips "SV", and the third card must stay untaken.
  const Layout layout("(2X,F6.0,9F8.0)");
  std::vector<float> v(12, -1.0f);
  std::vector<Target> targets;
  // Each target points into v, so v must not grow before the scan is done.
  for (float& x : v) targets.emplace_back(&x);
  EXPECT_EQ(scan(layout, cards.source(), targets), ReadStatus::ok);
  EXPECT_EQ(v, (std::vector<float>{0, 10.2f, 20.5f, -3.8f, 10000, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(cards.taken, 2u);
}

TEST(LayoutRead, SlashesTakeRecordsUntilTheSourceRunsOut) {
  const Layout two("(I2/I2)");
  std::int32_t a = 0, b = 0;
  const Target both[] = {&a, &b};
  const Target first[] = {&a};
  {
    Cards cards{{" 1", " 2", " 3"}};
    EXPECT_EQ(scan(two, cards.source(), both), ReadStatus::ok);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(cards.taken, 2u);
  }
  {
    // The slash before the first field without a target still takes its record.
    Cards cards{{" 4", " 5", " 6"}};
    EXPECT_EQ(scan(two, cards.source(), first), ReadStatus::ok);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(cards.taken, 2u);
  }
  {
    Cards cards{{" 7"}};
    // A value stored before the records ran out stays: a is 7 although the read as a whole fails.
    EXPECT_EQ(scan(two, cards.source(), both), ReadStatus::end_of_file);
    EXPECT_EQ(a, 7);
  }
  {
    Cards cards;
    EXPECT_EQ(scan(two, cards.source(), first), ReadStatus::end_of_file);
  }
  // A single string acts as a source of one record. The slash asks for a second one here, and in
  // the next line the return to the start of the layout does.
  EXPECT_EQ(scan(two, " 8", {&a, &b}), ReadStatus::end_of_file);
  EXPECT_EQ(scan(Layout("(I2)"), " 9", {&a, &b}), ReadStatus::end_of_file);
}

TEST(LayoutRead, BadFieldStopsTheRead) {
  const Layout layout("(3I2)");
  std::int32_t a = 0, b = 0, c = 0;
  // The fields are " 1", " x" and " 3". The third is valid on its own but is never reached, so c
  // keeps its 0.
  EXPECT_EQ(scan(layout, " 1 x 3", {&a, &b, &c}), ReadStatus::bad_field);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
}

TEST(LayoutRead, TargetOfTheWrongKindIsAProgrammingError) {
  std::int32_t i = 0;
  float f = 0;
  std::string s;
  struct Case {
    std::string_view layout;
    Target target;
  };
  // The record "123" suits the fields, so the fault lies with the target alone. Null pointers are
  // refused like wrong kinds; the cast gives the last pointer the integer kind, so that being null
  // is what is tested.
  const std::vector<Case> cases = {
      {"(I3)", &f},      {"(I3)", Text{&s, 3}},      {"(F5.0)", &i},
      {"(A3)", &i},      {"(A3)", Text{nullptr, 3}}, {"(I3)", static_cast<std::int32_t*>(nullptr)},
      {R"(("KK"))", &i},  // no field for the target at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const Layout layout(c.layout);
    EXPECT_THROW(scan(layout, "123", {c.target}), std::logic_error);
  }
}

}  // namespace
}  // namespace talwen
