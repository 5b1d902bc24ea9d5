#include "KeyBlob.h"

#include <cstring>

#include "LittleEndian.h"

namespace caravel {
namespace {
constexpr std::uint8_t kPublicKeyBlob = 6;
constexpr std::uint8_t kBlobVersion = 2;
constexpr std::uint32_t kRsaSign = 0x2400;
constexpr std::uint32_t kRsaExchange = 0xA400;
constexpr std::size_t kBlobHeaderBytes = 20;  // BLOBHEADER + RSAPUBKEY
}  // namespace

bool IsRsaPublicKeyBlob(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kBlobHeaderBytes || bytes.size() >= kKeyFileLimit) return false;
  if (bytes[0] != kPublicKeyBlob || bytes[1] != kBlobVersion) return false;
  const std::uint32_t algorithm = LoadLittle(&bytes[4]);
  if (algorithm != kRsaSign && algorithm != kRsaExchange) return false;
  if (std::memcmp(&bytes[8], "RSA1", 4) != 0) return false;
  const std::uint32_t bits = LoadLittle(&bytes[12]);
  return bits != 0 && bits % 8 == 0 && bytes.size() - kBlobHeaderBytes == bits / 8;
}

}  // namespace caravel
