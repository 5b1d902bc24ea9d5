// Small decisions of device selection that need no Direct3D: the depth formats to try, in order, and
// the text that names the vertex processing of a created device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lantern {

namespace behaviour {
constexpr std::uint32_t kPureDevice = 0x10;
constexpr std::uint32_t kSoftwareVertexProcessing = 0x20;
constexpr std::uint32_t kHardwareVertexProcessing = 0x40;
constexpr std::uint32_t kMixedVertexProcessing = 0x80;
}  // namespace behaviour

// Depth/stencil formats able to give at least minDepthBits and minStencilBits, most preferred first.
std::vector<std::uint32_t> DepthFormatCandidates(std::uint32_t minDepthBits, std::uint32_t minStencilBits);

// "HAL" + vertex-processing suffix + ": " + adapter description.
std::string DeviceDescriptionText(std::uint32_t behaviourFlags, const char* adapterDescription);

}  // namespace lantern
