#include <gtest/gtest.h>

#include "LightColour.h"

namespace lantern {
namespace {

TEST(LightColour, UnpacksBytesInColourOrder) {
  const LightColour c = UnpackLightColour(0x80FF0000);  // alpha 128, red 255
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_EQ(c.g, 0.0f);
  EXPECT_EQ(c.b, 0.0f);
  EXPECT_NEAR(c.a, 0.50196f, 1e-5f);
  EXPECT_EQ(PackLightColour(c), 0x80FF0000u);

  const LightColour d = UnpackLightColour(0x01020304);
  EXPECT_FLOAT_EQ(d.a * 255.0f, 1.0f);
  EXPECT_FLOAT_EQ(d.r * 255.0f, 2.0f);
  EXPECT_FLOAT_EQ(d.g * 255.0f, 3.0f);
  EXPECT_FLOAT_EQ(d.b * 255.0f, 4.0f);
}

TEST(LightColour, EveryByteSurvivesTheRoundTrip) {
  for (std::uint32_t v = 0; v < 256; ++v) {
    const std::uint32_t argb = v << 24 | (255 - v) << 16 | (v ^ 0x5A) << 8 | v;
    ASSERT_EQ(PackLightColour(UnpackLightColour(argb)), argb) << v;
  }
}

TEST(LightColour, PackingTruncatesAndClamps) {
  struct Case {
    LightColour colour;
    std::uint32_t want;
  };
  const Case cases[] = {
      {{0.999f, 0.5f, 0.0039f, 1.0f}, 0xFFFE7F00},  // 254.7 -> 254, 127.5 -> 127, 0.99 -> 0
      {{2.0f, -1.0f, 1.0f, 0.0f}, 0x00FF00FF},
  };
  for (const Case& c : cases) EXPECT_EQ(PackLightColour(c.colour), c.want);
}

}  // namespace
}  // namespace lantern
