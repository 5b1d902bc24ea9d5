#include <gtest/gtest.h>

#include "ProgressText.h"
#include "SkinGeometry.h"

namespace steward {
namespace {

TEST(ThousandsText, GroupsByThrees) {
  const std::tuple<std::int64_t, char, const char*> cases[] = {
      {0, ',', "0"},          {123, ',', "123"},         {1234, ',', "1,234"},
      {123456, ',', "123,456"}, {1234567, ',', "1,234,567"}, {1234567, '.', "1.234.567"},
      {1234567, '\0', "1234567"}, {-1234, ',', "-1,234"},    {2147483647, ' ', "2 147 483 647"},
  };
  for (const auto& [value, sep, text] : cases) EXPECT_EQ(ThousandsText(value, sep), text) << value;
}

TEST(EstimateRemaining, ScalesElapsedTimeByWhatIsLeft) {
  struct Case {
    std::int64_t elapsed, received, remaining;
    int h, m, s;
  };
  const Case cases[] = {
      {1000, 1000, 3000, 0, 0, 3},        // 1 ms per byte, 3000 left
      {1000, 100, 372600, 1, 2, 6},       // 3726 s
      {10, 1000, 50, 0, 0, 0},            // under a second
      {5000, 0, 100, 0, 0, 0},            // nothing received yet
      {1000, 1, 2000000000, 555555, 33, 20},
      {100000, 1, 2000000000, 596523, 14, 7},  // saturates instead of overflowing
  };
  for (const auto& c : cases) {
    const RemainingTime t = EstimateRemaining(c.elapsed, c.received, c.remaining);
    EXPECT_EQ(t.hours, c.h) << c.remaining;
    EXPECT_EQ(t.minutes, c.m) << c.remaining;
    EXPECT_EQ(t.seconds, c.s) << c.remaining;
  }
}

TEST(DescribeProgress, WritesBothLinesAndThePercent) {
  const ProgressDisplay d = DescribeProgress(10000, 2345, 50000, 2000, ',');
  EXPECT_EQ(d.bytesLine, "12,345 bytes of 50,000");
  EXPECT_EQ(d.remainingLine, "Remaining: 00:00:32");  // 2000 / 2345 x 37655 ms
  EXPECT_EQ(d.percent, 24);
  EXPECT_EQ(DescribeProgress(0, 70, 50, 1, ',').percent, 140);  // clamped by the window, not here
  EXPECT_EQ(DescribeProgress(0, 0, 0, 1, ',').percent, 100);
}

TEST(SkinGeometry, PiecesMoveTowardEachOther) {
  const std::pair<int, int> cases[] = {{0, 0}, {20, 14}, {10, 7}, {30, 21}, {50, 35}, {99, 69}, {100, 70}};
  for (const auto& [v, a] : cases) EXPECT_EQ(skin::PieceOffset(v), a) << v;
  EXPECT_EQ(176 - skin::PieceOffset(99), 107);
  EXPECT_EQ(skin::ClampProgress(-5), 0);
  EXPECT_EQ(skin::ClampProgress(250), 100);
  EXPECT_EQ(skin::ClampProgress(42), 42);
}

}  // namespace
}  // namespace steward
