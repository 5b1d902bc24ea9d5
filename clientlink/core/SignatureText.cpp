#include "SignatureText.h"

namespace clientlink {
namespace {

constexpr std::size_t kHeaderChars = 4;
constexpr std::size_t kGroupChars = 4;
constexpr std::size_t kGroupBytes = 3;

char UnmapLetter(char c) {
  switch (c) {
    case 'l': return '\'';
    case 'm': return '"';
    case 'n': return '#';
    case 'o': return '\\';
    default: return c;
  }
}

char MapForText(char c) {
  switch (c) {
    case '\'': return 'l';
    case '"': return 'm';
    case '#': return 'n';
    case '\\': return 'o';
    default: return c;
  }
}

unsigned SixBits(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(UnmapLetter(c)) - 32u) & 63u;
}

char TextChar(unsigned value) {
  value &= 63u;
  return MapForText(value == 0 ? '`' : static_cast<char>(32 + value));
}

}  // namespace

std::optional<std::vector<std::uint8_t>> DecodeSignatureText(std::string_view text) {
  if (text.size() < kHeaderChars) return std::nullopt;
  std::size_t count = 0;
  for (std::size_t i = 0; i < kHeaderChars; ++i) {
    const int nibble = static_cast<unsigned char>(text[i]) - '0';
    if (nibble < 0 || nibble > 15) return std::nullopt;
    count |= static_cast<std::size_t>(nibble) << (4 * i);
  }
  const std::string_view groups = text.substr(kHeaderChars);
  const std::size_t groupsNeeded = (count + kGroupBytes - 1) / kGroupBytes;
  // The decoder's buffer holds as many bytes as the text has characters; a header that claims more
  // than that, or than the groups carry, is not a signature text.
  if (count > text.size() || groupsNeeded * kGroupChars > groups.size()) return std::nullopt;

  std::vector<std::uint8_t> bytes;
  bytes.reserve(count);
  for (std::size_t g = 0; bytes.size() < count; ++g) {
    const unsigned p = SixBits(groups[g * kGroupChars + 0]);
    const unsigned q = SixBits(groups[g * kGroupChars + 1]);
    const unsigned r = SixBits(groups[g * kGroupChars + 2]);
    const unsigned s = SixBits(groups[g * kGroupChars + 3]);
    const std::uint8_t three[kGroupBytes] = {
        static_cast<std::uint8_t>(p * 4 + q / 16),
        static_cast<std::uint8_t>((q % 16) * 16 + r / 4),
        static_cast<std::uint8_t>((r % 4) * 64 + s),
    };
    for (std::size_t k = 0; k < kGroupBytes && bytes.size() < count; ++k) bytes.push_back(three[k]);
  }
  return bytes;
}

std::string EncodeSignatureText(std::span<const std::uint8_t> bytes) {
  const std::size_t count = bytes.size() > kMaxSignatureTextBytes ? kMaxSignatureTextBytes : bytes.size();
  std::string text;
  text.reserve(kHeaderChars + (count + 2) / 3 * kGroupChars);
  for (std::size_t i = 0; i < kHeaderChars; ++i) text.push_back(static_cast<char>('0' + ((count >> (4 * i)) & 15)));
  for (std::size_t i = 0; i < count; i += kGroupBytes) {
    const unsigned b0 = bytes[i];
    const unsigned b1 = i + 1 < count ? bytes[i + 1] : 0;
    const unsigned b2 = i + 2 < count ? bytes[i + 2] : 0;
    text.push_back(TextChar(b0 >> 2));
    text.push_back(TextChar(((b0 & 3) << 4) | (b1 >> 4)));
    text.push_back(TextChar(((b1 & 15) << 2) | (b2 >> 6)));
    text.push_back(TextChar(b2 & 63));
  }
  return text;
}

}  // namespace clientlink
