#pragma once
// Owners only the installer needs: WinINet handles and files that must not stay half-written.
// File handles and registry keys come from clientlink.
#include <windows.h>
#include <wininet.h>

#include "clientlink/WinHandles.h"

#include <string>
#include <utility>

namespace caravel {

using clientlink::FileHandle;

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
