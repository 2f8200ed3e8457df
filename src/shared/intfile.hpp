// Records of the intermediate file: one writer and one reader per record, each with the
// record's layout. Used by GLOBAL, SBASIN, ROUTE, COMB, INTER, II, LAG, QDX and RENVEX.
//
// Writers take the values in the record's own units and write one card through the unit
// table; text values are first cut or blank-padded to their field width, as a text of that
// declared length would be. No writer writes a number as asterisks: a record with a value
// that its field cannot hold, or one that is not finite, is not written at all and
// ValueOutOfRange is thrown (the callers' fatal path); the *_fits checks let entry refuse
// such a value on its form before anything is written. Readers take a whole card (a shorter line
// reads as if padded with blanks) and return ReadStatus::bad_field when a field does not read; the
// structure they fill is then left as it was, and the callers decide what the failure means.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

#include "layout.hpp"
#include "records.hpp"
#include "units.hpp"

namespace talwen {

// ---- Any card ------------------------------------------------------------------------

// (A2,A78): the identifier (columns 1-2) and the rest of the card (columns 3-80).
ReadStatus read_card(std::string_view card, std::string& id, std::string& rest);
// (A2): the identifier alone.
ReadStatus read_id(std::string_view card, std::string& id);

// ---- Header records ------------------------------------------------------------------

// "ID": a title line of 60 characters.
void write_id_card(UnitTable& units, std::int32_t unit, std::string_view title,
                   std::source_location where = std::source_location::current());

// "IT": time interval, storm start date and time, number of hydrograph ordinates.
struct ItCard {
  std::int32_t NMIN = 0;          // time interval, minutes
  std::int32_t start_day = 0;     // day of the month
  std::string month = blanks(3);  // three letters, "JAN" .. "DEC"
  std::int32_t year = 0;          // last two digits
  std::int32_t start_time = 0;    // always 1 as written
  std::int32_t NQ = 0;            // number of hydrograph ordinates
  std::string rest = blanks(78);  // read only: the card from column 33
};
void write_it_card(UnitTable& units, std::int32_t unit, const ItCard& card,
                   std::source_location where = std::source_location::current());
ReadStatus read_it_card(std::string_view text, ItCard& card);

// "IO": the HEC-1 print option.
void write_io_card(UnitTable& units, std::int32_t unit, std::int32_t IPRT,
                   std::source_location where = std::source_location::current());

// "*D": the bare marker.
void write_d_record(UnitTable& units, std::int32_t unit,
                    std::source_location where = std::source_location::current());

// "IN": time interval of the "PI" cards.
struct InCard {
  std::int32_t JXMIN = 0;
  std::string rest = blanks(78);  // read only: the card from column 9
};
void write_in_card(UnitTable& units, std::int32_t unit, std::int32_t JXMIN,
                   std::source_location where = std::source_location::current());
ReadStatus read_in_card(std::string_view text, InCard& card);

// "*G": storm and project data.
struct GRecord {
  std::int32_t IR = 0;                   // recurrence interval, years
  std::int32_t LS = 0;                   // storm length, hours (days for 5- and 10-day storms)
  std::int32_t NS = 0;                   // subbasins expected
  float TBA = 0;                         // total area in the entered units
  std::string area_label = blanks(2);    // "AC", "HA", "SM" or "SK"
  std::string length_label = blanks(2);  // "FT", "M ", "MI" or "KM"
  std::int32_t IVER = 0;                 // HEC-1 version
};
// `ILS` 5 and 6 (5 and 10 days) give the "-DAY STORM " form, the others "-HR STORM  ".
void write_g_record(UnitTable& units, std::int32_t unit, const GRecord& record, std::int32_t ILS,
                    std::source_location where = std::source_location::current());
ReadStatus read_g_record(std::string_view text, GRecord& record);

// ---- Operation heads -----------------------------------------------------------------

// "KK": the station identifier; "KM": a description of 50 characters.
void write_kk_card(UnitTable& units, std::int32_t unit, std::string_view station,
                   std::source_location where = std::source_location::current());
void write_km_card(UnitTable& units, std::int32_t unit, std::string_view description,
                   std::source_location where = std::source_location::current());

// ---- Subbasin records ----------------------------------------------------------------

// "*S": zone, elevation and lag.
struct SRecord {
  std::int32_t IZ = 0;  // zone
  std::int32_t IE = 0;  // elevation, feet or metres
  float TLAG = 0;       // lag, hours
};
// The elevation unit is " FT" when `METRIC` is 0, " M " otherwise.
void write_s_record(UnitTable& units, std::int32_t unit, const SRecord& record, std::int32_t METRIC,
                    std::source_location where = std::source_location::current());
// Reads the lag from columns 37-41; when that field does not read (a record converted
// from the older layout, whose lag stands in columns 37-40), from columns 37-40.
ReadStatus read_s_record(std::string_view text, SRecord& record);

// Columns 3 and 4 of an "*LN" or "*LC" record: the lag method `LT` ("N" or "C") and the
// check letter ("*" marks a card that is not a lag record).
ReadStatus read_lag_kind(std::string_view text, std::string& LT, std::string& check);

// "*LN" head: basin-n lag data.
struct LnHead {
  float CL = 0;   // watercourse length
  float XLC = 0;  // length to the centroid
  float SB = 0;   // basin slope
  float BN = 0;   // basin "n"
};
void write_ln_head(UnitTable& units, std::int32_t unit, const LnHead& head,
                   std::source_location where = std::source_location::current());
bool ln_head_fits(const LnHead& head);
ReadStatus read_ln_head(std::string_view text, LnHead& head);

// "*LN" land-use record: one share of the basin-n land use.
struct LnLandUse {
  std::string check = blanks(1);           // read only: column 4
  std::int32_t land_use = 0;               // class 1..18
  std::string name = blanks(29);           // class name, LUNAME(land_use, METRIC + 1)
  std::int32_t condition = 0;              // 1 developed, 2 natural
  std::string condition_name = blanks(4);  // "DEV." or "NAT."
  float area = 0;                          // in the entry units
  float percent = 0;                       // percent of the subbasin; not read back
};
void write_ln_land_use(UnitTable& units, std::int32_t unit, const LnLandUse& record,
                       std::source_location where = std::source_location::current());
bool ln_land_use_fits(const LnLandUse& record);
// Reads `check`, `land_use`, `condition` and `area`.
ReadStatus read_ln_land_use(std::string_view text, LnLandUse& record);

// "*LC" head: travel-time overland and gutter data.
struct LcHead {
  std::string LU = blanks(1);  // overland land use
  float SO = 0;                // overland slope
  float LG = 0;                // gutter length
  float SG = 0;                // gutter slope
  float SS = 0;
};
void write_lc_head(UnitTable& units, std::int32_t unit, const LcHead& head,
                   std::source_location where = std::source_location::current());
bool lc_head_fits(const LcHead& head);
ReadStatus read_lc_head(std::string_view text, LcHead& head);

// "*LC" reach record: one row of the travel-time reach table.
struct LcReach {
  std::int32_t row = 0;        // reach number; written, not read back
  std::string TY = blanks(1);  // reach type
  float L = 0;                 // length
  float S = 0;                 // slope
  float D = 0;                 // diameter or width
  float Q = 0;                 // flow
  float XN = 0;                // Manning n
};
// `S` keeps a fourth decimal where it has one; `D` and `Q` have one decimal in English
// runs (`METRIC` 0) and as many as fit their columns in metric runs; a value too wide for
// its decimals is written with fewer, so the columns always hold a number.
void write_lc_reach(UnitTable& units, std::int32_t unit, const LcReach& reach,
                    std::int32_t METRIC = 0,
                    std::source_location where = std::source_location::current());
bool lc_reach_fits(const LcReach& reach, std::int32_t METRIC);
ReadStatus read_lc_reach(std::string_view text, LcReach& reach);

// "*I": one land-use share on one soil group.
struct IRecord {
  std::int32_t land_use = 0;      // class 1..18
  std::string name = blanks(29);  // class name, LUNAME(land_use, METRIC + 1)
  std::string soil = blanks(1);   // soil group letter "B", "C" or "D"
  float area = 0;                 // in the entry units
  float percent = 0;              // percent of the subbasin; not read back
};
void write_i_record(UnitTable& units, std::int32_t unit, const IRecord& record,
                    std::source_location where = std::source_location::current());
bool i_record_fits(const IRecord& record);
// Reads `land_use`, `soil` and `area`.
ReadStatus read_i_record(std::string_view text, IRecord& record);

// "BA": subbasin area (square miles, square kilometres in a metric project).
struct BaCard {
  float area = 0;
  std::string rest = blanks(78);  // read only: the card from column 11
};
void write_ba_card(UnitTable& units, std::int32_t unit, float area,
                   std::source_location where = std::source_location::current());
ReadStatus read_ba_card(std::string_view text, BaCard& card);

// "LU": initial loss, uniform loss rate, percent impervious.
struct LuCard {
  float INLOSS = 0;
  float SIR = 0;
  float XIMP = 0;
};
void write_lu_card(UnitTable& units, std::int32_t unit, const LuCard& card,
                   std::source_location where = std::source_location::current());
ReadStatus read_lu_card(std::string_view text, LuCard& card);

// ---- Routing records -----------------------------------------------------------------

// "*RS": modified Puls reach length, average velocity and routing steps.
struct RsRecord {
  float L = 0;                        // reach length, feet or miles (metres or kilometres)
  float VEL = 0;                      // average velocity, ft/s (m/s)
  std::int32_t NS = 0;                // routing steps, 0 = to be derived
  std::string unit_word = blanks(2);  // read only: "FT", "MI", "M " or "KM"
};
// The unit texts follow `METRIC` (0 English, else metric) and `ILU` (0 feet or metres,
// 1 miles or kilometres).
void write_rs_record(UnitTable& units, std::int32_t unit, const RsRecord& record,
                     std::int32_t METRIC, std::int32_t ILU,
                     std::source_location where = std::source_location::current());
bool rs_record_fits(const RsRecord& record, std::int32_t METRIC, std::int32_t ILU);
ReadStatus read_rs_record(std::string_view text, RsRecord& record);

// "SV", "SA", "SE", "SQ": ten table values a card; rows 11 to 20 go on a second card of
// the same identifier. The variants differ in the first field's decimals.
enum class TableCard {
  SV,              // ("SV",F6.1,9F8.1)
  SV_wide,         // ("SV",F6.0,9F8.1)
  SA,              // ("SA",F6.1,9F8.1)
  SE,              // ("SE",F6.1,9F8.1)
  SQ,              // ("SQ",F6.1,9F8.1)
  SQ_wide,         // ("SQ",F6.0,9F8.1)
  SQ_metric,       // ("SQ",F6.2,9F8.2)
  SQ_metric_wide,  // ("SQ",F6.1,9F8.2)
};
// Variants of a modified Puls reach, chosen by the card's own first value: a volume of
// 10000 or more takes the wide "SV" card; an English discharge of 10000 or more, a metric
// one of 1000 or more, the wide "SQ" card. (A retention pond always uses plain "SV".)
TableCard puls_volume_card(float first);
TableCard puls_discharge_card(float first, std::int32_t METRIC);
//
// The routing cards below ("SV" to "SS") keep every digit that a value has: a field whose
// layout would drop some takes more decimals in its columns. The *_fits checks tell
// whether a card's values fit their columns at all (none holds asterisks).
void write_table_card(UnitTable& units, std::int32_t unit, TableCard card,
                      std::span<const float, 10> values,
                      std::source_location where = std::source_location::current());
bool table_card_fits(TableCard card, std::span<const float, 10> values);
// Reads any of the four kinds.
ReadStatus read_table_card(std::string_view text, std::array<float, 10>& values);

// "RM": Muskingum steps, K and X.
struct RmCard {
  std::int32_t NS = 0;
  float RK = 0;
  float XM = 0;
};
void write_rm_card(UnitTable& units, std::int32_t unit, const RmCard& card,
                   std::source_location where = std::source_location::current());
bool rm_card_fits(const RmCard& card);
ReadStatus read_rm_card(std::string_view text, RmCard& card);

// "*M" note lines of a brief Muskingum-Cunge pipe (read back as any card).
enum class MNote {
  blank,          // "*M"
  incomplete,     // "*M WARNING: INCOMPLETE BRIEF MUSKINGUM CUNGE PIPE DATA."
  not_conducted,  // "*M PIPE CAPACITY COMPUTATION NOT CONDUCTED."
  exceeding,      // "*M  HYDROGRAPHS SUBSTANTIALLY EXCEEDING THIS CAPACITY ..."
  other_methods,  // "*M  OTHER METHODS SUCH AS MODIFIED PULS ..."
};
void write_m_note(UnitTable& units, std::int32_t unit, MNote note,
                  std::source_location where = std::source_location::current());
// The full-pipe capacity note: in cfs when `METRIC` is 0, else in cms. A capacity too wide
// for its field is written as a comment of the data file is (fewer decimals, then a whole
// number, then in full); only one that is not finite throws ValueOutOfRange.
void write_m_capacity(UnitTable& units, std::int32_t unit, float capacity, std::int32_t METRIC,
                      std::source_location where = std::source_location::current());
bool m_capacity_fits(float capacity, std::int32_t METRIC);

// "RD": Muskingum-Cunge channel or pipe.
struct RdCard {
  float L = 0;                      // length, feet or metres
  float S = 0;                      // slope
  float RNC = 0;                    // Manning n
  std::string section = blanks(4);  // "TRAP", "DEEP" or "CIRC"
  float WD = 0;                     // bottom width or diameter
  float Z = 0;                      // side slope
};
// The width field has one decimal when `METRIC` is 0, two otherwise.
void write_rd_card(UnitTable& units, std::int32_t unit, const RdCard& card, std::int32_t METRIC,
                   std::source_location where = std::source_location::current());
bool rd_card_fits(const RdCard& card, std::int32_t METRIC);
// The bare "RD" that precedes an "RC" card.
void write_rd_bare(UnitTable& units, std::int32_t unit,
                   std::source_location where = std::source_location::current());
ReadStatus read_rd_card(std::string_view text, RdCard& card);

// "RC": 8-point Muskingum-Cunge channel.
struct RcCard {
  float RNL = 0;            // left overbank n
  float RNC = 0;            // channel n
  float RNR = 0;            // right overbank n
  float L = 0;              // length
  float S = 0;              // slope
  float max_elevation = 0;  // read only: columns 41-48 (blank on a card written here)
};
void write_rc_card(UnitTable& units, std::int32_t unit, const RcCard& card,
                   std::source_location where = std::source_location::current());
bool rc_card_fits(const RcCard& card);
ReadStatus read_rc_card(std::string_view text, RcCard& card);

// "RX", "RY": eight cross-section stations or elevations.
void write_rx_card(UnitTable& units, std::int32_t unit, std::span<const float, 8> X,
                   std::source_location where = std::source_location::current());
bool rx_card_fits(std::span<const float, 8> X);
void write_ry_card(UnitTable& units, std::int32_t unit, std::span<const float, 8> Y,
                   std::source_location where = std::source_location::current());
bool ry_card_fits(std::span<const float, 8> Y);
ReadStatus read_rx_ry_card(std::string_view text, std::array<float, 8>& values);

// "RS": the fixed storage-routing card of a retention pond.
struct RsCard {
  std::int32_t steps = 0;
  std::string type_word = blanks(8);  // columns 9-16, "    STOR" as written
  float value = 0;
  std::string fourth = blanks(8);  // columns 25-32
};
void write_rs_card(UnitTable& units, std::int32_t unit,
                   std::source_location where = std::source_location::current());
ReadStatus read_rs_card(std::string_view text, RsCard& card);

// "SL": low-level outlet of a retention pond.
struct SlCard {
  float CLEL = 0;  // outlet elevation
  float OA = 0;    // outlet area
  float OC = 0;    // coefficient
  float OE = 0;    // exponent
};
void write_sl_card(UnitTable& units, std::int32_t unit, const SlCard& card,
                   std::source_location where = std::source_location::current());
bool sl_card_fits(const SlCard& card);
ReadStatus read_sl_card(std::string_view text, SlCard& card);

// "SS": spillway of a retention pond.
struct SsCard {
  float SCEL = 0;  // crest elevation
  float SL = 0;    // spillway length
  float SC = 0;    // coefficient
  float SE = 0;    // exponent
};
void write_ss_card(UnitTable& units, std::int32_t unit, const SsCard& card,
                   std::source_location where = std::source_location::current());
bool ss_card_fits(const SsCard& card);
ReadStatus read_ss_card(std::string_view text, SsCard& card);

// ---- Combine, state and end ----------------------------------------------------------

// "HC": number of hydrographs to combine.
void write_hc_card(UnitTable& units, std::int32_t unit, std::int32_t NSB,
                   std::source_location where = std::source_location::current());
ReadStatus read_hc_card(std::string_view text, std::int32_t& NSB);

// "*!": the state record of a project being entered. `TOTA` and `SUMA` in square miles.
struct StateRecord {
  std::int32_t NS = 0;
  std::int32_t IRI = 0;
  std::int32_t ILS = 0;
  std::int32_t NMIN = 0;
  std::int32_t ILU = 0;
  std::int32_t IAU = 0;
  float TOTA = 0;
  std::int32_t NHYD = 0;
  float SUMA = 0;
  std::int32_t NAVAIL = 0;
  std::int32_t NCOMB = 0;
  std::int32_t NHLAST = 0;
  std::string CURID = blanks(6);
  std::int32_t METRIC = 0;
};
void write_state_record(UnitTable& units, std::int32_t unit, const StateRecord& record,
                        std::source_location where = std::source_location::current());
ReadStatus read_state_record(std::string_view text, StateRecord& record);

// "ZZ": end of the project.
void write_zz_card(UnitTable& units, std::int32_t unit,
                   std::source_location where = std::source_location::current());

}  // namespace talwen
