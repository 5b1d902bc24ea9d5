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

// The caller's format with every "%p" conversion made "%08X" ("%%" left alone): the run identifier at
// the start of almost every line shows as 8 upper-case hexadecimal digits, whatever the C runtime makes
// of pointers. The identifier is then passed as a 32-bit number.
std::string WithRunIdDigits(std::string_view format);

}  // namespace caravel
