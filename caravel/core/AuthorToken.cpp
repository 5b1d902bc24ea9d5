#include "AuthorToken.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "Blowfish.h"
#include "LittleEndian.h"

namespace caravel {

AuthorToken MakeAuthorToken(std::string_view author, std::string_view hostKey) {
  if (hostKey.empty()) hostKey = kDefaultHostKey;
  const Blowfish cipher(std::span(reinterpret_cast<const std::uint8_t*>(hostKey.data()), hostKey.size()));
  AuthorToken token{};
  const std::size_t length = std::min(author.size(), kAuthorTokenBytes);
  std::memcpy(token.data(), author.data(), length);
  for (std::size_t at = 0; at < length; at += 8) {
    std::uint32_t left = LoadLittle(&token[at]);
    std::uint32_t right = LoadLittle(&token[at + 4]);
    cipher.Encrypt(left, right);
    StoreLittle(left, &token[at]);
    StoreLittle(right, &token[at + 4]);
  }
  return token;
}

}  // namespace caravel
