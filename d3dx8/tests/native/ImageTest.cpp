#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "ImageDecode.h"
#include "ImageFilter.h"
#include "TexelConversion.h"

namespace {

using d3dx::ArgbImage;

int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8)
    worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return worst;
}

TEST(TexelConversion, ReadsAndWritesEachFormat) {
  struct Case {
    std::uint32_t format;
    std::uint32_t argb;
    std::vector<std::uint8_t> bytes;
    std::uint32_t readBack;
  };
  const Case cases[] = {
      {21, 0x80FF4020, {0x20, 0x40, 0xFF, 0x80}, 0x80FF4020},
      {22, 0x80FF4020, {0x20, 0x40, 0xFF, 0xFF}, 0xFFFF4020},
      {20, 0x12345678, {0x78, 0x56, 0x34}, 0xFF345678},
      {23, 0xFFFF0000, {0x00, 0xF8}, 0xFFFF0000},
      {23, 0xFF00FF00, {0xE0, 0x07}, 0xFF00FF00},
      {25, 0x00FFFFFF, {0xFF, 0x7F}, 0x00FFFFFF},
      {26, 0x80402010, {0x21, 0x84}, 0x88442211},
      {26, 0xFFFFFFFF, {0xFF, 0xFF}, 0xFFFFFFFF},
      {50, 0xFFFFFFFF, {0xFF}, 0xFFFFFFFF},
      {28, 0x7F000000, {0x7F}, 0x7F000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    ASSERT_TRUE(d3dx::CanConvert(c.format));
    std::vector<std::uint8_t> out(c.bytes.size());
    d3dx::WriteTexel(c.format, c.argb, out.data());
    EXPECT_EQ(out, c.bytes);
    EXPECT_EQ(d3dx::ReadTexel(c.format, c.bytes.data()), c.readBack);
  }
  EXPECT_FALSE(d3dx::CanConvert(d3dx::kFormatDxt1));
}

TEST(Dxt1, BlocksDecodeCloseToTheirSource) {
  // A ramp with some noise, and a tile with transparent texels.
  ArgbImage image{8, 8, {}};
  for (unsigned y = 0; y < 8; ++y)
    for (unsigned x = 0; x < 8; ++x)
      image.texels.push_back(0xFF000000u | (x * 30 + y * 3) << 16 | (x * 20 + y) << 8 | ((x * y * 7) & 0x0F));
  image.texels[0] = image.texels[1] = 0x00000000;

  std::vector<std::uint8_t> blocks(2 * 2 * 8);
  d3dx::EncodeDxt1(image, blocks.data(), 16);
  const ArgbImage decoded = d3dx::DecodeDxt1(blocks.data(), 16, 8, 8);
  for (std::size_t i = 0; i < image.texels.size(); ++i) {
    SCOPED_TRACE(i);
    if (image.texels[i] >> 24 == 0) {
      EXPECT_EQ(decoded.texels[i] >> 24, 0u);
    } else {
      EXPECT_EQ(decoded.texels[i] >> 24, 0xFFu);
      // Two colours of 5-6-5 per block and four levels between them.
      EXPECT_LE(ChannelDistance(decoded.texels[i] | 0xFF000000, image.texels[i]), 24);
    }
  }
}

TEST(Dxt1, FlatColoursSurviveExactly) {
  for (std::uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF000000u}) {
    std::uint32_t tile[16], back[16];
    std::fill(std::begin(tile), std::end(tile), colour);
    std::uint8_t block[8];
    d3dx::EncodeDxt1Block(tile, block);
    d3dx::DecodeDxt1Block(block, back);
    for (std::uint32_t t : back) EXPECT_EQ(t, colour);
  }
}

TEST(ImageFilter, HalvingAveragesBoxes) {
  const ArgbImage source{4, 2, {0xFF000000, 0xFF0000FF, 0x00FFFFFF, 0x00FFFFFF,  //
                                0xFF000000, 0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF}};
  const ArgbImage half = d3dx::HalveBox(source);
  ASSERT_EQ(half.width, 2u);
  ASSERT_EQ(half.height, 1u);
  EXPECT_EQ(half.texels[0], 0xFF000080u);
  EXPECT_EQ(half.texels[1], 0x80FFFFFFu);

  // Odd sizes and the end of the chain.
  const ArgbImage odd{3, 1, {0xFF000000, 0xFF0000FF, 0xFFFFFFFF}};
  EXPECT_EQ(d3dx::HalveBox(odd).width, 1u);
  const ArgbImage one{1, 1, {0x12345678}};
  EXPECT_EQ(d3dx::HalveBox(one).texels, one.texels);
}

TEST(ImageFilter, ResampleStretchesAndShrinks) {
  const ArgbImage source{2, 1, {0xFFFF0000, 0xFF0000FF}};
  const ArgbImage wide = d3dx::Resample(source, 4, 2);
  EXPECT_EQ(wide.texels, (std::vector<std::uint32_t>{0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF,  //
                                                     0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF}));
  EXPECT_EQ(d3dx::Resample(source, 1, 1).texels[0], 0xFF800080u);
}

TEST(ImageFilter, ColourKeyClearsOnlyExactMatches) {
  ArgbImage image{3, 1, {0xFFFF00FF, 0xFFFF00FE, 0xFF00FF00}};
  d3dx::ApplyColourKey(image, 0xFFFF00FF);
  EXPECT_EQ(image.texels, (std::vector<std::uint32_t>{0, 0xFFFF00FE, 0xFF00FF00}));
  d3dx::ApplyColourKey(image, 0);
  EXPECT_EQ(image.texels[2], 0xFF00FF00u);
}

