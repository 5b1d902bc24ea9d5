// Texels as 0xAARRGGBB words and back, for the uncompressed formats textures use, and DXT1 blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace d3dx {

// Direct3D 8's four-character code of DXT1.
constexpr std::uint32_t kFormatDxt1 = 0x31545844;

// An image of 0xAARRGGBB words, row by row, no padding.
struct ArgbImage {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<std::uint32_t> texels;

  std::uint32_t At(unsigned x, unsigned y) const { return texels[std::size_t(y) * width + x]; }
};

// True for the uncompressed formats ReadTexel/WriteTexel handle (TexelBytes(format) != 0).
bool CanConvert(std::uint32_t format);

// One texel of `format` at `in` to 0xAARRGGBB; formats without alpha read as opaque.
std::uint32_t ReadTexel(std::uint32_t format, const std::uint8_t* in);
// 0xAARRGGBB to one texel of `format` at `out` (components truncated to the format's bits).
void WriteTexel(std::uint32_t format, std::uint32_t argb, std::uint8_t* out);

// Rows of texels: `width` texels of `format` to ARGB and back.
void ReadRow(std::uint32_t format, const std::uint8_t* in, unsigned width, std::uint32_t* out);
void WriteRow(std::uint32_t format, const std::uint32_t* in, unsigned width, std::uint8_t* out);

// One 8-byte DXT1 block for a 4 x 4 tile of ARGB texels (row by row). Texels with alpha below 128
// make the block use its transparent entry.
void EncodeDxt1Block(const std::uint32_t tile[16], std::uint8_t out[8]);
void DecodeDxt1Block(const std::uint8_t in[8], std::uint32_t tile[16]);

// Whole images: `pitch` is the byte distance between rows of blocks.
void EncodeDxt1(const ArgbImage& image, std::uint8_t* out, std::size_t pitch);
ArgbImage DecodeDxt1(const std::uint8_t* in, std::size_t pitch, unsigned width, unsigned height);

}  // namespace d3dx
