// ROUTE: entry of one routing reach while an intermediate file is built. The method form
// ROUTE0.SCR chooses one of five methods (modified Puls, Muskingum, brief and 8-point
// Muskingum-Cunge, retention pond); the method's forms collect its data, and its cards go
// to the intermediate file (unit 7). Called by GLOBAL's operation loop when NOP is 2.
//
// Every value is checked before the first card is written, so a reach either gets all of
// its cards or none: a method number other than 1 to 5, a section type other than T, S or
// C, or a value that its card's columns cannot hold shows a window and the form again.
#include "route.hpp"

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "forms.hpp"
#include "intfile.hpp"
#include "layout.hpp"
#include "talwen.hpp"
#include "windows.hpp"

namespace talwen {
namespace {

constexpr std::int32_t kIntermediateUnit = 7;
constexpr std::size_t kRows = 20;  // storage table rows: 1-10 first page, 11-20 second page

enum class Outcome { written, back };

// Table rows from+1 to from+10 of a column: one page, or one card.
std::span<const float, 10> page_rows(const std::array<float, kRows>& column, std::size_t from) {
  return std::span<const float, 10>(column.data() + from, 10);
}

float column_sum(const std::array<float, kRows>& column, std::size_t from) {
  float sum = 0.0f;
  for (std::size_t i = from; i < from + 10; ++i) sum += column[i];
  return sum;
}

class Entry {
 public:
  Entry(Talwen& run, std::int32_t METRIC)
      : run_(run), forms_(run.forms), metric_(METRIC != 0), bar_(run.RUNCOM.BAR) {}

  void run() {
    bool load = true;
    // Every turn reads at least one key code from the console, whose end ends the run.
    for (;;) {
      if (load) {
        static const Layout kIdentification(R"((18(/),2X,A1,24X,"Reach Identification: ",A6))");
        forms_.use("ROUTE0.SCR");
        if (accepted_) run_.console.write(kIdentification, {bar_, std::string_view(MSG_)});
      }
      load = true;
      if (forms_.screen() != kAcceptKey) {
        forms_.use("NOP.SCR");
        if (forms_.screen() != kAcceptKey) continue;
        recover_nop();
        return;
      }
      static const Layout kI1("(I1)");
      static const Layout kA6("(A6)");
      static const Layout kA50("(A50)");
      std::int32_t KR = 0;
      forms_.recover("KR", kI1, &KR);
      forms_.recover("MSG", kA6, Text{&MSG_, 6});
      forms_.recover("MSG2", kA50, Text{&MSG2_, 50});
      if (!all_blank(MSG2_)) described_ = true;
      accepted_ = true;
      run_.RUNCOM.CURID = MSG_;
      Outcome outcome = Outcome::back;
      switch (KR) {
        case 1:
          outcome = modified_puls();
          break;
        case 2:
          outcome = muskingum();
          break;
        case 3:
          outcome = brief_cunge();
          break;
        case 4:
          outcome = eight_point();
          break;
        case 5:
          outcome = pond();
          break;
        default: {
          static const Layout kNoMethod(
              R"((///////2X,A1,8X,A1,2X,"ROUTING METHOD ",I1," DOES NOT EXIST."/2X,A1,8X,A1,2X,"ENTER 1 TO 5 FOR THE ROUTING METHOD."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT."))");
          forms_.show(kErrorWindow, kNoMethod, {bar_, bar_, KR, bar_, bar_, bar_, bar_});
          load = false;  // the method form again, with its values
          continue;
        }
      }
      if (outcome == Outcome::written) return;
    }
  }

 private:
  // ---- Forms protocol --------------------------------------------------------------

  // Loads a method form with the reach's title line (when `load`) and shows it; true when
  // it was accepted.
  bool show(std::string_view form, bool load) {
    if (load) {
      static const Layout kTitle(R"((2X,A1,31X,"REACH ",A6))");
      forms_.use(form);
      run_.console.write(kTitle, {bar_, std::string_view(MSG_)});
    }
    return forms_.screen() == kAcceptKey;
  }

  void recover_nop() {
    static const Layout kI1("(I1)");
    forms_.recover("NOP", kI1, &run_.RUNCOM.NOP);
  }

  // A value that its card cannot hold: the window, then the form again.
  void does_not_fit(std::string_view what, std::string_view card) {
    show_does_not_fit(run_, what, card);
  }

