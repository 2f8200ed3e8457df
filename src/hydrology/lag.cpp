// LAG: the subbasin lag. Entry mode asks for the method on LAG1.SCR and for the basin-n
// data on LAG2.SCR (with BASINN when the basin n is left 0), shows the lag with a redo,
// applies the lag rules and writes "*S" and the "*LN" records; compute mode recomputes the
// lag from the values the interpreter read back from those records.
#include "lag.hpp"

#include <cmath>
#include <string>

#include "basinn.hpp"
#include "blocks.hpp"
#include "context.hpp"
#include "intfile.hpp"
#include "lagmethod.hpp"
#include "shares.hpp"
#include "tables.hpp"
#include "whole.hpp"

namespace talwen {
namespace {

constexpr std::int32_t kIntermediateFile = 7;

// The lag rules' windows (entry mode) and blocks (compute mode). A lag just short of the
// minimum whose whole minutes, as the message would print them, already reach it is raised
// without a message: "LAG OF  5-MINUTES ... SET TO  5-MINUTES" tells the user nothing, and
// such a lag is what the "*S" record's two decimals give back for the minimum itself.
void minimum_rule(RunContext& run, std::int32_t MODE, std::int32_t MINLAG, std::int32_t& IWARN,
                  std::int32_t IOUT) {
  const std::int32_t minutes = whole(run.SUBCOM.TLAG * 60.0f + 0.5f);
  run.SUBCOM.TLAG = static_cast<float>(MINLAG) / 60.0f;
  if (minutes >= MINLAG) return;
  if (MODE != 1) {
    static const Layout kWindow(
        R"((///////2X,A1,8X,A1,"  SUBBASIN LAG OF ",I3,"-MINUTES IS LESS THAN THE MINIMUM"/2X,A1,8X,A1,"  LAG ESTABLISHED FOR ACCURATE HYDROGRAPH REPRESENTATION"/2X,A1,8X,A1,"  BY THIS PREPROCESSOR."//2X,A1,8X,A1,"  LAG TIME FOR THIS SUBBASIN HAS BEEN SET TO ",I2,"-MINUTES."//2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
    show_window(run, kWarningWindow, kWindow, {minutes, MINLAG});
  } else {
    static const Layout kBlock(
        R"(("* "/"*  SUBBASIN LAG OF ",I3,"-MINUTES IS LESS THAN THE MINIMUM"/"*  LAG ESTABLISHED FOR ACCURATE HYDROGRAPH REPRESENTATION"/"*  BY THIS PREPROCESSOR."/"* "/"*  LAG TIME FOR THIS SUBBASIN HAS BEEN SET TO ",I2,"-MINUTES."/"* "))");
    write_warning(run, IOUT, IWARN, kBlock, {minutes, MINLAG});
  }
}

void maximum_rule(RunContext& run, std::int32_t MODE, std::int32_t& IWARN, std::int32_t IOUT) {
  const float TLAG = run.SUBCOM.TLAG;
  if (MODE != 1) {
    static const Layout kWindow(
        R"((///////2X,A1,8X,A1,"  SUBBASIN LAG OF ",F5.2,"-HOURS IS GREATER THAN THE MAXIMUM"/2X,A1,8X,A1,"  LAG RECOMMENDED FOR ACCURATE HYDROGRAPH REPRESENTATION"/2X,A1,8X,A1,"  FOR THE SELECTED STORM DURATION."/2X,A1,8X,A1,"  SUBDIVIDING THE SUBBASIN MAY BE APPROPRIATE."//2X,A1,8X,A1,"  PRESS RETURN TO CONTINUE."))");
    show_window(run, kWarningWindow, kWindow, {TLAG});
  } else {
    static const Layout kBlock(
        R"(("* "/"*  SUBBASIN LAG OF ",F5.2,"-HOURS IS GREATER THAN THE MAXIMUM"/"*  LAG RECOMMENDED FOR ACCURATE HYDROGRAPH REPRESENTATION"/"*  FOR THE SELECTED STORM DURATION."/"*  SUBDIVIDING THE SUBBASIN MAY BE APPROPRIATE."/"* "))");
    write_warning(run, IOUT, IWARN, kBlock, {TLAG});
  }
}

// ---- Basin-n method ----------------------------------------------------------------------

// The two lengths in miles and the slope in feet per mile. A slope above 1 is feet per mile
// (metres per kilometre) and is stored back into LAGCOM as a ratio.
struct Lengths {
  float L = 0;
  float Lc = 0;
  float S = 0;
};

Lengths basin_units(Lagcom& G, std::int32_t ILU, std::int32_t METRIC) {
  Lengths u;
  if (METRIC == 0) {
    if (G.SB > 1.0f) G.SB = G.SB / 5280.0f;
    u.S = G.SB * 5280.0f;
    u.L = ILU == 0 ? G.CL / 5280.0f : G.CL;
    u.Lc = ILU == 0 ? G.XLC / 5280.0f : G.XLC;
  } else {
    if (G.SB > 1.0f) G.SB = G.SB / 1000.0f;
    u.S = G.SB * 5280.0f;
    u.L = ILU == 0 ? G.CL / 1610.0f : G.CL / 1.61f;
    u.Lc = ILU == 0 ? G.XLC / 1610.0f : G.XLC / 1.61f;
  }
  return u;
}

// Incomplete data: a value 0 (the product or the sum 0), and also a negative length, slope
// or basin n, for which the equation has no meaning.
bool incomplete(float BN, const Lengths& u) {
  if (BN * u.L * u.Lc * u.S == 0.0f || BN + u.L + u.Lc + u.S == 0.0f) return true;
  return !(BN > 0.0f && u.L > 0.0f && u.Lc > 0.0f && u.S > 0.0f);
}

// The basin-n lag equation, hours; the exponent is the constant 0.33.
float basin_n_lag(float BN, const Lengths& u) {
  return 26.0f * BN * std::pow(u.L * u.Lc / std::pow(u.S, 0.5f), 0.33f);
}

// The "*LN" head record and, when the accepted pass's basin n came from BASINN, one land-use
// record per nonzero share.
void write_basin_n_records(LagCall& call, bool from_shares, float SUM, float ATOT) {
  RunContext& run = call.run;
  const Lagcom& G = run.LAGCOM;
  write_ln_head(run.units, kIntermediateFile, LnHead{G.CL, G.XLC, G.SB, G.BN});
  if (!from_shares) return;
  const ShareConvention accepted =
      check_sum(SUM, share_totals(run.SUBCOM.AREA, run.RUNCOM.IAU, call.METRIC));
  const RecordFactors f = record_factors(SUM, ATOT, kLandUseRecordTolerance, accepted);
  for (std::int32_t I = 1; I <= 18; ++I) {
    for (std::int32_t J = 1; J <= 2; ++J) {
      const float x = G.BNSHR[static_cast<std::size_t>(J - 1)][static_cast<std::size_t>(I - 1)];
      if (x == 0.0f) continue;
      LnLandUse r;
      r.land_use = I;
      r.name = LUNAME(I, call.METRIC == 0 ? 1 : 2);
      r.condition = J;
      r.condition_name = CFNAME(J);
      r.area = x * f.area;
      r.percent = x * f.percent;
      write_ln_land_use(run.units, kIntermediateFile, r);
    }
  }
}

const Layout& incomplete_window() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,"  INCOMPLETE SUBBASIN-N LAG EQUATION DATA."//2X,A1,8X,A1,"  PRESS RETURN TO CORRECT."))");
  return k;
}

// The "*S" record holds the lag as F5.2: a basin-n lag of 100 hours or more, which the
// maximum rule keeps, is refused at entry.
const Layout& long_lag_window() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,"  SUBBASIN LAG TOO LARGE FOR THE INTERMEDIATE FILE."/2X,A1,8X,A1,"  THE LAG MUST BE LESS THAN 100 HOURS."//2X,A1,8X,A1,"  PRESS RETURN TO CORRECT."))");
  return k;
}

// The "*LN" head record holds the lengths as F9.3 and the basin n as F5.3: larger values
// are refused at entry with this window, a slope of 10 or more (as a ratio, which its
// F6.4 cannot hold) with the fit window.
const Layout& large_data_window() {
  static const Layout k(
      R"((///////2X,A1,8X,A1,"  LAG EQUATION DATA TOO LARGE FOR THE INTERMEDIATE FILE."/2X,A1,8X,A1,"  EACH LENGTH MUST BE LESS THAN 100000, THE BASIN ""N"" LESS THAN 10."//2X,A1,8X,A1,"  PRESS RETURN TO CORRECT."))");
  return k;
}

bool data_fit_record(const Lagcom& G) {
  static const Layout kLength("(F9.3)");
  static const Layout kBasinN("(F5.3)");
  return fits_field(kLength, G.CL) && fits_field(kLength, G.XLC) && fits_field(kBasinN, G.BN);
}

bool lag_fits_record(const LagCall& call, float TLAG) {
  static const Layout kLagField("(F5.2)");
  return TLAG * 60.0f < static_cast<float>(call.MINLAG) || fits_field(kLagField, TLAG);
}

MethodEnd basin_n_entry(LagCall& call) {
  static const Layout kF93("(F9.3)");
  static const Layout kF84("(F8.4)");
  static const Layout kF53("(F5.3)");
  RunContext& run = call.run;
  Lagcom& G = run.LAGCOM;
  float& TLAG = run.SUBCOM.TLAG;
  float SUM = 0.0f;
  float ATOT = 0.0f;
  bool from_shares = false;  // this pass's basin n came from BASINN
  bool load = true;
  for (;;) {
    if (load) use_lag_form(call, "LAG2.SCR");
    // After a window the form is shown again; it is loaded anew when BASINN's form stood
    // in front of the user instead.
    if (run.forms.screen() != kAcceptKey) return MethodEnd::method_form;
    run.forms.recover("CL", kF93, &G.CL);
    run.forms.recover("XLC", kF93, &G.XLC);
    run.forms.recover("SB", kF84, &G.SB);
    run.forms.recover("BN", kF53, &G.BN);
    from_shares = false;
    if (G.BN == 0.0f) {
      BASINN(run, run.SUBCOM.AREA, G.BN, call.SID, G.BNSHR, run.RUNCOM.IAU, SUM, ATOT, call.MODE,
             call.IWARN, call.IRI, call.METRIC, call.IOUT, true);
      from_shares = true;
    }
    load = from_shares;
    const Lengths u = basin_units(G, run.RUNCOM.ILU, call.METRIC);
    if (incomplete(G.BN, u)) {
      show_window(run, kErrorWindow, incomplete_window());
      continue;
    }
    if (!data_fit_record(G)) {
      show_window(run, kErrorWindow, large_data_window());
      continue;
    }
    if (!ln_head_fits(LnHead{G.CL, G.XLC, G.SB, G.BN})) {
      show_does_not_fit(run, "THE BASIN SLOPE", "*LN");
      continue;
    }
    TLAG = basin_n_lag(G.BN, u);
    if (!lag_fits_record(call, TLAG)) {
      show_window(run, kErrorWindow, long_lag_window());
      continue;
    }
    if (!redo_reply(show_window(run, kMessageWindow, lag_result_text(), {TLAG}))) break;
  }
  if (finish_lag(call, LongLag::kept)) write_basin_n_records(call, from_shares, SUM, ATOT);
  return MethodEnd::done;
}

void basin_n_compute(LagCall& call) {
  RunContext& run = call.run;
  Lagcom& G = run.LAGCOM;
  if (G.BN == 0.0f) {
    float SUM = 0.0f;
    float ATOT = 0.0f;
    BASINN(run, run.SUBCOM.AREA, G.BN, call.SID, G.BNSHR, run.RUNCOM.IAU, SUM, ATOT, call.MODE,
           call.IWARN, call.IRI, call.METRIC, call.IOUT);
  }
  const Lengths u = basin_units(G, run.RUNCOM.ILU, call.METRIC);
  if (incomplete(G.BN, u)) {
    static const Layout kBlock(
        R"(("*"/"*  INCOMPLETE SUBBASIN-N LAG EQUATION DATA."/"*  SUBBASIN LAG SET TO MIMIMUM ALLOWABLE LAG."/"* "))");
    write_warning(run, call.IOUT, call.IWARN, kBlock, {});
    run.SUBCOM.TLAG = static_cast<float>(call.MINLAG) / 60.0f;
  } else {
    run.SUBCOM.TLAG = basin_n_lag(G.BN, u);
  }
  finish_lag(call, LongLag::kept);
}

}  // namespace

