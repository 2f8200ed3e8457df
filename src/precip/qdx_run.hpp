// One run of QDX: TALWEN's run state (QDX generates through the same interpreter and
// subbasin generation, with QDX's own steps as the run's variant) plus the values QDX's
// modules keep from one call to the next.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <ostream>
#include <string>

#include "subdat.hpp"
#include "talwen.hpp"
#include "variant.hpp"

namespace talwen::qdx {

// QDX's steps of generation: the "*C" record after each "*S" record (QDX's interpreter),
// the storm-centred reduction, the peak placement and the summary line (QDX's SBASIN).
class QdxSteps : public GenerationVariant {
 public:
  Next after_s_record(Talwen& run, const std::string& KKTEXT) override;
  void reduce(Talwen& run, Depths& D) override;
  void place(Talwen& run, Pattern& P) override;
  void write_summary_line(Talwen& run, std::string_view SID, std::int32_t area,
                          std::int32_t lag) override;

 private:
  float TOTP_ = 0;        // the current subbasin's total depth, inches
  std::int32_t ITP_ = 0;  // its time to peak, minutes
};

// The storm-centre form's values, kept by the run set-up.
struct CentreState {
  std::string SCSID = blanks(6);  // subbasin at the storm centre, or blank
  float SCX = 0, SCY = 0;         // storm centre typed as coordinates, feet
  std::int32_t ANGLE = 0;         // THETA in whole degrees, for printing
};

struct QdxRun : Talwen {
  QdxRun(std::istream& in, std::ostream& out, std::filesystem::path directory = ".")
      : Talwen(in, out, std::move(directory)) {
    variant = &steps;
  }
  QdxRun(const QdxRun&) = delete;
  QdxRun& operator=(const QdxRun&) = delete;

  QdxSteps steps;
  SubdatState subdat;
  CentreState centre;
};

}  // namespace talwen::qdx
