// Packed bitmaps come from the client's memory blocks: whatever the header claims, nothing outside
// the block may be read, and a converted level is written only inside its own rows.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "PackedBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly `size` bytes, so that any read past the end is seen.
  const std::vector<std::uint8_t> block(data, data + size);
  lantern::PackedBitmapLayout layout;
  if (lantern::ParsePackedBitmap(block.data(), block.size(), &layout) != lantern::PackedBitmapError::None) return 0;
  if (layout.texelOffset + layout.rowBytes * std::size_t(layout.height) > size) std::abort();

  // Target sizes on both sides of the source size.
  for (const unsigned side : {1u, 7u, unsigned(layout.width % 64) + 1}) {
    for (const std::uint32_t format : {20u, 21u, 22u, 23u, 25u}) {
      const std::size_t pitch = side * 4;
      std::vector<std::uint8_t> level(pitch * side);
      lantern::ConvertPackedBitmap(block.data(), layout, format, side, side, level.data(), pitch);
    }
  }
  return 0;
}
