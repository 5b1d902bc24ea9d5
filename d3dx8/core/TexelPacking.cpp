#include "TexelPacking.h"

#include <algorithm>
#include <cmath>

namespace d3dx {
namespace {

std::uint32_t Quantise(float value, unsigned bits) {
  const float max = float((1u << bits) - 1);
  if (!(value > 0.0f)) return 0;  // also NaN
  if (value >= 1.0f) return std::uint32_t(max);
  return std::uint32_t(value * max + 0.5f);
}

std::uint32_t Pack(const Vector4& c, unsigned a, unsigned r, unsigned g, unsigned b) {
  return (Quantise(c.w, a) << (r + g + b)) | (Quantise(c.x, r) << (g + b)) | (Quantise(c.y, g) << b) | Quantise(c.z, b);
}

std::uint32_t Luminance(const Vector4& c, unsigned bits) {
  return Quantise(0.2125f * c.x + 0.7154f * c.y + 0.0721f * c.z, bits);
}

}  // namespace

unsigned TexelBytes(std::uint32_t format) {
  switch (static_cast<TexelFormat>(format)) {
    case TexelFormat::A8R8G8B8:
    case TexelFormat::X8R8G8B8:
      return 4;
    case TexelFormat::R8G8B8:
      return 3;
    case TexelFormat::R5G6B5:
    case TexelFormat::X1R5G5B5:
    case TexelFormat::A1R5G5B5:
    case TexelFormat::A4R4G4B4:
    case TexelFormat::X4R4G4B4:
    case TexelFormat::A8L8:
      return 2;
    case TexelFormat::A8:
    case TexelFormat::L8:
      return 1;
  }
  return 0;
}

void PackTexel(TexelFormat format, const Vector4& c, std::uint8_t* out) {
  std::uint32_t v = 0;
  switch (format) {
    case TexelFormat::A8R8G8B8: v = Pack(c, 8, 8, 8, 8); break;
    case TexelFormat::X8R8G8B8: v = 0xFF000000u | Pack(c, 0, 8, 8, 8); break;
    case TexelFormat::R8G8B8: v = Pack(c, 0, 8, 8, 8); break;
    case TexelFormat::R5G6B5: v = Pack(c, 0, 5, 6, 5); break;
    case TexelFormat::X1R5G5B5: v = 0x8000u | Pack(c, 0, 5, 5, 5); break;
    case TexelFormat::A1R5G5B5: v = Pack(c, 1, 5, 5, 5); break;
    case TexelFormat::A4R4G4B4: v = Pack(c, 4, 4, 4, 4); break;
    case TexelFormat::X4R4G4B4: v = 0xF000u | Pack(c, 0, 4, 4, 4); break;
    case TexelFormat::A8: v = Quantise(c.w, 8); break;
    case TexelFormat::L8: v = Luminance(c, 8); break;
    case TexelFormat::A8L8: v = (Quantise(c.w, 8) << 8) | Luminance(c, 8); break;
  }
  for (unsigned i = 0; i < TexelBytes(static_cast<std::uint32_t>(format)); ++i) out[i] = std::uint8_t(v >> (8 * i));
}

}  // namespace d3dx
