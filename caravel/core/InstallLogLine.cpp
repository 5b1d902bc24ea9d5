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

std::string WithRunIdDigits(std::string_view format) {
  std::string out;
  for (std::size_t at = 0; at < format.size(); ++at) {
    if (format[at] == '%' && at + 1 < format.size() && (format[at + 1] == '%' || format[at + 1] == 'p')) {
      out += format[at + 1] == 'p' ? "%08X" : "%%";
      ++at;
    } else {
      out += format[at];
    }
  }
  return out;
}

}  // namespace caravel
