// TALWEN: the HEC-1 preprocessor.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "context.hpp"
#include "control.hpp"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args;
  if (argc > 1) args.emplace_back(argv[1]);
  // With no argument the list stays empty. getenv returns null when the variable is unset, and
  // that null goes straight to parse_source_date_epoch.
  return talwen::run_talwen(args, std::cin, std::cout, ".",
                            talwen::parse_source_date_epoch(std::getenv("SOURCE_DATE_EPOCH")),
                            std::cerr);
}
