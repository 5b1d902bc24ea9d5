#include "BubblePattern.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

TEST(BubblePattern, RoundedSquareIsTranslucentWhiteCornersClear) {
  struct Case {
    float u, v;
    bool filled;
  };
  const Case cases[] = {
      {0.5f, 0.5f, true},     // middle
      {0.3f, 0.02f, true},    // top edge, between the rounded corners
      {0.02f, 0.6f, true},    // left edge
      {0.1f, 0.1f, true},     // inside the rounding of a corner
      {0.02f, 0.02f, false},  // cut-off corners
      {0.98f, 0.98f, false},
      {0.05f, 0.95f, false},
  };
  for (const Case& c : cases) {
    const Colour4 t = BubblePattern(c.u, c.v);
    const Colour4 want = c.filled ? Colour4{1, 1, 1, 0.7f} : Colour4{0, 0, 0, 0};
    EXPECT_EQ(t.r, want.r) << c.u << "," << c.v;
    EXPECT_EQ(t.b, want.b) << c.u << "," << c.v;
    EXPECT_FLOAT_EQ(t.a, want.a) << c.u << "," << c.v;
  }
}

}  // namespace
}  // namespace lantern
