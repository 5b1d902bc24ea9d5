#pragma once
#include <string>

namespace caravel {

// Creates every missing folder along `path` (a trailing backslash is assumed when the last character is
// neither "\" nor "/"); prefixes that end with ":" are drives and left alone.
void CreateFolderPath(const std::string& path);

bool IsFolder(const std::string& path);

}  // namespace caravel
