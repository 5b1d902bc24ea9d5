#include "InstallLogLine.h"

#include <cstdio>

namespace caravel {

std::string FormatLogLine(const LogTime& t, std::string_view message) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  std::string line(stamp);
  line.append(message.substr(0, kMaxLogMessageChars));
  return line;
}

std::string RunIdText(std::uintptr_t runId) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(runId));
  return text;
}

}  // namespace caravel
