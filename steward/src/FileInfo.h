#pragma once
// Sizes of files on disk.
#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace steward {

// Nothing when the path does not name an existing file.
inline std::optional<std::int64_t> FileSizeOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
  return (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace steward
