// QDX: the design precipitation program. It takes no command-line parameters; an argument,
// if any, is ignored and the run is interactive.
#include <cstdlib>
#include <iostream>

#include "context.hpp"
#include "qdx_control.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  return talwen::qdx::run_qdx(std::cin, std::cout, ".",
                              talwen::parse_source_date_epoch(std::getenv("SOURCE_DATE_EPOCH")),
                              std::cerr);
}
