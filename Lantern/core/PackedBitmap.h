// Packed device-independent bitmaps (header, colour table, texels in one block) as the client hands
// them over, and their conversion into texture texels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lantern {

struct PackedBitmapLayout {
  std::int32_t width = 0;
  std::int32_t height = 0;  // rows stored bottom-up
  std::uint16_t bitsPerTexel = 0;
  std::size_t texelOffset = 0;  // from the start of the block
  std::size_t rowBytes = 0;     // padded to a multiple of 4
};

enum class PackedBitmapError {
  None,
  Truncated,      // the block is shorter than its header says
  BadDimensions,  // width or height not positive, or absurdly large
  Unsupported,    // not 16 or 32 bits per texel
};

// Reads the header from `size` bytes and checks that every texel it promises lies inside them.
PackedBitmapError ParsePackedBitmap(const std::uint8_t* block, std::size_t size, PackedBitmapLayout* layout);

// Fills a locked texture level of `format` (a Direct3D format number) and `width` x `height` texels
// from the bitmap, stretched and flipped to top-down. False when the format pair is not converted
// (the level is then left as it is).
bool ConvertPackedBitmap(const std::uint8_t* block, const PackedBitmapLayout& layout, std::uint32_t format,
                         unsigned width, unsigned height, std::uint8_t* bits, std::size_t pitch);

// True when the target format is one a packed bitmap may be converted into.
bool PackedBitmapTarget(std::uint32_t format);

}  // namespace lantern
