// The travel-time method of LAG: entry pages and their checks, the same checks as warning
// blocks in generation, the sum of the overland, gutter and reach times, and the "*LC"
// records. The equations themselves are in traveltime.cpp.
//
// Missing data: a value that is negative counts as missing, like a value of 0, and a reach
// is only computed when the equations can take it (positive slope and length, a positive
// diameter, width or flow), so no power of zero or of a negative number is ever taken.
#include "lagtravel.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "blocks.hpp"
#include "context.hpp"
#include "forms.hpp"
#include "intfile.hpp"
#include "lagmethod.hpp"
#include "shares.hpp"
#include "traveltime.hpp"

namespace talwen {
namespace {

constexpr std::int32_t kIntermediateFile = 7;
constexpr std::int32_t kFirstPageRows = 4;
constexpr std::int32_t kPageRows = 6;
constexpr std::int32_t kMaxRows = Lagcom::kReaches;

// ---- Window texts (entry mode) -------------------------------------------------------

const Layout& overland_error() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,"  INCOMPLETE OVERLAND FLOW DATA."//2X,A1,8X,A1,"  PRESS RETURN TO CORRECT."))");
  return k;
}

const Layout& gutter_error() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,"  INCOMPLETE GUTTER FLOW DATA."//2X,A1,8X,A1,"  PRESS RETURN TO CORRECT."))");
  return k;
}

const Layout& redundant_error() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,"  REDUNDANT PIPE OR CHANNEL DATA FOR REACH ",I1,"."//2X,A1,8X,A1,"  ENTER ONLY PIPE DIAMETER (CHANNEL WIDTH) OR FLOW."//2X,A1,8X,A1,"  PRESS RETURN TO CORRECT."))");
  return k;
}

const Layout& incomplete_error() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,"  INCOMPLETE PIPE OR CHANNEL DATA FOR REACH ",I1,"."//2X,A1,8X,A1,"  PRESS RETURN TO CORRECT."))");
  return k;
}

const Layout& row_limit_window() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,"  MAXIMUM ALLOWABLE ENTRIES = 100."//2X,A1,8X,A1,"  PRESS RETURN TO PROCEED WITH LAG COMPUTATION."))");
  return k;
}

const Layout& overland_no_convergence() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,"  NO CONVERGENCE IN 20 ITERATIONS FOR OVERLAND LAG."//2X,A1,8X,A1,"  OVERLAND FLOW LAG SET AT 0.20-HOURS."//2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
  return k;
}

// The misspelt word stands as the system has always shown it.
const Layout& channel_no_convergence() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,"  NO CONVERGENCE IN 20 ITERATIONS FOR TRAPAZOIDAL N."//2X,A1,8X,A1,"  TRAPAZOIDAL N SET AT 0.04."//2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
  return k;
}

// ---- Warning blocks (compute mode) ---------------------------------------------------

const Layout& overland_block() {
  static const Layout k(
      R"(("* "/"*  INCOMPLETE OVERLAND FLOW DATA."/"*  OVERLAND FLOW LAG COMPUTATION BYPASSED."/"* "))");
  return k;
}

const Layout& gutter_block() {
  static const Layout k(
      R"(("* "/"*  INCOMPLETE GUTTER FLOW DATA."/"*  GUTTER LAG COMPUTATION BYPASSED."/"* "))");
  return k;
}

const Layout& unidentified_block() {
  static const Layout k(
      R"(("* "/"*  UNIDENTIFIED CHANNEL TYPE FOR REACH ",I3,"."/"*  CHANNEL LAG COMPUTATION FOR THIS REACH BYPASSED."/"* "))");
  return k;
}

const Layout& redundant_block() {
  static const Layout k(
      R"(("* "/"*  REDUNDANT PIPE OR CHANNEL DATA FOR REACH ",I3,"."/"*  LAG COMPUTATION BASED ON FLOW."/"* "))");
  return k;
}

