#include "PublicKeyBlob.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace {

using clientlink::kModulusBytes;

std::array<std::uint8_t, kModulusBytes> CountingModulus() {
  std::array<std::uint8_t, kModulusBytes> modulus{};
  std::iota(modulus.begin(), modulus.end(), std::uint8_t{0x80});  // 0x80 first: a full 512-bit number
  return modulus;
}

TEST(PublicKeyBlob, MadeBlobHasCryptoApiLayout) {
  const auto modulus = CountingModulus();
  const clientlink::PublicKeyBytes blob = clientlink::MakePublicKeyBlob(modulus, 65537);
  const std::uint8_t header[20] = {
      6,    2,    0,    0,     // public key blob, version 2, reserved
      0x00, 0x24, 0x00, 0x00,  // CALG_RSA_SIGN
      'R',  'S',  'A',  '1',   //
      0x00, 0x02, 0x00, 0x00,  // 512 bits
      0x01, 0x00, 0x01, 0x00,  // exponent 65537
  };
  EXPECT_TRUE(std::equal(std::begin(header), std::end(header), blob.begin()));
  for (std::size_t i = 0; i < kModulusBytes; ++i) {
    EXPECT_EQ(blob[20 + i], modulus[kModulusBytes - 1 - i]) << "modulus byte " << i;
  }
}

TEST(PublicKeyBlob, ParseReadsMadeBlobBack) {
  const auto modulus = CountingModulus();
  const auto parsed = clientlink::ParsePublicKeyBlob(clientlink::MakePublicKeyBlob(modulus, 3));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->keyAlgorithm, clientlink::kRsaSignatureAlgorithm);
  EXPECT_EQ(parsed->magic, clientlink::kRsa1Magic);
  EXPECT_EQ(parsed->bitLength, 512u);
  EXPECT_EQ(parsed->publicExponent, 3u);
  EXPECT_EQ(parsed->modulus[0], modulus.back());
  EXPECT_EQ(parsed->modulus[kModulusBytes - 1], modulus.front());
}

TEST(PublicKeyBlob, ParseRejectsOtherKeys) {
  const clientlink::PublicKeyBytes good = clientlink::MakePublicKeyBlob(CountingModulus(), 65537);
  auto with = [&good](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> bytes(good.begin(), good.end());
    bytes[at] = value;
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"one byte short", {good.begin(), good.end() - 1}},
      {"one byte long", [&] { std::vector<std::uint8_t> b(good.begin(), good.end()); b.push_back(0); return b; }()},
      {"empty", {}},
      {"private key blob type", with(0, 7)},
      {"version 1", with(1, 1)},
      {"key exchange algorithm", with(5, 0xA4)},
      {"RSA2 magic", with(11, '2')},
      {"1024 bits", with(13, 0x04)},
  };
  for (const Case& c : cases) EXPECT_FALSE(clientlink::ParsePublicKeyBlob(c.bytes)) << c.what;
}

}  // namespace
