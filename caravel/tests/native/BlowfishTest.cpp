// The cipher against published Blowfish test vectors, and the trusted-author token built on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AuthorToken.h"
#include "Blowfish.h"

using namespace caravel;

namespace {

std::vector<std::uint8_t> Hex(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) bytes.push_back(std::stoi(text.substr(i, 2), nullptr, 16));
  return bytes;
}

std::uint64_t BigEndian(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t v = 0;
  for (std::uint8_t b : bytes) v = (v << 8) | b;
  return v;
}

}  // namespace

TEST(BlowfishTest, PublishedVectors) {
  // Eric Young's ECB vectors (key, plain, cipher), blocks read big-endian as the vectors are written,
  // and Schneier's long-key example.
  const struct {
    const char* key;
    const char* plain;
    std::uint64_t cipher;
  } kVectors[] = {
      {"0000000000000000", "0000000000000000", 0x4EF997456198DD78},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", 0x51866FD5B85ECB8A},
      {"3000000000000000", "1000000000000001", 0x7D856F9A613063F2},
      {"1111111111111111", "1111111111111111", 0x2466DD878B963C9D},
      {"0123456789ABCDEF", "1111111111111111", 0x61F9C3802281B096},
      {"FEDCBA9876543210", "0123456789ABCDEF", 0x0ACEAB0FC6A0A28D},
  };
  for (const auto& v : kVectors) {
    const Blowfish cipher(Hex(v.key));
    const std::uint64_t plain = BigEndian(Hex(v.plain));
    std::uint32_t left = static_cast<std::uint32_t>(plain >> 32);
    std::uint32_t right = static_cast<std::uint32_t>(plain);
    cipher.Encrypt(left, right);
    EXPECT_EQ((std::uint64_t{left} << 32) | right, v.cipher) << v.key << " " << v.plain;
  }
  const std::string longKey = "abcdefghijklmnopqrstuvwxyz";
  const Blowfish schneier(std::vector<std::uint8_t>(longKey.begin(), longKey.end()));
  std::uint32_t left = 0x424C4F57;  // "BLOW"
  std::uint32_t right = 0x46495348; // "FISH"
  schneier.Encrypt(left, right);
  EXPECT_EQ(left, 0x324ED0FEu);
  EXPECT_EQ(right, 0xF413A203u);
}

TEST(BlowfishTest, EmptyKeyIsRefused) {
  EXPECT_THROW(Blowfish(std::vector<std::uint8_t>{}), std::invalid_argument);
}

TEST(AuthorTokenTest, ShortNamesFillOneZeroPaddedBlock) {
  const std::string host(kDefaultHostKey);
  const Blowfish cipher(std::vector<std::uint8_t>(host.begin(), host.end()));
  for (const std::string name : {"a", "ab", "abc", "abcd", "abcde", "abcdef", "abcdefg"}) {
    std::uint8_t block[8] = {};
    std::copy(name.begin(), name.end(), block);
    std::uint32_t left = block[0] | block[1] << 8 | block[2] << 16 | std::uint32_t{block[3]} << 24;
    std::uint32_t right = block[4] | block[5] << 8 | block[6] << 16 | std::uint32_t{block[7]} << 24;
    cipher.Encrypt(left, right);

    const AuthorToken token = MakeAuthorToken(name, "");
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(token[i], static_cast<std::uint8_t>(left >> (8 * i))) << name;
      EXPECT_EQ(token[4 + i], static_cast<std::uint8_t>(right >> (8 * i))) << name;
    }
    EXPECT_EQ(std::count(token.begin() + 8, token.end(), 0), 56) << name;
    EXPECT_EQ(token, MakeAuthorToken(name, kDefaultHostKey)) << "an empty host key means the default";
  }
}

TEST(AuthorTokenTest, BlocksAreIndependentAndSixtyFourBytesFillTheToken) {
  const std::string name64(64, 'x');
  const AuthorToken token = MakeAuthorToken(name64, "host");
  // Equal plaintext blocks give equal cipher blocks (each block on its own), none of them zero.
  for (std::size_t at = 8; at < 64; at += 8) {
    EXPECT_TRUE(std::equal(token.begin(), token.begin() + 8, token.begin() + at)) << at;
  }
  EXPECT_NE(std::count(token.begin(), token.begin() + 8, 0), 8);
  // The 9-byte name's first block matches the 8-byte prefix's token, its second block is new.
  const AuthorToken nine = MakeAuthorToken("abcdefghi", "host");
  const AuthorToken eight = MakeAuthorToken("abcdefgh", "host");
  EXPECT_TRUE(std::equal(nine.begin(), nine.begin() + 8, eight.begin()));
  EXPECT_NE(std::count(nine.begin() + 8, nine.begin() + 16, 0), 8);
  EXPECT_EQ(std::count(eight.begin() + 8, eight.end(), 0), 56);
}

TEST(AuthorTokenTest, DependsOnTheHostKeyAndTheExactName) {
  EXPECT_NE(MakeAuthorToken("vexel", "one host"), MakeAuthorToken("vexel", "another host"));
  EXPECT_NE(MakeAuthorToken("vexel", ""), MakeAuthorToken("Vexel", ""));
  EXPECT_EQ(MakeAuthorToken("", "x"), AuthorToken{});
}
