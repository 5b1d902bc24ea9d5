#pragma once
// The 84-byte CryptoAPI public-key blob of a 512-bit RSA signature key, as the deliverables carry it
// in a resource (little-endian throughout, modulus least significant byte first).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace clientlink {

inline constexpr std::uint32_t kRsaSignatureAlgorithm = 0x2400;  // CALG_RSA_SIGN
inline constexpr std::uint32_t kRsa1Magic = 0x31415352;          // "RSA1"
inline constexpr std::size_t kModulusBytes = 64;                 // 512 bits

struct PublicKeyBlob {
  std::uint8_t blobType;        // 6: public key blob
  std::uint8_t blobVersion;     // 2
  std::uint16_t reserved;       // 0
  std::uint32_t keyAlgorithm;   // kRsaSignatureAlgorithm
  std::uint32_t magic;          // kRsa1Magic
  std::uint32_t bitLength;      // 512
  std::uint32_t publicExponent; // 65537
  std::uint8_t modulus[kModulusBytes];
};
static_assert(sizeof(PublicKeyBlob) == 84);
static_assert(offsetof(PublicKeyBlob, keyAlgorithm) == 4);
static_assert(offsetof(PublicKeyBlob, magic) == 8);
static_assert(offsetof(PublicKeyBlob, bitLength) == 12);
static_assert(offsetof(PublicKeyBlob, publicExponent) == 16);
static_assert(offsetof(PublicKeyBlob, modulus) == 20);

using PublicKeyBytes = std::array<std::uint8_t, sizeof(PublicKeyBlob)>;

// Lays out the blob from a big-endian modulus (as most crypto libraries give it).
PublicKeyBytes MakePublicKeyBlob(std::span<const std::uint8_t, kModulusBytes> modulusBigEndian,
                                 std::uint32_t publicExponent);

// Reads a blob back; nothing when the bytes are not a 512-bit RSA signature public key.
std::optional<PublicKeyBlob> ParsePublicKeyBlob(std::span<const std::uint8_t> bytes);

}  // namespace clientlink
