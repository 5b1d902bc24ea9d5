#include "Journal.h"

#include <cstdio>

namespace standin {

bool AtomText(UINT_PTR value, std::string& text) {
  if (value < MAXINTATOM || value > 0xFFFF) return false;
  char buffer[MAX_PATH * 2];
  const UINT length = GlobalGetAtomNameA(static_cast<ATOM>(value), buffer, sizeof buffer);
  if (length == 0) return false;
  text.assign(buffer, length);
  return true;
}

void Journal::Message(const char* window, UINT message, WPARAM wParam, LPARAM lParam,
                      const std::string& extra) const {
  char head[128];
  std::snprintf(head, sizeof head, "%s 0x%04X 0x%08X 0x%08X", window, message, static_cast<unsigned>(wParam),
                static_cast<unsigned>(lParam));
  std::string line = head;
  if (!extra.empty()) line += " " + extra;
  Append(line + "\r\n");
}

void Journal::Append(const std::string& line) const {
  if (path_.empty()) return;
  HANDLE file = CreateFileA(path_.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace standin
