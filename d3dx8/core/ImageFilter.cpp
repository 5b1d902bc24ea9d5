#include "ImageFilter.h"

#include <algorithm>

namespace d3dx {
namespace {

// Mean of texels in [x0, x1) x [y0, y1), per channel, rounded.
std::uint32_t Average(const ArgbImage& image, unsigned x0, unsigned x1, unsigned y0, unsigned y1) {
  std::uint64_t sum[4] = {0, 0, 0, 0};
  for (unsigned y = y0; y < y1; ++y)
    for (unsigned x = x0; x < x1; ++x) {
      const std::uint32_t t = image.At(x, y);
      for (unsigned c = 0; c < 4; ++c) sum[c] += (t >> (8 * c)) & 0xFF;
    }
  const std::uint64_t count = std::uint64_t(x1 - x0) * (y1 - y0);
  std::uint32_t out = 0;
  for (unsigned c = 0; c < 4; ++c) out |= std::uint32_t((sum[c] + count / 2) / count) << (8 * c);
  return out;
}

// Source span [first, last) that target index i of n covers in a source of m.
void Span(unsigned i, unsigned n, unsigned m, unsigned* first, unsigned* last) {
  *first = unsigned(std::uint64_t(i) * m / n);
  *last = std::max(*first + 1, unsigned((std::uint64_t(i + 1) * m + n - 1) / n));
  *last = std::min(*last, m);
}

}  // namespace

ArgbImage Resample(const ArgbImage& source, unsigned width, unsigned height) {
  if (width == source.width && height == source.height) return source;
  ArgbImage out{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
  for (unsigned y = 0; y < height; ++y) {
    unsigned y0, y1;
    Span(y, height, source.height, &y0, &y1);
    for (unsigned x = 0; x < width; ++x) {
      unsigned x0, x1;
      Span(x, width, source.width, &x0, &x1);
      out.texels[std::size_t(y) * width + x] = Average(source, x0, x1, y0, y1);
    }
  }
  return out;
}

ArgbImage HalveBox(const ArgbImage& source) {
  const unsigned width = std::max(1u, source.width / 2), height = std::max(1u, source.height / 2);
  ArgbImage out{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
  if (source.width % 2 == 0 && source.height % 2 == 0) {
    // The common case: every target texel has its full 2 x 2 box; two channels per add.
    for (unsigned y = 0; y < height; ++y) {
      const std::uint32_t* top = &source.texels[std::size_t(2 * y) * source.width];
      const std::uint32_t* bottom = top + source.width;
      std::uint32_t* row = &out.texels[std::size_t(y) * width];
      for (unsigned x = 0; x < width; ++x) {
        const std::uint32_t a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
        const std::uint64_t evens = std::uint64_t(a & 0x00FF00FF) + (b & 0x00FF00FF) + (c & 0x00FF00FF) +
                                    (d & 0x00FF00FF) + 0x00020002;
        const std::uint64_t odds = std::uint64_t((a >> 8) & 0x00FF00FF) + ((b >> 8) & 0x00FF00FF) +
                                   ((c >> 8) & 0x00FF00FF) + ((d >> 8) & 0x00FF00FF) + 0x00020002;
        row[x] = std::uint32_t((evens >> 2) & 0x00FF00FF) | std::uint32_t(((odds >> 2) & 0x00FF00FF) << 8);
      }
    }
    return out;
  }
  for (unsigned y = 0; y < height; ++y) {
    const unsigned y0 = std::min(2 * y, source.height - 1), y1 = std::min(2 * y + 2, source.height);
    for (unsigned x = 0; x < width; ++x) {
      const unsigned x0 = std::min(2 * x, source.width - 1), x1 = std::min(2 * x + 2, source.width);
      out.texels[std::size_t(y) * width + x] = Average(source, x0, std::max(x1, x0 + 1), y0, std::max(y1, y0 + 1));
    }
  }
  return out;
}

void ApplyColourKey(ArgbImage& image, std::uint32_t key) {
  if (key == 0) return;
  std::replace(image.texels.begin(), image.texels.end(), key, 0u);
}

}  // namespace d3dx
