// INTER: the second half of a generation run. Called once by GLOBAL's operation loop, it
// reads the intermediate file (unit 7) from the card after its first "KK" card to its end,
// copies HEC-1 cards to the HEC-1 input data file (unit 6), turns "*RS" records into "RS"
// cards, drops "*M" notes, and holds each subbasin's cards from its "*S" record to the
// next "KK" or "ZZ" card, where it recomputes the losses (II) and the lag (LAG) from the
// subbasin's land-use and lag records, checks the lag and has SBASIN generate the subbasin.
// Routing, diversion and combine cards go to Reaches (reaches.hpp), which converts them to
// the output units and writes their summary blocks at the operation's boundary; the
// subbasin's detail lines under its "A" line come from details.hpp.
#include "inter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <source_location>
#include <string>
#include <string_view>

#include "blocks.hpp"
#include "cardfit.hpp"
#include "details.hpp"
#include "ii.hpp"
#include "intfile.hpp"
#include "iofail.hpp"
#include "lag.hpp"
#include "reaches.hpp"
#include "tables.hpp"
#include "talwen.hpp"
#include "whole.hpp"

namespace talwen {
namespace {

constexpr std::int32_t kIntermediateFile = 7;
constexpr std::int32_t kMaxLin = 52;  // lines of a summary page
constexpr std::int32_t kMaxReaches = Lagcom::kReaches;

// A card that does not read in its record's layout ends the run.
void require(ReadStatus status, std::source_location where = std::source_location::current()) {
  if (status != ReadStatus::ok)
    throw IoFailure(IoError::bad_field, "READ", kIntermediateFile, where);
}

// One pass over the intermediate file. Everything here is set afresh at every call.
class Pass {
 public:
  Pass(Talwen& run, std::int32_t& MODE, std::string& KKTEXT, std::int32_t& IOUT,
       std::int32_t& LINES, std::int32_t& IWARN, std::int32_t& ISWSRU, std::int32_t& IBATCH,
       std::int32_t& METRIC, std::int32_t& METOUT)
      : run_(run),
        MODE_(MODE),
        KKTEXT_(KKTEXT),
        IOUT_(IOUT),
        LINES_(LINES),
        IWARN_(IWARN),
        ISWSRU_(ISWSRU),
        IBATCH_(IBATCH),
        METRIC_(METRIC),
        METOUT_(METOUT),
        reaches_(run, IOUT, LINES, IWARN, METRIC, METOUT) {
    KKOLD_.reserve(78);
    record_.reserve(128);
  }

  // Runs the card loop to the end of the file (NOP 4) or to a fatal error (NOP 6).
  void run() {
    for (auto& row : run_.SUBEXT.LUSHR) row.fill(0.0f);
    for (auto& row : run_.LAGCOM.BNSHR) row.fill(0.0f);
    run_.RUNCOM.NOP = dispatch_all();
  }

 private:
  enum class Next { card, ahead, stop };

  // The card loop; returns the NOP of the end of the pass. A value that cannot be written
  // belongs to the operation being read, unless the boundary named the one it closed.
  std::int32_t dispatch_all() {
    try {
      for (;;) {
        if (!read_next()) return 4;
        if (!hold()) return 6;
        Next next = dispatch();
        // A lag record group has read the card after it, which is dispatched as it is.
        while (next == Next::ahead) next = dispatch();
        if (next == Next::stop) return run_.RUNCOM.NOP;
      }
    } catch (ValueOutOfRange& v) {
      v.name_station(std::string_view(KKTEXT_).substr(0, 6));
      throw;
    }
  }

  // Reads the next record of unit 7 into the record buffer; false at the end of the file.
  // The record is cut to its 80-column card image, so that a line edited longer by hand
  // carries nothing past column 80 into a rewritten card.
  bool read_next() {
    if (run_.units.read(kIntermediateFile, record_) != UnitRead::ok) return false;
    if (record_.size() > kCardColumns) record_.resize(kCardColumns);
    return true;
  }

  // Takes the next position of CARDS for the card just read, as (A2,A78). An operation
  // whose cards do not fit is a fatal error.
  bool hold() {
    if (N_ >= Cards::kCapacity) {
      too_many_cards();
      return false;
    }
    ++N_;
    require(read_card(record_, CID(), CTEXT()));
    return true;
  }

