#include "DeviceChoice.h"

namespace lantern {
namespace {

struct DepthCandidate {
  std::uint32_t format;
  std::uint32_t depthBits;
  std::uint32_t stencilBits;
};

// D16, D15S1, D24X8, D24S8, D24X4S4, D32.
constexpr DepthCandidate kDepthFormats[] = {{80, 16, 0}, {73, 15, 1}, {77, 24, 0},
                                            {75, 24, 8}, {79, 24, 4}, {71, 32, 0}};

}  // namespace

std::vector<std::uint32_t> DepthFormatCandidates(std::uint32_t minDepthBits, std::uint32_t minStencilBits) {
  std::vector<std::uint32_t> out;
  for (const DepthCandidate& c : kDepthFormats) {
    if (minDepthBits <= c.depthBits && minStencilBits <= c.stencilBits) out.push_back(c.format);
  }
  return out;
}

std::string DeviceDescriptionText(std::uint32_t flags, const char* adapterDescription) {
  std::string text = "HAL";
  if ((flags & behaviour::kHardwareVertexProcessing) && (flags & behaviour::kPureDevice)) {
    text += " (pure hw vp)";
  } else if (flags & behaviour::kHardwareVertexProcessing) {
    text += " (hw vp)";
  } else if (flags & behaviour::kMixedVertexProcessing) {
    text += " (mixed vp)";
  } else if (flags & behaviour::kSoftwareVertexProcessing) {
    text += " (sw vp)";
  }
  text += ": ";
  text += adapterDescription;
  return text;
}

}  // namespace lantern
