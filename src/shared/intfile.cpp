// Writers and readers of the intermediate file's records. Each record's layouts stand next
// to the functions that use them, written as the record table gives them.
#include "intfile.hpp"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "cardfit.hpp"

namespace talwen {
namespace {

// Reads `text` into a copy of `out` and keeps the copy only when every field read, so a
// card that does not read leaves the caller's values as they were.
template <class T, class Targets>
ReadStatus read_whole(const Layout& layout, std::string_view text, T& out, Targets targets) {
  // Starting from the caller's object rather than a fresh T lets members that no layout reads,
  // such as `row` of LcReach or `percent` of IRecord, come through a successful read unchanged.
  T copy = out;
  const ReadStatus status = targets(layout, text, copy);
  if (status == ReadStatus::ok) out = std::move(copy);
  return status;
}

// One record (or the records of a table card) as its writer writes it, and whether every
// number stands in its field as a number. Whatever the editing made of a field, a value
// that is not finite never fits: it is checked on the values themselves.
struct Composed {
  std::vector<std::string> lines;
  bool fits = true;
};

Composed compose(const Layout& layout, std::span<const Value> values,
                 Editing editing = Editing::plain) {
  Records r = format(layout, values, editing);
  return {std::move(r.lines), !r.overflow && all_finite(values)};
}

Composed compose(const Layout& layout, std::initializer_list<Value> values,
                 Editing editing = Editing::plain) {
  return compose(layout, std::span<const Value>(values.begin(), values.size()), editing);
}

// Routing cards written at entry keep every digit that a value has: a field takes more
// decimals in its columns where the layout's would drop some.
Composed compose_holding(const Layout& layout, std::span<const Value> values) {
  Composed c;
  c.fits = format_card(layout, values, Decimals::hold, c.lines) && all_finite(values);
  return c;
}

// The identifier of a record as a message names it: its first two characters, and the
// third letter of the system's own "*LN", "*LC" and "*RS".
std::string identifier(std::string_view line) {
  const std::size_t n =
      line.size() > 2 && line[0] == '*' && line[2] >= 'A' && line[2] <= 'Z' ? 3 : 2;
  return std::string(line.substr(0, std::min(n, line.size())));
}

// Every writer ends here, with a record that compose or compose_holding made. A record in
// which a number would stand as asterisks, or that holds a value that is not finite, is
// never written: entry refuses such values on its forms before it writes, and a value that
// still comes here throws ValueOutOfRange with nothing written, for the caller's fatal path.
void put(UnitTable& units, std::int32_t unit, const Composed& record, std::source_location where) {
  if (!record.fits) {
    throw ValueOutOfRange(unit, identifier(record.lines.empty() ? "" : record.lines.front()));
  }
  for (const std::string& line : record.lines) units.write(unit, line, where);
}

// `value` through the first of the layouts F(w.most) down to F(w.0) (`fields`, indexed by
// the decimals) in which it fits; asterisks when it fits in none. Readers take the field
// with its own decimal point, so the decimals are free.
template <std::size_t N>
std::string fitted_real(const std::array<Layout, N>& fields, float value, std::size_t most) {
  // Counts down on an unsigned index: the test sees `d` before the decrement, so the passes run
  // from `most` to 0 and the last one returns whatever it holds. `most` must be below N, since
  // at() throws past the end. For 123.456 in five columns with `most` 3, F5.3 and F5.2 give
  // asterisks and F5.1 gives 123.5.
  for (std::size_t d = most + 1; d-- > 0;) {
    Records r = format(fields.at(d), {value});
    if (r.lines.front().find('*') == std::string::npos || d == 0) return std::move(r.lines.front());
  }
  return {};
}

}  // namespace

// ---- Any card ------------------------------------------------------------------------

ReadStatus read_card(std::string_view card, std::string& id, std::string& rest) {
  static const Layout layout(R"((A2,A78))");
  // Text fields always read, so the card goes straight into the caller's texts, whose
  // buffers are reused from card to card (the interpreter's loop calls this for every card).
  return scan(layout, card, {Text{&id, 2}, Text{&rest, 78}});
}

// For callers that only need to choose a reader. The record readers below skip or discard most
// identifiers without checking them, so the choice has to be made before one of them is called.
ReadStatus read_id(std::string_view card, std::string& id) {
  static const Layout layout(R"((A2))");
  // Read into a local first, so `id` keeps its old text unless the field reads.
  std::string i;
  const ReadStatus status = scan(layout, card, {Text{&i, 2}});
  if (status == ReadStatus::ok) id = std::move(i);
  return status;
}

// ---- Header records ------------------------------------------------------------------

void write_id_card(UnitTable& units, std::int32_t unit, std::string_view title,
                   std::source_location where) {
  static const Layout layout(R"(("ID",A60))");
  put(units, unit, compose(layout, {fixed_text(title, 60)}), where);
}

void write_it_card(UnitTable& units, std::int32_t unit, const ItCard& card,
                   std::source_location where) {
  static const Layout layout(R"(("IT",I6,1X,I2,A3,I2,4X,I4,4X,I4))");
  put(units, unit,
      compose(layout, {card.NMIN, card.start_day, fixed_text(card.month, 3), card.year,
                       card.start_time, card.NQ}),
      where);
}

ReadStatus read_it_card(std::string_view text, ItCard& card) {
  // I3 and the two I8 fields take in the blanks that write_it_card leaves before the day, time and
  // count, so wider numbers on a card from elsewhere read too. A78 starts in column 33 and runs
  // beyond column 80; the missing columns read as blanks.
  static const Layout layout(R"((2X,I6,I3,A3,I2,2I8,A78))");
  return read_whole(layout, text, card, [](const Layout& l, std::string_view t, ItCard& c) {
    return scan(l, t,
                {&c.NMIN, &c.start_day, Text{&c.month, 3}, &c.year, &c.start_time, &c.NQ,
                 Text{&c.rest, 78}});
  });
}

void write_io_card(UnitTable& units, std::int32_t unit, std::int32_t IPRT,
                   std::source_location where) {
  static const Layout layout(R"(("IO     ",I1,"       0       0"))");
  put(units, unit, compose(layout, {IPRT}), where);
}

void write_d_record(UnitTable& units, std::int32_t unit, std::source_location where) {
  static const Layout layout(R"(("*D"))");
  put(units, unit, compose(layout, std::span<const Value>{}), where);
}

void write_in_card(UnitTable& units, std::int32_t unit, std::int32_t JXMIN,
                   std::source_location where) {
  static const Layout layout(R"(("IN    ",I2,"                "))");
  put(units, unit, compose(layout, {JXMIN}), where);
}

ReadStatus read_in_card(std::string_view text, InCard& card) {
  static const Layout layout(R"((A2,I6,A78))");
  return read_whole(layout, text, card, [](const Layout& l, std::string_view t, InCard& c) {
    // The identifier is read only to get past columns 1-2 and is then dropped; nothing here checks
    // that it is "IN".
    std::string id;
    return scan(l, t, {Text{&id, 2}, &c.JXMIN, Text{&c.rest, 78}});
  });
}

void write_g_record(UnitTable& units, std::int32_t unit, const GRecord& record, std::int32_t ILS,
                    std::source_location where) {
  static const Layout hours(
      R"(("*G ",I3,"-YR, ",I2,"-HR STORM  ",I2,"-SUBBASINS  ",F10.3," ",A2,"    LENGTHS IN ",A2,"   V-",I1))");
  static const Layout days(
      R"(("*G ",I3,"-YR, ",I2,"-DAY STORM ",I2,"-SUBBASINS  ",F10.3," ",A2,"    LENGTHS IN ",A2,"   V-",I1))");
  put(units, unit,
      compose(ILS >= 5 ? days : hours,
              {record.IR, record.LS, record.NS, record.TBA, fixed_text(record.area_label, 2),
               fixed_text(record.length_label, 2), record.IVER}),
      where);
}

ReadStatus read_g_record(std::string_view text, GRecord& record) {
  // Skips the fixed words by width alone: years in columns 4-6, storm length in 12-13, subbasins
  // in 25-26, area in 39-48. The 11X passes over the hours or days wording, so LS comes back as a
  // bare number and the caller must learn its unit elsewhere.
  static const Layout layout(R"((3X,I3,5X,I2,11X,I2,12X,F10.0,1X,A2,15X,A2,5X,I1))");
  return read_whole(layout, text, record, [](const Layout& l, std::string_view t, GRecord& r) {
    return scan(
        l, t,
        {&r.IR, &r.LS, &r.NS, &r.TBA, Text{&r.area_label, 2}, Text{&r.length_label, 2}, &r.IVER});
  });
}

// ---- Operation heads -----------------------------------------------------------------

void write_kk_card(UnitTable& units, std::int32_t unit, std::string_view station,
                   std::source_location where) {
  static const Layout layout(R"(("KK",A6))");
  put(units, unit, compose(layout, {fixed_text(station, 6)}), where);
}

void write_km_card(UnitTable& units, std::int32_t unit, std::string_view description,
                   std::source_location where) {
  static const Layout layout(R"(("KM",6X,A50))");
  put(units, unit, compose(layout, {fixed_text(description, 50)}), where);
}

// ---- Subbasin records ----------------------------------------------------------------

void write_s_record(UnitTable& units, std::int32_t unit, const SRecord& record, std::int32_t METRIC,
                    std::source_location where) {
  static const Layout layout(R"(("*S  ZONE =",I1,",   ELEV =",I3,A3,",   LAG =",F5.2,"-HOURS"))");
  const std::string_view elevation_unit = METRIC == 0 ? " FT" : " M ";
  put(units, unit, compose(layout, {record.IZ, record.IE, elevation_unit, record.TLAG}), where);
}

ReadStatus read_s_record(std::string_view text, SRecord& record) {
  static const Layout layout(R"((10X,I1,10X,I3,12X,F5.0))");
  // Same columns as the layout above except that the lag stops at column 40. A four-column lag
  // followed by a hyphen gives "0.50-" in columns 37-41, which is no number, while columns 37-40
  // give 0.50.
  static const Layout short_lag(R"((10X,I1,10X,I3,12X,F4.0))");
  const auto targets = [](const Layout& l, std::string_view t, SRecord& r) {
    return scan(l, t, {&r.IZ, &r.IE, &r.TLAG});
  };
  const ReadStatus status = read_whole(layout, text, record, targets);
  // Only a field that does not read leads to the second attempt; success and any other status go
  // straight back. The wide layout has to come first, because the narrow one would accept a
  // five-column lag such as 12.25 and cut it to 12.2.
  if (status != ReadStatus::bad_field) return status;
  return read_whole(short_lag, text, record, targets);
}

ReadStatus read_lag_kind(std::string_view text, std::string& LT, std::string& check) {
  static const Layout layout(R"((2X,2A1))");
  std::string lt, ck;
  const ReadStatus status = scan(layout, text, {Text{&lt, 1}, Text{&ck, 1}});
  // Both texts are handed over together after the whole read has succeeded, so the caller never
  // gets a new method with an old check letter.
  if (status == ReadStatus::ok) {
    LT = std::move(lt);
    check = std::move(ck);
  }
  return status;
}

namespace {

Composed compose_ln_head(const LnHead& head) {
  static const Layout layout(
      R"(("*LN  L = ",F9.3,";  LC = ",F9.3,";  SLOPE = ",F6.4,";  BASIN ""N"" = ",F5.3))");
  return compose(layout, {head.CL, head.XLC, head.SB, head.BN});
}

Composed compose_ln_land_use(const LnLandUse& record) {
  static const Layout layout(
      R"L(("*LN LU =",I2," (",A29,"); CF =",I2," (",A4,"); A = ",F8.3," (",F5.1,"%)"))L");
  return compose(layout, {record.land_use, fixed_text(record.name, 29), record.condition,
                          fixed_text(record.condition_name, 4), record.area, record.percent});
}

}  // namespace

void write_ln_head(UnitTable& units, std::int32_t unit, const LnHead& head,
                   std::source_location where) {
  put(units, unit, compose_ln_head(head), where);
}

bool ln_head_fits(const LnHead& head) { return compose_ln_head(head).fits; }

ReadStatus read_ln_head(std::string_view text, LnHead& head) {
  static const Layout layout(R"((9X,F9.0,8X,F9.0,11X,F6.0,15X,F5.0))");
  return read_whole(layout, text, head, [](const Layout& l, std::string_view t, LnHead& h) {
    return scan(l, t, {&h.CL, &h.XLC, &h.SB, &h.BN});
  });
}

void write_ln_land_use(UnitTable& units, std::int32_t unit, const LnLandUse& record,
                       std::source_location where) {
  put(units, unit, compose_ln_land_use(record), where);
}

bool ln_land_use_fits(const LnLandUse& record) { return compose_ln_land_use(record).fits; }

ReadStatus read_ln_land_use(std::string_view text, LnLandUse& record) {
  // Reads the condition from column 50 alone, the right half of the I2 field that the writer
  // fills, which is enough for 1 or 2. The class name, condition name and percent are skipped, so
  // those members keep what the caller had in them.
  static const Layout layout(R"((3X,A1,4X,I2,39X,I1,13X,F8.0))");
  return read_whole(layout, text, record, [](const Layout& l, std::string_view t, LnLandUse& r) {
    return scan(l, t, {Text{&r.check, 1}, &r.land_use, &r.condition, &r.area});
  });
}

namespace {

Composed compose_lc_head(const LcHead& head) {
  static const Layout layout(
      R"(("*LC  LU =",A1,"  SO =",F5.3,"  LG =",F9.3,"  SG =",F5.3,"  SS =",F5.3))");
  return compose(layout, {fixed_text(head.LU, 1), head.SO, head.LG, head.SG, head.SS});
}

}  // namespace

void write_lc_head(UnitTable& units, std::int32_t unit, const LcHead& head,
                   std::source_location where) {
  put(units, unit, compose_lc_head(head), where);
}

bool lc_head_fits(const LcHead& head) { return compose_lc_head(head).fits; }

ReadStatus read_lc_head(std::string_view text, LcHead& head) {
  // The repeated group 2(6X,F5.0) reads SG and SS, whose labels have equal width. F5.0 does not
  // drop decimals on input: a point in the field takes precedence, so 0.025 reads as 0.025.
  static const Layout layout(R"((9X,A1,6X,F5.0,6X,F9.0,2(6X,F5.0)))");
  return read_whole(layout, text, head, [](const Layout& l, std::string_view t, LcHead& h) {
    return scan(l, t, {Text{&h.LU, 1}, &h.SO, &h.LG, &h.SG, &h.SS});
  });
}

namespace {

// A field that fitted_real wrote: true when it holds the value as a number.
bool holds_number(const std::string& field, float value) {
  return std::isfinite(value) && field.find('*') == std::string::npos;
}

Composed compose_lc_reach(const LcReach& reach, std::int32_t METRIC) {
  // ("*LC ",I3,"  TYPE = ",A1,"  L =",F9.3,"  S =",F5.3,"  D/W =",F5.1,"  Q =",F6.1,"  n =",F5.3),
  // with S, D/W and Q written by fitted_real into their columns (see there).
  static const Layout layout(
      R"(("*LC ",I3,"  TYPE = ",A1,"  L =",F9.3,"  S =",A5,"  D/W =",A5,"  Q =",A6,"  n =",F5.3))");
  static const std::array<Layout, 5> kF5 = {Layout("(F5.0)"), Layout("(F5.1)"), Layout("(F5.2)"),
                                            Layout("(F5.3)"), Layout("(F5.4)")};
  static const std::array<Layout, 5> kF6 = {Layout("(F6.0)"), Layout("(F6.1)"), Layout("(F6.2)"),
                                            Layout("(F6.3)"), Layout("(F6.4)")};
  // A slope entered with four decimals keeps the fourth.
  std::string S = fitted_real(kF5, reach.S, 4);
  if (S.back() == '0' || S.find('*') != std::string::npos) S = fitted_real(kF5, reach.S, 3);
  // Metric diameters, widths and flows (a regional estimate of 1.955 cubic metres per
  // second, a pipe of 0.45 metres) keep the decimals that fit.
  const std::string D = fitted_real(kF5, reach.D, METRIC == 0 ? 1 : 3);
  const std::string Q = fitted_real(kF6, reach.Q, METRIC == 0 ? 1 : 4);
  Composed c = compose(layout, {reach.row, fixed_text(reach.TY, 1), reach.L, std::string_view(S),
                                std::string_view(D), std::string_view(Q), reach.XN});
  c.fits =
      c.fits && holds_number(S, reach.S) && holds_number(D, reach.D) && holds_number(Q, reach.Q);
  return c;
}

}  // namespace

void write_lc_reach(UnitTable& units, std::int32_t unit, const LcReach& reach, std::int32_t METRIC,
                    std::source_location where) {
  put(units, unit, compose_lc_reach(reach, METRIC), where);
}

bool lc_reach_fits(const LcReach& reach, std::int32_t METRIC) {
  return compose_lc_reach(reach, METRIC).fits;
}

ReadStatus read_lc_reach(std::string_view text, LcReach& reach) {
  // The 16X passes over the row number as well as the label, so `row` is left as the caller set
  // it. The numeric widths match the text fields composed by write_lc_reach.
  static const Layout layout(R"((16X,A1,5X,F9.0,5X,F5.0,7X,F5.0,5X,F6.0,5X,F5.0))");
  return read_whole(layout, text, reach, [](const Layout& l, std::string_view t, LcReach& r) {
    return scan(l, t, {Text{&r.TY, 1}, &r.L, &r.S, &r.D, &r.Q, &r.XN});
  });
}

namespace {

Composed compose_i_record(const IRecord& record) {
  static const Layout layout(
      R"L(("*I LU = ",I2," (",A29,"); SOIL = ",A,"; A = ",F8.3," (",F5.1,"%)"))L");
  return compose(layout, {record.land_use, fixed_text(record.name, 29), fixed_text(record.soil, 1),
                          record.area, record.percent});
}

}  // namespace

void write_i_record(UnitTable& units, std::int32_t unit, const IRecord& record,
                    std::source_location where) {
  put(units, unit, compose_i_record(record), where);
}

bool i_record_fits(const IRecord& record) { return compose_i_record(record).fits; }

ReadStatus read_i_record(std::string_view text, IRecord& record) {
  // The 41X spans the class name with its brackets and the soil label, so the name is not checked
  // against the class number. The percent after the area is not read.
  static const Layout layout(R"((8X,I2,41X,A1,6X,F8.0))");
  return read_whole(layout, text, record, [](const Layout& l, std::string_view t, IRecord& r) {
    return scan(l, t, {&r.land_use, Text{&r.soil, 1}, &r.area});
  });
}

void write_ba_card(UnitTable& units, std::int32_t unit, float area, std::source_location where) {
  static const Layout layout(R"(("BA",F8.5))");
  put(units, unit, compose(layout, {area}), where);
}

ReadStatus read_ba_card(std::string_view text, BaCard& card) {
  static const Layout layout(R"((2X,F8.0,A78))");
  return read_whole(layout, text, card, [](const Layout& l, std::string_view t, BaCard& c) {
    return scan(l, t, {&c.area, Text{&c.rest, 78}});
  });
}

void write_lu_card(UnitTable& units, std::int32_t unit, const LuCard& card,
                   std::source_location where) {
  static const Layout layout(R"(("LU",F6.2,2F8.2))");
  put(units, unit, compose(layout, {card.INLOSS, card.SIR, card.XIMP}), where);
}

ReadStatus read_lu_card(std::string_view text, LuCard& card) {
  static const Layout layout(R"((2X,F6.0,2F8.0))");
  return read_whole(layout, text, card, [](const Layout& l, std::string_view t, LuCard& c) {
    return scan(l, t, {&c.INLOSS, &c.SIR, &c.XIMP});
  });
}

// ---- Routing records -----------------------------------------------------------------

namespace {

Composed compose_rs_record(const RsRecord& record, std::int32_t METRIC, std::int32_t ILU) {
  // By METRIC (0 English, 1 metric) and ILU (0 feet or metres, 1 miles or kilometres).
  static const Layout layouts[2][2] = {
      {Layout(
           R"(("*RS  REACH LENGTH = ",F9.3," FT,  AVG. VELOC. = ",F4.1," FPS,  NO. OF STEPS = ",I1))"),
       Layout(
           R"(("*RS  REACH LENGTH = ",F9.3," MI,  AVG. VELOC. = ",F4.1," FPS,  NO. OF STEPS = ",I1))")},
      {Layout(
           R"(("*RS  REACH LENGTH = ",F9.3," M ,  AVG. VELOC. = ",F4.1," M/S,  NO. OF STEPS = ",I1))"),
       Layout(
           R"(("*RS  REACH LENGTH = ",F9.3," KM,  AVG. VELOC. = ",F4.1," M/S,  NO. OF STEPS = ",I1))")},
  };
  const Layout& layout = layouts[METRIC == 0 ? 0 : 1][ILU == 0 ? 0 : 1];
  return compose(layout, {record.L, record.VEL, record.NS});
}

}  // namespace

void write_rs_record(UnitTable& units, std::int32_t unit, const RsRecord& record,
                     std::int32_t METRIC, std::int32_t ILU, std::source_location where) {
  put(units, unit, compose_rs_record(record, METRIC, ILU), where);
}

bool rs_record_fits(const RsRecord& record, std::int32_t METRIC, std::int32_t ILU) {
  return compose_rs_record(record, METRIC, ILU).fits;
}

ReadStatus read_rs_record(std::string_view text, RsRecord& record) {
  // The unit word in columns 31-32 is the only sign on the record of whether the length is in
  // feet, miles, metres or kilometres. The length is returned unconverted, so the caller has to
  // look at `unit_word`.
  static const Layout layout(R"((20X,F9.0,1X,A2,17X,F4.0,22X,I1))");
  return read_whole(layout, text, record, [](const Layout& l, std::string_view t, RsRecord& r) {
    return scan(l, t, {&r.L, Text{&r.unit_word, 2}, &r.VEL, &r.NS});
  });
}

TableCard puls_volume_card(float first) {
  return first >= 10000.0f ? TableCard::SV_wide : TableCard::SV;
}

// Metric cards carry two decimals, so the first field is full ten times earlier: 999.99 fits F6.2,
// and 1000.00 does not but fits F6.1 as 1000.0. English cards change at 10000, as volumes do.
TableCard puls_discharge_card(float first, std::int32_t METRIC) {
  if (METRIC == 0) return first >= 10000.0f ? TableCard::SQ_wide : TableCard::SQ;
  return first >= 1000.0f ? TableCard::SQ_metric_wide : TableCard::SQ_metric;
}

namespace {

void write_holding(UnitTable& units, std::int32_t unit, const Layout& layout,
                   std::span<const Value> values, std::source_location where) {
  put(units, unit, compose_holding(layout, values), where);
}

bool fits_holding(const Layout& layout, std::span<const Value> values) {
  return compose_holding(layout, values).fits;
}

const Layout& table_layout(TableCard card) {
  // In the order of TableCard.
  static const Layout layouts[] = {
      Layout(R"(("SV",F6.1,9F8.1))"), Layout(R"(("SV",F6.0,9F8.1))"),
      Layout(R"(("SA",F6.1,9F8.1))"), Layout(R"(("SE",F6.1,9F8.1))"),
      Layout(R"(("SQ",F6.1,9F8.1))"), Layout(R"(("SQ",F6.0,9F8.1))"),
      Layout(R"(("SQ",F6.2,9F8.2))"), Layout(R"(("SQ",F6.1,9F8.2))"),
  };
  // The enumerator's value is the index, with no range check. A new TableCard needs its layout
  // inserted at the same position, or later kinds would be written under the wrong identifier.
  return layouts[static_cast<std::size_t>(card)];
}

// Turns the floats into the Value items that the card functions take. The array is returned by
// value and, as a temporary, lives until the end of the caller's full statement, long enough for
// the span made from it.
std::array<Value, 10> table_values(std::span<const float, 10> values) {
  std::array<Value, 10> row;
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = values[i];
  return row;
}

}  // namespace

void write_table_card(UnitTable& units, std::int32_t unit, TableCard card,
                      std::span<const float, 10> values, std::source_location where) {
  write_holding(units, unit, table_layout(card), table_values(values), where);
}

// Takes the same `card` as the later write: 10000 does not fit the first field of SV but fits that
// of SV_wide.
bool table_card_fits(TableCard card, std::span<const float, 10> values) {
  return fits_holding(table_layout(card), table_values(values));
}

ReadStatus read_table_card(std::string_view text, std::array<float, 10>& values) {
  // The eight written layouts differ in identifier and decimals but share these widths, and input
  // takes the point from the card, so one reader serves them all. The identifier is skipped and
  // must be known to the caller.
  static const Layout layout(R"((2X,F6.0,9F8.0))");
  return read_whole(
      layout, text, values, [](const Layout& l, std::string_view t, std::array<float, 10>& v) {
        return scan(l, t, {&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]});
      });
}