std::int32_t lag_limits(RunContext& run, LongLag long_lag, std::int32_t MODE, std::int32_t MINLAG,
                        float MAXLAG, std::int32_t& IWARN, std::int32_t IOUT) {
  float& TLAG = run.SUBCOM.TLAG;
  if (TLAG * 60.0f < static_cast<float>(MINLAG)) {
    minimum_rule(run, MODE, MINLAG, IWARN, IOUT);
    return MODE != 1 ? 1 : 0;
  }
  if (TLAG > MAXLAG) {
    maximum_rule(run, MODE, IWARN, IOUT);
    if (long_lag == LongLag::capped) TLAG = MAXLAG;
    return MODE != 1 ? 1 : 0;
  }
  return 0;
}

const Layout& lag_result_text() {
  static const Layout k(
      R"((////////2X,A1,8X,A1,8X,"Calculated lag equals ",F7.2," hours."//2X,A1,8X,A1,8X,"Enter ""0"" or press return to continue,"/2X,A1,8X,A1,8X,"enter ""1"" and press return to redo: ",\))");
  return k;
}

void use_lag_form(RunContext& run, std::string_view form, std::string_view SID,
                  std::source_location where) {
  static const Layout kTitle(R"((2X,A1,30X,"SUBBASIN ",A6))");
  run.forms.use(form, where);
  run.console.write(kTitle, {std::string_view(run.RUNCOM.BAR), fixed_text(SID, 6)}, where);
}

