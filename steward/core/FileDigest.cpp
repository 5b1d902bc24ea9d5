#include "FileDigest.h"

#include <cstdio>
#include <memory>

#include "DigestText.h"
#include "Md5.h"

namespace steward {

std::optional<std::string> DigestTextOfFile(const std::string& path) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  Md5 md5;
  std::uint8_t block[1024];
  for (;;) {
    const std::size_t n = std::fread(block, 1, sizeof block, file.get());
    md5.Update({block, n});
    if (n < sizeof block) break;
  }
  if (std::ferror(file.get())) return std::nullopt;
  return DigestText(md5.Finish());
}

}  // namespace steward