  bool more(const std::string& MORE) const { return MORE == "Y"; }

  void head_cards() {
    write_kk_card(run_.units, kIntermediateUnit, MSG_);
    if (described_) write_km_card(run_.units, kIntermediateUnit, MSG2_);
  }

  // The length in feet or metres: miles and kilometres (ILU 1) are converted.
  float converted_length(float L) const {
    if (run_.RUNCOM.ILU != 1) return L;
    return metric_ ? L * 1000.0f : L * 5280.0f;
  }

  // ---- Modified Puls ---------------------------------------------------------------

  struct PulsTable {
    std::array<float, kRows> SAREA{}, SELEV{}, V{}, Q{};
  };

  // Reads the ten rows of one page into table rows from+1 to from+10.
  void recover_puls_rows(PulsTable& t, std::size_t from) {
    static const Layout kF61("(F6.1)");
    static const Layout kF62("(F6.2)");
    static const Layout kF71("(F7.1)");
    static const Layout kF72("(F7.2)");
    for (std::int32_t i = 1; i <= 10; ++i) {
      const std::size_t k = from + static_cast<std::size_t>(i - 1);
      forms_.recover("SAREA", i, kF61, &t.SAREA[k]);
      forms_.recover("SELEV", i, kF62, &t.SELEV[k]);
      forms_.recover("V", i, kF71, &t.V[k]);
      forms_.recover("Q", i, metric_ ? kF72 : kF71, &t.Q[k]);
    }
  }

  // The page check of rows from+1 to from+10: discharges and one kind of stage data (the
  // first page's kind on the second page). False after the warning window.
  bool puls_page_ok(const PulsTable& t, std::size_t from, bool second, bool volumes) {
    const float area = column_sum(t.SAREA, from);
    const float elevation = column_sum(t.SELEV, from);
    const float volume = column_sum(t.V, from);
    const float discharge = column_sum(t.Q, from);
    const bool by_volume = volume != 0.0f && area == 0.0f && elevation == 0.0f;
    const bool by_area = volume == 0.0f && area != 0.0f && elevation != 0.0f;
    std::string_view first;
    if (discharge == 0.0f) {
      first = "NO DISCHARGE DATA ENTERED.";
    } else if (volume == 0.0f && area == 0.0f && elevation == 0.0f) {
      first = "NO STAGE DATA ENTERED.";
    } else if (volume != 0.0f && (area != 0.0f || elevation != 0.0f)) {
      first = "REDUNDANT STAGE DATA ENTERED.";
    } else if (!by_volume && !by_area) {
      first = "INADEQUATE STAGE DATA ENTERED.";
    } else if (second && by_volume != volumes) {
      // Both pages make one table: stage data of the other kind would leave HEC-1 tables
      // of unequal length.
      first = "STAGE DATA OF ANOTHER KIND THAN ON THE FIRST PAGE ENTERED.";
    } else {
      return true;
    }
    static const Layout kWindow(
        R"((//////2X,A1,8X,A1,2X,A//2X,A1,8X,A1,2X,"CORRECT ENTRY SHOULD INCLUDE STAGE DATA (VOLUME OR"/2X,A1,8X,A1,2X,"SURFACE AREA PLUS ELEVATION) AND DISCHARGE DATA"/2X,A1,8X,A1,2X,"(DISCHARGE)."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT."))");
    forms_.show(kWarningWindow, kWindow,
                {bar_, bar_, first, bar_, bar_, bar_, bar_, bar_, bar_, bar_, bar_});
    return false;
  }

  // True when every card of the page fits its columns; else the window.
  bool puls_page_fits(const PulsTable& t, std::size_t from, bool volumes) {
    const std::span<const float, 10> V = page_rows(t.V, from);
    const std::span<const float, 10> SAREA = page_rows(t.SAREA, from);
    const std::span<const float, 10> SELEV = page_rows(t.SELEV, from);
    const std::span<const float, 10> Q = page_rows(t.Q, from);
    const std::string row = std::to_string(from + 1);
    if (volumes && !table_card_fits(puls_volume_card(V[0]), V)) {
      does_not_fit("A STORAGE VOLUME FROM ROW " + row, "SV");
      return false;
    }
    if (!volumes && !table_card_fits(TableCard::SA, SAREA)) {
      does_not_fit("A SURFACE AREA FROM ROW " + row, "SA");
      return false;
    }
    if (!volumes && !table_card_fits(TableCard::SE, SELEV)) {
      does_not_fit("AN ELEVATION FROM ROW " + row, "SE");
      return false;
    }
    if (!table_card_fits(puls_discharge_card(Q[0], metric_ ? 1 : 0), Q)) {
      does_not_fit("A DISCHARGE FROM ROW " + row, "SQ");
      return false;
    }
    return true;
  }

