// RENVEX: the converter's file dialogue and card loop, and the conversions of the "*G",
// "*S", "*LN", "*LC", "*I" and "*RS" records from their earlier layouts; every other card
// is copied. Old file on unit 10, new file on unit 11.
#include "renvex.hpp"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

#include "console.hpp"
#include "files.hpp"
#include "intfile.hpp"
#include "iofail.hpp"
#include "layout.hpp"
#include "records.hpp"
#include "tables.hpp"
#include "units.hpp"

namespace talwen {
namespace {

namespace fs = std::filesystem;

// Units that no other file of the system uses, so that a failure message tells the old file
// from the console, which is unit 5 in every message.
constexpr std::int32_t kOldUnit = 10;
constexpr std::int32_t kNewUnit = 11;
constexpr std::size_t kNameLength = 14;
constexpr std::size_t kRestLength = 77;
// Soil groups of an "*I" record: 1 B, 2 C, 3 D.
constexpr std::size_t kSoilGroups = 3;
// Gathered "*I" areas below this are not written.
constexpr float kSmallestArea = 1.0e-5f;
// Storm-length indexes that make the "*G" writer choose its hour and its day form.
constexpr std::int32_t kHourStorm = 1;
constexpr std::int32_t kDayStorm = 5;

// One card of the old file as the second read takes it: columns 1-3 and 4-80.
struct Card {
  std::string id = blanks(3);
  std::string rest = blanks(kRestLength);
  std::string text() const { return id + rest; }
};

// Outcome of a record conversion.
enum class Result {
  done,
  format_error,    // the card does not read in its layout, or its values do not fit
  not_old_layout,  // "*G" only: the record does not read in the earlier layout
  bad_soil         // "*I" only: a soil letter other than B, C or D (its message is written)
};

// One run of the converter: its console, its two units and what it keeps from card to card.
struct Renvex {
  Renvex(std::istream& in, std::ostream& out, const fs::path& directory)
      : console(in, out), units(directory) {}

