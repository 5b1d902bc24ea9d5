#include "PackedBitmap.h"

#include <cmath>
#include <cstring>

namespace lantern {
namespace {

constexpr std::uint32_t kR8G8B8 = 20, kA8R8G8B8 = 21, kX8R8G8B8 = 22, kR5G6B5 = 23, kA1R5G5B5 = 25;
constexpr std::size_t kMinimumHeader = 16;   // size, width, height, planes, bits per texel
constexpr std::size_t kColoursUsedAt = 32;   // where a full header keeps its colour count
constexpr std::int64_t kMaxSide = 1 << 16;

std::uint32_t U32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

std::uint32_t Widen565(std::uint16_t c) {
  const auto scale = [](unsigned v, unsigned max) { return std::uint32_t((v * 255 + max / 2) / max); };
  return scale(c >> 11, 31) << 16 | scale((c >> 5) & 63, 63) << 8 | scale(c & 31, 31);
}

}  // namespace

PackedBitmapError ParsePackedBitmap(const std::uint8_t* block, std::size_t size, PackedBitmapLayout* layout) {
  *layout = {};
  if (!block || size < kMinimumHeader) return PackedBitmapError::Truncated;
  const std::uint64_t headerSize = U32(block);
  if (headerSize < kMinimumHeader || headerSize > size) return PackedBitmapError::Truncated;
  const auto width = std::int32_t(U32(block + 4));
  const auto height = std::int32_t(U32(block + 8));
  const std::uint16_t bits = U16(block + 14);
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return PackedBitmapError::BadDimensions;
  if (bits != 16 && bits != 32) return PackedBitmapError::Unsupported;

  std::uint64_t table = 0;
  if (bits == 16) {
    table = 12;  // three channel masks
  } else if (headerSize >= kColoursUsedAt + 4) {
    table = std::uint64_t(U32(block + kColoursUsedAt)) * (headerSize == 40 ? 4 : 3);
  }
  const std::uint64_t rowBytes = (std::uint64_t(width) * bits / 8 + 3) & ~std::uint64_t(3);
  const std::uint64_t texelOffset = headerSize + table;
  if (texelOffset > size || rowBytes * std::uint64_t(height) > size - texelOffset) return PackedBitmapError::Truncated;

  layout->width = width;
  layout->height = height;
  layout->bitsPerTexel = bits;
  layout->texelOffset = std::size_t(texelOffset);
  layout->rowBytes = std::size_t(rowBytes);
  return PackedBitmapError::None;
}

bool PackedBitmapTarget(std::uint32_t format) {
  return format == kR8G8B8 || format == kA8R8G8B8 || format == kX8R8G8B8 || format == kR5G6B5 ||
         format == kA1R5G5B5;
}

bool ConvertPackedBitmap(const std::uint8_t* block, const PackedBitmapLayout& layout, std::uint32_t format,
                         unsigned width, unsigned height, std::uint8_t* bits, std::size_t pitch) {
  const bool wide = format == kR8G8B8 || format == kA8R8G8B8 || format == kX8R8G8B8;
  const bool copy565 = format == kR5G6B5 && layout.bitsPerTexel == 16;
  if (!wide && !copy565) return false;
  const unsigned sourceBytes = layout.bitsPerTexel / 8;
  const unsigned targetBytes = format == kR8G8B8 ? 3 : wide ? 4 : 2;
  const auto sw = std::uint64_t(layout.width), sh = std::uint64_t(layout.height);
  const std::uint8_t* texels = block + layout.texelOffset;

  for (unsigned y = 0; y < height; ++y) {
    const std::uint64_t fromTop = std::uint64_t(y) * sh / height;
    const std::uint8_t* row = texels + (sh - 1 - fromTop) * layout.rowBytes;
    std::uint8_t* out = bits + std::size_t(y) * pitch;
    if (copy565 && width == sw) {
      std::memcpy(out, row, std::size_t(width) * 2);
      continue;
    }
    for (unsigned x = 0; x < width; ++x, out += targetBytes) {
      const std::uint8_t* in = row + (std::uint64_t(x) * sw / width) * sourceBytes;
      std::uint32_t value = sourceBytes == 4 ? U32(in) : U16(in);
      if (wide && sourceBytes == 2) value = Widen565(std::uint16_t(value));
      for (unsigned b = 0; b < targetBytes; ++b) out[b] = std::uint8_t(value >> (8 * b));
    }
  }
  return true;
}

}  // namespace lantern