  std::string& CID() { return run_.CARDS.CID[static_cast<std::size_t>(N_ - 1)]; }
  std::string& CTEXT() { return run_.CARDS.CTEXT[static_cast<std::size_t>(N_ - 1)]; }

  bool writes() const { return writes_data_file(IOUT_); }

  Next dispatch() {
    const std::string_view id = CID();
    if (id == "*S") return s_record();
    if (id == "*I") return i_record();
    if (id == "*L") return lag_records();
    if (id == "BA") return ba_card();
    if (id == "LU") return lu_card();
    if (id == "*R") return rs_record();
    if (id == "KK" || id == "ZZ") return boundary();
    if (id == "SA" || id == "SE" || id == "SQ" || id == "SV") return table(id);
    if (id == "DI" || id == "DQ") return diversion(id);
    if (id == "RS") {
      reaches_.rs_card(record_);
    } else if (id == "RM") {
      reaches_.rm_card(id, CTEXT());
    } else if (id == "RC") {
      reaches_.rc_card(record_);
    } else if (id == "RD") {
      reaches_.rd_card(record_);
    } else if (id == "RX" || id == "RY") {
      reaches_.rx_ry_card(id, record_);
    } else if (id == "SL") {
      reaches_.sl_card(record_);
    } else if (id == "SS") {
      reaches_.ss_card(record_);
    } else if (id == "HC") {
      reaches_.hc_card(id, CTEXT(), KKTEXT_);
    } else {
      return pass_through();
    }
    return Next::card;
  }

  // ---- Routing and diversion cards ---------------------------------------------------

  // A table of one or two cards; the card after it is read next.
  Next table(std::string_view id) {
    if (reaches_.table(id, record_) == Reaches::Ahead::end_of_file) return end_of_file();
    return Next::card;
  }

  // A diversion table of one or two cards. The card read after its first card takes that
  // card's position in CARDS; when it is not part of the table it is dispatched at once.
  Next diversion(std::string_view id) {
    const std::string own(id);
    const Reaches::Ahead ahead = reaches_.diversion(own, record_);
    if (ahead == Reaches::Ahead::end_of_file) return end_of_file();
    --N_;
    if (!hold()) return Next::stop;
    return ahead == Reaches::Ahead::card ? Next::ahead : Next::card;
  }

  // ---- Subbasin records ------------------------------------------------------------

  // "*S" opens a subbasin: the cards after it are held from position 1. A second "*S"
  // record in the same subbasin replaces the zone, elevation and lag and is held itself
  // (SBASIN leaves it out), so that the cards held before it are kept.
  Next s_record() {
    SRecord s;
    require(read_s_record(record_, s));
    run_.SUBCOM.IZ = s.IZ;
    run_.SUBCOM.IE = s.IE;
    run_.SUBCOM.TLAG = s.TLAG;
    if (!ISCARD_) N_ = 0;
    ISCARD_ = true;
    NOSCARD_ = false;
    if (run_.variant == nullptr) return Next::card;
    switch (run_.variant->after_s_record(run_, KKTEXT_)) {
      case GenerationVariant::Next::card:
        return Next::card;
      case GenerationVariant::Next::end_of_file:
        return end_of_file();
      case GenerationVariant::Next::stop:
        run_.RUNCOM.NOP = 6;
        return Next::stop;
    }
    return Next::card;
  }

