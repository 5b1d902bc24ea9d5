#pragma once
// The two progress lines of a running download and its progress value.
#include <cstdint>
#include <string>

namespace steward {

// Digits grouped by threes from the right with `separator`; a NUL separator groups nothing.
std::string ThousandsText(std::int64_t value, char separator);

struct RemainingTime {
  int hours = 0, minutes = 0, seconds = 0;
};

// Time still needed at the rate so far: elapsed / received x remaining, in whole seconds.
RemainingTime EstimateRemaining(std::int64_t elapsedMs, std::int64_t received, std::int64_t remaining);

struct ProgressDisplay {
  std::string bytesLine;      // "1,234 bytes of 5,678"
  std::string remainingLine;  // "Remaining: 00:01:02"
  int percent = 0;            // not yet clamped to 0..100
};

// `present` bytes were there before the request, `received` came in it, `expected` is the file's size.
ProgressDisplay DescribeProgress(std::int64_t present, std::int64_t received, std::int64_t expected,
                                 std::int64_t elapsedMs, char separator);

}  // namespace steward
