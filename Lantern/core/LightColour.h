// Light colours as they cross the interface: 0xAARRGGBB bytes in, float channels in the device.
#pragma once

#include <cstdint>

namespace lantern {

struct LightColour {
  float r;
  float g;
  float b;
  float a;
};

// Each byte times 0.003921569: slightly above 1/255, so that packing back truncates to the same byte.
LightColour UnpackLightColour(std::uint32_t argb);

// Each channel times 255, truncated toward zero; channels outside 0..1 are clamped first.
std::uint32_t PackLightColour(const LightColour& colour);

}  // namespace lantern