  // "*I": one land-use share on one soil group.
  Next i_record() {
    require(read_i_record(record_, share_));
    ISEEN_ = true;
    const std::size_t group = soil_group(share_.soil);
    if (group == 0) {
      static const Layout kWindow(
          R"((///////2X,A1,8X,A1,2X,"UNSUPPORTED SOIL TYPE - """,A1,""".",//2X,A1,8X,A1,2X,"PRESS RETURN TO EXIT."))");
      static const Layout kBlock(
          R"(("* "/"*  *** FATAL ERROR ***  UNSUPPORTED SOIL TYPE - """,A1,"""."/))");
      const std::string letter = printable(share_.soil);
      fatal(kWindow, {bar(), bar(), letter, bar(), bar()}, kBlock, {share_.soil});
      return Next::stop;
    }
    if (share_.land_use < 1 || share_.land_use > 18) {
      static const Layout kWindow(
          R"((///////2X,A1,8X,A1,2X,"LAND USE INDEX OUT OF RANGE."/2X,A1,8X,A1,2X,"LAND USE INDEX = ",I2," (1-18 ACCEPTABLE)."//2X,A1,8X,A1,2X,"PRESS RETURN TO EXIT."))");
      static const Layout kBlock(
          R"(("* "/"*  *** FATAL ERROR ***  LAND USE INDEX OF ",I2," IS OUT OF RANGE."/))");
      fatal(kWindow, {bar(), bar(), bar(), bar(), share_.land_use, bar(), bar()}, kBlock,
            {share_.land_use});
      return Next::stop;
    }
    run_.SUBEXT.LUSHR[group - 1][static_cast<std::size_t>(share_.land_use - 1)] = share_.area;
    return Next::card;
  }

  // "*LN" and "*LC" records with the group of records that follows them. Their head stays
  // held (SBASIN leaves it out); the group's lines are not held. A card marked "*" in
  // column 4, or of another method letter, is passed over.
  Next lag_records() {
    std::string LT, check;
    require(read_lag_kind(record_, LT, check));
    if (check == "*" || (LT != "N" && LT != "C")) return Next::card;
    LAGSEEN_ = true;
    run_.LAGCOM.LT = LT;
    return LT == "N" ? basin_n_records() : travel_time_records();
  }

  Next basin_n_records() {
    Lagcom& G = run_.LAGCOM;
    LnHead head;
    require(read_ln_head(record_, head));
    G.CL = head.CL;
    G.XLC = head.XLC;
    G.SB = head.SB;
    G.BN = head.BN;
    for (;;) {
      if (!read_next()) return end_of_file();
      if (!is_lag_record()) return card_after_group();
      require(read_ln_land_use(record_, land_use_));
      if (land_use_.check == "*") return Next::card;
      if (land_use_.land_use < 1 || land_use_.land_use > 18 || land_use_.condition < 1 ||
          land_use_.condition > 2) {
        static const Layout kWindow(
            R"((///////2X,A1,8X,A1,2X,"LAND USE OR CHANNEL TYPE INDEX OUT OF RANGE."/2X,A1,8X,A1,2X,"LAND USE INDEX = ",I2," (1-18 ACCEPTABLE)."/2X,A1,8X,A1,2X,"CHANNEL TYPE INDEX = ",I1," (1-2 ACCEPTABLE)."//2X,A1,8X,A1,2X,"PRESS RETURN TO EXIT."))");
        static const Layout kBlock(
            R"(("* "/"*  *** FATAL ERROR ***  LAND USE INDEX (",I2,") OR CHANNEL TYPE INDEX (",I1,") OUT OF RANGE."/))");
        fatal(kWindow,
              {bar(), bar(), bar(), bar(), land_use_.land_use, bar(), bar(), land_use_.condition,
               bar(), bar()},
              kBlock, {land_use_.land_use, land_use_.condition});
        return Next::stop;
      }
      G.BNSHR[static_cast<std::size_t>(land_use_.condition - 1)]
             [static_cast<std::size_t>(land_use_.land_use - 1)] = land_use_.area;
      G.BN = 0.0f;  // LAG has BASINN compute it from the shares
    }
  }

  Next travel_time_records() {
    Lagcom& G = run_.LAGCOM;
    LcHead head;
    require(read_lc_head(record_, head));
    G.LU = head.LU;
    G.SO = head.SO;
    G.LG = head.LG;
    G.SG = head.SG;
    G.SS = head.SS;
    for (auto& t : G.TY) t.assign(1, ' ');
    G.L.fill(0.0f);
    G.S.fill(0.0f);
    G.D.fill(0.0f);
    G.Q.fill(0.0f);
    G.XN.fill(0.0f);
    G.NR = 0;
    for (;;) {
      if (!read_next()) return end_of_file();
      if (!is_lag_record()) return card_after_group();
      if (G.NR == kMaxReaches) {
        static const Layout kWindow(
            R"((///////2X,A1,8X,A1,2X,"TO MANY *LC CARDS."//2X,A1,8X,A1,2X,"PRESS RETURN TO EXIT."))");
        static const Layout kBlock(R"(("* "/"*  *** FATAL ERROR ***  TO MANY *LC CARDS."/))");
        fatal(kWindow, {bar(), bar(), bar(), bar()}, kBlock, {});
        return Next::stop;
      }
      require(read_lc_reach(record_, reach_));
      const auto k = static_cast<std::size_t>(G.NR);
      G.TY[k] = reach_.TY;
      G.L[k] = reach_.L;
      G.S[k] = reach_.S;
      G.D[k] = reach_.D;
      G.Q[k] = reach_.Q;
      G.XN[k] = reach_.XN;
      G.NR = G.NR + 1;
    }
  }