namespace {

Composed compose_rm_card(const RmCard& card) {
  static const Layout layout(R"(("RM",I6,F8.2,F8.1))");
  const Value values[] = {card.NS, card.RK, card.XM};
  return compose_holding(layout, values);
}

}  // namespace

void write_rm_card(UnitTable& units, std::int32_t unit, const RmCard& card,
                   std::source_location where) {
  put(units, unit, compose_rm_card(card), where);
}

bool rm_card_fits(const RmCard& card) { return compose_rm_card(card).fits; }

ReadStatus read_rm_card(std::string_view text, RmCard& card) {
  static const Layout layout(R"((2X,I6,2F8.0))");
  return read_whole(layout, text, card, [](const Layout& l, std::string_view t, RmCard& c) {
    return scan(l, t, {&c.NS, &c.RK, &c.XM});
  });
}

void write_m_note(UnitTable& units, std::int32_t unit, MNote note, std::source_location where) {
  // In the order of MNote.
  static const Layout layouts[] = {
      Layout(R"(("*M"))"),
      Layout(R"(("*M WARNING: INCOMPLETE BRIEF MUSKINGUM CUNGE PIPE DATA."))"),
      Layout(R"(("*M PIPE CAPACITY COMPUTATION NOT CONDUCTED."))"),
      Layout(R"(("*M  HYDROGRAPHS SUBSTANTIALLY EXCEEDING THIS CAPACITY SHOULD BE ROUTED USING"))"),
      Layout(
          R"(("*M  OTHER METHODS SUCH AS MODIFIED PULS FOR PIPE AND OVERFLOW (STREET) SYSTEMS."))"),
  };
  put(units, unit, compose(layouts[static_cast<std::size_t>(note)], std::span<const Value>{}),
      where);
}

