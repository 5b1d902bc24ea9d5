// Texture dimensions and mip-chain length a device can take for a requested size.
#pragma once

namespace d3dx {

struct TextureLimits {
  bool powerOfTwoOnly = false;
  bool nonPowerOfTwoWithoutMips = false;  // conditional support: one level only
  bool squareOnly = false;
  bool mipmaps = true;
  bool blockCompressed = false;  // DXT formats: level 0 made of whole 4 x 4 blocks
  unsigned maxWidth = 4096;
  unsigned maxHeight = 4096;
};

struct TextureSize {
  unsigned width, height, levels;
};

// A width, height or level count of 0 or 0xFFFFFFFF asks for the default: 256 texels, full chain.
TextureSize FitTextureSize(unsigned width, unsigned height, unsigned levels, const TextureLimits& limits);

// Levels of a full mip chain down to 1 x 1.
unsigned FullMipChain(unsigned width, unsigned height);

}  // namespace d3dx
