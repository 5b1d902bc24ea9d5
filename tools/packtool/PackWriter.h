#pragma once
// Makes a content pack from a folder tree: the compound file, its zlib body, the author's signature and
// the header block in front.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <openssl/evp.h>

namespace packtool {

// A folder, file, compound-file or key problem; the message says which and why.
class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The compound file for a folder tree. Root files named like the room backup texts ("GUID", "RoomName",
// "ROMForBackup", "Mature") and every file inside "FurnData" become plain text streams; other files
// become element streams carrying their name. Folders at the root become storages; deeper folders only
// add a backslash-separated directory part to the element names inside them.
std::vector<std::uint8_t> BuildCompoundFile(const std::string& folder);

struct PackOptions {
  std::string author;
  std::string authorInfo;
  const EVP_PKEY* signingKey = nullptr;  // none: an unsigned pack
  std::optional<std::uint32_t> headerLength;  // pads the header block to this length
};

// The whole pack file for a compound file.
std::vector<std::uint8_t> MakePack(const std::vector<std::uint8_t>& compoundFile, const PackOptions& options);

// zlib format (header, deflate, Adler-32), best compression.
std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& bytes);

}  // namespace packtool