namespace {

// A note, not a value that a reader takes: a capacity too wide for its field is written
// as a comment is, never refused.
Composed compose_m_capacity(float capacity, std::int32_t METRIC) {
  static const Layout cfs(R"(("*M  NOTE: FULL PIPE CAPACITY IS ",F6.1,"-CFS."))");
  static const Layout cms(R"(("*M  NOTE: FULL PIPE CAPACITY IS ",F5.2,"-CMS."))");
  return compose(METRIC == 0 ? cfs : cms, {capacity}, Editing::comment);
}

}  // namespace

void write_m_capacity(UnitTable& units, std::int32_t unit, float capacity, std::int32_t METRIC,
                      std::source_location where) {
  put(units, unit, compose_m_capacity(capacity, METRIC), where);
}

bool m_capacity_fits(float capacity, std::int32_t METRIC) {
  return compose_m_capacity(capacity, METRIC).fits;
}

namespace {

// Shared by write_rd_card and rd_card_fits so that the check and the write cannot drift apart. The
// two forms differ only in the decimals of the width, F8.1 or F8.2; the columns are equal, so
// read_rd_card needs no METRIC.
const Layout& rd_layout(std::int32_t METRIC) {
  static const Layout english(R"(("RD",F6.0,F8.4,F8.3,12X,A4,2F8.1))");
  static const Layout metric(R"(("RD",F6.0,F8.4,F8.3,12X,A4,F8.2,F8.1))");
  return METRIC == 0 ? english : metric;
}

}  // namespace