  Outcome modified_puls() {
    static const Layout kI1("(I1)");
    static const Layout kF93("(F9.3)");
    static const Layout kF41("(F4.1)");
    static const Layout kA("(A)");
    PulsTable t;
    std::int32_t NS = 0;
    float L = 0.0f, VEL = 0.0f;
    std::string MORE = blanks(1);
    const std::string_view first_form = metric_ ? "MR1.SCR" : "ROUTE1.SCR";
    bool load = true;
    for (;;) {
      if (!show(first_form, load)) return Outcome::back;
      load = false;  // a correction shows the form as it stands
      forms_.recover("NS", kI1, &NS);
      forms_.recover("L", kF93, &L);
      forms_.recover("VEL", kF41, &VEL);
      recover_puls_rows(t, 0);
      forms_.recover("MORE", kA, Text{&MORE, 1});
      recover_nop();
      if (MORE == "y") MORE = "Y";
      if (NS < 1 && L * VEL <= 0.0f) {
        static const Layout kSteps(
            R"((////////2X,A1,8X,A1,2X,"INCOMPLETE COMPUTATIONAL STEP DATA."//2X,A1,8X,A1,2X,"ENTER NUMBER OF STEPS -OR-"/2X,A1,8X,A1,2X,"ENTER REACH LENGTH AND AVERAGE VELOCITY."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT."))");
        // This window comes without the bell.
        forms_.open(kErrorWindow);
        run_.console.write(kSteps, {bar_, bar_, bar_, bar_, bar_, bar_, bar_, bar_});
        run_.console.read_line();
        forms_.close(kErrorWindow);
        continue;
      }
      if (!puls_page_ok(t, 0, false, true)) continue;
      volumes_ = column_sum(t.V, 0) != 0.0f;
      if (!rs_record_fits(RsRecord{L, VEL, NS, blanks(2)}, metric_ ? 1 : 0, run_.RUNCOM.ILU)) {
        does_not_fit("THE REACH LENGTH OR THE VELOCITY", "*RS");
        continue;
      }
      if (puls_page_fits(t, 0, volumes_)) break;
    }
    if (more(MORE)) {
      const std::string_view second_form = metric_ ? "MR1A.SCR" : "ROUTE1A.SCR";
      load = true;
      for (;;) {
        if (!show(second_form, load)) {
          // Rows that a check refused are not written.
          if (!second_ok_) t = clear_second_page(t);
          break;
        }
        load = false;
        recover_puls_rows(t, 10);
        second_ok_ = false;
        if (!puls_page_ok(t, 10, true, volumes_)) continue;
        if (!puls_page_fits(t, 10, volumes_)) continue;
        second_ok_ = true;
        break;
      }
    }