void use_lag_form(LagCall& call, std::string_view form) { use_lag_form(call.run, form, call.SID); }

bool finish_lag(LagCall& call, LongLag long_lag) {
  RunContext& run = call.run;
  call.ADJ = lag_limits(run, long_lag, call.MODE, call.MINLAG, call.MAXLAG, call.IWARN, call.IOUT);
  if (!call.entry()) return false;
  const Subcom& S = run.SUBCOM;
  write_s_record(run.units, kIntermediateFile, SRecord{S.IZ, S.IE, S.TLAG}, call.METRIC);
  return call.ADJ == 0;
}

MethodEnd basin_n_method(LagCall& call) {
  if (call.entry()) return basin_n_entry(call);
  basin_n_compute(call);
  return MethodEnd::done;
}

void LAG(RunContext& run, std::int32_t IRI, std::string_view SID, std::int32_t MODE,
         std::int32_t MINLAG, float MAXLAG, std::int32_t& IWARN, std::int32_t METRIC,
         std::int32_t IOUT) {
  LagCall call{run, IRI, SID, MODE, MINLAG, MAXLAG, IWARN, METRIC, IOUT};
  std::string& LT = run.LAGCOM.LT;
  if (!call.entry()) {
    if (LT == "N" || LT == "n") basin_n_method(call);
    if (LT == "C" || LT == "c") travel_time_method(call);
    return;
  }
  static const Layout kMethod("(A)");
  bool load = true;
  for (;;) {
    if (load) use_lag_form(call, "LAG1.SCR");
    load = false;
    if (run.forms.screen() != kAcceptKey) {
      load = true;
      continue;
    }
    run.forms.recover("LT", kMethod, Text{&LT, 1});
    MethodEnd end = MethodEnd::method_form;
    if (LT == "N" || LT == "n") {
      end = basin_n_method(call);
    } else if (LT == "C" || LT == "c") {
      end = travel_time_method(call);
    } else {
      continue;  // the method form again, as the user left it
    }
    if (end == MethodEnd::done) return;
    load = true;
  }
}

}  // namespace talwen
