#include "SignatureText.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using clientlink::DecodeSignatureText;
using clientlink::EncodeSignatureText;
using Bytes = std::vector<std::uint8_t>;

Bytes RandomBytes(std::size_t count, std::mt19937& random) {
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
  return bytes;
}

TEST(SignatureText, RoundTripsBytesOfManyLengths) {
  std::mt19937 random(20240611);
  std::vector<std::size_t> lengths = {0, 1, 2, 3, 4, 5, 63, 64, 65, 255, 256, 4097, clientlink::kMaxSignatureTextBytes};
  std::uniform_int_distribution<std::size_t> anyLength(0, 2000);
  for (int i = 0; i < 20; ++i) lengths.push_back(anyLength(random));

  for (const std::size_t length : lengths) {
    const Bytes bytes = RandomBytes(length, random);
    const std::string text = EncodeSignatureText(bytes);
    EXPECT_EQ(text.size(), 4 + (length + 2) / 3 * 4) << length << " bytes";
    const auto decoded = DecodeSignatureText(text);
    ASSERT_TRUE(decoded) << length << " bytes: " << text.substr(0, 40);
    EXPECT_EQ(*decoded, bytes) << length << " bytes";
  }
}

TEST(SignatureText, HeaderIsByteCountLeastSignificantNibbleFirst) {
  struct Case {
    std::size_t count;
    const char* header;
  };
  const Case cases[] = {
      {0, "0000"}, {1, "1000"}, {10, ":000"}, {64, "0400"}, {0x1234, "4321"}, {0xABCD, "=<;:"}, {0xFFFF, "????"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeSignatureText(Bytes(c.count, 0x5A)).substr(0, 4), c.header) << c.count << " bytes";
  }
}

// A 512-bit signature needs 22 groups, which carry 66 bytes; the header decides that 64 come out.
TEST(SignatureText, SixtyFourByteTextGivesExactlySixtyFourBytes) {
  const std::string text = "0400" + std::string(22 * 4, '!');
  const auto decoded = DecodeSignatureText(text);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), 64u);
  // '!' is the six-bit value 1, so groups repeat the bytes 04 10 41.
  EXPECT_EQ((*decoded)[0], 0x04);
  EXPECT_EQ((*decoded)[1], 0x10);
  EXPECT_EQ((*decoded)[62], 0x41);
  EXPECT_EQ((*decoded)[63], 0x04);

  std::mt19937 random(64);
  const Bytes signature = RandomBytes(64, random);
  EXPECT_EQ(EncodeSignatureText(signature).size(), 4u + 22 * 4);
}

// In a script string the quote, double quote, hash and backslash would need escaping, so the text
// carries them as l, m, n, o; the values those letters would have by themselves are carried by
// ',', '-', '.', '/' instead.
TEST(SignatureText, LettersLMNOStandForAwkwardCharacters) {
  struct Case {
    char letter;
    char standsFor;
    char ownValue;
  };
  const Case cases[] = {{'l', '\'', ','}, {'m', '"', '-'}, {'n', '#', '.'}, {'o', '\\', '/'}};
  for (const Case& c : cases) {
    const auto asLetter = DecodeSignatureText("3000" + std::string(4, c.letter));
    const auto asCharacter = DecodeSignatureText("3000" + std::string(4, c.standsFor));
    const auto asOwnValue = DecodeSignatureText("3000" + std::string(4, c.ownValue));
    ASSERT_TRUE(asLetter && asCharacter && asOwnValue) << c.letter;
    EXPECT_EQ(*asLetter, *asCharacter) << c.letter;
    EXPECT_NE(*asLetter, *asOwnValue) << c.letter;
  }
  // '\'' is the six-bit value 7: 000111 000111 000111 000111.
  EXPECT_EQ(DecodeSignatureText("3000llll"), (Bytes{0x1C, 0x71, 0xC7}));
}

TEST(SignatureText, EncoderWritesNoAwkwardCharacters) {
  // Every byte value, then noise: the group starts alone already reach all 64 six-bit values.
  Bytes bytes(256);
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  std::mt19937 random(7);
  const Bytes noise = RandomBytes(3000, random);
  bytes.insert(bytes.end(), noise.begin(), noise.end());

  const std::string text = EncodeSignatureText(bytes);
  EXPECT_EQ(text.find_first_of("'\"#\\ "), std::string::npos) << text;
  // The escape letters do appear, so the check above is not passing for want of those values.
  EXPECT_NE(text.find_first_of("l"), std::string::npos);
  EXPECT_NE(text.find_first_of("o"), std::string::npos);
  for (const char c : text) {
    const bool printable = (c > ' ' && c <= '`') || (c >= 'l' && c <= 'o');
    EXPECT_TRUE(printable) << "character " << static_cast<int>(c);
  }
}

TEST(SignatureText, MalformedTextIsRejected) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"header cut short", "040"},
      {"letter in header", "04x0" + std::string(88, '!')},
      {"space in header", "04 0" + std::string(88, '!')},
      {"character below '0' in header", "/400" + std::string(88, '!')},
      {"64 bytes claimed, 21 groups given", "0400" + std::string(21 * 4, '!')},
      {"4 bytes claimed, one group given", "4000!!!!"},
      {"group cut short", "3000!!!"},
      {"more bytes claimed than the text has characters", "????````"},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodeSignatureText(c.text)) << c.what;

  // The smallest texts that are fine, so the table above is not rejecting everything.
  EXPECT_EQ(DecodeSignatureText("0000"), Bytes{});
  EXPECT_EQ(DecodeSignatureText("1000!!!!"), Bytes{0x04});
}

}  // namespace
