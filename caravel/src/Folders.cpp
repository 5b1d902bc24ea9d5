#include "Folders.h"

#include <windows.h>

namespace caravel {

void CreateFolderPath(const std::string& path) {
  std::string full = path;
  if (full.empty()) return;
  if (full.back() != '\\' && full.back() != '/') full += '\\';
  for (std::size_t at = 0; at < full.size(); ++at) {
    if (full[at] != '\\' && full[at] != '/') continue;
    const std::string prefix = full.substr(0, at);
    if (prefix.empty() || prefix.back() == ':') continue;
    CreateDirectoryA(prefix.c_str(), nullptr);
  }
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace caravel
