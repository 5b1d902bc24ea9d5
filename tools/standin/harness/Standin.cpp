#include "Standin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "clientlink/RegistryNames.h"

namespace standin {
namespace {

constexpr const char* kRoles[] = {"basic", "advanced", "communicator", "responder", "dead"};

int RoleIndex(const char* role) {
  for (int i = 0; i < 5; ++i) {
    if (std::strcmp(kRoles[i], role) == 0) return i;
  }
  return -1;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string BesideThisProgram(const char* fileName) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  folder.erase(folder.find_last_of("\\/") + 1);
  return folder + fileName;
}

std::string UniqueTempPath(const char* stem) {
  static LONG counter = 0;
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  char name[MAX_PATH + 64];
  std::snprintf(name, sizeof name, "%s%s-%lu-%ld-%lu", folder, stem, GetCurrentProcessId(),
                InterlockedIncrement(&counter), GetTickCount());
  return name;
}

std::string ReadWholeFile(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {};
  std::string text;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

StandinProcess::StandinProcess(const std::string& options)
    : readyPath_(UniqueTempPath("standin-ready")), journalPath_(UniqueTempPath("standin-journal")) {
  std::string commandLine = "\"" + BesideThisProgram("standin.exe") + "\" " + options + " --ready \"" +
                            readyPath_ + "\" --journal \"" + journalPath_ + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
  mutableLine.push_back('\0');
  if (CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    WaitReady();
  }
}

StandinProcess::StandinProcess(std::string readyPath, std::string journalPath)
    : readyPath_(std::move(readyPath)), journalPath_(std::move(journalPath)) {}

StandinProcess::~StandinProcess() {
  Quit();
  DeleteFileA(readyPath_.c_str());
  DeleteFileA(journalPath_.c_str());
}

bool StandinProcess::WaitReady(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    const std::vector<std::string> lines = Lines(ReadWholeFile(readyPath_));
    if (!lines.empty()) {
      for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = line.substr(0, equals);
        const unsigned long value = std::strtoul(line.c_str() + equals + 1, nullptr, 10);
        if (name == "pid") pid_ = value;
        else if (int index = RoleIndex(name.c_str()); index >= 0) windows_[index] = reinterpret_cast<HWND>(value);
      }
      if (!process_ && pid_) process_ = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, pid_);
      return pid_ != 0;
    }
    if (process_ && WaitForSingleObject(process_, 0) == WAIT_OBJECT_0) return false;
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(20);
  }
}

HWND StandinProcess::window(const char* role) const {
  const int index = RoleIndex(role);
  return index < 0 ? nullptr : windows_[index];
}

std::vector<JournalEntry> StandinProcess::Journal() const {
  std::vector<JournalEntry> entries;
  for (const std::string& line : Lines(ReadWholeFile(journalPath_))) {
    JournalEntry entry;
    char window[32] = {};
    unsigned message = 0, wParam = 0, lParam = 0;
    int consumed = 0;
    if (std::sscanf(line.c_str(), "%31s 0x%x 0x%x 0x%x%n", window, &message, &wParam, &lParam, &consumed) != 4) continue;
    entry.window = window;
    entry.message = message;
    entry.wParam = wParam;
    entry.lParam = static_cast<LPARAM>(lParam);
    if (static_cast<std::size_t>(consumed) < line.size()) entry.field = line.substr(consumed + 1);
    entries.push_back(entry);
  }
  return entries;
}

std::vector<JournalEntry> StandinProcess::Received(UINT message) const {
  std::vector<JournalEntry> matching;
  for (const JournalEntry& entry : Journal()) {
    if (entry.message == message) matching.push_back(entry);
  }
  return matching;
}

bool StandinProcess::Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

DWORD StandinProcess::Quit(DWORD waitMs) {
  if (!process_) return 0;
  if (Running()) {
    for (HWND w : windows_) {
      if (w && IsWindow(w)) {
        PostMessageA(w, WM_QUIT, 0, 0);
        break;
      }
    }
    if (WaitForSingleObject(process_, waitMs) != WAIT_OBJECT_0) {
      TerminateProcess(process_, 99);
      WaitForSingleObject(process_, 5000);
    }
  }
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  CloseHandle(process_);
  process_ = nullptr;
  return code;
}

void SetRegistryText(const char* key, const char* name, const std::string& text) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>(text.size() + 1));
  RegCloseKey(handle);
}

void DeleteRegistryValue(const char* key, const char* name) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &handle) != ERROR_SUCCESS) return;
  RegDeleteValueA(handle, name);
  RegCloseKey(handle);
}

void ClearClientValues() {
  using namespace clientlink;
  DeleteRegistryValue(kSelectionsKey, kBasicWindowValue);
  DeleteRegistryValue(kSelectionsKey, kAdvancedWindowValue);
  DeleteRegistryValue(kCommunicatorSelectionsKey, kCommunicatorWindowValue);
  DeleteRegistryValue(kDirectoriesKey, kBasicExeValue);
  DeleteRegistryValue(kDirectoriesKey, kAdvancedExeValue);
}

}  // namespace standin