const Layout& incomplete_block() {
  static const Layout k(
      R"(("* "/"*  INCOMPLETE PIPE OR CHANNEL DATA FOR REACH ",I3,"."/"*  CHANNEL LAG COMPUTATION FOR THIS REACH BYPASSED"/"* "))");
  return k;
}

// ---- Helpers ---------------------------------------------------------------------------

std::size_t at(std::int32_t row) { return static_cast<std::size_t>(row - 1); }

// The travel-time data of one subbasin as they are checked and computed: the working
// values of every row, the rows of the pages so far and the list of reaches to compute.
class TravelTime {
 public:
  // `IWARN` null: entry mode (windows); otherwise compute mode (blocks).
  TravelTime(RunContext& run, std::int32_t IRI, std::int32_t METRIC, std::int32_t IOUT,
             std::int32_t* IWARN)
      : run_(run), G_(run.LAGCOM), IRI_(IRI), METRIC_(METRIC), IOUT_(IOUT), IWARN_(IWARN) {}

  enum class Check { passed, restart };

  // Start of the checks: nothing of an earlier pass counts.
  void start(std::int32_t rows) {
    rows_ = rows;
    rows_before_ = 0;
    pages_ = 0;
    listed_ = 0;
    trailing_ = 0;
    overland_computed_ = false;
    gutter_computed_ = false;
  }

  // The overland and gutter parts: classification and their checks. In entry mode a
  // faulty part asks for a correction; in compute mode it is bypassed.
  Check parts() {
    const float LGw = working_length(G_.LG, run_.RUNCOM.ILU, METRIC_);
    LG_feet_ = LGw;
    raise_case(G_.LU, "o");
    const bool overland_empty = all_blank(G_.LU);
    const bool overland_partial =
        (G_.LU == "O" && !(G_.SO > 0.0f)) || (overland_empty && G_.SO != 0.0f);
    const bool gutter_empty = G_.SG == 0.0f && LGw == 0.0f;
    const bool gutter_partial = !(G_.SG > 0.0f && LGw > 0.0f);
    overland_computed_ = !overland_empty;
    gutter_computed_ = !gutter_partial;
    if (overland_partial) {
      if (entry()) return error(overland_error());
      block(overland_block(), {});
      overland_computed_ = false;
    }
    if (gutter_partial && !gutter_empty) {
      if (entry()) return error(gutter_error());
      block(gutter_block(), {});
    }
    overland_empty_ = overland_empty;
    gutter_empty_ = gutter_empty;
    return Check::passed;
  }

  // The rows of the page just taken (all rows in compute mode): upper-case types, the
  // regional flow estimate, the working values and the empty flag of each row.
  void prepare_rows() {
    for (std::int32_t j = rows_before_ + 1; j <= rows_; ++j) {
      const std::size_t k = at(j);
      time_[k] = 0.0f;
      raise_case(G_.TY[k], "crt");
      if (G_.D[k] == 0.0f && G_.Q[k] == 0.0f && G_.L[k] > 0.0f && G_.S[k] > 0.0f &&
          is_reach_type(G_.TY[k])) {
        G_.Q[k] = regional_flow_entry(IRI_, run_.SUBCOM.AREA, METRIC_);
      }
      L_[k] = working_length(G_.L[k], run_.RUNCOM.ILU, METRIC_);
      D_[k] = working_width(G_.TY[k], G_.D[k], METRIC_);
      Q_[k] = working_flow(G_.Q[k], METRIC_);
      empty_[k] =
          G_.S[k] == 0.0f && G_.XN[k] == 0.0f && L_[k] == 0.0f && D_[k] == 0.0f && Q_[k] == 0.0f;
    }
  }

  // Entry mode: a first page with nothing at all, or a continuation page whose rows are
  // all empty, is shown again without a message.
  bool page_empty(bool first_page) const {
    for (std::int32_t j = rows_before_ + 1; j <= rows_; ++j) {
      if (!empty_[at(j)]) return false;
    }
    return !first_page || (overland_empty_ && gutter_empty_);
  }