  bool is_lag_record() {
    require(read_id(record_, id_));
    return id_ == "*L";
  }

  // The card that ended a lag record group takes the next position and is dispatched
  // without a new read.
  Next card_after_group() { return hold() ? Next::ahead : Next::stop; }

  Next end_of_file() {
    run_.RUNCOM.NOP = 4;
    return Next::stop;
  }

  // "BA": the subbasin area, in square miles in SUBCOM. Outside a held subbasin the card
  // is written at once, with its area in the output units.
  Next ba_card() {
    require(read_ba_card(record_, area_));
    CTEXT() = area_.rest;  // the held card keeps columns 11-80 for the rewritten "BA" card
    run_.SUBCOM.AREA = METRIC_ == 1 ? area_.area / 2.59f : area_.area;
    if (!NOSCARD_) {
      BASEEN_ = true;
      return Next::card;
    }
    if (writes()) {
      static const Layout kBA(R"(("BA",F6.3,A78))");
      float out = area_.area;
      if (METRIC_ == 0 && METOUT_ == 1) out = area_.area * 2.59f;
      if (METRIC_ == 1 && METOUT_ == 0) out = area_.area / 2.59f;
      write_fitted(run_.units, kDataFileUnit, kBA, {out, std::string_view(CTEXT())});
    }
    return Next::card;
  }

  // "LU": initial loss, loss rate and percent impervious. Outside a held subbasin the card
  // is written at once, unchanged.
  Next lu_card() {
    LuCard lu;
    require(read_lu_card(record_, lu));
    run_.SUBEXT.INLOSS = lu.INLOSS;
    run_.SUBCOM.SIR = lu.SIR;
    run_.SUBEXT.XIMP = lu.XIMP;
    if (!NOSCARD_) {
      LUSEEN_ = true;
      return Next::card;
    }
    unconverted_ = true;
    copy_card();
    return Next::card;
  }

  // ---- Routing records -------------------------------------------------------------

  // "*RS": the "RS" card of a modified Puls reach, written at once, inside a held
  // subbasin too, where the record itself also stays held.
  Next rs_record() {
    reaches_.rs_record(record_);
    return Next::card;
  }

  // ---- Any other card --------------------------------------------------------------

  // Written unchanged, unless it is an "*M" note (never written, and not held either) or
  // it belongs to a held subbasin (SBASIN copies it). A "PI" or "UI" card ends the holding
  // of "BA" and "LU" cards and has SBASIN write its precipitation cards again.
  Next pass_through() {
    const std::string_view id = CID();
    if (id == "*M") {
      --N_;
      return Next::card;
    }
    if (id == "PI" || id == "UI") {
      NOSCARD_ = true;
      PIUI_ = 1;
      unconverted_ = true;
    }
    if (!ISCARD_) copy_card();
    return Next::card;
  }

  void copy_card() {
    if (!writes()) return;
    static const Layout kCopy("(A2,A78)");
    run_.units.write(kDataFileUnit, kCopy, {std::string_view(CID()), std::string_view(CTEXT())});
  }

  // ---- Operation boundary ----------------------------------------------------------

  // A "KK" or "ZZ" card closes the operation that began at the previous "KK" card. What it
  // writes belongs to that operation.
  Next boundary() {
    KKOLD_ = fixed_text(KKTEXT_, 78);
    KKTEXT_.assign(CTEXT());
    try {
      return close_operation();
    } catch (ValueOutOfRange& v) {
      v.name_station(std::string_view(KKOLD_).substr(0, 6));
      throw;
    }
  }

