#pragma once
// 32-bit values stored least significant byte first, as the pack, key and token formats keep them.
#include <cstdint>

namespace caravel {

inline std::uint32_t LoadLittle(const std::uint8_t* p) {
  return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

inline void StoreLittle(std::uint32_t v, std::uint8_t* p) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace caravel
