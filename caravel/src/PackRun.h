#pragma once
// What one installer run knows about the pack it processes, from the header check to the import.
#include <array>
#include <cstdint>
#include <string>

#include "PackHeader.h"

namespace caravel {

struct PackRun {
  const void* id = nullptr;  // printed as "[%p] " at the start of the run's log lines
  bool german = false;
  // The header block; the import later reuses it as its copy buffer.
  std::array<std::uint8_t, kHeaderBufferBytes> headerBlock{};
  PackHeader header{};
  std::string author;
  std::string authorInfo;
};

}  // namespace caravel
