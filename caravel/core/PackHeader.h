#pragma once
// The fixed header block at the start of a pack file: magic, lengths and the places of the signature,
// the author name and the author information address, followed by the zlib-compressed body.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace caravel {

inline constexpr char kPackMagic[12] = {'V', 'E', 'X', 'E', 'L', '_', 'P', 'A', 'C', 'K', '0', '1'};
inline constexpr std::uint32_t kPackHeaderBytes = 40;
inline constexpr std::uint32_t kMaxHeaderLength = 16000;
inline constexpr std::uint32_t kMaxAuthorLength = 64;
inline constexpr std::uint32_t kMaxAuthorInfoLength = 1024;
// The buffer that holds the header block (and later serves as the import's copy buffer).
inline constexpr std::size_t kHeaderBufferBytes = 16001;
inline constexpr std::uint32_t kMaxPackFileBytes = 50000000;

// The record as stored, all integers 32-bit little-endian.
struct PackHeader {
  char magic[12];
  std::uint32_t headerLength;
  std::uint32_t signatureOffset;
  std::uint32_t signatureLength;
  std::uint32_t authorOffset;
  std::uint32_t authorLength;
  std::uint32_t authorInfoOffset;
  std::uint32_t authorInfoLength;
};
static_assert(sizeof(PackHeader) == kPackHeaderBytes);
static_assert(offsetof(PackHeader, headerLength) == 12);
static_assert(offsetof(PackHeader, signatureOffset) == 16);
static_assert(offsetof(PackHeader, signatureLength) == 20);
static_assert(offsetof(PackHeader, authorOffset) == 24);
static_assert(offsetof(PackHeader, authorLength) == 28);
static_assert(offsetof(PackHeader, authorInfoOffset) == 32);
static_assert(offsetof(PackHeader, authorInfoLength) == 36);

// Decodes the first 40 bytes (independent of the host's byte order).
PackHeader DecodePackHeader(std::span<const std::uint8_t, kPackHeaderBytes> bytes);
// The 40 stored bytes of a header.
std::array<std::uint8_t, kPackHeaderBytes> EncodePackHeader(const PackHeader& header);

// Magic (12 bytes, case-sensitive), the three limits, and every (offset, length) pair lying inside the
// header block, which itself must at least hold the 40-byte record.
bool IsPackHeaderSound(const PackHeader& header);

// Whether a name can serve as a registry value name, a file and folder name and part of a key container
// name without leaving its place: no path separators, no ':', no "..", no control characters, none of
// the characters file names cannot hold, no trailing dot or blank, no device name ("NUL", "COM1").
// An empty name is allowed.
bool IsSafeAuthorName(std::string_view author);

// The parts of a header block, once IsPackHeaderSound has accepted its record.
struct HeaderFields {
  std::string author;
  std::string authorInfo;
  std::span<const std::uint8_t> signature;
};

// Reads the fields out of the whole header block (`block` holds headerLength bytes). Empty when the
// block is shorter than the header says, the record is not sound or the author name is not safe.
std::optional<HeaderFields> ReadHeaderFields(std::span<const std::uint8_t> block);

}  // namespace caravel
