#pragma once
// Small owners for the Win32 file handles and registry keys the components open, so every path
// closes what it opened.
#include <windows.h>

#include <utility>

namespace clientlink {

class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(FileHandle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  ~FileHandle() { Close(); }

  // An existing file opened for reading, shared with other readers.
  static FileHandle OpenForReading(const char* path) {
    return FileHandle(
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  }

  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  void Close() {
    if (valid()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

  // The file's size, or -1 when it cannot be told.
  long long Size() const {
    LARGE_INTEGER size;
    return valid() && GetFileSizeEx(handle_, &size) ? size.QuadPart : -1;
  }

  // Reads until `count` bytes or the end; the number read, or -1 on error.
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

  bool WriteAll(const void* bytes, DWORD count) const {
    DWORD written = 0;
    return WriteFile(handle_, bytes, count, &written, nullptr) && written == count;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

class RegistryKey {
 public:
  RegistryKey() = default;
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey() { Close(); }

  bool Open(HKEY root, const char* path, REGSAM access) {
    Close();
    if (RegOpenKeyExA(root, path, 0, access, &key_) == ERROR_SUCCESS) return true;
    key_ = nullptr;
    return false;
  }
  // Opens the key, creating it (with `keyClass`, may be null) when it does not exist yet.
  bool Create(HKEY root, const char* path, const char* keyClass, REGSAM access) {
    Close();
    if (RegCreateKeyExA(root, path, 0, const_cast<char*>(keyClass), REG_OPTION_NON_VOLATILE, access, nullptr, &key_,
                        nullptr) == ERROR_SUCCESS) {
      return true;
    }
    key_ = nullptr;
    return false;
  }
  HKEY get() const { return key_; }
  void Close() {
    if (key_) RegCloseKey(key_);
    key_ = nullptr;
  }

 private:
  HKEY key_ = nullptr;
};

}  // namespace clientlink