  // The empty rows at the end of a continuation page (0 for the first page, whose
  // positions 5 and 6 do not exist).
  void count_trailing(bool first_page) {
    trailing_ = 0;
    if (first_page) return;
    for (std::int32_t j = rows_; j > rows_before_ && empty_[at(j)]; --j) trailing_ = trailing_ + 1;
  }

  // The checks of each row in order. Entry mode stops at the first redundant or
  // incomplete row with its window; compute mode bypasses the row with a block.
  Check check_rows() {
    for (std::int32_t j = rows_before_ + 1; j <= rows_; ++j) {
      const std::size_t k = at(j);
      const std::int32_t position = j - rows_before_;
      std::string& TY = G_.TY[k];
      if (!is_reach_type(TY) && !all_blank(TY)) {
        // Entry mode has no data file open: the "X" on the record lets generation report it.
        block(unidentified_block(), {j});
        TY = "X";
      }
      if (D_[k] != 0.0f && Q_[k] != 0.0f) {
        if (entry()) {
          return error(redundant_error(), {position});
        }
        block(redundant_block(), {j});
        D_[k] = 0.0f;
      }
      const bool computable = reach_computable(G_.S[k], G_.XN[k], L_[k], D_[k], Q_[k]);
      const bool incomplete = is_reach_type(TY) ? !computable : !empty_[k] && !computable;
      if (incomplete) {
        if (entry()) return error(incomplete_error(), {position});
        block(incomplete_block(), {j});
        TY = "X";
        continue;
      }
      if (computable) list_[static_cast<std::size_t>(listed_++)] = j;
    }
    return Check::passed;
  }

  // The sum of the travel times, in hours, into TLAG.
  void compute() {
    float TOV = 0.0f;
    if (overland_computed_) {
      raise_case(G_.LU, "cr");
      bool converged = true;
      TOV = overland_time(G_.LU, G_.SO, IRI_, converged);
      if (!converged && entry()) warning(overland_no_convergence());
    }
    const float TGUT = gutter_computed_ ? gutter_time(LG_feet_, G_.SG) : 0.0f;
    float total = TOV + TGUT;
    for (std::int32_t n = 0; n < listed_; ++n) {
      const std::size_t k = at(list_[static_cast<std::size_t>(n)]);
      bool converged = true;
      time_[k] = reach_time(G_.TY[k], G_.S[k], G_.XN[k], L_[k], D_[k], Q_[k], IRI_, converged);
      if (!converged && entry()) warning(channel_no_convergence());
      total = total + time_[k];
    }
    run_.SUBCOM.TLAG = total / 60.0f;
  }

  // ---- Pages (entry mode) ---------------------------------------------------------------

  // The first reach of the page just taken whose "*LC" record cannot hold its values, or 0.
  std::int32_t row_not_fitting() const {
    for (std::int32_t j = rows_before_ + 1; j <= rows_; ++j) {
      const std::size_t k = at(j);
      if (!lc_reach_fits({j, G_.TY[k], G_.L[k], G_.S[k], G_.D[k], G_.Q[k], G_.XN[k]}, METRIC_))
        return j;
    }
    return 0;
  }

  std::int32_t rows() const { return rows_; }
  std::int32_t pages() const { return pages_; }
  std::int32_t trailing() const { return trailing_; }

  // A continuation page taken: its six rows follow the rows so far.
  void add_page() {
    listed_before_page_ = listed_;
    pages_ = pages_ + 1;
    rows_before_ = rows_;
    rows_ = rows_ + kPageRows;
  }

  // A continuation page taken back after an error, to be shown again.
  void take_back_page() {
    rows_ = rows_ - kPageRows;
    rows_before_ = rows_before_ - kPageRows;
    pages_ = pages_ - 1;
    listed_ = listed_before_page_;
  }

 private:
  bool entry() const { return IWARN_ == nullptr; }

