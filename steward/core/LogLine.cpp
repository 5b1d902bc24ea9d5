#include "LogLine.h"

#include <cstdarg>
#include <cstdio>

namespace steward {

std::string FormatLogLine(const char* format, ...) {
  char buffer[kLogLineBufferBytes];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return {};
  return std::string(buffer);
}

}  // namespace steward
