// Resampling of ARGB images: to a texture's size, and the box filter that makes each mip level.
#pragma once

#include <cstdint>

#include "TexelConversion.h"

namespace d3dx {

// Each target texel is the average of the source texels its area covers (at least one).
ArgbImage Resample(const ArgbImage& source, unsigned width, unsigned height);

// The next level of a mip chain: half the size (at least 1), each texel the mean of the 2 x 2 (or
// 2 x 1, 1 x 2) source texels below it.
ArgbImage HalveBox(const ArgbImage& source);

// Texels equal to `key` (all four bytes) become transparent black; a key of 0 does nothing.
void ApplyColourKey(ArgbImage& image, std::uint32_t key);

}  // namespace d3dx