void write_rd_card(UnitTable& units, std::int32_t unit, const RdCard& card, std::int32_t METRIC,
                   std::source_location where) {
  // A named string, because the view placed in `values` on the next line must still point at live
  // text when the card is written. A temporary would be gone by then.
  const std::string section = fixed_text(card.section, 4);
  const Value values[] = {card.L, card.S, card.RNC, std::string_view(section), card.WD, card.Z};
  write_holding(units, unit, rd_layout(METRIC), values, where);
}

// Pass the same METRIC as to write_rd_card, since it selects the layout that is tried.
bool rd_card_fits(const RdCard& card, std::int32_t METRIC) {
  const std::string section = fixed_text(card.section, 4);
  const Value values[] = {card.L, card.S, card.RNC, std::string_view(section), card.WD, card.Z};
  return fits_holding(rd_layout(METRIC), values);
}

void write_rd_bare(UnitTable& units, std::int32_t unit, std::source_location where) {
  static const Layout layout(R"(("RD"))");
  put(units, unit, compose(layout, std::span<const Value>{}), where);
}

ReadStatus read_rd_card(std::string_view text, RdCard& card) {
  // The 12X covers the empty fourth field and the first half of the fifth, so the section word is
  // taken from columns 37-40.
  static const Layout layout(R"((2X,F6.0,2F8.0,12X,A4,2F8.0))");
  return read_whole(layout, text, card, [](const Layout& l, std::string_view t, RdCard& c) {
    return scan(l, t, {&c.L, &c.S, &c.RNC, Text{&c.section, 4}, &c.WD, &c.Z});
  });
}

