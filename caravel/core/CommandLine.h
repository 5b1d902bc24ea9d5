#pragma once
#include <string>
#include <string_view>

namespace caravel {

// The pack address from the command line after the program name: every leading and trailing double
// quote removed.
std::string PackAddressFromCommandLine(std::string_view arguments);

}  // namespace caravel