  Check error(const Layout& text, std::initializer_list<Value> values = {}) {
    show_window(run_, kErrorWindow, text, values);
    return Check::restart;
  }

  void warning(const Layout& text) { show_window(run_, kWarningWindow, text); }

  void block(const Layout& text, std::initializer_list<Value> values) {
    if (!entry()) write_warning(run_, IOUT_, *IWARN_, text, values);
  }

  RunContext& run_;
  Lagcom& G_;
  std::int32_t IRI_;
  std::int32_t METRIC_;
  std::int32_t IOUT_;
  std::int32_t* IWARN_;

  std::int32_t rows_ = 0;                      // rows so far
  std::int32_t rows_before_ = 0;               // rows of the pages before the one being checked
  std::int32_t pages_ = 0;                     // continuation pages
  std::int32_t trailing_ = 0;                  // empty rows ending the last page
  std::array<std::int32_t, kMaxRows> list_{};  // reaches to compute, in order
  std::int32_t listed_ = 0;
  std::int32_t listed_before_page_ = 0;
  bool overland_computed_ = false, overland_empty_ = false;
  bool gutter_computed_ = false, gutter_empty_ = false;
  float LG_feet_ = 0.0f;
  std::array<float, kMaxRows> L_{}, D_{}, Q_{}, time_{};  // working values of each row
  std::array<bool, kMaxRows> empty_{};
};

// ---- Forms -----------------------------------------------------------------------------

// The six fields of `count` rows of a page, stored from reach row `first` on, and the
// page's CONT. The slope of a continuation page has four decimals.
void fetch_rows(RunContext& run, std::int32_t first, std::int32_t count, std::int32_t METRIC,
                bool continuation, std::string& CONT) {
  static const Layout kA1("(A1)");
  static const Layout kF93("(F9.3)");
  static const Layout kF53("(F5.3)");
  static const Layout kF64("(F6.4)");
  static const Layout kF51("(F5.1)");
  static const Layout kF52("(F5.2)");
  static const Layout kF61("(F6.1)");
  static const Layout kF62("(F6.2)");
  Lagcom& G = run.LAGCOM;
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::size_t k = at(first + i - 1);
    run.forms.recover("TY", i, kA1, Text{&G.TY[k], 1});
    run.forms.recover("L", i, kF93, &G.L[k]);
    run.forms.recover("S", i, continuation ? kF64 : kF53, &G.S[k]);
    run.forms.recover("D", i, METRIC == 0 ? kF51 : kF52, &G.D[k]);
    run.forms.recover("Q", i, METRIC == 0 ? kF61 : kF62, &G.Q[k]);
    run.forms.recover("XN", i, kF53, &G.XN[k]);
  }
  run.forms.recover("CONT", kA1, Text{&CONT, 1});
}

void fetch_first_page(RunContext& run, std::int32_t METRIC, std::string& CONT) {
  static const Layout kA1("(A1)");
  static const Layout kF53("(F5.3)");
  static const Layout kF93("(F9.3)");
  Lagcom& G = run.LAGCOM;
  run.forms.recover("LU", kA1, Text{&G.LU, 1});
  run.forms.recover("SO", kF53, &G.SO);
  run.forms.recover("LG", kF93, &G.LG);
  run.forms.recover("SG", kF53, &G.SG);
  run.forms.recover("SS", kF53, &G.SS);
  fetch_rows(run, 1, kFirstPageRows, METRIC, false, CONT);
}

bool more_pages(const std::string& CONT) { return CONT == "Y" || CONT == "y"; }

// The window of a reach whose "*LC" record cannot hold its values, when there is one.
bool refuse_row(RunContext& run, std::int32_t row) {
  if (row == 0) return false;
  show_does_not_fit(run, "A REACH VALUE FROM ROW " + std::to_string(row), "*LC");
  return true;
}

// Shows a continuation page until it is accepted: it cannot be left otherwise.
void accept_continuation(RunContext& run) {
  while (run.forms.screen() != kAcceptKey) {
  }
}

}  // namespace

