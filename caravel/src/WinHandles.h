#pragma once
// Small owners for the Win32 handles the installer opens, so every path closes what it opened.
#include <windows.h>
#include <wininet.h>

#include <string>
#include <utility>

namespace caravel {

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

  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  void Close() {
    if (valid()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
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

class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  ~InternetHandle() {
    if (handle_) InternetCloseHandle(handle_);
  }
  HINTERNET get() const { return handle_; }

 private:
  HINTERNET handle_;
};

// A file that is deleted when it goes out of scope unless kept: output that must not stay half-written.
class PendingFile {
 public:
  explicit PendingFile(std::string path) : path_(std::move(path)) {}
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() {
    if (!kept_ && !path_.empty()) DeleteFileA(path_.c_str());
  }
  const std::string& path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

}  // namespace caravel
