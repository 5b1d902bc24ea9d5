#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "PackedBitmap.h"

namespace {

using lantern::PackedBitmapError;
using lantern::PackedBitmapLayout;

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

// Header of `headerSize` bytes (at least 16) with the given fields; texel bytes appended by callers.
std::vector<std::uint8_t> Header(std::uint32_t headerSize, std::int32_t width, std::int32_t height,
                                 std::uint16_t bits, std::uint32_t coloursUsed = 0) {
  std::vector<std::uint8_t> b(headerSize, 0);
  Put32(b, 0, headerSize);
  Put32(b, 4, std::uint32_t(width));
  Put32(b, 8, std::uint32_t(height));
  b[12] = 1;
  b[14] = std::uint8_t(bits);
  if (headerSize >= 36) Put32(b, 32, coloursUsed);
  return b;
}

std::vector<std::uint8_t> WithTexels(std::vector<std::uint8_t> b, std::size_t bytes) {
  b.resize(b.size() + bytes, 0);
  return b;
}

TEST(PackedBitmap, ParsesAndRefusesHeaders) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> block;
    PackedBitmapError error;
    std::size_t texelOffset, rowBytes;
  };
  const Case cases[] = {
      {"16-bit, masks after the header", WithTexels(Header(40, 3, 2, 16), 12 + 2 * 8), PackedBitmapError::None, 52, 8},
      {"32-bit, no table", WithTexels(Header(40, 2, 2, 32), 16), PackedBitmapError::None, 40, 8},
      {"32-bit, 4-byte table", WithTexels(Header(40, 1, 1, 32, 2), 8 + 4), PackedBitmapError::None, 48, 4},
      {"32-bit, 3-byte table of a longer header", WithTexels(Header(108, 1, 1, 32, 2), 6 + 4),
       PackedBitmapError::None, 114, 4},
      {"one texel short", WithTexels(Header(40, 2, 2, 32), 15), PackedBitmapError::Truncated, 0, 0},
      {"height lies", WithTexels(Header(40, 2, 100000, 32), 16), PackedBitmapError::BadDimensions, 0, 0},
      {"height lies within the limit", WithTexels(Header(40, 2, 60000, 32), 16), PackedBitmapError::Truncated, 0, 0},
      {"colour count lies", WithTexels(Header(40, 1, 1, 32, 0x40000000), 4), PackedBitmapError::Truncated, 0, 0},
      {"header size lies", WithTexels(Header(40, 1, 1, 32), 4), PackedBitmapError::None, 40, 4},
      {"header larger than the block", [] {
         auto b = WithTexels(Header(40, 1, 1, 32), 4);
         Put32(b, 0, 0xFFFFFFF0);
         return b;
       }(),
       PackedBitmapError::Truncated, 0, 0},
      {"header too small", [] {
         auto b = WithTexels(Header(40, 1, 1, 32), 4);
         Put32(b, 0, 8);
         return b;
       }(),
       PackedBitmapError::Truncated, 0, 0},
      {"top-down", WithTexels(Header(40, 2, -2, 32), 16), PackedBitmapError::BadDimensions, 0, 0},
      {"zero width", WithTexels(Header(40, 0, 2, 32), 16), PackedBitmapError::BadDimensions, 0, 0},
      {"24-bit", WithTexels(Header(40, 2, 2, 24), 16), PackedBitmapError::Unsupported, 0, 0},
      {"shorter than a header", std::vector<std::uint8_t>(10, 0), PackedBitmapError::Truncated, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackedBitmapLayout layout;
    EXPECT_EQ(lantern::ParsePackedBitmap(c.block.data(), c.block.size(), &layout), c.error);
    EXPECT_EQ(layout.texelOffset, c.texelOffset);
    EXPECT_EQ(layout.rowBytes, c.rowBytes);
  }
}

// A 2 x 2 bitmap, bottom row first: (0, 1) (1, 1) / (0, 0) (1, 0) in image terms.
std::vector<std::uint8_t> Bitmap16() {
  auto b = WithTexels(Header(40, 2, 2, 16), 12);
  const std::uint16_t rows[] = {0x001F, 0x07E0, 0xF800, 0xFFFF};  // bottom: blue green; top: red white
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(rows);
  b.insert(b.end(), bytes, bytes + sizeof rows);
  return b;
}

