#include "DeviceChoice.h"

#include <gtest/gtest.h>

#include "DisplayModes.h"

namespace lantern {
namespace {

constexpr std::uint32_t kX8R8G8B8 = 22, kR5G6B5 = 23, kX1R5G5B5 = 24, kA8R8G8B8 = 21;
constexpr std::uint32_t kD16 = 80, kD15S1 = 73, kD24X8 = 77, kD24S8 = 75, kD24X4S4 = 79, kD32 = 71;

TEST(DepthFormats, CandidatesFollowTheRequiredBits) {
  struct Case {
    std::uint32_t depth, stencil;
    std::vector<std::uint32_t> want;
  };
  const Case cases[] = {
      {16, 4, {kD24S8, kD24X4S4}},
      {16, 0, {kD16, kD24X8, kD24S8, kD24X4S4, kD32}},
      {15, 1, {kD15S1, kD24S8, kD24X4S4}},
      {24, 8, {kD24S8}},
      {32, 0, {kD32}},
      {16, 9, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DepthFormatCandidates(c.depth, c.stencil), c.want) << c.depth << "/" << c.stencil;
}

TEST(DeviceDescription, NamesTheVertexProcessing) {
  struct Case {
    std::uint32_t flags;
    const char* want;
  };
  const Case cases[] = {
      {0x50, "HAL (pure hw vp): Card"}, {0x40, "HAL (hw vp): Card"}, {0x80, "HAL (mixed vp): Card"},
      {0x20, "HAL (sw vp): Card"},       {0x00, "HAL: Card"},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceDescriptionText(c.flags, "Card"), c.want);
}

TEST(DisplayModes, KeepsUsableModesOnceAndSortsThem) {
  ModeCollector modes(kX8R8G8B8);
  const DisplayMode offered[] = {
      {800, 600, kR5G6B5},  {640, 480, kX8R8G8B8}, {640, 480, kX8R8G8B8},  // repeated (another refresh rate)
      {320, 200, kR5G6B5},  {640, 399, kR5G6B5},   {639, 480, kR5G6B5},    // too small
      {1024, 768, kX8R8G8B8}, {640, 480, kR5G6B5}, {640, 400, kA8R8G8B8}, {640, 800, kX8R8G8B8},
  };
  for (const DisplayMode& m : offered) modes.Offer(m);
  const std::vector<DisplayMode> sorted = modes.SortedModes();
  const DisplayMode want[] = {{640, 480, kR5G6B5},   {800, 600, kR5G6B5},    {640, 480, kX8R8G8B8},
                              {640, 800, kX8R8G8B8}, {1024, 768, kX8R8G8B8}, {640, 400, kA8R8G8B8}};
  ASSERT_EQ(sorted.size(), std::size(want));
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    EXPECT_EQ(sorted[i].width, want[i].width) << i;
    EXPECT_EQ(sorted[i].height, want[i].height) << i;
    EXPECT_EQ(sorted[i].format, want[i].format) << i;
  }
  EXPECT_EQ(modes.Formats(), (std::vector<std::uint32_t>{kX8R8G8B8, kR5G6B5, kA8R8G8B8}));
}

TEST(DisplayModes, TablesStopAtTheirCapacity) {
  ModeCollector modes(kX8R8G8B8);
  for (std::uint32_t i = 0; i < 150; ++i) modes.Offer({640 + i, 480, 100 + i % 30});
  EXPECT_EQ(modes.SortedModes().size(), ModeCollector::kMaxModes);
  EXPECT_EQ(modes.Formats().size(), ModeCollector::kMaxFormats);
}

TEST(DisplayModes, CurrentModePrefers640x480In16Bits) {
  struct Case {
    std::vector<DisplayMode> modes;
    std::size_t want;
  };
  const Case cases[] = {
      {{{640, 480, kX8R8G8B8}, {640, 480, kX1R5G5B5}, {640, 480, kR5G6B5}}, 1},
      {{{640, 480, kX8R8G8B8}, {800, 600, kX8R8G8B8}, {640, 480, kA8R8G8B8}}, 2},
      {{{800, 600, kX8R8G8B8}, {1024, 768, kX8R8G8B8}}, 0},
      {{}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CurrentModeIndex(c.modes), c.want);
}

}  // namespace
}  // namespace lantern
