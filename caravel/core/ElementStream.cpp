#include "ElementStream.h"

#include <algorithm>

#include "LittleEndian.h"

namespace caravel {

std::optional<std::uint32_t> ElementNameLength(std::span<const std::uint8_t, kElementPrefixBytes> prefix) {
  const std::uint32_t length = LoadLittle(prefix.data());
  if (length > kMaxElementNameLength) return std::nullopt;
  return length;
}

std::optional<ElementHeader> ReadElementHeader(std::span<const std::uint8_t> stream) {
  if (stream.size() < kElementPrefixBytes) return std::nullopt;
  const auto length = ElementNameLength(stream.first<kElementPrefixBytes>());
  if (!length || stream.size() - kElementPrefixBytes < *length) return std::nullopt;
  const char* name = reinterpret_cast<const char*>(stream.data()) + kElementPrefixBytes;
  return ElementHeader{std::string(name, *length), kElementPrefixBytes + *length};
}

std::string EncodeElementStream(std::string_view name, std::span<const std::uint8_t> content) {
  std::string bytes;
  const auto length = static_cast<std::uint32_t>(name.size());
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(length >> (8 * i)));
  bytes.append(name);
  bytes.append(reinterpret_cast<const char*>(content.data()), content.size());
  return bytes;
}

std::string FirstLine(std::span<const std::uint8_t> stream, std::size_t bufferSize) {
  if (bufferSize == 0) return {};
  const std::size_t limit = std::min(stream.size(), bufferSize - 1);
  const auto end = std::find(stream.begin(), stream.begin() + limit, std::uint8_t{'\n'});
  return std::string(stream.begin(), end);
}

}  // namespace caravel
