#pragma once
// What the NudgeCom2 tests share: COM set-up, owned BSTRs and interface pointers, the registered
// object, and driving the TARGET menu the way a user does.
#include <windows.h>
#include <oleauto.h>

#include <optional>
#include <string>

#include "NudgeCom2.h"

namespace nudgetest {

// COM for the test thread (apartment-threaded, as scripts are).
class ComApartment {
 public:
  ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~ComApartment() { CoUninitialize(); }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
};

template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() { Reset(); }
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  T** out() {
    Reset();
    return &p_;
  }
  void** outVoid() { return reinterpret_cast<void**>(out()); }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(const wchar_t* text) : b_(SysAllocString(text)) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(b_); }
  BSTR* out() {
    SysFreeString(b_);
    b_ = nullptr;
    return &b_;
  }
  BSTR get() const { return b_; }
  bool null() const { return b_ == nullptr; }
  std::wstring text() const { return b_ ? std::wstring(b_, SysStringLen(b_)) : std::wstring(); }

 private:
  BSTR b_ = nullptr;
};

// NudgeCom2.NudgeComand2 created through its registration, as a C++ caller does.
HRESULT CreateNudge(ComRef<INudgeCommand2>& nudge);

// The DLL the build made, beside the test programs.
std::string NudgeDllPath();

// Runs a program to its end with no window and stdout/stderr into a file; its exit code and output.
struct ProcessResult {
  DWORD exitCode = 0xFFFFFFFF;
  std::string output;
};
ProcessResult RunProgram(const std::string& commandLine, const std::string& folder = {});

// A program started in the background, its output collected into a file; ended with Finish().
class BackgroundProgram {
 public:
  BackgroundProgram(const std::string& commandLine, const std::string& folder);
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;
  DWORD pid() const { return pid_; }
  // Waits for the end (terminating the program after `waitMs`) and returns what it wrote.
  ProcessResult Finish(DWORD waitMs = 60000);

 private:
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
  std::string outputPath_;
};

// The TARGET menu as the user sees it: a popup menu window of the process that shows it.
enum class MenuChoice { Basic, Advanced, Dismiss };
// Puts the cursor where the menu will open (TrackPopupMenu opens it at the cursor).
void ParkCursor();
// Waits for the popup menu of process `pid` and clicks the item, or beside the menu to dismiss it.
// False when no menu appeared or the click did not close it.
bool AnswerTargetMenu(DWORD pid, MenuChoice choice, DWORD timeoutMs = 30000);

}  // namespace nudgetest
