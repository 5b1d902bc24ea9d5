// Display modes of one adapter as the device list keeps them: the usable sizes, each size and format
// once, sorted, and the rule that picks the current mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lantern {

struct DisplayMode {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t format = 0;  // a D3DFORMAT value
};

class ModeCollector {
 public:
  static constexpr std::size_t kMaxModes = 100;
  static constexpr std::size_t kMaxFormats = 20;

  // The desktop format comes first in the format list.
  explicit ModeCollector(std::uint32_t desktopFormat);

  // Keeps modes of at least 640 x 400, once per size and format (refresh rates are ignored).
  // Modes and formats beyond the table capacities are dropped.
  void Offer(const DisplayMode& mode);

  // Format descending, then width ascending, then height ascending.
  std::vector<DisplayMode> SortedModes() const;
  const std::vector<std::uint32_t>& Formats() const { return formats_; }

 private:
  std::vector<DisplayMode> modes_;
  std::vector<std::uint32_t> formats_;
};

// First 640 x 480 mode in a 16-bit format (R5G6B5, X1R5G5B5, A1R5G5B5); else the last 640 x 480 mode;
// else mode 0.
std::size_t CurrentModeIndex(const std::vector<DisplayMode>& modes);

}  // namespace lantern
