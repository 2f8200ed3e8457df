// Reach and diversion cards of generation with their unit conversion, and their summary
// blocks. Values are kept in the intermediate file's units for the summary; the cards
// carry them in the output units.
#include "reaches.hpp"

#include <cmath>
#include <vector>

#include "blocks.hpp"
#include "cardfit.hpp"
#include "header.hpp"
#include "intfile.hpp"
#include "iofail.hpp"
#include "talwen.hpp"
#include "whole.hpp"

namespace talwen {
namespace {

constexpr std::int32_t kIntermediateFile = 7;
constexpr std::int32_t kSummaryFile = 8;

// English units per metric unit.
constexpr float kLength = 3.28f;       // feet per metre: lengths, elevations, widths, stations
constexpr float kFlow = 35.29f;        // cfs per cms
// Kept apart from kFlow, so the same flow converts slightly differently by card: 100 cms becomes
// 3528 cfs on an "RS" card but 3529 cfs in an "SQ", "DI" or "DQ" table. Merging the two constants
// would change the cards written.
constexpr float kRsFlow = 35.28f;      // cfs per cms on an "RS" card
constexpr float kArea = 2.47f;         // acres per hectare
constexpr float kStorage = 0.81f;      // acre-feet per 1000 cubic metres
constexpr float kOutletArea = 10.76f;  // square feet per square metre

// LENUNT(METRIC + 1, 1) and SQLAB(METRIC + 1).
std::string_view length_label(std::int32_t METRIC) { return METRIC == 0 ? "ft" : "m "; }
// The blank after "m^2" fills the four columns of the A4 field that prints it, as "m " above fills
// its A2 field.
std::string_view square_label(std::int32_t METRIC) { return METRIC == 0 ? "ft^2" : "m^2 "; }

// The methods below pass on the `where` they were given, so an IoFailure names that place and not
// this helper.
void require(ReadStatus status, std::source_location where) {
  if (status != ReadStatus::ok)
    throw IoFailure(IoError::bad_field, "READ", kIntermediateFile, where);
}

// Number of values to write of a table whose last card holds values from+1 to from+10:
// the last value whose magnitude, summed from the end, reaches 0.0001 (so a table of
// negative values, such as elevations below the datum, is kept whole).
std::int32_t count_values(const std::array<float, 20>& values, std::size_t from) {
  float sum = 0.0f;
  // Example with `from` 0 and the values 5, 0, 6 followed by zeros: places 10 down to 4 add
  // nothing, place 3 brings the sum to 6, and the result is 3. The zero between the values is
  // kept; the trailing ones are dropped.
  for (std::size_t i = from + 10; i > from; --i) {
    sum += std::fabs(values[i - 1]);
    if (sum >= 0.0001f) return static_cast<std::int32_t>(i);
  }
  // Nothing on the last card counts. For a second card of zeros the result is 10, which keeps the
  // first card whole with its own trailing zeros; for a single card of zeros it is 0.
  return static_cast<std::int32_t>(from);
}

// A shorter text comes back at its own length, so the callers pad the result with fixed_text to
// fill an A6 field.
std::string_view first6(std::string_view text) {
  return text.substr(0, std::min<std::size_t>(6, text.size()));
}

}  // namespace

// LINES and IWARN come as references because the page position and the warning flag are shared
// with the rest of the generation. IOUT and the two unit switches come as values: a change the
// caller makes to them later is not seen here.
Reaches::Reaches(Talwen& run, std::int32_t IOUT, std::int32_t& LINES, std::int32_t& IWARN,
                 std::int32_t METRIC, std::int32_t METOUT)
    : run_(run), IOUT_(IOUT), LINES_(LINES), IWARN_(IWARN), METRIC_(METRIC), METOUT_(METOUT) {}

bool Reaches::writes() const { return writes_data_file(IOUT_); }

// `factor` is English units per metric unit, so it divides on the way to metric (328 ft / 3.28 =
// 100 m) and multiplies on the way back. With equal systems the value returns untouched, without a
// rounding step. Apply it to values on their way to a card; the members stay in the input units
// for the summary.
float Reaches::converted(float v, float factor) const {
  if (METRIC_ == 0 && METOUT_ == 1) return v / factor;
  if (METRIC_ == 1 && METOUT_ == 0) return v * factor;
  return v;
}

float Reaches::length_out(float v) const { return converted(v, kLength); }

// Does nothing when the run has no data file, so callers need no test of their own. Code that
// writes to kDataFileUnit directly has to ask writes() first.
void Reaches::card(const Layout& layout, std::span<const Value> values) {
  if (writes()) write_fitted(run_.units, kDataFileUnit, layout, values);
}

void Reaches::card(const Layout& layout, std::initializer_list<Value> values) {
  card(layout, std::span<const Value>(values.begin(), values.size()));
}

// `k` is the number of summary lines the next writes take, counting the blank line that a leading
// "/" in a layout gives: the "HC" line needs 2. When a layout gains or loses a "/", its `k` has to
// follow, or LINES_ no longer agrees with the page.
void Reaches::reserve(std::int32_t k) {
  reserve_lines(run_, LINES_, k, kSummaryPageLines, METRIC_);
}

// ---- Tables ------------------------------------------------------------------------

Reaches::Ahead Reaches::read_table(std::string_view record, Table& values, std::string* next,
                                   std::source_location where) {
  std::array<float, 10> part{};
  require(read_table_card(record, part), where);
  std::copy(part.begin(), part.end(), values.begin());
  const std::string id(record.substr(0, 2));
  std::string following;
  // Whether the table has a second card shows only in the card after it, so one record is read
  // ahead from the unit that INTER's card loop also reads. At the end of the file NVAL_ is not
  // set, the callers write no table, and INTER ends its pass.
  if (run_.units.read(kIntermediateFile, following) == UnitRead::end_of_file)
    return Ahead::end_of_file;
  std::string next_id;
  require(read_id(following, next_id), where);
  if (next_id == fixed_text(id, 2)) {
    // A second card of the same kind fills places 11 to 20. With `next` given it is handed over
    // too: INTER then holds it in the position of the first card, and Ahead::none says that it
    // needs no dispatch.
    require(read_table_card(following, part), where);
    std::copy(part.begin(), part.end(), values.begin() + 10);
    NVAL_ = count_values(values, 10);
    if (next != nullptr) *next = following;
    return Ahead::none;
  }
  NVAL_ = count_values(values, 0);
  // The card read ahead belongs to something else. A caller that gave `next` takes it over, and
  // Ahead::card makes INTER dispatch it without a new read.
  if (next != nullptr) {
    *next = following;
    return Ahead::card;
  }
  // Without `next` the record is put back, so that INTER's next read returns it again. Otherwise
  // the card after a one-card table would be lost.
  run_.units.backspace(kIntermediateFile);
  return Ahead::none;
}

Reaches::Ahead Reaches::table(std::string_view id, std::string_view record,
                              std::source_location where) {
  Table* values = nullptr;
  if (id == "SA") {
    SA_ = true;
    values = &SA_values_;
  } else if (id == "SE") {
    SE_ = true;
    // "SE" occurs in pond and in modified Puls data, so it chooses the pond (5) only while no
    // routing type is set. "SQ" sets 1 whatever came before: "SE" then "SQ" and "SQ" then "SE"
    // both end as 1, and "SE" without "SQ" stays 5.
    if (ROUTYP_ == 0) ROUTYP_ = 5;
    values = &SE_values_;
  } else if (id == "SQ") {
    ROUTYP_ = 1;
    values = &SQ_values_;
  } else {
    SV_ = true;
    values = &SV_values_;
  }
  *values = Table{};
  const Ahead ahead = read_table(record, *values, nullptr, where);
  if (ahead == Ahead::end_of_file) return ahead;
  // NVAL_ is one count shared by all the tables. It is right for this table now; at the boundary
  // it holds the count of the table read last, and close() uses that as the number of rows.
  write_table(id, *values, NVAL_);
  return ahead;
}

void Reaches::write_table(std::string_view id, const Table& values, std::int32_t NVAL) {
  static const Layout kSA(R"~(("SA",F6.2,9F8.2))~");
  static const Layout kSE(R"~(("SE",F6.1,9F8.1))~");
  static const Layout kSQ_metric(R"~(("SQ",F6.1,9F8.2))~");
  static const Layout kSQ_wide(R"~(("SQ",F6.0,9F8.1))~");
  static const Layout kSQ(R"~(("SQ",F6.1,9F8.1))~");
  static const Layout kSQ_metric_narrow(R"~(("SQ",F6.2,9F8.2))~");
  static const Layout kSV(R"~(("SV",F6.1,9F8.1))~");
  static const Layout kSV_wide(R"~(("SV",F6.0,9F8.1))~");
  static const Layout kDI_metric(R"~(("DI",F6.2,9F8.2))~");
  static const Layout kDI(R"~(("DI",F6.0,9F8.0))~");
  static const Layout kDQ_metric(R"~(("DQ",F6.2,9F8.2))~");
  static const Layout kDQ(R"~(("DQ",F6.0,9F8.0))~");
  if (!writes()) return;
  const bool to_metric = METRIC_ == 0 && METOUT_ == 1;
  float factor = 1.0f;
  if (id == "SA") factor = kArea;
  if (id == "SE") factor = kLength;
  if (id == "SQ" || id == "DI" || id == "DQ") factor = kFlow;
  if (id == "SV") factor = kStorage;
  Table out = values;
  // Converts a copy, since close() prints the stored table in the input units. The width tests
  // below look at the converted values, the ones that have to fit.
  for (float& v : out) v = converted(v, factor);
  // The first fields of the two cards decide between the variants.
  auto either_at_least = [&](float limit) { return out[0] >= limit || out[10] >= limit; };
  const bool metric_out = METOUT_ == 1;
  const Layout* layout = &kSA;
  if (id == "SE") layout = &kSE;
  if (id == "SQ") {
    if (to_metric) {
      layout = &kSQ_metric;
    } else if (!metric_out) {
      // The first field has six columns, as the card's two letters take the others: 9999.9 just
      // fits F6.1, while 10000.0 needs seven. F6.0 gives up the decimal to make room. The other
      // nine fields have eight columns and keep theirs.
      layout = either_at_least(10000.0f) ? &kSQ_wide : &kSQ;
    } else {
      // The same limit with two decimals: 999.99 fills the six columns, and from 1000 on the first
      // field drops to one decimal.
      layout = either_at_least(1000.0f) ? &kSQ_metric : &kSQ_metric_narrow;
    }
  }
  if (id == "SV") layout = !metric_out && either_at_least(10000.0f) ? &kSV_wide : &kSV;
  if (id == "DI") layout = metric_out ? &kDI_metric : &kDI;
  if (id == "DQ") layout = metric_out ? &kDQ_metric : &kDQ;
  // The row stops at NVAL, so the zeros after the last counted value do not reach the card.
  const std::vector<Value> row(out.begin(), out.begin() + NVAL);
  card(*layout, row);
}

Reaches::Ahead Reaches::diversion(std::string_view id, std::string& record,
                                  std::source_location where) {
  Table& values = id == "DI" ? DI_values_ : DQ_values_;
  (id == "DI" ? DI_ : DQ_) = true;
  values = Table{};
  // Taken before read_table, which replaces `record` by the card read ahead.
  const std::string own(record.substr(0, 2));
  // A copy of the record goes in because `record` is also the output; a view of it would be
  // overwritten during the call.
  const Ahead ahead = read_table(std::string(record), values, &record, where);
  if (ahead == Ahead::end_of_file) return ahead;
  write_table(own, values, NVAL_);
  return ahead;
}

// ---- Storage routing ---------------------------------------------------------------

void Reaches::rs_record(std::string_view record, std::source_location where) {
  RS_ = true;
  RsRecord rs;
  require(read_rs_record(record, rs), where);
  float length = rs.L;
  const std::string_view unit = rs.unit_word;
  // Converted first, because the test for missing data, the step count and the summary all use the
  // plain length: 0.5 MI counts as 2640, not as a length below 1.
  if (unit == "MI" || unit == "Mi" || unit == "mi") length = length * 5280.0f;
  if (unit == "KM" || unit == "Km" || unit == "km") length = length * 1000.0f;
  std::int32_t NSTPS = rs.NS;
  if (NSTPS < 1) {
    // A step count below 1 on the record asks for a computed one. That needs a velocity to divide
    // by and a real length; without them 3 steps are assumed and a warning is written.
    if (rs.VEL <= 0.0f || length <= 1.0f) {
      static const Layout kIncomplete(
          R"~(("* "/"* INCOMPLETE MODIFIED PULS ROUTING DATA"/"* NSTPS = 3 ASSUMED"/"* "))~");
      write_warning(run_, IOUT_, IWARN_, kIncomplete, {});
      NSTPS = 3;
    } else {
      // Travel time in units of two time intervals (NMIN minutes x 60 x 2), plus 0.5 for rounding.
      // Example: length 3600, velocity 3 and NMIN 5 give 3600 / 1800 + 0.5 = 2.5, hence 2 steps.
      // The division needs length and velocity in matching units.
      const float steps = length / (static_cast<float>(run_.RUNCOM.NMIN) * rs.VEL * 120.0f) + 0.5f;
      // The comparison comes before whole(), so an infinite or very large quotient is not turned
      // into an integer.
      NSTPS = steps < 5.0f ? whole(steps) : 5;  // an interval of 0 gives the most steps
    }
  }
  // Raises the 0 of a very short reach to 1 and cuts a larger count from the record to 5. The
  // index into kText below relies on this range.
  NSTPS = std::clamp(NSTPS, 1, 5);
  NSTPS_ = NSTPS;
  length_ = length;
  velocity_ = rs.VEL;
  if (writes()) {
    static const Layout kRS("(A78)");
    static const std::array<std::string_view, 5> kText = {
        "RS     1    FLOW      -1", "RS     2    FLOW      -1", "RS     3    FLOW      -1",
        "RS     4    FLOW      -1", "RS     5    FLOW      -1"};
    run_.units.write(
        kDataFileUnit, kRS,
        {std::string_view(fixed_text(kText[static_cast<std::size_t>(NSTPS - 1)], 78))});
  }
}

void Reaches::rs_card(std::string_view record, std::source_location where) {
  static const Layout kWhole(R"~(("RS",I6,A8,F8.0,A8))~");
  static const Layout kTwo(R"~(("RS",I6,A8,F8.2,A8))~");
  static const Layout kNotRecognized(
      R"~(("* "/"* ERROR - ITYP ON RS CARD NOT RECOGNIZED."/"* CONVERSION OF UNITS NOT PERFORMED."/"* "))~");
  RS_ = true;
  RsCard rs;
  require(read_rs_card(record, rs), where);
  const std::string_view type = rs.type_word;
  const bool differ = METRIC_ != METOUT_;
  auto convert = [&](float factor) { return converted(rs.value, factor); };
  const std::string_view word = rs.type_word, fourth = rs.fourth;
  // With equal unit systems the type word is not examined: the card is written with its own value,
  // and an unknown word brings no warning.
  if (!differ) {
    card(kTwo, {rs.steps, word, rs.value, fourth});
  } else if (type == "    STOR" || type == "    stor") {
    // Storage is written without decimals: 100 acre-feet become 100 / 0.81 = 123.46, shown as 123.
    card(kWhole, {rs.steps, word, convert(kStorage), fourth});
  } else if ((type == "    FLOW" || type == "    flow") && rs.value == -1.0f) {
    // On a "FLOW" card -1 is a code and not a flow. Converted to metric it would become about
    // -0.03 and lose its meaning.
    card(kWhole, {rs.steps, word, rs.value, fourth});
  } else if (type == "    FLOW" || type == "    flow") {
    card(kTwo, {rs.steps, word, convert(kRsFlow), fourth});
  } else if (type == "    ELEV" || type == "    elev") {
    card(kTwo, {rs.steps, word, convert(kLength), fourth});
  } else {
    // The card is still written, with its value unconverted; the warning follows it. The words are
    // compared with their four leading blanks and in all capitals or all small letters, so "Flow"
    // ends up here too.
    card(kTwo, {rs.steps, word, rs.value, fourth});
    write_warning(run_, IOUT_, IWARN_, kNotRecognized, {});
  }
}

// ---- Muskingum and Muskingum-Cunge -------------------------------------------------

void Reaches::rm_card(std::string_view id, std::string_view text, std::source_location where) {
  ROUTYP_ = 2;
  RmCard rm;
  // The reader takes a whole card image, so the two letters are put back in front of the text. The
  // card itself is copied as it came, since none of its values is converted.
  const std::string record = std::string(id) + std::string(text);
  require(read_rm_card(record, rm), where);
  RM_steps_ = rm.NS;
  RM_K_ = rm.RK;
  RM_X_ = rm.XM;
  if (writes()) {
    static const Layout kCopy("(A2,A78)");
    run_.units.write(kDataFileUnit, kCopy, {id, text});
  }
}

void Reaches::rc_card(std::string_view record, std::source_location where) {
  static const Layout kRC(R"~(("RC",F6.3,2F8.3,F8.0,F8.4,F8.2))~");
  // Replaces any type set before, so an "RC" card that follows an "RD" card makes the summary an
  // eight-point "Muskingum Cunge" block.
  ROUTYP_ = 4;
  RcCard rc;
  require(read_rc_card(record, rc), where);
  // close() prints these by position: roughness left, channel and right, then length and slope.
  // The maximum elevation goes to the card but not into the summary.
  RC_ = {rc.RNL, rc.RNC, rc.RNR, rc.L, rc.S, rc.max_elevation};
  card(kRC, {rc.RNL, rc.RNC, rc.RNR, length_out(rc.L), rc.S, length_out(rc.max_elevation)});
}

void Reaches::rd_card(std::string_view record, std::source_location where) {
  static const Layout kRD(R"~(("RD",F6.0,2F8.4,12X,A4,2F8.2))~");
  static const Layout kBare(R"~(("RD"))~");
  ROUTYP_ = 3;
  RdCard rd;
  rd.section = std::string(4, ' ');
  require(read_rd_card(record, rd), where);
  RD_L_ = rd.L;
  RD_S_ = rd.S;
  RD_n_ = rd.RNC;
  RD_section_ = rd.section;
  RD_WD_ = rd.WD;
  RD_Z_ = rd.Z;
  // The constant in the capacity formula below is for feet and cfs, so a metric diameter is
  // brought to feet here and the result back to cms at the end.
  const float diameter = METRIC_ == 0 ? rd.WD : rd.WD * kLength;  // feet
  if (rd.section == "CIRC") {
    // The capacity needs a positive slope and diameter; a negative one counts as missing.
    if (rd.L * rd.S * rd.RNC * diameter == 0.0f || rd.S < 0.0f || diameter < 0.0f) {
      static const Layout kIncomplete(
          R"~(("* "/"* WARNING: INCOMPLETE BRIEF MUSKINGUM CUNGE PIPE DATA."/"* PIPE CAPACITY COMPUTATION NOT CONDUCTED."/"* "))~");
      static const Layout kLine(
          R"~((/"*  WARNING: Incomplete Brief Muskingum Cunge pipe data.  Pipe capacity computation not conducted."))~");
      if (writes()) write_comment(run_.units, kDataFileUnit, kIncomplete, {});  // IWARN stays
      if (summarises()) {
        reserve(2);
        run_.units.write(kSummaryFile, kLine, {});
      }
    } else {
      // Manning's formula for a full circular pipe, written with the radius: area and hydraulic
      // radius together give the exponent 2 + 2/3, here 2.67. Example: diameter 2 ft, slope 0.01
      // and roughness 0.013 give 2.949081 x 1 x 0.1 / 0.013 = 22.7 cfs.
      const float QFULL =
          2.949081f * std::pow(diameter / 2.0f, 2.67f) * std::pow(rd.S, 0.5f) / rd.RNC;
      static const Layout kCfs(R"~(("* "/"* NOTE: FULL PIPE CAPACITY IS ",F6.1,"-CFS."))~");
      static const Layout kCms(R"~(("* "/"* NOTE: FULL PIPE CAPACITY IS ",F6.2,"-CMS."))~");
      static const Layout kRest(
          R"~(("* HYDROGRAPHS SUBSTANTIALLY EXCEEDING THIS CAPACITY SHOULD BE ROUTED USING"/"* OTHER METHODS SUCH AS MODIFIED PULS FOR PIPE AND OVERFLOW (STREET) SYSTEMS."/"* "))~");
      static const Layout kLineCfs(
          R"~((/"*  NOTE: Full pipe capacity is ",F6.1,"-CFS.  Hydrographs substantially exceeding this capacity should be routed using other methods such as modified puls for pipe"/8X," and overflow (street) systems."))~");
      static const Layout kLineCms(
          R"~((/"*  NOTE: Full pipe capacity is ",F6.2,"-CMS.  Hydrographs substantially exceeding this capacity should be routed using other methods such as modified puls for pipe"/8X," and overflow (street) systems."))~");
      // Chosen by METRIC_, not METOUT_: the note gives the capacity in the input units in both
      // files.
      const float shown = METRIC_ == 0 ? QFULL : QFULL / kFlow;
      if (writes()) {
        write_comment(run_.units, kDataFileUnit, METRIC_ == 0 ? kCfs : kCms, {shown});
        write_comment(run_.units, kDataFileUnit, kRest, {});
      }
      if (summarises()) {
        reserve(3);
        run_.units.write(kSummaryFile, METRIC_ == 0 ? kLineCfs : kLineCms, {shown});
      }
    }
  }
  // Without a section word the card goes out as a bare "RD", with no fields at all. The values
  // read stay stored, and unless a later card changes the type, close() prints them as a "Brief
  // Muskingum Cunge" block.
  if (all_blank(rd.section)) {
    if (writes()) run_.units.write(kDataFileUnit, kBare, {});
    return;
  }
  card(kRD,
       {length_out(rd.L), rd.S, rd.RNC, std::string_view(rd.section), length_out(rd.WD), rd.Z});
}

void Reaches::rx_ry_card(std::string_view id, std::string_view record, std::source_location where) {
  static const Layout kRX(R"~(("RX",F6.2,7F8.2))~");
  static const Layout kRX_wide(R"~(("RX",F6.1,7F8.2))~");
  static const Layout kRY(R"~(("RY",F6.2,7F8.2))~");
  static const Layout kRY_wide(R"~(("RY",F6.1,7F8.2))~");
  const bool x = id == "RX";
  (x ? RX_ : RY_) = true;
  std::array<float, 8>& values = x ? RX_values_ : RY_values_;
  require(read_rx_ry_card(record, values), where);
  std::array<float, 8> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = length_out(values[i]);
  // Only the first station or elevation decides, as its field has six columns and the others
  // eight: 999.99 fits with two decimals, 1000.00 does not. Values converted from English to
  // metric keep the two-decimal layout.
  const bool wide = !(METRIC_ == 0 && METOUT_ == 1) && out[0] > 999.99f;
  const Layout& layout = x ? (wide ? kRX_wide : kRX) : (wide ? kRY_wide : kRY);
  card(layout, {out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7]});
}

