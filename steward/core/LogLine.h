#pragma once
// The update log formats each line into a 512-byte buffer; longer lines are cut to fit.
#include <cstddef>
#include <functional>
#include <string>

namespace steward {

inline constexpr std::size_t kLogLineBufferBytes = 512;

// printf-style; at most kLogLineBufferBytes - 1 characters.
// Receives finished update log lines.
using LogSink = std::function<void(const std::string& line)>;

std::string FormatLogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace steward
