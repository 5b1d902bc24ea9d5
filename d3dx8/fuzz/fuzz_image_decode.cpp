// Image files are content that anyone can make: decoding must survive anything, and what it
// accepts must agree with the header description.
#include <cstdint>
#include <cstdlib>

#include "ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  d3dx::ImageDescription description;
  if (!d3dx::DescribeImage(data, size, &description)) return 0;
  // Huge claimed sizes only measure the allocator.
  if (std::uint64_t(description.width) * description.height > (1u << 20)) return 0;
  d3dx::ArgbImage image;
  if (!d3dx::DecodeImage(data, size, &image)) return 0;
  if (image.width != description.width || image.height != description.height ||
      image.texels.size() != std::size_t(image.width) * image.height)
    std::abort();
  return 0;
}
