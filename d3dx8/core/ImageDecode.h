// Image files (BMP, JPEG, PNG, TGA) in memory to ARGB texels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TexelConversion.h"

namespace d3dx {

// Numbered as D3DXIMAGE_FILEFORMAT.
enum class ImageFileFormat : std::uint32_t { Bmp = 0, Jpg = 1, Tga = 2, Png = 3 };

struct ImageDescription {
  unsigned width = 0;
  unsigned height = 0;
  std::uint32_t format = 0;  // the Direct3D format closest to the file's texels
  ImageFileFormat fileFormat = ImageFileFormat::Bmp;
};

// Reads only the header. False when the bytes are no image of the four kinds.
bool DescribeImage(const std::uint8_t* data, std::size_t size, ImageDescription* description);

// Decodes the whole image. False, leaving `image` empty, for anything that does not decode.
bool DecodeImage(const std::uint8_t* data, std::size_t size, ArgbImage* image);

}  // namespace d3dx