// ---- Retention pond ----------------------------------------------------------------

void Reaches::sl_card(std::string_view record, std::source_location where) {
  static const Layout kSL(R"~(("SL",F6.1,3F8.2))~");
  SL_ = true;
  SlCard sl;
  require(read_sl_card(record, sl), where);
  // close() reads these by position: elevation, area, coefficient, exponent. Coefficient and
  // exponent go to the card unconverted.
  SL_values_ = {sl.CLEL, sl.OA, sl.OC, sl.OE};
  card(kSL, {length_out(sl.CLEL), converted(sl.OA, kOutletArea), sl.OC, sl.OE});
}

void Reaches::ss_card(std::string_view record, std::source_location where) {
  static const Layout kSS(R"~(("SS",F6.1,F8.1,2F8.2))~");
  SS_ = true;
  SsCard ss;
  require(read_ss_card(record, ss), where);
  SS_values_ = {ss.SCEL, ss.SL, ss.SC, ss.SE};
  card(kSS, {length_out(ss.SCEL), length_out(ss.SL), ss.SC, ss.SE});
}

// ---- Combine -----------------------------------------------------------------------

void Reaches::hc_card(std::string_view id, std::string_view text, std::string_view KKTEXT,
                      std::source_location where) {
  // A combine operation is complete with this one card, and its summary line is written here, not
  // at the boundary. The flag keeps INTER from reporting the operation as unprocessed when it
  // closes.
  OPDONE_ = true;
  std::int32_t NSB = 0;
  require(read_hc_card(std::string(id) + std::string(text), NSB), where);
  if (writes()) {
    static const Layout kCopy("(A2,A78)");
    run_.units.write(kDataFileUnit, kCopy, {id, text});
  }
  if (summarises()) {
    static const Layout kLine(R"~((/"  C   ",A6,2X,"Combine previous ",I2," hydrographs."))~");
    reserve(2);
    run_.units.write(kSummaryFile, kLine, {fixed_text(first6(KKTEXT), 6), NSB});
  }
}

