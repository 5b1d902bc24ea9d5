#include "DisplayModes.h"

#include <algorithm>

namespace lantern {
namespace {

constexpr std::uint32_t kMinWidth = 640;
constexpr std::uint32_t kMinHeight = 400;
constexpr std::uint32_t kFormatR5G6B5 = 23;
constexpr std::uint32_t kFormatA1R5G5B5 = 25;

}  // namespace

ModeCollector::ModeCollector(std::uint32_t desktopFormat) { formats_.push_back(desktopFormat); }

void ModeCollector::Offer(const DisplayMode& mode) {
  if (mode.width < kMinWidth || mode.height < kMinHeight) return;
  const bool known = std::any_of(modes_.begin(), modes_.end(), [&](const DisplayMode& m) {
    return m.width == mode.width && m.height == mode.height && m.format == mode.format;
  });
  if (known || modes_.size() == kMaxModes) return;
  modes_.push_back(mode);
  if (std::find(formats_.begin(), formats_.end(), mode.format) == formats_.end() &&
      formats_.size() < kMaxFormats) {
    formats_.push_back(mode.format);
  }
}

std::vector<DisplayMode> ModeCollector::SortedModes() const {
  std::vector<DisplayMode> sorted = modes_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const DisplayMode& a, const DisplayMode& b) {
    if (a.format != b.format) return a.format > b.format;
    if (a.width != b.width) return a.width < b.width;
    return a.height < b.height;
  });
  return sorted;
}

std::size_t CurrentModeIndex(const std::vector<DisplayMode>& modes) {
  std::size_t last640 = modes.size();
  for (std::size_t i = 0; i < modes.size(); ++i) {
    if (modes[i].width != 640 || modes[i].height != 480) continue;
    if (modes[i].format >= kFormatR5G6B5 && modes[i].format <= kFormatA1R5G5B5) return i;
    last640 = i;
  }
  return last640 < modes.size() ? last640 : 0;
}

}  // namespace lantern
