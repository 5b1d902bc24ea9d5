#include "InstallLog.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "InstallLogLine.h"
#include "Settings.h"

namespace caravel {
namespace {

constexpr char kLogName[] = "L2Install.Log";
constexpr DWORD kRetryMs = 200;
constexpr DWORD kGiveUpMs = 3000;

std::string& LogPath() {
  static std::string path;
  return path;
}

HANDLE OpenLogWithRetries(const std::string& path, DWORD start) {
  for (;;) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    if (GetLastError() != ERROR_ACCESS_DENIED && GetLastError() != ERROR_SHARING_VIOLATION) return file;
    if (GetTickCount() - start > kGiveUpMs) return file;
    Sleep(kRetryMs);
  }
}

}  // namespace

void ForgetLogPath() { LogPath().clear(); }

void WriteLog(const char* format, ...) {
  try {
    if (LogPath().empty()) {
      const std::string folder = ReadSettingText(kDirectoriesKey, "PathName");
      // A path that does not fit is no place for the log: cut short, it would name another file.
      if (folder.empty() || folder.size() + sizeof kLogName - 1 > MAX_PATH) return;
      LogPath() = folder + kLogName;
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    const DWORD start = GetTickCount();

    char message[kMaxLogMessageChars + 1];
    va_list args;
    va_start(args, format);
    static_assert(sizeof(void*) == sizeof(unsigned), "the run identifier is printed as a 32-bit number");
    std::vsnprintf(message, sizeof message, WithRunIdDigits(format).c_str(), args);
    va_end(args);
    const std::string line = FormatLogLine({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond},
                                           message);

    HANDLE file = OpenLogWithRetries(LogPath(), start);
    if (file == INVALID_HANDLE_VALUE) return;
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
  } catch (...) {
    // Logging never disturbs the run.
  }
}

}  // namespace caravel
