// The routing and diversion cards of generation and their summary lines: INTER hands each
// reach or diversion card ("*RS", "RS", "SA", "SE", "SQ", "SV", "RM", "RC", "RD", "RX",
// "RY", "SL", "SS", "DI", "DQ") and each combine card ("HC") to one Reaches object, which
// converts the values between the unit systems, writes the cards to the HEC-1 input data
// file (unit 6), collects the reach's data, and at the operation's boundary writes its
// "D" and "R" blocks, or the "Unprocessed" line, to the summary report (unit 8).
#pragma once

#include <array>
#include <cstdint>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

#include "layout.hpp"

namespace talwen {

struct Talwen;

class Reaches {
 public:
  Reaches(Talwen& run, std::int32_t IOUT, std::int32_t& LINES, std::int32_t& IWARN,
          std::int32_t METRIC, std::int32_t METOUT);

  // What a card that reads ahead found after its own card(s).
  enum class Ahead {
    none,         // nothing more was read: the card loop reads the next card
    card,         // the next card is in the record buffer: it is dispatched at once
    end_of_file,  // the intermediate file ended
  };

  // A card that does not read in its layout ends the run with the input/output failure,
  // named after `where`, the interpreter's dispatch of the card.

  // "SA", "SE", "SQ", "SV": one table of one or two cards; a second card of the same
  // identifier is read from unit 7, any other is stepped back over.
  Ahead table(std::string_view id, std::string_view record,
              std::source_location where = std::source_location::current());
  // "DI", "DQ": the same, but the card after the table is left in `record` for dispatch.
  Ahead diversion(std::string_view id, std::string& record,
                  std::source_location where = std::source_location::current());
  void rs_record(std::string_view record,
                 std::source_location where = std::source_location::current());
  void rs_card(std::string_view record,
               std::source_location where = std::source_location::current());
  void rm_card(std::string_view id, std::string_view text,
               std::source_location where = std::source_location::current());
  void rc_card(std::string_view record,
               std::source_location where = std::source_location::current());
  void rd_card(std::string_view record,
               std::source_location where = std::source_location::current());
  void rx_ry_card(std::string_view id, std::string_view record,
                  std::source_location where = std::source_location::current());
  void sl_card(std::string_view record,
               std::source_location where = std::source_location::current());
  void ss_card(std::string_view record,
               std::source_location where = std::source_location::current());
  // "HC": copied, with its "C" line for the combine `KKTEXT` names.
  void hc_card(std::string_view id, std::string_view text, std::string_view KKTEXT,
               std::source_location where = std::source_location::current());

  // At the "KK" or "ZZ" card that closes the operation `KKOLD`: the "D" and "R" blocks.
  // Then every routing and diversion value is cleared, complete or not, so nothing of
  // this operation is taken into the next.
  void close(std::string_view KKOLD);
  // True when the operation being read already has its summary lines.
  bool done() const { return OPDONE_; }
  void set_done(bool value) { OPDONE_ = value; }
  // The "Unprocessed or incomplete operation" line.
  void unprocessed(std::string_view KKOLD);

 private:
  using Table = std::array<float, 20>;

  bool writes() const;
  bool summarises() const { return IOUT_ != 1; }
  // A value in the output units: divided by `factor` (English units per metric unit) from
  // English to metric, multiplied from metric to English, else as read.
  float converted(float v, float factor) const;
  float length_out(float v) const;  // feet and metres, elevations, stations, widths
  // Reads a table of one or two cards. With `next`, the card read after the first card is
  // kept there (Ahead::card when it is not part of the table); without, such a card is
  // stepped back over, for the card loop to read.
  Ahead read_table(std::string_view record, Table& values, std::string* next,
                   std::source_location where);
  void write_table(std::string_view id, const Table& values, std::int32_t NVAL);
  void reserve(std::int32_t k);
  // A HEC-1 card: its fields take fewer decimals where a value would not fit; a value that
  // fits in no form, or is not finite, is the fatal error of ValueOutOfRange.
  void card(const Layout& layout, std::span<const Value> values);
  void card(const Layout& layout, std::initializer_list<Value> values);
  void clear();

  Talwen& run_;
  const std::int32_t IOUT_;
  std::int32_t& LINES_;
  std::int32_t& IWARN_;
  const std::int32_t METRIC_;
  const std::int32_t METOUT_;

  bool OPDONE_ = false;
  std::int32_t ROUTYP_ = 0;
  std::int32_t NVAL_ = 0;
  bool RS_ = false, SA_ = false, SE_ = false, SV_ = false, SL_ = false, SS_ = false;
  bool RX_ = false, RY_ = false, DI_ = false, DQ_ = false;
  Table DI_values_{}, DQ_values_{}, SA_values_{}, SE_values_{}, SQ_values_{}, SV_values_{};
  std::array<float, 8> RX_values_{}, RY_values_{};
  std::int32_t NSTPS_ = 0;
  float length_ = 0.0f, velocity_ = 0.0f;  // of the "*RS" record, feet or metres
  std::int32_t RM_steps_ = 0;
  float RM_K_ = 0.0f, RM_X_ = 0.0f;
  std::array<float, 6> RC_{};  // three Manning n, length, slope, maximum elevation
  float RD_L_ = 0.0f, RD_S_ = 0.0f, RD_n_ = 0.0f, RD_WD_ = 0.0f, RD_Z_ = 0.0f;
  std::string RD_section_ = std::string(4, ' ');
  std::array<float, 4> SL_values_{}, SS_values_{};
};

}  // namespace talwen
