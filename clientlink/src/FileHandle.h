#pragma once
#include <windows.h>

namespace clientlink {

// Owns a file handle opened for reading; closes it on every path.
class FileHandle {
 public:
  explicit FileHandle(const char* path)
      : handle_(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr)) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (valid()) CloseHandle(handle_);
  }

  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

  // The file's size, or -1 when it cannot be told.
  long long Size() const {
    LARGE_INTEGER size;
    return valid() && GetFileSizeEx(handle_, &size) ? size.QuadPart : -1;
  }

  // Reads up to `count` bytes; the number read, or -1 on error.
  long Read(void* buffer, DWORD count) const {
    DWORD total = 0;
    while (total < count) {
      DWORD got = 0;
      if (!ReadFile(handle_, static_cast<char*>(buffer) + total, count - total, &got, nullptr)) return -1;
      if (got == 0) break;
      total += got;
    }
    return static_cast<long>(total);
  }

 private:
  HANDLE handle_;
};

}  // namespace clientlink
