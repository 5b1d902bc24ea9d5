#include "TextureSize.h"

#include <algorithm>

namespace d3dx {
namespace {

constexpr unsigned kDefault = 0xFFFFFFFFu;

unsigned NextPowerOfTwo(unsigned n) {
  unsigned p = 1;
  while (p < n && p < 0x80000000u) p <<= 1;
  return p;
}

}  // namespace

unsigned FullMipChain(unsigned width, unsigned height) {
  unsigned levels = 1;
  for (unsigned size = std::max(width, height); size > 1; size >>= 1) ++levels;
  return levels;
}

TextureSize FitTextureSize(unsigned width, unsigned height, unsigned levels, const TextureLimits& limits) {
  if (width == 0 || width == kDefault) width = 256;
  if (height == 0 || height == kDefault) height = 256;
  if (levels == kDefault) levels = 0;

  const bool oneLevel = levels == 1 || !limits.mipmaps;
  if (limits.powerOfTwoOnly && !(limits.nonPowerOfTwoWithoutMips && oneLevel)) {
    width = NextPowerOfTwo(width);
    height = NextPowerOfTwo(height);
  }
  if (limits.squareOnly) width = height = std::max(width, height);
  if (limits.blockCompressed) {
    width = (width + 3) & ~3u;
    height = (height + 3) & ~3u;
  }
  width = std::min(width, std::max(limits.maxWidth, 1u));
  height = std::min(height, std::max(limits.maxHeight, 1u));
  if (limits.squareOnly) width = height = std::min(width, height);

  const unsigned full = FullMipChain(width, height);
  if (!limits.mipmaps) levels = 1;
  if (levels == 0 || levels > full) levels = full;
  return {width, height, levels};
}

}  // namespace d3dx
