#include <gtest/gtest.h>

#include "VertexRing.h"

namespace lantern {
namespace {

TEST(VertexRing, RequestsInOrder) {
  struct Step {
    const char* what;
    bool restart;  // a cleared frame before this request
    std::uint32_t n;
    bool wantOk;
    std::uint32_t wantStart, wantFlags, wantPosition;
  };
  // One buffer of 10 vertices; each row runs after the previous one.
  const Step steps[] = {
      {"new buffer starts with a discard", false, 4, true, 0, 0x2800, 4},
      {"appends behind the last range", false, 3, true, 4, 0x1800, 7},
      {"one short of the end still appends", false, 2, true, 7, 0x1800, 9},
      {"reaching the end starts again", false, 1, true, 0, 0x2800, 1},
      {"more than the buffer holds fails", false, 11, false, 0, 0, 1},
      {"the failure changed nothing", false, 2, true, 1, 0x1800, 3},
      {"nothing asked for fails", false, 0, false, 0, 0, 3},
      {"a cleared frame starts again", true, 2, true, 0, 0x2800, 2},
      {"and then appends", false, 2, true, 2, 0x1800, 4},
      {"the whole buffer at once", false, 10, true, 0, 0x2800, 10},
      {"after a full buffer", false, 1, true, 0, 0x2800, 1},
  };
  VertexRing ring(10);
  for (const Step& s : steps) {
    if (s.restart) ring.MarkRestart();
    const auto range = ring.Plan(s.n);
    ASSERT_EQ(range.has_value(), s.wantOk) << s.what;
    if (range) {
      EXPECT_EQ(range->start, s.wantStart) << s.what;
      EXPECT_EQ(range->count, s.n) << s.what;
      EXPECT_EQ(range->lockFlags, s.wantFlags) << s.what;
      ring.Commit(*range);
    }
    EXPECT_EQ(ring.Position(), s.wantPosition) << s.what;
  }
}

TEST(VertexRing, BufferWithoutVerticesRefusesEverything) {
  VertexRing ring(0);
  EXPECT_FALSE(ring.Plan(1));
  EXPECT_FALSE(ring.Plan(0xFFFFFFFF));
}

TEST(VertexRing, HugeRequestsDoNotWrapRound) {
  VertexRing ring(0xFFFFFFF0);
  ring.Commit(*ring.Plan(0xFFFFFF00));
  const auto range = ring.Plan(0x100);  // position + n would pass 2^32
  ASSERT_TRUE(range);
  EXPECT_EQ(range->start, 0u);
  EXPECT_EQ(range->lockFlags, kRingRestartLock);
}

}  // namespace
}  // namespace lantern
