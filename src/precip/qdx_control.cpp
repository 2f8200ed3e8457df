// CONTROL of QDX: start-up, the menu loop on CONTROL.SCR (1 prepare coordinates, 2 run,
// 3 end) and the closing screen.
#include "qdx_control.hpp"

#include "control.hpp"
#include "qdx_global.hpp"
#include "qdx_run.hpp"

namespace talwen::qdx {

void CONTROL(QdxRun& run) {
  if (!start_forms(run, "QDX.LBR")) {
    closing_screen(run);
    return;
  }
  std::int32_t MODE = 0;
  std::int32_t IBATCH = 0;
  for (;;) {
    run.forms.use("CONTROL.SCR");
    // Any key but the accept key ends the loop as choice 3 does, through the closing screen.
    if (run.forms.screen() != kAcceptKey) break;
    static const Layout kChoice("(I1)");
    // Starts at 0 on every pass; a choice outside 1 to 3 runs nothing and returns to the menu.
    std::int32_t OP = 0;
    run.forms.recover("OP", kChoice, &OP);
    take_date_and_time(run);
    if (OP == 3) break;
    if (OP == 2) MODE = 1;
    if (OP == 1 || OP == 2) GLOBAL(run, MODE, IBATCH);
    close_after_choice(run);
    // Choice 1 never sets MODE, so without this reset a 1 entered after a 2 would start another
    // generation instead of SUBDAT.
    MODE = 0;
  }
  closing_screen(run);
}

int run_qdx(std::istream& in, std::ostream& out, const std::filesystem::path& directory,
            std::optional<std::int64_t> source_date_epoch, std::ostream& err) {
  QdxRun run(in, out, directory);
  run.source_date_epoch = source_date_epoch;
  const auto program = [&] { CONTROL(run); };
  return run_program(run, program, err);
}

}  // namespace talwen::qdx
