// RENVEX: the converter of intermediate files of the earlier layout. It takes no
// command-line argument.
#include <iostream>

#include "renvex.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  return talwen::run_renvex(std::cin, std::cout, ".", std::cerr);
}
