#include "TexelConversion.h"

#include <algorithm>
#include <cstring>

#include "TexelPacking.h"

namespace d3dx {
namespace {

std::uint32_t Load(const std::uint8_t* p, unsigned bytes) {
  std::uint32_t v = 0;
  for (unsigned i = 0; i < bytes; ++i) v |= std::uint32_t(p[i]) << (8 * i);
  return v;
}

void Store(std::uint8_t* p, unsigned bytes, std::uint32_t v) {
  for (unsigned i = 0; i < bytes; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

// A field of `bits` bits widened to 8 bits by repeating its high bits.
std::uint32_t Widen(std::uint32_t value, unsigned bits) {
  if (bits == 0) return 0xFF;
  value &= (1u << bits) - 1;
  std::uint32_t out = value << (8 - bits);
  for (unsigned have = bits; have < 8; have += bits) out |= out >> have;
  return out & 0xFF;
}

std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Layout of the formats made of channel fields: bits of alpha, red, green, blue from the top.
struct Fields {
  unsigned a, r, g, b;
};

bool FieldsOf(std::uint32_t format, Fields* f) {
  switch (static_cast<TexelFormat>(format)) {
    case TexelFormat::R8G8B8: *f = {0, 8, 8, 8}; return true;
    case TexelFormat::A8R8G8B8: *f = {8, 8, 8, 8}; return true;
    case TexelFormat::X8R8G8B8: *f = {0, 8, 8, 8}; return true;
    case TexelFormat::R5G6B5: *f = {0, 5, 6, 5}; return true;
    case TexelFormat::X1R5G5B5: *f = {0, 5, 5, 5}; return true;
    case TexelFormat::A1R5G5B5: *f = {1, 5, 5, 5}; return true;
    case TexelFormat::A4R4G4B4: *f = {4, 4, 4, 4}; return true;
    case TexelFormat::X4R4G4B4: *f = {0, 4, 4, 4}; return true;
    default: return false;
  }
}

std::uint32_t Rgb565ToArgb(std::uint16_t c) { return Argb(0xFF, Widen(c >> 11, 5), Widen(c >> 5, 6), Widen(c, 5)); }

std::uint16_t ArgbTo565(std::uint32_t c) {
  const std::uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return std::uint16_t(((r * 31 + 127) / 255) << 11 | ((g * 63 + 127) / 255) << 5 | ((b * 31 + 127) / 255));
}

std::uint32_t Mix(std::uint32_t c0, std::uint32_t c1, unsigned w0, unsigned w1) {
  std::uint32_t out = 0xFF000000;
  for (unsigned shift = 0; shift < 24; shift += 8) {
    const std::uint32_t v = (((c0 >> shift) & 0xFF) * w0 + ((c1 >> shift) & 0xFF) * w1 + (w0 + w1) / 2) / (w0 + w1);
    out |= v << shift;
  }
  return out;
}

unsigned DistanceSquared(std::uint32_t a, std::uint32_t b) {
  unsigned d = 0;
  for (unsigned shift = 0; shift < 24; shift += 8) {
    const int diff = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    d += unsigned(diff * diff);
  }
  return d;
}

}  // namespace

bool CanConvert(std::uint32_t format) { return TexelBytes(format) != 0; }

std::uint32_t ReadTexel(std::uint32_t format, const std::uint8_t* in) {
  const unsigned bytes = TexelBytes(format);
  const std::uint32_t v = Load(in, bytes);
  Fields f{};
  if (FieldsOf(format, &f)) {
    const unsigned bShift = 0, gShift = f.b, rShift = f.b + f.g, aShift = f.b + f.g + f.r;
    return Argb(f.a ? Widen(v >> aShift, f.a) : 0xFF, Widen(v >> rShift, f.r), Widen(v >> gShift, f.g),
                Widen(v >> bShift, f.b));
  }
  switch (static_cast<TexelFormat>(format)) {
    case TexelFormat::A8: return Argb(v & 0xFF, 0, 0, 0);
    case TexelFormat::L8: return Argb(0xFF, v & 0xFF, v & 0xFF, v & 0xFF);
    case TexelFormat::A8L8: return Argb(v >> 8, v & 0xFF, v & 0xFF, v & 0xFF);
    default: return 0;
  }
}

void WriteTexel(std::uint32_t format, std::uint32_t argb, std::uint8_t* out) {
  const unsigned bytes = TexelBytes(format);
  const std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  Fields f{};
  if (FieldsOf(format, &f)) {
    const std::uint32_t v = (f.a ? (a >> (8 - f.a)) << (f.b + f.g + f.r) : 0) | (r >> (8 - f.r)) << (f.b + f.g) |
                            (g >> (8 - f.g)) << f.b | (b >> (8 - f.b));
    // Padding bits of X formats are written as ones, as Direct3D reads them.
    const std::uint32_t pad = f.a == 0 && bytes * 8 > f.r + f.g + f.b ? ~((1u << (f.r + f.g + f.b)) - 1) : 0;
    Store(out, bytes, v | pad);
    return;
  }
  const std::uint32_t luminance = (r * 77 + g * 150 + b * 29 + 128) >> 8;
  switch (static_cast<TexelFormat>(format)) {
    case TexelFormat::A8: Store(out, 1, a); break;
    case TexelFormat::L8: Store(out, 1, luminance); break;
    case TexelFormat::A8L8: Store(out, 2, a << 8 | luminance); break;
    default: break;
  }
}

void ReadRow(std::uint32_t format, const std::uint8_t* in, unsigned width, std::uint32_t* out) {
  // The two formats nearly every texture has, a word at a time.
  if (format == std::uint32_t(TexelFormat::A8R8G8B8) || format == std::uint32_t(TexelFormat::X8R8G8B8)) {
    std::memcpy(out, in, std::size_t(width) * 4);
    if (format == std::uint32_t(TexelFormat::X8R8G8B8))
      for (unsigned x = 0; x < width; ++x) out[x] |= 0xFF000000u;
    return;
  }
  const unsigned bytes = TexelBytes(format);
  for (unsigned x = 0; x < width; ++x) out[x] = ReadTexel(format, in + std::size_t(x) * bytes);
}

void WriteRow(std::uint32_t format, const std::uint32_t* in, unsigned width, std::uint8_t* out) {
  if (format == std::uint32_t(TexelFormat::A8R8G8B8)) {
    std::memcpy(out, in, std::size_t(width) * 4);
    return;
  }
  if (format == std::uint32_t(TexelFormat::X8R8G8B8)) {
    for (unsigned x = 0; x < width; ++x) {
      const std::uint32_t v = in[x] | 0xFF000000u;
      std::memcpy(out + std::size_t(x) * 4, &v, 4);
    }
    return;
  }
  const unsigned bytes = TexelBytes(format);
  for (unsigned x = 0; x < width; ++x) WriteTexel(format, in[x], out + std::size_t(x) * bytes);
}

void EncodeDxt1Block(const std::uint32_t tile[16], std::uint8_t out[8]) {
  bool transparent = false;
  unsigned lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  bool anyOpaque = false;
  for (int i = 0; i < 16; ++i) {
    if ((tile[i] >> 24) < 128) {
      transparent = true;
      continue;
    }
    anyOpaque = true;
    for (int c = 0; c < 3; ++c) {
      const unsigned v = (tile[i] >> (16 - 8 * c)) & 0xFF;
      lo[c] = std::min(lo[c], v);
      hi[c] = std::max(hi[c], v);
    }
  }
  if (!anyOpaque) {
    // Everything transparent: three-colour mode, every index 3.
    Store(out, 2, 0);
    Store(out + 2, 2, 0);
    Store(out + 4, 4, 0xFFFFFFFF);
    return;
  }
  std::uint16_t c0 = ArgbTo565(Argb(0xFF, hi[0], hi[1], hi[2]));
  std::uint16_t c1 = ArgbTo565(Argb(0xFF, lo[0], lo[1], lo[2]));
  // Four-colour mode needs c0 > c1, three-colour mode (with transparency) c0 <= c1.
  if (transparent ? c0 > c1 : c0 < c1) std::swap(c0, c1);
  std::uint32_t palette[4];
  palette[0] = Rgb565ToArgb(c0);
  palette[1] = Rgb565ToArgb(c1);
  unsigned entries = 4;
  if (!transparent && c0 != c1) {
    palette[2] = Mix(palette[0], palette[1], 2, 1);
    palette[3] = Mix(palette[0], palette[1], 1, 2);
  } else {
    palette[2] = Mix(palette[0], palette[1], 1, 1);
    entries = 3;
  }
  std::uint32_t indices = 0;
  for (int i = 0; i < 16; ++i) {
    unsigned best = 3;
    if (!transparent || (tile[i] >> 24) >= 128) {
      unsigned bestDistance = ~0u;
      for (unsigned e = 0; e < entries; ++e) {
        const unsigned d = DistanceSquared(tile[i], palette[e]);
        if (d < bestDistance) bestDistance = d, best = e;
      }
    }
    indices |= best << (2 * i);
  }
  Store(out, 2, c0);
  Store(out + 2, 2, c1);
  Store(out + 4, 4, indices);
}

void DecodeDxt1Block(const std::uint8_t in[8], std::uint32_t tile[16]) {
  const auto c0 = std::uint16_t(Load(in, 2)), c1 = std::uint16_t(Load(in + 2, 2));
  const std::uint32_t indices = Load(in + 4, 4);
  std::uint32_t palette[4] = {Rgb565ToArgb(c0), Rgb565ToArgb(c1), 0, 0};
  if (c0 > c1) {
    palette[2] = Mix(palette[0], palette[1], 2, 1);
    palette[3] = Mix(palette[0], palette[1], 1, 2);
  } else {
    palette[2] = Mix(palette[0], palette[1], 1, 1);
    palette[3] = 0;
  }
  for (int i = 0; i < 16; ++i) tile[i] = palette[(indices >> (2 * i)) & 3];
}

void EncodeDxt1(const ArgbImage& image, std::uint8_t* out, std::size_t pitch) {
  for (unsigned by = 0; by < image.height; by += 4) {
    std::uint8_t* block = out + std::size_t(by / 4) * pitch;
    for (unsigned bx = 0; bx < image.width; bx += 4, block += 8) {
      std::uint32_t tile[16];
      // Edge tiles repeat their last row and column.
      for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 4; ++x)
          tile[y * 4 + x] = image.At(std::min(bx + x, image.width - 1), std::min(by + y, image.height - 1));
      EncodeDxt1Block(tile, block);
    }
  }
}

ArgbImage DecodeDxt1(const std::uint8_t* in, std::size_t pitch, unsigned width, unsigned height) {
  ArgbImage image{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
  for (unsigned by = 0; by < height; by += 4) {
    const std::uint8_t* block = in + std::size_t(by / 4) * pitch;
    for (unsigned bx = 0; bx < width; bx += 4, block += 8) {
      std::uint32_t tile[16];
      DecodeDxt1Block(block, tile);
      for (unsigned y = 0; y < 4 && by + y < height; ++y)
        for (unsigned x = 0; x < 4 && bx + x < width; ++x)
          image.texels[std::size_t(by + y) * width + bx + x] = tile[y * 4 + x];
    }
  }
  return image;
}

}  // namespace d3dx