  Next close_operation() {
    reaches_.close(KKOLD_);
    units_warning();
    if (ISCARD_) return subbasin();
    if (!reaches_.done() && IOUT_ != 1) reaches_.unprocessed(KKOLD_);
    if (writes()) {
      static const Layout kClosing("(A2,A6)");
      run_.units.write(kDataFileUnit, kClosing,
                       {std::string_view(CID()), std::string_view(CTEXT()).substr(0, 6)});
    }
    N_ = 0;
    reaches_.set_done(false);
    return Next::card;
  }

  // Cards copied as they came ("LU" outside a held subbasin, "PI", "UI") are in the input
  // units; when the output units differ, the operation gets a warning that says so.
  void units_warning() {
    const bool warn = unconverted_ && METRIC_ != METOUT_;
    unconverted_ = false;
    if (!warn) return;
    static const Layout kNotConverted(
        R"(("* "/"*  NO ""*S"" CARD WAS FOUND FOR THIS SUBBASIN."/"*  DATA IN THIS SUBBASIN HAS NOT BEEN CONVERTED TO THE DESIRED"/"*  SYSTEM OF UNITS."/"* "))");
    write_warning(run_, IOUT_, IWARN_, kNotConverted, {});
  }

  // Generates the held subbasin; the card that closed it is the last one held.
  Next subbasin() {
    Subext& X = run_.SUBEXT;
    run_.CARDS.NCARD = N_;
    X.SID.assign(KKOLD_, 0, 6);
    progress_line();
    if (!BASEEN_) {
      static const Layout kWindow(
          R"((///////2X,A1,8X,A1,2X,"NO ""BA"" CARD FOUND IN SUBBASIN DATA."//2X,A1,8X,A1,2X,"PRESS RETURN TO EXIT."))");
      static const Layout kBlock(
          R"(("* "/"*  *** FATAL ERROR ***  NO ""BA"" CARD FOUND IN SUBBASIN DATA."/))");
      fatal(kWindow, {bar(), bar(), bar(), bar()}, kBlock, {});
      return Next::stop;
    }
    if (!LUSEEN_) {
      static const Layout kWindow(
          R"((///////2X,A1,8X,A1,2X,"NO ""LU"" CARD FOUND IN SUBBASIN DATA."//2X,A1,8X,A1,2X,"PRESS RETURN TO EXIT."))");
      static const Layout kBlock(
          R"(("* "/"*  *** FATAL ERROR ***  NO ""LU"" CARD FOUND IN SUBBASIN DATA."/))");
      fatal(kWindow, {bar(), bar(), bar(), bar()}, kBlock, {});
      return Next::stop;
    }
    Subcom& S = run_.SUBCOM;
    if (ISEEN_) {
      // The "LU" card's loss rate and percent impervious give way to the land-use averages.
      float SUM = 0.0f;
      II(run_, run_.RUNCOM.IAU, 1, S.AREA, S.SIR, 0, SUM, IWARN_, METRIC_, IOUT_);
      X.XIMP = 100.0f * X.AVIMP;
      S.IP = whole(X.XIMP + 0.5f);
      S.SIR = X.AVINF;
    } else {
      // SBASIN fills a 0 value of the "LU" card from the land-use averages; this subbasin
      // has none of its own, so none from a subbasin before it may stand in.
      X.AVIMP = 0.0f;
      X.AVINF = 0.0f;
    }
    if (LAGSEEN_) {
      LAG(run_, run_.STORM.IRI, X.SID, 1, run_.CARDS.MINLAG, run_.CARDS.MAXLAG, IWARN_, METRIC_,
          IOUT_);
    }
    // The lag as computed or stored: below the minimum it is raised to it, above the
    // recommended maximum only reported.
    if (IOUT_ != 3) {
      lag_limits(run_, LongLag::kept, 1, run_.CARDS.MINLAG, run_.CARDS.MAXLAG, IWARN_, IOUT_);
    }
    run_.RUNCOM.NOP = 4;
    std::int32_t MAXLIN = kMaxLin;
    SBASIN(run_, MODE_, IOUT_, LINES_, MAXLIN, IWARN_, ISWSRU_, IBATCH_, METRIC_, METOUT_, PIUI_);
    BASEEN_ = false;
    LUSEEN_ = false;
    PIUI_ = 0;
    ISCARD_ = false;
    NOSCARD_ = true;
    if (IOUT_ != 1) subbasin_details(run_, LINES_, METRIC_, LAGSEEN_, ISEEN_);
    if (run_.RUNCOM.NOP == 6) return Next::stop;
    N_ = 0;
    LAGSEEN_ = false;
    ISEEN_ = false;
    reaches_.set_done(false);
    for (auto& row : X.LUSHR) row.fill(0.0f);
    for (auto& row : run_.LAGCOM.BNSHR) row.fill(0.0f);
    return Next::card;
  }