TravelEntry travel_time_entry(LagCall& call, TravelPages& pages) {
  RunContext& run = call.run;
  const std::string_view first_form = call.METRIC == 0 ? "LAG3.SCR" : "ML3.SCR";
  const std::string_view next_form = call.METRIC == 0 ? "LAG3A.SCR" : "ML3A.SCR";
  TravelTime t(run, call.IRI, call.METRIC, 0, nullptr);
  std::string CONT = blanks(1);
  use_lag_form(call, first_form);
  for (;;) {
    // The first page's key read.
    if (run.forms.screen() != kAcceptKey) return TravelEntry::left;
    fetch_first_page(run, call.METRIC, CONT);
    t.start(kFirstPageRows);
    if (t.parts() == TravelTime::Check::restart) continue;
    const Lagcom& G = run.LAGCOM;
    if (!lc_head_fits({G.LU, G.SO, G.LG, G.SG, G.SS})) {
      show_does_not_fit(run, "AN OVERLAND OR GUTTER VALUE", "*LC");
      continue;
    }
    t.prepare_rows();
    if (t.page_empty(true)) continue;
    t.count_trailing(true);
    if (t.check_rows() == TravelTime::Check::restart) continue;
    if (refuse_row(run, t.row_not_fitting())) continue;
    bool continued = false;
    while (more_pages(CONT)) {
      if (t.rows() > kMaxRows - kPageRows) {
        show_window(run, kWarningWindow, row_limit_window());
        break;
      }
      use_lag_form(call, next_form);
      continued = true;
      for (;;) {
        accept_continuation(run);
        fetch_rows(run, t.rows() + 1, kPageRows, call.METRIC, true, CONT);
        t.add_page();
        t.prepare_rows();
        if (!t.page_empty(false)) {
          t.count_trailing(false);
          if (t.check_rows() == TravelTime::Check::passed && !refuse_row(run, t.row_not_fitting()))
            break;
        }
        t.take_back_page();
      }
    }
    t.compute();
    if (redo_reply(show_window(run, kMessageWindow, lag_result_text(), {run.SUBCOM.TLAG}))) {
      // Redo: the first page again, with its values when it was the last page shown.
      if (continued) use_lag_form(call, first_form);
      continue;
    }
    pages.continuation_pages = t.pages();
    pages.trailing_empty = t.trailing();
    return TravelEntry::accepted;
  }
}

void travel_time_compute(LagCall& call) {
  TravelTime t(call.run, call.IRI, call.METRIC, call.IOUT, &call.IWARN);
  t.start(std::min(call.run.LAGCOM.NR, kMaxRows));
  t.parts();
  t.prepare_rows();
  t.check_rows();
  t.compute();
}

void write_travel_time_records(RunContext& run, const TravelPages& pages, std::int32_t METRIC) {
  const Lagcom& G = run.LAGCOM;
  write_lc_head(run.units, kIntermediateFile, {G.LU, G.SO, G.LG, G.SG, G.SS});
  const std::int32_t rows = std::min(pages.record_rows(), kMaxRows);
  for (std::int32_t j = 1; j <= rows; ++j) {
    const std::size_t k = at(j);
    write_lc_reach(run.units, kIntermediateFile,
                   {j, G.TY[k], G.L[k], G.S[k], G.D[k], G.Q[k], G.XN[k]}, METRIC);
  }
}

MethodEnd travel_time_method(LagCall& call) {
  if (!call.entry()) {
    travel_time_compute(call);
    finish_lag(call, LongLag::capped);
    return MethodEnd::done;
  }
  TravelPages pages;
  if (travel_time_entry(call, pages) == TravelEntry::left) return MethodEnd::method_form;
  // The "*LC" records follow the "*S" record only when no lag rule applied.
  if (finish_lag(call, LongLag::capped)) write_travel_time_records(call.run, pages, call.METRIC);
  return MethodEnd::done;
}

}  // namespace talwen
