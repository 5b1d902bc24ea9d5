#pragma once
// The value stored per trusted author: the author name encrypted with this host's key, so a store copied
// to another host (or kept across a host key change) no longer matches.
#include <array>
#include <cstdint>
#include <string_view>

namespace caravel {

inline constexpr std::size_t kAuthorTokenBytes = 64;
using AuthorToken = std::array<std::uint8_t, kAuthorTokenBytes>;

// Host key used when the "HostID" setting is missing or empty.
inline constexpr std::string_view kDefaultHostKey = "GmkqjZksfsKhqykzqYkd9325";

// Blowfish ECB over the name, each block as two little-endian words, the last block zero-filled; the
// encrypted blocks fill the token from its start, the rest stays zero. An empty host key means the
// default one. Names longer than 64 bytes are cut to 64 (the pack header never carries longer ones).
AuthorToken MakeAuthorToken(std::string_view author, std::string_view hostKey);

}  // namespace caravel