namespace {

// One layout for write_rc_card and rc_card_fits. It stops at column 40; the sixth field that
// read_rc_card takes, in columns 41-48, is therefore blank on cards written here.
const Layout& rc_layout() {
  static const Layout layout(R"(("RC",F6.3,2F8.3,F8.0,F8.4))");
  return layout;
}

}  // namespace

void write_rc_card(UnitTable& units, std::int32_t unit, const RcCard& card,
                   std::source_location where) {
  const Value values[] = {card.RNL, card.RNC, card.RNR, card.L, card.S};
  write_holding(units, unit, rc_layout(), values, where);
}

bool rc_card_fits(const RcCard& card) {
  const Value values[] = {card.RNL, card.RNC, card.RNR, card.L, card.S};
  return fits_holding(rc_layout(), values);
}

ReadStatus read_rc_card(std::string_view text, RcCard& card) {
  static const Layout layout(R"((2X,F6.0,5F8.0))");
  return read_whole(layout, text, card, [](const Layout& l, std::string_view t, RcCard& c) {
    return scan(l, t, {&c.RNL, &c.RNC, &c.RNR, &c.L, &c.S, &c.max_elevation});
  });
}

namespace {

// The eight-value counterpart of table_values, used for both stations and elevations.
std::array<Value, 8> eight_values(std::span<const float, 8> values) {
  std::array<Value, 8> row;
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = values[i];
  return row;
}

const Layout& rx_layout() {
  static const Layout layout(R"(("RX",F6.2,7F8.2))");
  return layout;
}

const Layout& ry_layout() {
  static const Layout layout(R"(("RY",F6.1,7F8.1))");
  return layout;
}

}  // namespace