// ---- Operation boundary ------------------------------------------------------------

void Reaches::close(std::string_view KKOLD) {
  const std::string id = fixed_text(first6(KKOLD), 6);
  const std::string_view ID(id);
  UnitTable& u = run_.units;
  const bool english = METRIC_ == 0;
  // A diversion needs both tables, inflow and diverted flow; with one of them missing OPDONE_
  // stays as it was and INTER can report the operation.
  if (DI_ && DQ_ && summarises()) {
    static const Layout kEnglish(
        R"~((/"  D   ",A6,"  Diversion.",18X,"Inflow (CFS)  ","Diversion (CFS)"))~");
    static const Layout kMetric(
        R"~((/"  D   ",A6,"  Diversion.",18X,"Inflow (CMS)  ","Diversion (CMS)"))~");
    static const Layout kRow("(44X,F8.2,6X,F8.2)");
    reserve(2);
    u.write(kSummaryFile, english ? kEnglish : kMetric, {ID});
    for (std::int32_t i = 0; i < NVAL_; ++i) {
      const auto k = static_cast<std::size_t>(i);
      reserve(1);
      u.write(kSummaryFile, kRow, {DI_values_[k], DQ_values_[k]});
    }
    OPDONE_ = true;
  }
  if (ROUTYP_ != 0 && summarises()) {
    // Set in advance and taken back by the cases whose cards are incomplete. Their `break` leaves
    // only the switch, so clear() below still runs, and INTER sees done() false and writes the
    // "Unprocessed" line.
    OPDONE_ = true;
    switch (ROUTYP_) {
      case 1: {
        // "SQ" is known to be there, as it alone sets type 1. The storage side may come as volumes
        // ("SV") or as areas with elevations ("SA" and "SE"). Columns of a table that was not
        // given print as 0, because clear() zeroed it.
        if (!(RS_ && (SV_ || (SA_ && SE_)))) {
          OPDONE_ = false;
          break;
        }
        static const Layout kEnglish(
            R"~((/"  R   ",A6,"  Modified Puls Routing.   ",I2,"-Steps.","  Reach Length = ",F9.0," ft,  Average Velocity = ",F4.1," fps"/44X,"Area (ac)   Elevation (ft)    Storage (ac-ft)   ","Discharge (CFS)"))~");
        static const Layout kMetric(
            R"~((/"  R   ",A6,"  Modified Puls Routing.   ",I2,"-Steps.","  Reach Length = ",F9.1," m ,  Average Velocity = ",F4.1," m/s"/44X,"Area (ha)   Elevation (m)    Storage (1000m^3)  ","Discharge (CMS)"))~");
        static const Layout kRow("(44X,F8.2,6X,F8.2,10X,F8.1,11X,F8.2)");
        reserve(3);
        u.write(kSummaryFile, english ? kEnglish : kMetric, {ID, NSTPS_, length_, velocity_});
        for (std::int32_t i = 0; i < NVAL_; ++i) {
          const auto k = static_cast<std::size_t>(i);
          reserve(1);
          u.write(kSummaryFile, kRow, {SA_values_[k], SE_values_[k], SV_values_[k], SQ_values_[k]});
        }
        break;
      }
      case 2: {
        static const Layout kHead(R"~((/"  R   ",A6,"  Muskingum Routing."))~");
        static const Layout kData(
            R"~((40X,"Number of subreaches =",I2,"  Muskingum K = ",F4.2,"  Muskingum X = ",F4.2))~");
        reserve(3);
        u.write(kSummaryFile, kHead, {ID});
        u.write(kSummaryFile, kData, {RM_steps_, RM_K_, RM_X_});
        break;
      }
      case 3: {
        static const Layout kHead(R"~((/"  R   ",A6,"  Brief Muskingum Cunge Routing."))~");
        static const Layout kData(
            R"~((40X,"Channel length = ",F9.3,1X,A2,"  Channel slope = ",F7.5,"  Mannings roughness = ",F5.3/40X,"Channel type = ",A4,"  Width or diameter = ",F5.2,1X,A2,"  Side slope = ",F4.1))~");
        reserve(4);
        u.write(kSummaryFile, kHead, {ID});
        u.write(kSummaryFile, kData,
                {RD_L_, length_label(METRIC_), RD_S_, RD_n_, std::string_view(RD_section_), RD_WD_,
                 length_label(METRIC_), RD_Z_});
        break;
      }
      case 4: {
        if (!(RX_ && RY_)) {
          OPDONE_ = false;
          break;
        }
        static const Layout kHead(R"~((/"  R   ",A6,"  Muskingum Cunge Routing."))~");
        static const Layout kData(
            R"~((40X,"Mannings roughness: Left overbank = ",F5.3,"  Channel = ",F5.3,"  Right overbank = ",F5.3/40X,"Channel length = ",F9.3,1X,A2,"  Channel slope = ",F7.5))~");
        static const Layout kEnglish(
            R"~((40X,"  Location     Station (feet)    Elevation (feet)"))~");
        static const Layout kMetric(
            R"~((40X,"  Location    Station (meters)  Elevation (meters)"))~");
        static const Layout kPoint("(40X,A19,F6.1,13X,F6.1)");
        static const std::array<std::string_view, 8> kLocation = {
            "Left overbank      ", "Left overbank      ", "Left bank          ",
            "Channel            ", "Channel            ", "Right bank         ",
            "Right overbank     ", "Right overbank     "};
        // The whole block is reserved at once: 2 lines for the heading, 2 for the data, 1 for the
        // column titles and 8 points. The table blocks of the other types reserve their rows one
        // by one instead, so those may run across a page end.
        reserve(13);
        u.write(kSummaryFile, kHead, {ID});
        u.write(kSummaryFile, kData,
                {RC_[0], RC_[1], RC_[2], RC_[3], length_label(METRIC_), RC_[4]});
        u.write(kSummaryFile, english ? kEnglish : kMetric, {});
        for (std::size_t i = 0; i < 8; ++i)
          u.write(kSummaryFile, kPoint, {kLocation[i], RX_values_[i], RY_values_[i]});
        break;
      }
      case 5: {
        // Type 5 comes from an "SE" card, so the elevations need no test here; the other four
        // kinds of card do.
        if (!(RS_ && SV_ && SL_ && SS_)) {
          OPDONE_ = false;
          break;
        }
        static const Layout kHead(R"~((/"  R   ",A6,"  Retention Pond Routing"))~");
        static const Layout kData(
            R"~((40X,"Orifice data:  Elevation = ",F6.1,1X,A2,"   Area = ",F6.2,1X,A4,"  Coefficient = ",F4.2,"  Exponent = ",F4.1/40X,"Spillway data: Elevation = ",F6.1,1X,A2," Length = ",F6.1,1X,A2,"    Coefficient = ",F4.2,"  Exponent = ",F4.1))~");
        static const Layout kEnglish(R"~((40X," Elevation (feet)    Volume (ac-ft)"))~");
        static const Layout kMetric(R"~((40X,"Elevation (meters)  Volume (1000m^3)"))~");
        static const Layout kRow("(46X,F6.1,12X,F6.1)");
        const std::string_view L = length_label(METRIC_);
        reserve(5);
        u.write(kSummaryFile, kHead, {ID});
        u.write(kSummaryFile, kData,
                {SL_values_[0], L, SL_values_[1], square_label(METRIC_), SL_values_[2],
                 SL_values_[3], SS_values_[0], L, SS_values_[1], L, SS_values_[2], SS_values_[3]});
        u.write(kSummaryFile, english ? kEnglish : kMetric, {});
        for (std::int32_t i = 0; i < NVAL_; ++i) {
          const auto k = static_cast<std::size_t>(i);
          reserve(1);
          u.write(kSummaryFile, kRow, {SE_values_[k], SV_values_[k]});
        }
        break;
      }
      default:
        break;
    }
  }
  // Runs for every operation, also when no summary is written, so that no table or flag of this
  // operation counts towards the next.
  clear();
}

