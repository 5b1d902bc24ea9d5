#include "BorderRepair.h"

#include <cstring>

namespace lantern {

unsigned BorderRepairTexelBytes(std::uint32_t format) {
  switch (format) {
    case 21:
    case 22: return 4;
    case 23:
    case 26: return 2;
    default: return 0;
  }
}

void RepairBorders(std::uint8_t* bits, std::size_t pitch, unsigned width, unsigned height, unsigned texelBytes) {
  if (texelBytes == 0 || width < 2 || height < 2) return;
  const std::size_t rowBytes = std::size_t(width) * texelBytes;
  const std::size_t span = rowBytes - texelBytes;
  auto row = [&](unsigned y) { return bits + std::size_t(y) * pitch; };
  std::memcpy(row(0) + texelBytes, row(1) + texelBytes, span);
  std::memcpy(row(height - 1) + texelBytes, row(height - 2) + texelBytes, span);
  for (unsigned y = 0; y + 2 < height; ++y) {
    std::uint8_t* r = row(y);
    std::memcpy(r, r + texelBytes, texelBytes);
    std::memcpy(r + rowBytes - texelBytes, r + rowBytes - 2 * texelBytes, texelBytes);
  }
}

}  // namespace lantern