void write_rx_card(UnitTable& units, std::int32_t unit, std::span<const float, 8> X,
                   std::source_location where) {
  write_holding(units, unit, rx_layout(), eight_values(X), where);
}

bool rx_card_fits(std::span<const float, 8> X) {
  return fits_holding(rx_layout(), eight_values(X));
}

void write_ry_card(UnitTable& units, std::int32_t unit, std::span<const float, 8> Y,
                   std::source_location where) {
  write_holding(units, unit, ry_layout(), eight_values(Y), where);
}

bool ry_card_fits(std::span<const float, 8> Y) {
  return fits_holding(ry_layout(), eight_values(Y));
}

ReadStatus read_rx_ry_card(std::string_view text, std::array<float, 8>& values) {
  // RX and RY have the same columns, so one reader takes either. It does not say which it read;
  // the caller must have looked at the identifier.
  static const Layout layout(R"((2X,F6.0,7F8.0))");
  return read_whole(layout, text, values,
                    [](const Layout& l, std::string_view t, std::array<float, 8>& v) {
                      return scan(l, t, {&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]});
                    });
}

void write_rs_card(UnitTable& units, std::int32_t unit, std::source_location where) {
  static const Layout layout(R"(("RS     1    STOR       0"))");
  put(units, unit, compose(layout, std::span<const Value>{}), where);
}

