#pragma once
// Printable form of a detached RSA signature, as web pages carry it next to a signed command.
//
// Four header characters give the byte count N, least significant nibble first, each as '0' + nibble
// (so 10..15 appear as ':' ';' '<' '=' '>' '?'). Groups of four characters follow, each giving three
// bytes in the uuencode bit layout, until N bytes are produced. Characters that would be awkward inside
// a quoted script string are written as letters: 'l' stands for '\'', 'm' for '"', 'n' for '#' and
// 'o' for '\\'; so those four letters never stand for themselves.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace clientlink {

// Largest byte count the four-nibble header can express.
inline constexpr std::size_t kMaxSignatureTextBytes = 0xFFFF;

// The bytes the text stands for, or nothing when the header is malformed or claims more bytes than
// the groups give (or than the text has characters, the decoder's own buffer size).
std::optional<std::vector<std::uint8_t>> DecodeSignatureText(std::string_view text);

// The text form of `bytes` (at most kMaxSignatureTextBytes). Value 0 is written as '`', never as a space.
std::string EncodeSignatureText(std::span<const std::uint8_t> bytes);

}  // namespace clientlink
