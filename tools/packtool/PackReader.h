#pragma once
// Reads a content pack back: header fields, signature check, body inflation and the compound file's tree.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PackHeader.h"

namespace packtool {

struct PackContents {
  caravel::PackHeader header;
  std::string author;
  std::string authorInfo;
  std::vector<std::uint8_t> signature;
  std::vector<std::uint8_t> body;  // the compressed body as stored
};

// Throws PackError when the header is not one the installer accepts or the file ends inside it.
PackContents ReadPack(const std::vector<std::uint8_t>& file);

// zlib format; throws PackError on a damaged or truncated stream.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& body);

struct TreeEntry {
  int depth;                // 0 for the root's children
  std::string name;         // the entry's own name
  bool storage;
  std::uint64_t bytes;      // stream size
  std::optional<std::string> elementName;  // for element streams: the file name they carry
};

// Every storage and stream, depth first, each level in the order Wine's structured storage enumerates
// it (shorter names first, then by upper-case name), so the listing shows the installer's order.
std::vector<TreeEntry> ListTree(const std::vector<std::uint8_t>& compoundFile);

// Whether one name comes before another in that order.
bool CompoundOrderLess(const std::string& a, const std::string& b);

}  // namespace packtool