TEST(PackedBitmap, Widens565FlippedAndStretched) {
  const auto block = Bitmap16();
  PackedBitmapLayout layout;
  ASSERT_EQ(lantern::ParsePackedBitmap(block.data(), block.size(), &layout), PackedBitmapError::None);

  std::uint32_t texels[4 * 2] = {};
  ASSERT_TRUE(lantern::ConvertPackedBitmap(block.data(), layout, 22, 4, 2, reinterpret_cast<std::uint8_t*>(texels),
                                           16));
  const std::uint32_t expected[] = {0x00FF0000, 0x00FF0000, 0x00FFFFFF, 0x00FFFFFF,
                                    0x000000FF, 0x000000FF, 0x0000FF00, 0x0000FF00};
  EXPECT_EQ(std::vector<std::uint32_t>(texels, texels + 8), std::vector<std::uint32_t>(expected, expected + 8));

  std::uint16_t copied[4] = {};
  ASSERT_TRUE(lantern::ConvertPackedBitmap(block.data(), layout, 23, 2, 2, reinterpret_cast<std::uint8_t*>(copied),
                                           4));
  EXPECT_EQ(copied[0], 0xF800);
  EXPECT_EQ(copied[3], 0x07E0);
}

TEST(PackedBitmap, RowsArePaddedToFourBytes) {
  // 3 x 2 at 16 bits: 6 texel bytes and 2 of padding per row; bottom row red, top row green.
  auto block = WithTexels(Header(40, 3, 2, 16), 12);
  const std::uint8_t rows[] = {0x00, 0xF8, 0x00, 0xF8, 0x00, 0xF8, 0xAA, 0xAA,
                               0xE0, 0x07, 0xE0, 0x07, 0xE0, 0x07, 0xAA, 0xAA};
  block.insert(block.end(), rows, rows + sizeof rows);
  PackedBitmapLayout layout;
  ASSERT_EQ(lantern::ParsePackedBitmap(block.data(), block.size(), &layout), PackedBitmapError::None);
  std::uint32_t texels[3 * 2] = {};
  ASSERT_TRUE(lantern::ConvertPackedBitmap(block.data(), layout, 21, 3, 2, reinterpret_cast<std::uint8_t*>(texels),
                                           12));
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(texels[x], 0x0000FF00u) << x;
    EXPECT_EQ(texels[3 + x], 0x00FF0000u) << x;
  }
}

TEST(PackedBitmap, ConvertsOnlyTheGivenFormatPairs) {
  auto block32 = WithTexels(Header(40, 1, 1, 32), 0);
  const std::uint8_t texel[] = {0x11, 0x22, 0x33, 0x44};
  block32.insert(block32.end(), texel, texel + 4);
  PackedBitmapLayout layout32;
  ASSERT_EQ(lantern::ParsePackedBitmap(block32.data(), block32.size(), &layout32), PackedBitmapError::None);
  std::uint32_t out = 0;
  ASSERT_TRUE(lantern::ConvertPackedBitmap(block32.data(), layout32, 21, 1, 1, reinterpret_cast<std::uint8_t*>(&out), 4));
  EXPECT_EQ(out, 0x44332211u);

  const auto block16 = Bitmap16();
  PackedBitmapLayout layout16;
  ASSERT_EQ(lantern::ParsePackedBitmap(block16.data(), block16.size(), &layout16), PackedBitmapError::None);
  std::uint16_t untouched = 0xABCD;
  EXPECT_FALSE(lantern::ConvertPackedBitmap(block32.data(), layout32, 23, 1, 1,
                                            reinterpret_cast<std::uint8_t*>(&untouched), 2));
  EXPECT_FALSE(lantern::ConvertPackedBitmap(block16.data(), layout16, 25, 1, 1,
                                            reinterpret_cast<std::uint8_t*>(&untouched), 2));
  EXPECT_EQ(untouched, 0xABCD);
  for (std::uint32_t format : {20u, 21u, 22u, 23u, 25u}) EXPECT_TRUE(lantern::PackedBitmapTarget(format));
  for (std::uint32_t format : {24u, 26u, 0x31545844u}) EXPECT_FALSE(lantern::PackedBitmapTarget(format));
}

}  // namespace