ReadStatus read_rs_card(std::string_view text, RsCard& card) {
  // The words are kept at their full eight columns with their blanks, so a comparison must use "
  // STOR" and not "STOR".
  static const Layout layout(R"((2X,I6,A8,F8.0,A8))");
  return read_whole(layout, text, card, [](const Layout& l, std::string_view t, RsCard& c) {
    return scan(l, t, {&c.steps, Text{&c.type_word, 8}, &c.value, Text{&c.fourth, 8}});
  });
}

namespace {

Composed compose_sl_card(const SlCard& card) {
  static const Layout layout(R"(("SL",F6.1,3F8.2))");
  const Value values[] = {card.CLEL, card.OA, card.OC, card.OE};
  return compose_holding(layout, values);
}

Composed compose_ss_card(const SsCard& card) {
  static const Layout layout(R"(("SS",F6.1,F8.1,2F8.2))");
  const Value values[] = {card.SCEL, card.SL, card.SC, card.SE};
  return compose_holding(layout, values);
}

}  // namespace

void write_sl_card(UnitTable& units, std::int32_t unit, const SlCard& card,
                   std::source_location where) {
  put(units, unit, compose_sl_card(card), where);
}

bool sl_card_fits(const SlCard& card) { return compose_sl_card(card).fits; }

