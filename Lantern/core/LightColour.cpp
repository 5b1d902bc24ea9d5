#include "LightColour.h"

namespace lantern {
namespace {

constexpr float kByteToUnit = 0.003921569f;

float Channel(std::uint32_t argb, int shift) { return static_cast<float>((argb >> shift) & 0xFF) * kByteToUnit; }

std::uint32_t Byte(float channel) {
  // NaN and values outside 0..1 would make an undefined or wrapped conversion.
  if (!(channel > 0.0f)) return 0;
  if (channel >= 1.0f) return 255;
  return static_cast<std::uint32_t>(channel * 255.0f);
}

}  // namespace

LightColour UnpackLightColour(std::uint32_t argb) {
  return {Channel(argb, 16), Channel(argb, 8), Channel(argb, 0), Channel(argb, 24)};
}

std::uint32_t PackLightColour(const LightColour& c) {
  return Byte(c.a) << 24 | Byte(c.r) << 16 | Byte(c.g) << 8 | Byte(c.b);
}

}  // namespace lantern
