#include "PackHeader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "LittleEndian.h"

namespace caravel {
namespace {

// In 64 bits, so offset + length cannot wrap around.
bool InsideBlock(std::uint32_t offset, std::uint32_t length, std::uint32_t blockLength) {
  return std::uint64_t{offset} + length <= blockLength;
}

// Names Windows takes for devices in any folder, with or without an extension ("NUL", "com1.txt").
bool IsDeviceName(std::string_view name) {
  std::string base(name.substr(0, name.find('.')));
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' && base[3] <= '9';
}

}  // namespace

PackHeader DecodePackHeader(std::span<const std::uint8_t, kPackHeaderBytes> bytes) {
  PackHeader h{};
  std::memcpy(h.magic, bytes.data(), sizeof h.magic);
  std::uint32_t* fields[] = {&h.headerLength, &h.signatureOffset,  &h.signatureLength, &h.authorOffset,
                             &h.authorLength, &h.authorInfoOffset, &h.authorInfoLength};
  for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = LoadLittle(bytes.data() + 12 + 4 * i);
  return h;
}

std::array<std::uint8_t, kPackHeaderBytes> EncodePackHeader(const PackHeader& h) {
  std::array<std::uint8_t, kPackHeaderBytes> bytes{};
  std::memcpy(bytes.data(), h.magic, sizeof h.magic);
  const std::uint32_t fields[] = {h.headerLength, h.signatureOffset,  h.signatureLength, h.authorOffset,
                                  h.authorLength, h.authorInfoOffset, h.authorInfoLength};
  for (std::size_t i = 0; i < std::size(fields); ++i) StoreLittle(fields[i], bytes.data() + 12 + 4 * i);
  return bytes;
}

bool IsPackHeaderSound(const PackHeader& h) {
  if (std::memcmp(h.magic, kPackMagic, sizeof kPackMagic) != 0) return false;
  if (h.headerLength > kMaxHeaderLength || h.headerLength < kPackHeaderBytes) return false;
  if (h.authorLength > kMaxAuthorLength || h.authorInfoLength > kMaxAuthorInfoLength) return false;
  return InsideBlock(h.signatureOffset, h.signatureLength, h.headerLength) &&
         InsideBlock(h.authorOffset, h.authorLength, h.headerLength) &&
         InsideBlock(h.authorInfoOffset, h.authorInfoLength, h.headerLength);
}

bool IsSafeAuthorName(std::string_view author) {
  if (author == "." || author.find("..") != std::string_view::npos) return false;
  // Windows drops trailing dots and blanks from file names: "Anne." would be Anne's folder and key.
  if (!author.empty() && (author.back() == '.' || author.back() == ' ')) return false;
  if (IsDeviceName(author)) return false;
  constexpr std::string_view kForbidden = "\\/:*?\"<>|";
  return std::none_of(author.begin(), author.end(), [&](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || kForbidden.find(c) != std::string_view::npos;
  });
}

std::optional<HeaderFields> ReadHeaderFields(std::span<const std::uint8_t> block) {
  if (block.size() < kPackHeaderBytes) return std::nullopt;
  const PackHeader h = DecodePackHeader(block.first<kPackHeaderBytes>());
  if (!IsPackHeaderSound(h) || block.size() < h.headerLength) return std::nullopt;
  auto text = [&](std::uint32_t offset, std::uint32_t length) {
    return std::string(reinterpret_cast<const char*>(block.data()) + offset, length);
  };
  HeaderFields fields{text(h.authorOffset, h.authorLength), text(h.authorInfoOffset, h.authorInfoLength),
                      block.subspan(h.signatureOffset, h.signatureLength)};
  if (!IsSafeAuthorName(fields.author)) return std::nullopt;
  return fields;
}

}  // namespace caravel
