#include "Blowfish.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "BlowfishTables.h"

namespace caravel {

Blowfish::Blowfish(std::span<const std::uint8_t> key) {
  if (key.empty()) throw std::invalid_argument("Blowfish needs a key of at least one byte");
  std::copy(std::begin(kBlowfishInitialP), std::end(kBlowfishInitialP), p_.begin());
  for (std::size_t box = 0; box < 4; ++box) {
    std::copy(std::begin(kBlowfishInitialS[box]), std::end(kBlowfishInitialS[box]), s_[box].begin());
  }
  std::size_t at = 0;
  for (std::uint32_t& entry : p_) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      word = (word << 8) | key[at];
      at = (at + 1) % key.size();
    }
    entry ^= word;
  }
  std::uint32_t left = 0;
  std::uint32_t right = 0;
  for (std::size_t i = 0; i < p_.size(); i += 2) {
    Encrypt(left, right);
    p_[i] = left;
    p_[i + 1] = right;
  }
  for (auto& box : s_) {
    for (std::size_t i = 0; i < box.size(); i += 2) {
      Encrypt(left, right);
      box[i] = left;
      box[i + 1] = right;
    }
  }
}

std::uint32_t Blowfish::Round(std::uint32_t x) const {
  return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

void Blowfish::Encrypt(std::uint32_t& left, std::uint32_t& right) const {
  std::uint32_t l = left;
  std::uint32_t r = right;
  for (int i = 0; i < 16; ++i) {
    l ^= p_[i];
    r ^= Round(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= p_[16];
  l ^= p_[17];
  left = l;
  right = r;
}

}  // namespace caravel
