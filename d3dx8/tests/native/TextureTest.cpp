#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "TexelPacking.h"
#include "TextureSize.h"

namespace {

using d3dx::TextureLimits;

TEST(TextureSize, FitsRequestsToTheDevice) {
  const TextureLimits any;
  TextureLimits pow2;
  pow2.powerOfTwoOnly = true;
  TextureLimits conditional = pow2;
  conditional.nonPowerOfTwoWithoutMips = true;
  TextureLimits square = pow2;
  square.squareOnly = true;
  TextureLimits small;
  small.maxWidth = 2048;
  TextureLimits squareSmall = square;
  squareSmall.maxWidth = 256;
  squareSmall.maxHeight = 128;
  TextureLimits noMips;
  noMips.mipmaps = false;
  TextureLimits blocks;
  blocks.blockCompressed = true;

  struct Case {
    const char* what;
    unsigned width, height, levels;
    TextureLimits limits;
    d3dx::TextureSize expected;
  };
  const Case cases[] = {
      {"any size, full chain", 100, 60, 0, any, {100, 60, 7}},
      {"defaults", 0, 0, 0, any, {256, 256, 9}},
      {"default markers", 0xFFFFFFFF, 64, 0xFFFFFFFF, any, {256, 64, 9}},
      {"levels given", 64, 64, 3, any, {64, 64, 3}},
      {"too many levels", 8, 4, 10, any, {8, 4, 4}},
      {"one texel", 1, 1, 0, any, {1, 1, 1}},
      {"power of two", 100, 60, 0, pow2, {128, 64, 8}},
      {"power of two kept", 128, 32, 2, pow2, {128, 32, 2}},
      {"conditional, one level", 100, 60, 1, conditional, {100, 60, 1}},
      {"conditional, mip chain", 100, 60, 0, conditional, {128, 64, 8}},
      {"square", 128, 32, 0, square, {128, 128, 8}},
      {"width limit", 5000, 100, 0, small, {2048, 100, 12}},
      {"square within limits", 300, 10, 0, squareSmall, {128, 128, 8}},
      {"no mipmaps", 64, 64, 0, noMips, {64, 64, 1}},
      {"whole blocks", 5, 2, 0, blocks, {8, 4, 4}},
      {"whole blocks kept", 16, 8, 0, blocks, {16, 8, 5}},
  };
  for (const Case& c : cases) {
    const d3dx::TextureSize got = d3dx::FitTextureSize(c.width, c.height, c.levels, c.limits);
    EXPECT_EQ(got.width, c.expected.width) << c.what;
    EXPECT_EQ(got.height, c.expected.height) << c.what;
    EXPECT_EQ(got.levels, c.expected.levels) << c.what;
  }
}

TEST(TexelPacking, PacksColoursIntoEachFormat) {
  using F = d3dx::TexelFormat;
  struct Case {
    F format;
    d3dx::Vector4 colour;
    std::vector<std::uint8_t> bytes;
  };
  const d3dx::Vector4 c{1.0f, 0.5f, 0.25f, 0.75f};
  const Case cases[] = {
      {F::A8R8G8B8, c, {0x40, 0x80, 0xFF, 0xBF}},
      {F::X8R8G8B8, c, {0x40, 0x80, 0xFF, 0xFF}},
      {F::R8G8B8, c, {0x40, 0x80, 0xFF}},
      {F::R5G6B5, c, {0x08, 0xFC}},
      {F::X1R5G5B5, c, {0x08, 0xFE}},
      {F::A1R5G5B5, c, {0x08, 0xFE}},
      {F::A1R5G5B5, {1.0f, 0.5f, 0.25f, 0.25f}, {0x08, 0x7E}},
      {F::A4R4G4B4, c, {0x84, 0xBF}},
      {F::X4R4G4B4, c, {0x84, 0xFF}},
      {F::A8, c, {0xBF}},
      {F::L8, c, {0x96}},
      {F::A8L8, c, {0x96, 0xBF}},
      {F::A8R8G8B8, {2.0f, -1.0f, __builtin_nanf(""), 1.0f}, {0x00, 0x00, 0xFF, 0xFF}},
  };
  for (const Case& k : cases) {
    const auto format = static_cast<std::uint32_t>(k.format);
    ASSERT_EQ(d3dx::TexelBytes(format), k.bytes.size()) << format;
    std::vector<std::uint8_t> out(k.bytes.size() + 1, 0xEE);
    d3dx::PackTexel(k.format, k.colour, out.data());
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.end() - 1), k.bytes) << format;
    EXPECT_EQ(out.back(), 0xEE) << format << " wrote past its texel";
  }
  EXPECT_EQ(d3dx::TexelBytes(999), 0u);
  EXPECT_EQ(d3dx::TexelBytes(0), 0u);
}

}  // namespace
