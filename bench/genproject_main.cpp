// genproject N NAME: writes NAME.INT in the current directory, a valid intermediate file of
// N operations (1 to 999) for a batch generation: TALWEN "'NAME','OUT','Y'".
#include <charconv>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <string_view>

#include "genproject.hpp"
#include "iofail.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: genproject N NAME  (writes NAME.INT with N operations, 1 to 999)\n";
    return 1;
  }
  const std::string_view count(argv[1]);
  std::int32_t N = 0;
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), N);
  // from_chars() skips no blanks and stops at the first character that does not fit, so "12x"
  // parses as 12 with end before the x and is refused here. A number too large for 32 bits sets
  // error.
  if (error != std::errc() || end != count.data() + count.size()) {
    std::cerr << "genproject: N must be a whole number, not \"" << count << "\"\n";
    return 1;
  }
  try {
    // The range of N and the form of the name are checked in this call, before the file is opened.
    const talwen::GeneratedProject project = talwen::generate_project_file(".", argv[2], N);
    std::cout << argv[2] << ".INT: " << project.operations << " operations, " << project.subbasins
              << " subbasins, " << project.combines << " combine points, " << std::fixed
              << std::setprecision(3) << project.total_area << " square miles\n";
  } catch (const std::invalid_argument& e) {
    std::cerr << "genproject: " << e.what() << "\n";
    // Bad arguments give 1, a file that cannot be written gives 2.
    return 1;
  } catch (const talwen::IoFailure& failure) {
    std::cerr << "genproject: " << failure.message() << "\n";
    return 2;
  }
  return 0;
}
