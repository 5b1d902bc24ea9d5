#include "PublicKeyBlob.h"

#include <algorithm>

namespace clientlink {
namespace {

void PutLe32(std::uint8_t* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t GetLe32(const std::uint8_t* in) {
  return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
         static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

}  // namespace

PublicKeyBytes MakePublicKeyBlob(std::span<const std::uint8_t, kModulusBytes> modulusBigEndian,
                                 std::uint32_t publicExponent) {
  PublicKeyBytes out{};
  out[0] = 6;
  out[1] = 2;
  PutLe32(&out[offsetof(PublicKeyBlob, keyAlgorithm)], kRsaSignatureAlgorithm);
  PutLe32(&out[offsetof(PublicKeyBlob, magic)], kRsa1Magic);
  PutLe32(&out[offsetof(PublicKeyBlob, bitLength)], kModulusBytes * 8);
  PutLe32(&out[offsetof(PublicKeyBlob, publicExponent)], publicExponent);
  std::reverse_copy(modulusBigEndian.begin(), modulusBigEndian.end(), out.begin() + offsetof(PublicKeyBlob, modulus));
  return out;
}

std::optional<PublicKeyBlob> ParsePublicKeyBlob(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != sizeof(PublicKeyBlob)) return std::nullopt;
  PublicKeyBlob blob{};
  blob.blobType = bytes[0];
  blob.blobVersion = bytes[1];
  blob.reserved = static_cast<std::uint16_t>(bytes[2] | bytes[3] << 8);
  blob.keyAlgorithm = GetLe32(&bytes[offsetof(PublicKeyBlob, keyAlgorithm)]);
  blob.magic = GetLe32(&bytes[offsetof(PublicKeyBlob, magic)]);
  blob.bitLength = GetLe32(&bytes[offsetof(PublicKeyBlob, bitLength)]);
  blob.publicExponent = GetLe32(&bytes[offsetof(PublicKeyBlob, publicExponent)]);
  std::copy_n(&bytes[offsetof(PublicKeyBlob, modulus)], kModulusBytes, blob.modulus);
  if (blob.blobType != 6 || blob.blobVersion != 2 || blob.keyAlgorithm != kRsaSignatureAlgorithm ||
      blob.magic != kRsa1Magic || blob.bitLength != kModulusBytes * 8) {
    return std::nullopt;
  }
  return blob;
}

}  // namespace clientlink