    head_cards();
    UnitTable& u = run_.units;
    const RsRecord rs{L, VEL, NS, blanks(2)};
    write_rs_record(u, kIntermediateUnit, rs, metric_ ? 1 : 0, run_.RUNCOM.ILU);
    const bool two = more(MORE);
    if (volumes_) {
      write_table_card(u, kIntermediateUnit, puls_volume_card(t.V[0]), page_rows(t.V, 0));
      if (two)
        write_table_card(u, kIntermediateUnit, puls_volume_card(t.V[10]), page_rows(t.V, 10));
    } else {
      write_table_card(u, kIntermediateUnit, TableCard::SA, page_rows(t.SAREA, 0));
      if (two) write_table_card(u, kIntermediateUnit, TableCard::SA, page_rows(t.SAREA, 10));
      write_table_card(u, kIntermediateUnit, TableCard::SE, page_rows(t.SELEV, 0));
      if (two) write_table_card(u, kIntermediateUnit, TableCard::SE, page_rows(t.SELEV, 10));
    }
    const std::int32_t m = metric_ ? 1 : 0;
    write_table_card(u, kIntermediateUnit, puls_discharge_card(t.Q[0], m), page_rows(t.Q, 0));
    if (two)
      write_table_card(u, kIntermediateUnit, puls_discharge_card(t.Q[10], m), page_rows(t.Q, 10));
    return Outcome::written;
  }

  static PulsTable clear_second_page(PulsTable t) {
    for (std::size_t i = 10; i < kRows; ++i) t.SAREA[i] = t.SELEV[i] = t.V[i] = t.Q[i] = 0.0f;
    return t;
  }

  // ---- Muskingum -------------------------------------------------------------------

  Outcome muskingum() {
    static const Layout kI2("(I2)");
    static const Layout kF42("(F4.2)");
    RmCard rm;
    bool load = true;
    for (;;) {
      if (!show("ROUTE2.SCR", load)) return Outcome::back;
      load = false;
      forms_.recover("NS", kI2, &rm.NS);
      forms_.recover("RK", kF42, &rm.RK);
      forms_.recover("XM", kF42, &rm.XM);
      recover_nop();
      if (rm_card_fits(rm)) break;
      does_not_fit("THE MUSKINGUM K OR X", "RM");
    }
    head_cards();
    write_rm_card(run_.units, kIntermediateUnit, rm);
    return Outcome::written;
  }

  // ---- Brief Muskingum-Cunge -------------------------------------------------------

  Outcome brief_cunge() {
    static const Layout kF93("(F9.3)");
    static const Layout kF75("(F7.5)");
    static const Layout kF53("(F5.3)");
    static const Layout kA1("(A1)");
    static const Layout kF51("(F5.1)");
    static const Layout kF52("(F5.2)");
    static const Layout kF41("(F4.1)");
    const std::string_view form = metric_ ? "MR3.SCR" : "ROUTE3.SCR";
    float L = 0.0f, S = 0.0f, RNC = 0.0f, WD = 0.0f, Z = 0.0f;
    std::string TYPE = blanks(1);
    bool load = true;
    RdCard rd;
    bool pipe = false, complete = false;
    float QFULL = 0.0f;
    for (;;) {
      if (!show(form, load)) return Outcome::back;
      load = false;
      forms_.recover("L", kF93, &L);
      forms_.recover("S", kF75, &S);
      forms_.recover("RNC", kF53, &RNC);
      forms_.recover("TYPE", kA1, Text{&TYPE, 1});
      forms_.recover("WD", metric_ ? kF52 : kF51, &WD);
      forms_.recover("Z", kF41, &Z);
      recover_nop();
      const std::string_view section = section_word(TYPE);
      if (section.empty()) {
        static const Layout kNoSection(
            R"((///////2X,A1,8X,A1,2X,"SECTION TYPE """,A1,""" IS NOT RECOGNIZED."/2X,A1,8X,A1,2X,"ENTER T (TRAPEZOIDAL), S (DEEP) OR C (CIRCULAR PIPE)."//2X,A1,8X,A1,2X,"PRESS RETURN TO CORRECT."))");
        const std::string shown = printable(TYPE);
        forms_.show(kErrorWindow, kNoSection,
                    {bar_, bar_, std::string_view(shown), bar_, bar_, bar_, bar_});
        continue;
      }
      rd = RdCard{converted_length(L), S, RNC, std::string(section), WD, Z};
      pipe = section == "CIRC";
      // The capacity needs a positive slope and diameter; a negative one counts as missing.
      complete = rd.L * S * RNC * WD != 0.0f && S > 0.0f && WD > 0.0f;
      if (pipe && complete) {
        float radius = 0.0f;
        if (metric_) {
          radius = rd.WD * 3.28f / 2.0f;
        } else {
          rd.WD = rd.WD / 12.0f;  // inches to feet, as the card carries it
          radius = rd.WD / 2.0f;
        }
        QFULL = 2.949081f * std::pow(radius, 2.67f) * std::pow(S, 0.5f) / RNC;
      }
      if (!rd_card_fits(rd, metric_ ? 1 : 0)) {
        does_not_fit("THE REACH LENGTH OR A CHANNEL VALUE", "RD");
        continue;
      }
      // A capacity that 32-bit arithmetic carried out of range (a Manning n close to 0)
      // cannot stand in its note.
      if (pipe && complete && !m_capacity_fits(capacity_note(QFULL), metric_ ? 1 : 0)) {
        does_not_fit("THE FULL PIPE CAPACITY", "*M");
        continue;
      }
      break;
    }
    head_cards();
    UnitTable& u = run_.units;
    if (pipe && !complete) {
      write_m_note(u, kIntermediateUnit, MNote::blank);
      write_m_note(u, kIntermediateUnit, MNote::incomplete);
      write_m_note(u, kIntermediateUnit, MNote::not_conducted);
      write_m_note(u, kIntermediateUnit, MNote::blank);
    } else if (pipe) {
      write_m_note(u, kIntermediateUnit, MNote::blank);
      write_m_capacity(u, kIntermediateUnit, capacity_note(QFULL), metric_ ? 1 : 0);
      write_m_note(u, kIntermediateUnit, MNote::exceeding);
      write_m_note(u, kIntermediateUnit, MNote::other_methods);
      write_m_note(u, kIntermediateUnit, MNote::blank);
    }
    write_rd_card(u, kIntermediateUnit, rd, metric_ ? 1 : 0);
    return Outcome::written;
  }

  // The full-pipe capacity as its note carries it: cfs, or cms in metric runs.
  float capacity_note(float QFULL) const { return metric_ ? QFULL / 35.29f : QFULL; }

  static std::string_view section_word(const std::string& TYPE) {
    if (TYPE == "T" || TYPE == "t") return "TRAP";
    if (TYPE == "S" || TYPE == "s") return "DEEP";
    if (TYPE == "C" || TYPE == "c") return "CIRC";
    return {};
  }

  // ---- 8-point Muskingum-Cunge -----------------------------------------------------

  Outcome eight_point() {
    static const Layout kF93("(F9.3)");
    static const Layout kF75("(F7.5)");
    static const Layout kF53("(F5.3)");
    static const Layout kF61("(F6.1)");
    const std::string_view form = metric_ ? "MR4.SCR" : "ROUTE4.SCR";
    float L = 0.0f, S = 0.0f;
    RcCard rc;
    std::array<float, 8> X{}, Y{};
    bool load = true;
    for (;;) {
      if (!show(form, load)) return Outcome::back;
      load = false;
      forms_.recover("L", kF93, &L);
      forms_.recover("S", kF75, &S);
      forms_.recover("RNL", kF53, &rc.RNL);
      forms_.recover("RNC", kF53, &rc.RNC);
      forms_.recover("RNR", kF53, &rc.RNR);
      for (std::int32_t i = 1; i <= 8; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        forms_.recover("X", i, kF61, &X[k]);
        forms_.recover("Y", i, kF61, &Y[k]);
      }
      recover_nop();
      rc.L = converted_length(L);
      rc.S = S;
      if (rc.L > 15000.0f && length_corrected(L)) continue;
      if (!rc_card_fits(rc)) {
        does_not_fit("THE REACH LENGTH OR A CHANNEL VALUE", "RC");
        continue;
      }
      if (!rx_card_fits(X)) {
        does_not_fit("THE FIRST STATION", "RX");
        continue;
      }
      if (!ry_card_fits(Y)) {
        does_not_fit("AN ELEVATION", "RY");
        continue;
      }
      break;
    }
    head_cards();
    UnitTable& u = run_.units;
    write_rd_bare(u, kIntermediateUnit);
    write_rc_card(u, kIntermediateUnit, rc);
    write_rx_card(u, kIntermediateUnit, X);
    write_ry_card(u, kIntermediateUnit, Y);
    return Outcome::written;
  }

  // The question about a reach longer than 15000 feet or metres; true when the user wants
  // to correct it. A reply that is not a digit asks again.
  bool length_corrected(float L) {
    static const Layout kQuestion(
        R"((///////2X,A1,8X,A1,2X,"REACH LENGTH OF ",F9.3,A7,"ENTERED."//2X,A1,8X,A1,2X,"ENTER 1 AND PRESS RETURN TO CORRECT OR"/2X,A1,8X,A1,2X,"ENTER 0 AND PRESS RETURN TO CONTINUE: "\))");
    static const Layout kDigit("(I1)");
    std::string_view unit;
    if (metric_) {
      unit = run_.RUNCOM.ILU == 1 ? "-KM    " : "-METERS";
    } else {
      unit = run_.RUNCOM.ILU == 1 ? "-MILES " : "-FEET  ";
    }
    std::int32_t answer = 0;
    forms_.ask(kWarningWindow, kQuestion, {bar_, bar_, L, unit, bar_, bar_, bar_, bar_}, kDigit,
               {&answer});
    return answer != 0;
  }

  // ---- Retention pond --------------------------------------------------------------

  Outcome pond() {
    static const Layout kF61("(F6.1)");
    static const Layout kF52("(F5.2)");
    static const Layout kF42("(F4.2)");
    static const Layout kF51("(F5.1)");
    static const Layout kA("(A)");
    const std::string_view form = metric_ ? "MR5.SCR" : "ROUTE5.SCR";
    std::array<float, kRows> VOL{}, EL{};
    SlCard sl;
    SsCard ss;
    std::string MORE = blanks(1);
    auto recover_rows = [&](std::size_t from) {
      for (std::int32_t i = 1; i <= 10; ++i) {
        const std::size_t k = from + static_cast<std::size_t>(i - 1);
        forms_.recover("VOL", i, kF61, &VOL[k]);
        forms_.recover("EL", i, kF61, &EL[k]);
      }
    };
    auto fits = [&](std::size_t from) {
      const std::string row = std::to_string(from + 1);
      if (!table_card_fits(TableCard::SV, page_rows(VOL, from))) {
        does_not_fit("A STORAGE VOLUME FROM ROW " + row, "SV");
        return false;
      }
      if (!table_card_fits(TableCard::SE, page_rows(EL, from))) {
        does_not_fit("AN ELEVATION FROM ROW " + row, "SE");
        return false;
      }
      if (from != 0) return true;
      // The outlet and spillway stand on the first page.
      if (!sl_card_fits(sl)) {
        does_not_fit("THE OUTLET ELEVATION OR AN OUTLET VALUE", "SL");
        return false;
      }
      if (!ss_card_fits(ss)) {
        does_not_fit("THE CREST ELEVATION OR A SPILLWAY VALUE", "SS");
        return false;
      }
      return true;
    };
    bool load = true;
    for (;;) {
      if (!show(form, load)) return Outcome::back;
      load = false;
      forms_.recover("CLEL", kF61, &sl.CLEL);
      forms_.recover("OA", kF52, &sl.OA);
      forms_.recover("OC", kF42, &sl.OC);
      forms_.recover("OE", kF42, &sl.OE);
      forms_.recover("SCEL", kF61, &ss.SCEL);
      forms_.recover("SL", kF51, &ss.SL);
      forms_.recover("SC", kF42, &ss.SC);
      forms_.recover("SE", kF42, &ss.SE);
      recover_rows(0);
      forms_.recover("MORE", kA, Text{&MORE, 1});
      recover_nop();
      if (MORE == "y") MORE = "Y";
      if (fits(0)) break;
    }
    if (more(MORE)) {
      const std::string_view second_form = metric_ ? "MR5A.SCR" : "ROUTE5A.SCR";
      load = true;
      bool second_ok = true;
      for (;;) {
        if (!show(second_form, load)) {
          if (!second_ok) {
            for (std::size_t i = 10; i < kRows; ++i) VOL[i] = EL[i] = 0.0f;
          }
          break;
        }
        load = false;
        recover_rows(10);
        second_ok = fits(10);
        if (second_ok) break;
      }
    }
    head_cards();
    UnitTable& u = run_.units;
    write_rs_card(u, kIntermediateUnit);
    write_table_card(u, kIntermediateUnit, TableCard::SV, page_rows(VOL, 0));
    if (more(MORE)) write_table_card(u, kIntermediateUnit, TableCard::SV, page_rows(VOL, 10));
    write_table_card(u, kIntermediateUnit, TableCard::SE, page_rows(EL, 0));
    if (more(MORE)) write_table_card(u, kIntermediateUnit, TableCard::SE, page_rows(EL, 10));
    write_sl_card(u, kIntermediateUnit, sl);
    write_ss_card(u, kIntermediateUnit, ss);
    return Outcome::written;
  }

  Talwen& run_;
  Forms& forms_;
  const bool metric_;
  const std::string_view bar_;
  std::string MSG_ = blanks(6);
  std::string MSG2_ = blanks(50);
  bool described_ = false;  // a nonblank description was read in this call
  bool accepted_ = false;   // ROUTE0.SCR has been accepted in this call
  bool volumes_ = true;     // modified Puls stage kind: volumes, else areas and elevations
  bool second_ok_ = true;   // the rows of the second page passed their checks
};

}  // namespace

void ROUTE(Talwen& run, std::int32_t& METRIC) { Entry(run, METRIC).run(); }

}  // namespace talwen
