#pragma once
// Shape check of an author's public key as the key server delivers it: a CryptoAPI RSA public-key blob
// (PUBLICKEYBLOB) of any key size, nothing before or after it.
#include <cstdint>
#include <span>

namespace caravel {

// Key files at or above this size are not read.
inline constexpr std::size_t kKeyFileLimit = 16000;

bool IsRsaPublicKeyBlob(std::span<const std::uint8_t> bytes);

}  // namespace caravel
