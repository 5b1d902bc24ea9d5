#include "CommandLine.h"

namespace caravel {

std::string PackAddressFromCommandLine(std::string_view arguments) {
  const std::size_t first = arguments.find_first_not_of('"');
  if (first == std::string_view::npos) return {};
  const std::size_t last = arguments.find_last_not_of('"');
  return std::string(arguments.substr(first, last - first + 1));
}

}  // namespace caravel
