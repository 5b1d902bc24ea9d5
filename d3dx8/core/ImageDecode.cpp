#include "ImageDecode.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ONLY_BMP
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_TGA
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>

#include "TexelPacking.h"

namespace d3dx {
namespace {

ImageFileFormat Sniff(const std::uint8_t* data, std::size_t size) {
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return ImageFileFormat::Bmp;
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return ImageFileFormat::Jpg;
  if (size >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G') return ImageFileFormat::Png;
  return ImageFileFormat::Tga;
}

std::uint32_t FormatFor(int channels) {
  switch (channels) {
    case 1: return std::uint32_t(TexelFormat::L8);
    case 2: return std::uint32_t(TexelFormat::A8L8);
    case 3: return std::uint32_t(TexelFormat::R8G8B8);
    default: return std::uint32_t(TexelFormat::A8R8G8B8);
  }
}

// The packaged stb_image builds a JPEG Huffman table from its code counts without checking that they
// add up to at most 256 symbols, and then writes past the table. Such files are refused here first.

constexpr int kNoMarker = -1;

// The tables of the segment whose FF C4 starts at `at`, read as stb_image reads them: while the
// segment length lasts, even across the segment's end, with zeros past the end of the data.
bool HuffmanSegmentFits(const std::uint8_t* data, std::size_t size, std::size_t at) {
  const auto byte = [&](std::size_t i) -> std::size_t { return i < size ? data[i] : 0; };
  std::ptrdiff_t remaining = std::ptrdiff_t(byte(at + 2) << 8 | byte(at + 3)) - 2;
  for (std::size_t table = at + 4; remaining > 0 && table < size;) {
    std::size_t symbols = 0;
    for (std::size_t i = 1; i <= 16; ++i) symbols += byte(table + i);
    if (symbols > 256) return false;
    table += 17 + symbols;
    remaining -= std::ptrdiff_t(17 + symbols);
  }
  return true;
}

// Follows the segments before the frame header the way stb_image does, checking each Huffman table
// on the way and stepping over the others by their lengths, so that bytes inside them (profiles,
// thumbnails, comments) are never taken for tables. Returns where the exact walk ends: the frame
// header, or the first thing it cannot follow, from where everything is checked.
std::size_t WalkJpegHeader(const std::uint8_t* data, std::size_t size, std::size_t at, bool* fits) {
  const auto marker = [&]() -> int {
    if (at >= size || data[at] != 0xFF) return ++at, kNoMarker;
    while (at < size && data[at] == 0xFF) ++at;
    return at < size ? data[at++] : 0;
  };
  const auto length = [&]() -> std::size_t { return at + 1 < size ? std::size_t(data[at] << 8 | data[at + 1]) : 0; };
  int m = marker();
  while (m != 0xC0 && m != 0xC1 && m != 0xC2) {
    const std::size_t segment = at - 2;  // its FF C4 pair, for a table
    const std::size_t len = length();
    const bool skipped = m == 0xDB || m == 0xDD || (m >= 0xE0 && m <= 0xEF) || m == 0xFE;
    if (m == 0xC4) {
      if (!HuffmanSegmentFits(data, size, segment)) return *fits = false, size;
    } else if (!skipped) {
      return at;  // stb_image stops at this marker; check the rest anyway
    }
    if (len < 2 || at + len > size) return at;
    at += len;
    // Padding between segments is stepped over one byte at a time.
    do {
      m = marker();
    } while (m == kNoMarker && at < size);
    if (m == kNoMarker) return at;
  }
  return at;
}

bool JpegHuffmanTablesFit(const std::uint8_t* data, std::size_t size) {
  // stb_image takes a JPEG for any start of 0xFF fill bytes followed by D8.
  std::size_t first = 0;
  while (first < size && data[first] == 0xFF) ++first;
  if (first < 1 || first >= size || data[first] != 0xD8) return true;  // not a JPEG

  bool fits = true;
  const std::size_t scanFrom = WalkJpegHeader(data, size, first + 1, &fits);
  if (!fits) return false;
  // From the frame header on, the decoder may meet a marker anywhere in the data, so every FF C4
  // pair counts as a table.
  for (std::size_t at = scanFrom > 0 ? scanFrom - 1 : 0; at + 1 < size; ++at)
    if (data[at] == 0xFF && data[at + 1] == 0xC4 && !HuffmanSegmentFits(data, size, at)) return false;
  return true;
}

struct StbFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

}  // namespace

bool DescribeImage(const std::uint8_t* data, std::size_t size, ImageDescription* description) {
  if (!data || size == 0 || size > std::size_t(INT_MAX) || !JpegHuffmanTablesFit(data, size)) return false;
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, int(size), &width, &height, &channels) || width <= 0 || height <= 0) return false;
  *description = {unsigned(width), unsigned(height), FormatFor(channels), Sniff(data, size)};
  return true;
}

bool DecodeImage(const std::uint8_t* data, std::size_t size, ArgbImage* image) {
  *image = {};
  if (!data || size == 0 || size > std::size_t(INT_MAX)) return false;
  if (!JpegHuffmanTablesFit(data, size)) return false;
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<stbi_uc, StbFree> rgba(stbi_load_from_memory(data, int(size), &width, &height, &channels, 4));
  if (!rgba || width <= 0 || height <= 0) return false;
  image->width = unsigned(width);
  image->height = unsigned(height);
  image->texels.resize(std::size_t(width) * height);
  const stbi_uc* p = rgba.get();
  for (std::uint32_t& t : image->texels) {
    t = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    p += 4;
  }
  return true;
}

}  // namespace d3dx
