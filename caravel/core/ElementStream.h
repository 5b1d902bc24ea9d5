#pragma once
// The stream shape that carries one file inside a pack: a 32-bit little-endian name length, the name
// (ANSI, no terminator), then the file's bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace caravel {

inline constexpr std::uint32_t kMaxElementNameLength = 259;
inline constexpr std::size_t kElementPrefixBytes = 4;

// The name length from the stream's first four bytes; empty when it exceeds the limit.
std::optional<std::uint32_t> ElementNameLength(std::span<const std::uint8_t, kElementPrefixBytes> prefix);

struct ElementHeader {
  std::string name;
  std::size_t contentOffset;  // where the file's bytes start in the stream
};

// Name and content offset of a whole element stream held in memory; empty when the stream ends inside
// the prefix or the name, or the name is too long.
std::optional<ElementHeader> ReadElementHeader(std::span<const std::uint8_t> stream);

// The bytes of an element stream for `name` and `content` (the authoring side).
std::string EncodeElementStream(std::string_view name, std::span<const std::uint8_t> content);

// A text stream's value: the bytes up to (not including) the first line feed or the end, at most
// bufferSize - 1 of them. A carriage return before the line feed stays part of the text.
std::string FirstLine(std::span<const std::uint8_t> stream, std::size_t bufferSize);

}  // namespace caravel
