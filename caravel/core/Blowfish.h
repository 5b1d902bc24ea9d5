#pragma once
// Blowfish, 16 rounds, standard key schedule. Only encryption is needed: trusted-author tokens are
// compared, never decrypted.
#include <array>
#include <cstdint>
#include <span>

namespace caravel {

class Blowfish {
 public:
  // `key` is used cyclically by the key schedule; it must not be empty.
  explicit Blowfish(std::span<const std::uint8_t> key);

  void Encrypt(std::uint32_t& left, std::uint32_t& right) const;

 private:
  std::uint32_t Round(std::uint32_t x) const;

  std::array<std::uint32_t, 18> p_;
  std::array<std::array<std::uint32_t, 256>, 4> s_;
};

}  // namespace caravel