ReadStatus read_sl_card(std::string_view text, SlCard& card) {
  static const Layout layout(R"((2X,F6.0,3F8.0))");
  return read_whole(layout, text, card, [](const Layout& l, std::string_view t, SlCard& c) {
    return scan(l, t, {&c.CLEL, &c.OA, &c.OC, &c.OE});
  });
}

void write_ss_card(UnitTable& units, std::int32_t unit, const SsCard& card,
                   std::source_location where) {
  put(units, unit, compose_ss_card(card), where);
}

bool ss_card_fits(const SsCard& card) { return compose_ss_card(card).fits; }

ReadStatus read_ss_card(std::string_view text, SsCard& card) {
  static const Layout layout(R"((2X,F6.0,3F8.0))");
  return read_whole(layout, text, card, [](const Layout& l, std::string_view t, SsCard& c) {
    return scan(l, t, {&c.SCEL, &c.SL, &c.SC, &c.SE});
  });
}

// ---- Combine, state and end ----------------------------------------------------------

void write_hc_card(UnitTable& units, std::int32_t unit, std::int32_t NSB,
                   std::source_location where) {
  static const Layout layout(R"(("HC",I6))");
  put(units, unit, compose(layout, {NSB}), where);
}

ReadStatus read_hc_card(std::string_view text, std::int32_t& NSB) {
  static const Layout layout(R"((2X,I6))");
  // The target is a plain integer, so read_whole copies and replaces the number itself; a card
  // that does not read leaves the old count.
  return read_whole(layout, text, NSB, [](const Layout& l, std::string_view t, std::int32_t& n) {
    return scan(l, t, {&n});
  });
}

void write_state_record(UnitTable& units, std::int32_t unit, const StateRecord& record,
                        std::source_location where) {
  static const Layout layout(R"(("*!",2(I3,2I2),F10.3,I3,F10.3,3I3,2X,A6,I3))");
  put(units, unit,
      compose(layout, {record.NS, record.IRI, record.ILS, record.NMIN, record.ILU, record.IAU,
                       record.TOTA, record.NHYD, record.SUMA, record.NAVAIL, record.NCOMB,
                       record.NHLAST, fixed_text(record.CURID, 6), record.METRIC}),
      where);
}

ReadStatus read_state_record(std::string_view text, StateRecord& record) {
  // F10.3 matters only for a field without a decimal point, where Fortran input takes the last
  // three digits as decimals: 1250 would read as 1.250. Areas from write_state_record carry their
  // point and read as written.
  static const Layout layout(R"((2X,2(I3,2I2),F10.3,I3,F10.3,3I3,2X,A6,I3))");
  return read_whole(layout, text, record, [](const Layout& l, std::string_view t, StateRecord& r) {
    // The targets must follow the order of the values in write_state_record. Neighbouring members
    // are mostly integers, so two swapped ones would still read without an error status.
    return scan(l, t,
                {&r.NS, &r.IRI, &r.ILS, &r.NMIN, &r.ILU, &r.IAU, &r.TOTA, &r.NHYD, &r.SUMA,
                 &r.NAVAIL, &r.NCOMB, &r.NHLAST, Text{&r.CURID, 6}, &r.METRIC});
  });
}

void write_zz_card(UnitTable& units, std::int32_t unit, std::source_location where) {
  static const Layout layout(R"(("ZZ"))");
  put(units, unit, compose(layout, std::span<const Value>{}), where);
}

}  // namespace talwen