// INTER calls this after close(), when done() is still false and a summary is being written.
void Reaches::unprocessed(std::string_view KKOLD) {
  static const Layout kLine(R"~((/"  KK  ",A6,"  *** Unprocessed or incomplete operation. ***"))~");
  reserve(2);
  run_.units.write(kSummaryFile, kLine, {std::string_view(fixed_text(first6(KKOLD), 6))});
}

// OPDONE_ is left alone on purpose of the call order: INTER reads done() after close() has come
// through here, and resets it itself with set_done(false). A new member that holds card data has
// to be reset here as well.
void Reaches::clear() {
  ROUTYP_ = 0;
  NVAL_ = 0;
  RS_ = SA_ = SE_ = SV_ = SL_ = SS_ = RX_ = RY_ = DI_ = DQ_ = false;
  DI_values_ = DQ_values_ = SA_values_ = SE_values_ = SQ_values_ = SV_values_ = Table{};
  RX_values_ = RY_values_ = {};
  NSTPS_ = 0;
  length_ = velocity_ = 0.0f;
  RM_steps_ = 0;
  RM_K_ = RM_X_ = 0.0f;
  RC_ = {};
  RD_L_ = RD_S_ = RD_n_ = RD_WD_ = RD_Z_ = 0.0f;
  RD_section_ = std::string(4, ' ');
  SL_values_ = SS_values_ = {};
}

}  // namespace talwen
