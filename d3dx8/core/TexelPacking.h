// Colour (r, g, b, a in 0..1) to the bytes of one texel, for the formats textures are filled in.
#pragma once

#include <cstdint>

#include "d3dx8/Math.h"

namespace d3dx {

// Numbered as the Direct3D 8 formats they stand for.
enum class TexelFormat : std::uint32_t {
  R8G8B8 = 20,
  A8R8G8B8 = 21,
  X8R8G8B8 = 22,
  R5G6B5 = 23,
  X1R5G5B5 = 24,
  A1R5G5B5 = 25,
  A4R4G4B4 = 26,
  A8 = 28,
  X4R4G4B4 = 30,
  L8 = 50,
  A8L8 = 51,
};

// Bytes per texel, 0 for a format this library cannot fill.
unsigned TexelBytes(std::uint32_t format);

// Writes TexelBytes(format) bytes, little-endian; components are clamped to 0..1 and rounded.
void PackTexel(TexelFormat format, const Vector4& colour, std::uint8_t* out);

}  // namespace d3dx