// A 2 x 2 24-bit BMP and an uncompressed 32-bit TGA, built here byte by byte.
std::vector<std::uint8_t> TinyBmp() {
  std::vector<std::uint8_t> f = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                                 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                                 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // Bottom row first, BGR, rows padded to 8 bytes.
  const std::uint8_t rows[] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  f.insert(f.end(), std::begin(rows), std::end(rows));
  return f;
}

std::vector<std::uint8_t> TinyTga() {
  std::vector<std::uint8_t> f = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 32, 0x28};
  const std::uint8_t texels[] = {0, 0, 255, 255, 255, 0, 0, 0x80};  // BGRA, top-down
  f.insert(f.end(), std::begin(texels), std::end(texels));
  return f;
}

TEST(ImageDecode, DecodesFilesIntoArgb) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    d3dx::ImageFileFormat kind;
    std::uint32_t format;
    ArgbImage expected;
  };
  const Case cases[] = {
      {"bmp", TinyBmp(), d3dx::ImageFileFormat::Bmp, 20, {2, 2, {0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00}}},
      {"tga", TinyTga(), d3dx::ImageFileFormat::Tga, 21, {2, 1, {0xFFFF0000, 0x800000FF}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d3dx::ImageDescription description;
    ASSERT_TRUE(d3dx::DescribeImage(c.file.data(), c.file.size(), &description));
    EXPECT_EQ(description.width, c.expected.width);
    EXPECT_EQ(description.height, c.expected.height);
    EXPECT_EQ(description.fileFormat, c.kind);
    EXPECT_EQ(description.format, c.format);
    ArgbImage image;
    ASSERT_TRUE(d3dx::DecodeImage(c.file.data(), c.file.size(), &image));
    EXPECT_EQ(image.texels, c.expected.texels);
  }
}

// A JPEG start whose Huffman table claims 16 x 32 = 512 codes, more than a table can hold.
std::vector<std::uint8_t> OverfullHuffmanTable() {
  std::vector<std::uint8_t> f = {0xFF, 0xD8, 0xFF, 0xC4, 0x02, 0x13, 0x00};
  f.insert(f.end(), 16, 0x20);
  f.insert(f.end(), 512, 0x01);
  f.insert(f.end(), {0xFF, 0xD9});
  return f;
}

// An 8 x 8 JPEG with an application segment after its start, holding the given bytes.
std::vector<std::uint8_t> JpegWithApplicationSegment(const std::vector<std::uint8_t>& content, int claimedLength) {
  std::vector<std::uint8_t> rgb(8 * 8 * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t(i * 7);
  std::vector<std::uint8_t> jpeg;
  stbi_write_jpg_to_func(
      [](void* out, void* data, int size) {
        auto* bytes = static_cast<std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(out)->insert(static_cast<std::vector<std::uint8_t>*>(out)->end(),
                                                             bytes, bytes + size);
      },
      &jpeg, 8, 8, 3, rgb.data(), 90);
  std::vector<std::uint8_t> segment = {0xFF, 0xE1, std::uint8_t(claimedLength >> 8), std::uint8_t(claimedLength)};
  segment.insert(segment.end(), content.begin(), content.end());
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

TEST(ImageDecode, HuffmanLookalikesInsideOtherSegmentsAreNoTables) {
  // Profile or thumbnail bytes that happen to read FF C4 and a count of 16 x 32 codes.
  std::vector<std::uint8_t> lookalike = {0x00, 0xFF, 0xC4, 0x02, 0x13, 0x00};
  lookalike.insert(lookalike.end(), 16, 0x20);
  const std::vector<std::uint8_t> plain = JpegWithApplicationSegment({}, 2);
  const std::vector<std::uint8_t> holding = JpegWithApplicationSegment(lookalike, int(lookalike.size()) + 2);
  ArgbImage expected, image;
  ASSERT_TRUE(d3dx::DecodeImage(plain.data(), plain.size(), &expected));
  ASSERT_TRUE(d3dx::DecodeImage(holding.data(), holding.size(), &image));
  EXPECT_EQ(image.texels, expected.texels);

  // When the segment's length cannot be followed, the bytes count as a table after all.
  const std::vector<std::uint8_t> lying = JpegWithApplicationSegment(lookalike, 0xFFF0);
  EXPECT_FALSE(d3dx::DecodeImage(lying.data(), lying.size(), &image));
}

TEST(ImageDecode, RefusesWhatIsNoImage) {
  const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  std::vector<std::uint8_t> cut = TinyBmp();
  cut.resize(40);
  const std::vector<std::uint8_t> overfull = OverfullHuffmanTable();
  for (const std::vector<std::uint8_t>* bytes : {&text, static_cast<const std::vector<std::uint8_t>*>(&cut), &overfull}) {
    ArgbImage image;
    EXPECT_FALSE(d3dx::DecodeImage(bytes->data(), bytes->size(), &image));
    EXPECT_TRUE(image.texels.empty());
  }
  // A cut file may still have a whole header; these have none.
  for (const std::vector<std::uint8_t>* bytes : {&text, &overfull}) {
    d3dx::ImageDescription description;
    EXPECT_FALSE(d3dx::DescribeImage(bytes->data(), bytes->size(), &description));
  }
  d3dx::ImageDescription description;
  EXPECT_FALSE(d3dx::DescribeImage(nullptr, 0, &description));
}

}  // namespace
