#pragma once
// One line of the installer's shared log: local time stamp, then the message as formatted by the caller.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace caravel {

inline constexpr std::size_t kMaxLogMessageChars = 511;

struct LogTime {
  int year, month, day, hour, minute, second;
};

// "YYYY-MM-DD hh:mm:ss " followed by the message, cut at 511 characters.
std::string FormatLogLine(const LogTime& time, std::string_view message);

// The run identifier as printed at the start of almost every line: 8 upper-case hexadecimal digits.
std::string RunIdText(std::uintptr_t runId);

}  // namespace caravel