  void progress_line() {
    static const Layout kProgress(R"((2X,A1,"  PROCESSING SUBBASIN ",A10))");
    const std::string id = printable(std::string_view(KKOLD_).substr(0, 10));
    run_.console.write(kProgress, {IBATCH_ == 0 ? bar() : std::string_view(" "), id});
  }

  // ---- Fatal errors ----------------------------------------------------------------

  std::string_view bar() const { return run_.RUNCOM.BAR; }

  void fatal(const Layout& window, std::initializer_list<Value> window_values, const Layout& block,
             std::initializer_list<Value> block_values,
             std::source_location where = std::source_location::current()) {
    report_fatal(run_, IBATCH_, IOUT_, window, window_values, block, block_values, where);
    run_.RUNCOM.NOP = 6;
  }

  // More cards in one operation than CARDS holds. The message names the operation by its
  // station identifier, without trailing blanks.
  void too_many_cards() {
    static const Layout kWindow(
        R"((///////2X,A1,8X,A1,2X,"MORE THAN 100 CARDS FOUND IN OPERATION """,A,""".",//2X,A1,8X,A1,2X,"PRESS RETURN TO EXIT."))");
    static const Layout kBlock(
        R"(("* "/"*  *** FATAL ERROR ***  MORE THAN 100 CARDS FOUND IN OPERATION """,A,"""."/))");
    std::string_view station = std::string_view(KKTEXT_).substr(0, 6);
    station = station.substr(0, station.find_last_not_of(' ') + 1);
    const std::string shown = printable(station);
    fatal(kWindow, {bar(), bar(), shown, bar(), bar()}, kBlock, {station});
  }

  Talwen& run_;
  std::int32_t& MODE_;
  std::string& KKTEXT_;
  std::int32_t& IOUT_;
  std::int32_t& LINES_;
  std::int32_t& IWARN_;
  std::int32_t& ISWSRU_;
  std::int32_t& IBATCH_;
  std::int32_t& METRIC_;
  std::int32_t& METOUT_;

  std::int32_t N_ = 0;   // position in CARDS of the card just read
  std::string KKOLD_;    // KKTEXT of the operation being closed
  bool ISCARD_ = false;  // a subbasin's cards are being held
  bool NOSCARD_ = true;  // "BA" and "LU" cards are written at once instead of held
  bool LAGSEEN_ = false;
  bool ISEEN_ = false;
  bool BASEEN_ = false;
  bool LUSEEN_ = false;
  std::int32_t PIUI_ = 0;     // a "PI" or "UI" card came since the last generated subbasin
  bool unconverted_ = false;  // this operation copied cards in the input units
  Reaches reaches_;           // routing, diversion and combine cards and their summary

  // Buffers reused from card to card.
  std::string record_;
  std::string id_;
  IRecord share_;
  LnLandUse land_use_;
  LcReach reach_;
  BaCard area_;
};

}  // namespace

void INTER(Talwen& run, std::int32_t& MODE, std::string& KKTEXT, std::int32_t& IOUT,
           std::int32_t& LINES, std::int32_t& IWARN, std::int32_t& ISWSRU, std::int32_t& IBATCH,
           std::int32_t& METRIC, std::int32_t& METOUT) {
  Pass(run, MODE, KKTEXT, IOUT, LINES, IWARN, ISWSRU, IBATCH, METRIC, METOUT).run();
}

}  // namespace talwen
