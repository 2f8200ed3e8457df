// QDX's own steps of subbasin generation: peak placement and the subbasin's total depth.
#include "qdx_sbasin.hpp"

#include <cstddef>

#include "qdx.hpp"
#include "qdx_run.hpp"
#include "whole.hpp"

namespace talwen::qdx {

// Shifts a subbasin's pattern in place to its requested peak time and supplies the figures for its
// summary line. The reduction works on the design depths, the placement on the pattern built
// later. The placement leaves the total and peak time in TOTP_ and ITP_, so it has to run before
// the same subbasin's summary line is written.
PeakPlacement place_peak(Pattern& P, std::int32_t ILS, float PEAK, std::int32_t JXMIN) {
  PeakPlacement result;
  if (ILS < 1 || ILS > 3) {
    std::size_t largest = 0;
    for (std::size_t i = 1; i < P.size(); ++i) {
      if (P[i] > P[largest]) largest = i;
    }
    result.ITP = static_cast<std::int32_t>(largest + 1) * JXMIN;
    return result;
  }
  // The peak of the built pattern is at position m of the window the "PI" cards write.
  const std::int32_t m = 18 << ILS;
  // Minutes: m is half the storm in 5-minute intervals, so PEAK 25 of a 6-hour storm (m 36) gives
  // 90.
  const float T = PEAK * static_cast<float>(m) / 10.0f;
  result.ITP = whole(T + 0.5f);
  // A part interval above about 0.1 counts as a whole one: with JXMIN 5, 90 minutes gives 18 and a
  // shift of -18.
  std::int32_t p = whole(T / static_cast<float>(JXMIN) + 0.9f);
  if (p < 1) p = 1;
  const std::int64_t ISHIFT = static_cast<std::int64_t>(p) - m;
  result.ISHIFT = static_cast<std::int32_t>(ISHIFT);
  const auto at = [&P](std::int64_t i) -> float& { return P[static_cast<std::size_t>(i - 1)]; };
  if (ISHIFT < 0) {
    // Ascending, so each value is read before it is overwritten; the later shift runs descending
    // for the same reason.
    for (std::int64_t i = 1 - ISHIFT; i <= 288; ++i) at(i + ISHIFT) = at(i);
  } else if (ISHIFT > 0) {
    for (std::int64_t i = 288; i >= ISHIFT + 1; --i) at(i) = at(i - ISHIFT);
  }
  return result;
}

float total_depth(const Pattern& P) {
  float TOTP = 0.0f;
  for (const float v : P) TOTP = TOTP + v;
  return TOTP;
}

void QdxSteps::reduce(Talwen& run, Depths& D) { QDX(D, run.STORM.IRI, run.STORMC); }

void QdxSteps::place(Talwen& run, Pattern& P) {
  // Summed before the shift, which drops values at one end and repeats others.
  TOTP_ = total_depth(P);
  ITP_ = place_peak(P, run.STORM.ILS, run.STORMC.PEAK, run.STORMC.JXMIN).ITP;
}

void QdxSteps::write_summary_line(Talwen& run, std::string_view SID, std::int32_t area,
                                  std::int32_t lag) {
  static const Layout kLine(
      R"((/"  A   ",A6,2X,I5,3X,I2,3X,F4.2,3X,I4,"  X-Coordinate =",I8,"  Y-Coordinate =",I8,"  Subbasin total precipitation depth = ",F5.2,"-in.  Time to peak = ",I4,"-min."))");
  constexpr std::int32_t kSummaryFile = 8;
  const Stormc& C = run.STORMC;
  run.units.write(kSummaryFile, kLine,
                  {SID, area, run.SUBCOM.IP, run.SUBCOM.SIR, lag, C.ISX, C.ISY, TOTP_, ITP_});
}

}  // namespace talwen::qdx