  Console console;
  UnitTable units;
  std::string old_name = blanks(kNameLength);  // as typed, with its extension
  std::string new_name = blanks(kNameLength);
  bool new_open = false;                     // the new file has been opened
  bool new_complete = false;                 // and holds the whole conversion
  std::string KKLINE = blanks(kRestLength);  // columns 3-79 of the last "KK" card
  // Areas of the "*I" group being gathered, by current land-use class and soil group.
  std::array<std::array<float, kSoilGroups>, kLandUseClasses> AREAS{};
  float group_total = 0;
  // The group's last card and the "KK" text at it: shown when the block cannot be written.
  Card last_i_card;
  std::string last_i_kkline = blanks(kRestLength);
};

// ---- File dialogue ---------------------------------------------------------------------

// Writes a question and reads the answer as a 14-character name.
std::string ask_name(Renvex& run, const Layout& question, std::string_view shown = {}) {
  if (shown.empty()) {
    run.console.write(question, {});
  } else {
    run.console.write(question, {shown});
  }
  return fixed_text(run.console.read_line(), kNameLength);
}

// True when `name` opens the old file: the same text, or another name of the same file.
bool names_old_file(const Renvex& run, std::string_view name) {
  const std::string typed = path_text(name);
  const std::string old = path_text(run.old_name);
  if (typed == old) return true;
  std::error_code ec;
  return fs::equivalent(run.units.directory() / typed, run.units.directory() / old, ec);
}

// Opens the old file on unit 10 and the new one on unit 11. A new name that exists is asked
// again for as long as the answers name existing files; an empty answer overwrites the name
// last shown. The old file's own name is never taken as the new one: writing it would
// replace the only copy of the project while it is being read.
void open_files(Renvex& run) {
  static const Layout kOldPrompt(
      R"((" Enter name of old intermediate file name"/" (include "".INT"" extension): "\))");
  static const Layout kNewPrompt(
      R"((" Enter name of new intermediate file name"/" (include "".INT"" extension): "\))");
  static const Layout kExists(
      R"((" File: """,A14,""" already exists."/" Enter new file name or press ""enter"" to overwrite:"/"     > "\))");
  static const Layout kIsOld(
      R"((" File: """,A14,""" is the old intermediate file."/" Enter another name for the new file:"/"     > "\))");

  run.old_name = ask_name(run, kOldPrompt);
  if (!run.units.open(kOldUnit, path_text(run.old_name), OpenStatus::old_file)) {
    throw IoFailure(IoError::cannot_open, "OPEN", kOldUnit);
  }

  std::string name = ask_name(run, kNewPrompt);
  for (;;) {
    const std::string shown = printable(name);
    if (names_old_file(run, name)) {
      const std::string answer = ask_name(run, kIsOld, shown);
      if (!all_blank(answer)) name = answer;
      continue;
    }
    if (run.units.open(kNewUnit, path_text(name), OpenStatus::new_file)) break;
    const std::string answer = ask_name(run, kExists, shown);
    if (all_blank(answer)) {
      if (!run.units.open(kNewUnit, path_text(name), OpenStatus::overwrite)) {
        throw IoFailure(IoError::cannot_open, "OPEN", kNewUnit);
      }
      break;
    }
    name = answer;
  }
  run.new_name = name;
  run.new_open = true;
}

// ---- Reports ---------------------------------------------------------------------------

// The last "KK" card's text and the card itself, so that the user can find the operation.
void card_report(Renvex& run, std::string_view kkline, const Card& card) {
  static const Layout kKk(R"((" KK",A77))");
  static const Layout kCard(R"((" ",A3,A77))");
  const std::string kk = printable(kkline);
  const std::string id = printable(card.id);
  const std::string rest = printable(card.rest);
  run.console.write(kKk, {kk});
  run.console.write(kCard, {id, rest});
}

void format_error_report(Renvex& run, std::string_view kkline, const Card& card) {
  static const Layout kHead(R"((//" Format error encountered when reading ",A3," card."))");
  const std::string id = printable(card.id);
  run.console.write(kHead, {id});
  card_report(run, kkline, card);
}

// ---- Unit words ------------------------------------------------------------------------

// Asks a unit question (or the version question) until the answer's first character is "1"
// or "2"; returns 1 or 2.
std::int32_t ask_unit(Renvex& run, const Layout& question) {
  for (;;) {
    run.console.write(question, {});
    const std::string answer = run.console.read_line();
    if (!answer.empty() && answer.front() == '1') return 1;
    if (!answer.empty() && answer.front() == '2') return 2;
  }
}

// 1 when `field` is one of `first`, 2 when one of `second` (blank-padded, case counts),
// otherwise the answer to `question`.
std::int32_t unit_choice(Renvex& run, std::string_view field,
                         std::initializer_list<std::string_view> first,
                         std::initializer_list<std::string_view> second, const Layout& question) {
  const auto holds = [field](std::initializer_list<std::string_view> words) {
    for (const std::string_view word : words) {
      if (fixed_text(word, field.size()) == field) return true;
    }
    return false;
  };
  if (holds(first)) return 1;
  if (holds(second)) return 2;
  return ask_unit(run, question);
}

const Layout& length_question() {
  static const Layout question(
      R"((" Unidentified length units identifier."/" Enter ""1"" for feet or ""2"" for miles: "\))");
  return question;
}

// ---- Land-use classes ------------------------------------------------------------------

// Current class of the old class of an "*LN" land-use record; 0 when there is none.
std::int32_t ln_class(std::int32_t old) {
  if (old == 1 || old == 2) return old;
  if (old >= 3 && old <= 15) return old + 3;
  return 0;
}

// Current class of the old class of an "*I" record; 0 when there is none.
std::int32_t i_class(std::int32_t old) {
  if (old == 1 || old == 2) return old;
  if (old >= 3 && old <= 12) return old + 3;
  if (old >= 13 && old <= 17) return 16;
  if (old == 18) return 18;
  if (old >= 19) return 17;
  return 0;
}

// ---- Record conversions ----------------------------------------------------------------
// Each reads its card in the old layout and writes the current record. A value that reads
// but would not fit its current field is a format error, so the new file never holds
// asterisks that no reader accepts.

// "*G": the storm, subbasin and area data, with unit words turned into codes. The numbers
// are not changed: the area stays in the unit of its word.
Result convert_g(Renvex& run, const Card& card) {
  static const Layout kOld(R"((3X,I3,7X,I2,1X,A4,7X,I2,12X,F10.0,1X,A5,13X,A5,4X,I1))");
  static const Layout kStormQuestion(
      R"((" Unidentified storm length units identifier."/" Enter ""1"" for hours or ""2"" for days: "\))");
  static const Layout kAreaQuestion(
      R"((" Unidentified area units identifier."/" Enter ""1"" for acres or ""2"" for square miles: "\))");
  static const Layout kVersionQuestion(
      R"((" Unidentified HEC-1 version identifier."/" Enter ""1"" for HEC-1 version 4.0 or ""2"" for 4.0.1e: "\))");
  GRecord g;
  std::string storm_word, area_word, length_word;
  if (scan(kOld, card.text(),
           {&g.IR, &g.LS, Text{&storm_word, 4}, &g.NS, &g.TBA, Text{&area_word, 5},
            Text{&length_word, 5}, &g.IVER}) != ReadStatus::ok) {
    return Result::not_old_layout;
  }
  if (!real_fits(g.TBA, 10, 3)) return Result::format_error;
  const std::int32_t storm =
      unit_choice(run, storm_word, {"HOUR", "Hour", "hour"}, {"DAY", "Day", "day"}, kStormQuestion);
  const std::int32_t area = unit_choice(run, area_word, {"ACRES", "Acres", "acres"},
                                        {"SQ MI", "Sq Mi", "sq mi"}, kAreaQuestion);
  const std::int32_t length = unit_choice(run, length_word, {"FEET", "Feet", "feet"},
                                          {"MILES", "Miles", "miles"}, length_question());
  // Files written before the version digit existed leave column 80 blank: the digit is
  // asked for like an unknown unit word, so that the new file can be generated.
  if (g.IVER != 1 && g.IVER != 2) g.IVER = ask_unit(run, kVersionQuestion);
  g.area_label = area == 1 ? "AC" : "SM";
  g.length_label = length == 1 ? "FT" : "MI";
  write_g_record(run.units, kNewUnit, g, storm == 1 ? kHourStorm : kDayStorm);
  return Result::done;
}

// "*S": zone, elevation and lag. The lag goes into four columns; one of 10 hours or more
// does not fit them and takes the five columns of the current form instead.
Result convert_s(Renvex& run, const Card& card) {
  static const Layout kOld(R"((10X,I1,10X,I3,14X,F4.0,8X,F4.0))");
  static const Layout kShortLag(
      R"(("*S  ZONE =",I1,",   ELEV =",I3," FT,   LAG =",F4.2,"-HOURS"))");
  SRecord s;
  float further = 0;
  if (scan(kOld, card.text(), {&s.IZ, &s.IE, &s.TLAG, &further}) != ReadStatus::ok) {
    return Result::format_error;
  }
  if (real_fits(s.TLAG, 4, 2)) {
    run.units.write(kNewUnit, kShortLag, {s.IZ, s.IE, s.TLAG});
    return Result::done;
  }
  if (!real_fits(s.TLAG, 5, 2)) return Result::format_error;
  write_s_record(run.units, kNewUnit, s, 0);
  return Result::done;
}

// "*LN" head record: already in the current columns.
Result convert_ln_head(Renvex& run, const Card& card) {
  LnHead h;
  if (read_ln_head(card.text(), h) != ReadStatus::ok) return Result::format_error;
  if (!real_fits(h.CL, 9, 3) || !real_fits(h.XLC, 9, 3) || !real_fits(h.SB, 6, 4) ||
      !real_fits(h.BN, 5, 3)) {
    return Result::format_error;
  }
  write_ln_head(run.units, kNewUnit, h);
  return Result::done;
}

// "*LN" land-use record: renumbered class, drainage condition, area and percent as read.
Result convert_ln_land_use(Renvex& run, const Card& card) {
  static const Layout kOld(R"((8X,I2,39X,I1,14X,F5.0,3X,F8.0))");
  LnLandUse r;
  std::int32_t old_class = 0;
  if (scan(kOld, card.text(), {&old_class, &r.condition, &r.percent, &r.area}) != ReadStatus::ok) {
    return Result::format_error;
  }
  r.land_use = ln_class(old_class);
  if (r.land_use == 0 || (r.condition != 1 && r.condition != 2)) return Result::format_error;
  if (!real_fits(r.area, 8, 3) || !real_fits(r.percent, 5, 1)) return Result::format_error;
  r.name = LUNAME(r.land_use, 1);
  r.condition_name = CFNAME(r.condition);
  write_ln_land_use(run.units, kNewUnit, r);
  return Result::done;
}

// "*LC" head record: already in the current columns.
Result convert_lc_head(Renvex& run, const Card& card) {
  LcHead h;
  if (read_lc_head(card.text(), h) != ReadStatus::ok) return Result::format_error;
  if (!real_fits(h.SO, 5, 3) || !real_fits(h.LG, 9, 3) || !real_fits(h.SG, 5, 3) ||
      !real_fits(h.SS, 5, 3)) {
    return Result::format_error;
  }
  write_lc_head(run.units, kNewUnit, h);
  return Result::done;
}

// "*LC" reach record: the whole-number depth or width and flow become reals. The slope is
// written as the current writer writes it: three decimals, or four when the old card has a
// nonzero fourth, so that the conversion never changes a slope.
Result convert_lc_reach(Renvex& run, const Card& card) {
  static const Layout kOld(R"((4X,I3,9X,A1,5X,F9.0,5X,F5.0,7X,I3,5X,I4,5X,F5.0))");
  LcReach r;
  std::int32_t D = 0;
  std::int32_t Q = 0;
  if (scan(kOld, card.text(), {&r.row, Text{&r.TY, 1}, &r.L, &r.S, &D, &Q, &r.XN}) !=
      ReadStatus::ok) {
    return Result::format_error;
  }
  r.D = static_cast<float>(D);
  r.Q = static_cast<float>(Q);
  if (!real_fits(r.L, 9, 3) || !real_fits(r.S, 5, 3) || !real_fits(r.D, 5, 1) ||
      !real_fits(r.Q, 6, 1) || !real_fits(r.XN, 5, 3)) {
    return Result::format_error;
  }
  write_lc_reach(run.units, kNewUnit, r);
  return Result::done;
}

// One "*I" card: its area is added to the group's table under the renumbered class and the
// soil group. The percent must read but is recomputed when the block is written.
Result gather_i(Renvex& run, const Card& card) {
  static const Layout kOld(R"((8X,I2,41X,A1,6X,F8.0,2X,F5.0))");
  static const Layout kBadSoil(R"(("  Unidentified soil type identifier: ",A1))");
  std::int32_t old_class = 0;
  std::string soil;
  float area = 0;
  float percent = 0;
  if (scan(kOld, card.text(), {&old_class, Text{&soil, 1}, &area, &percent}) != ReadStatus::ok) {
    return Result::format_error;
  }
  const std::int32_t land_use = i_class(old_class);
  if (land_use == 0) return Result::format_error;
  const std::size_t group = soil_group(soil);
  if (group == 0) {
    const std::string shown = printable(soil);
    run.console.write(kBadSoil, {shown});
    return Result::bad_soil;
  }
  run.AREAS[static_cast<std::size_t>(land_use - 1)][group - 1] += area;
  run.group_total += area;
  run.last_i_card = card;
  run.last_i_kkline = run.KKLINE;
  return Result::done;
}

// End of an "*I" group: one record per class and soil group with a gathered area, in class
// and B, C, D order, with its percent of the group. Nothing is written unless every record
// fits its fields.
Result write_i_block(Renvex& run) {
  const auto percent = [&run](float area) { return area * 100.0f / run.group_total; };
  for (const auto& by_soil : run.AREAS) {
    for (const float area : by_soil) {
      if (area < kSmallestArea) continue;
      if (!real_fits(area, 8, 3) || !real_fits(percent(area), 5, 1)) return Result::format_error;
    }
  }
  for (std::size_t c = 0; c < run.AREAS.size(); ++c) {
    for (std::size_t g = 0; g < kSoilGroups; ++g) {
      const float area = run.AREAS[c][g];
      if (area < kSmallestArea) continue;
      IRecord r;
      r.land_use = static_cast<std::int32_t>(c + 1);
      r.name = LUNAME(r.land_use, 1);
      r.soil = SOILS(static_cast<std::int32_t>(g + 1));
      r.area = area;
      r.percent = percent(area);
      write_i_record(run.units, kNewUnit, r);
    }
  }
  run.AREAS = {};
  run.group_total = 0;
  return Result::done;
}

// "*RS": reach length with its unit letter turned into a code, velocity and steps.
Result convert_rs(Renvex& run, const Card& card) {
  static const Layout kOld(R"((20X,F9.0,1X,A1,21X,F4.0,22X,I1))");
  RsRecord r;
  std::string letter;
  if (scan(kOld, card.text(), {&r.L, Text{&letter, 1}, &r.VEL, &r.NS}) != ReadStatus::ok) {
    return Result::format_error;
  }
  if (!real_fits(r.L, 9, 3) || !real_fits(r.VEL, 4, 1)) return Result::format_error;
  const std::int32_t length = unit_choice(run, letter, {"F", "f"}, {"M", "m"}, length_question());
  write_rs_record(run.units, kNewUnit, r, 0, length - 1);
  return Result::done;
}

// ---- Card loop -------------------------------------------------------------------------

// Reads the next card of the old file, keeping the text of a "KK" card; false at the end.
bool next_card(Renvex& run, Card& card) {
  static const Layout kFirstRead(R"((A2,A77))");
  static const Layout kSecondRead(R"((A3,A77))");
  std::string record;
  if (run.units.read(kOldUnit, record) == UnitRead::end_of_file) return false;
  std::string short_id;
  std::string rest;
  scan(kFirstRead, record, {Text{&short_id, 2}, Text{&rest, kRestLength}});
  if (short_id == "KK") run.KKLINE = rest;
  scan(kSecondRead, record, {Text{&card.id, 3}, Text{&card.rest, kRestLength}});
  return true;
}

// A "*G" record that is not in the earlier layout: a file already in the current layout
// ends the run with its message, anything else is a format error.
void already_converted_test(Renvex& run, const Card& card) {
  static const Layout kAlready(
      R"((//" This intermediate file is already formated for"," the October 1, 1994"/" version of TALWEN."))");
  GRecord g;
  if (read_g_record(card.text(), g) == ReadStatus::ok) {
    for (const std::string_view code :
         {"HA", "Ha", "ha", "SK", "Sk", "sk", "AC", "Ac", "ac", "SM", "Sm", "sm"}) {
      if (g.area_label == code) {
        run.console.write(kAlready, {});
        return;
      }
    }
  }
  format_error_report(run, run.KKLINE, card);
}

// Reports a conversion that failed; `kkline` is the "KK" text at the failing card.
void report(Renvex& run, Result result, std::string_view kkline, const Card& card) {
  if (result == Result::bad_soil) {
    card_report(run, kkline, card);
  } else {
    format_error_report(run, kkline, card);
  }
}

// The conversion of a single-card record by its identifier; nullptr for a copied card.
using Conversion = Result (*)(Renvex&, const Card&);
Conversion single_conversion(std::string_view id) {
  if (id == "*G ") return convert_g;
  if (id == "*S ") return convert_s;
  if (id == "*RS") return convert_rs;
  return nullptr;
}

// The first-card and follow-on steps of a group by its identifier.
struct Group {
  Conversion first = nullptr;
  Conversion follow = nullptr;
};
Group group_conversion(std::string_view id) {
  if (id == "*LN") return {convert_ln_head, convert_ln_land_use};
  if (id == "*LC") return {convert_lc_head, convert_lc_reach};
  if (id == "*I ") return {gather_i, gather_i};
  return {};
}

// The whole run after the greeting; returns its exit status.
int RENVEX(Renvex& run) {
  static const Layout kCopy(R"((A3,A77))");
  open_files(run);

  Card card;
  bool have = next_card(run, card);
  while (have) {
    if (const Group group = group_conversion(card.id); group.first != nullptr) {
      const std::string id = card.id;
      Result result = group.first(run, card);
      // Read ahead: the group goes on while the cards carry its identifier; the card that
      // ends it is dispatched next without being read again.
      while (result == Result::done) {
        have = next_card(run, card);
        if (!have || card.id != id) break;
        result = group.follow(run, card);
      }
      if (result != Result::done) {
        report(run, result, run.KKLINE, card);
        return kStopped;
      }
      // An "*I" group is also written when the file ends right after it.
      if (id == "*I " && write_i_block(run) != Result::done) {
        format_error_report(run, run.last_i_kkline, run.last_i_card);
        return kStopped;
      }
      continue;
    }
    if (const Conversion convert = single_conversion(card.id); convert != nullptr) {
      const Result result = convert(run, card);
      if (result == Result::not_old_layout) {
        already_converted_test(run, card);
        return kStopped;
      }
      if (result != Result::done) {
        report(run, result, run.KKLINE, card);
        return kStopped;
      }
    } else {
      run.units.write(kNewUnit, kCopy, {card.id, card.rest});
    }
    have = next_card(run, card);
  }

  run.units.close_all();
  run.new_complete = true;
  run.console.write_free({" "});
  run.console.write_free({" FILE CONVERSION COMPLETED."});
  return kConverted;
}

}  // namespace

int run_renvex(std::istream& in, std::ostream& out, const std::filesystem::path& directory,
               std::ostream& err) {
  static const Layout kIncomplete(
      R"((" The new file """,A,""" is incomplete:"/" it holds only the cards written before the stop."))");
  Renvex run(in, out, directory);
  std::string failure;
  int status = kIoFailed;
  try {
    status = RENVEX(run);
    if (status == kConverted) {
      run.console.flush();
      return status;
    }
  } catch (const IoFailure& f) {
    failure = f.message();
    status = kIoFailed;
  }
  // The program deletes no file: the new file keeps every card written before the stop.
  try {
    run.units.close_all();
  } catch (const IoFailure& f) {
    if (failure.empty()) failure = f.message();
    status = kIoFailed;
  }
  Records notes;
  if (run.new_open && !run.new_complete) {
    const std::string name = printable(path_text(run.new_name));
    notes = format(kIncomplete, {name});
  }
  // A console that can no longer be written is an input/output failure of its own; the
  // messages then go to standard error.
  if (!run.console.write_ending(failure, notes.lines, err)) status = kIoFailed;
  return status;
}

}  // namespace talwen
