#pragma once
// The digest text of a file on disk, read in 1024-byte blocks.
#include <optional>
#include <string>

namespace steward {

// Nothing when the file cannot be opened or read.
std::optional<std::string> DigestTextOfFile(const std::string& path);

}  // namespace steward
