#include "ProgressText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace steward {
namespace {

int SaturatedInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

std::string ThousandsText(std::int64_t value, char separator) {
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string reversed;
  int digits = 0;
  do {
    if (digits > 0 && digits % 3 == 0 && separator != '\0') reversed += separator;
    reversed += static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++digits;
  } while (magnitude > 0);
  if (value < 0) reversed += '-';
  return std::string(reversed.rbegin(), reversed.rend());
}

RemainingTime EstimateRemaining(std::int64_t elapsedMs, std::int64_t received, std::int64_t remaining) {
  RemainingTime t;
  if (received <= 0) return t;
  const int seconds = SaturatedInt(static_cast<double>(elapsedMs) / static_cast<double>(received) *
                                   static_cast<double>(remaining) * 0.001);
  if (seconds <= 0) return t;
  t.hours = seconds / 3600;
  t.minutes = seconds % 3600 / 60;
  t.seconds = seconds % 60;
  return t;
}

ProgressDisplay DescribeProgress(std::int64_t present, std::int64_t received, std::int64_t expected,
                                 std::int64_t elapsedMs, char separator) {
  ProgressDisplay d;
  const std::int64_t have = present + received;
  d.bytesLine = ThousandsText(have, separator) + " bytes of " + ThousandsText(expected, separator);
  if (d.bytesLine.size() > 255) d.bytesLine.resize(255);
  const RemainingTime t = EstimateRemaining(elapsedMs, received, std::llabs(expected - have));
  char line[64];
  std::snprintf(line, sizeof line, "Remaining: %02d:%02d:%02d", t.hours, t.minutes, t.seconds);
  d.remainingLine = line;
  d.percent = expected == 0 ? 100 : SaturatedInt(static_cast<double>(have) / static_cast<double>(expected) * 100.0);
  return d;
}

}  // namespace steward
