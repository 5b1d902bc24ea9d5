#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "FramePlan.h"

namespace lantern {
namespace {

// The layers of a plan as letters, so that a row of the table reads at a glance:
// C cursor, M mirrors, R room polygons, A actors and chunks, G groups and furniture, S shadow pass,
// T shadow stencil, P planar shadows, K second-kind groups, L message lines, B bubble texts,
// O other texts, U speech bubbles, X text lines, Z sprites; V every sub-part.
std::string Layers(const FramePlan& p) {
  std::string s;
  const std::pair<bool, char> layers[] = {
      {p.boxCursor, 'C'},  {p.mirrors, 'M'},          {p.roomPolygons, 'R'},     {p.actorsAndChunks, 'A'},
      {p.allSubParts, 'V'}, {p.groupsAndFurniture, 'G'}, {p.shadowPass, 'S'},     {p.shadowStencil, 'T'},
      {p.planarShadows, 'P'}, {p.secondKindGroups, 'K'}, {p.messageLines, 'L'},  {p.bubbleTexts, 'B'},
      {p.otherTexts, 'O'}, {p.speechBubbles, 'U'},     {p.textLines, 'X'},        {p.sprites, 'Z'}};
  for (auto [on, letter] : layers) {
    if (on) s += letter;
  }
  return s;
}

TEST(FramePlan, EachFlagSwitchesItsLayer) {
  struct Case {
    std::uint32_t flags;
    bool reflecting;
    std::uint32_t shadowFlags;
    bool stencil;
    const char* want;
  };
  const Case cases[] = {
      {0, false, 3, true, "CMRAGSTPKLBOUXZ"},
      {0x1, false, 3, true, "CMAGSTPKLBOUXZ"},
      {0x2, false, 3, true, "CMRASTPKLBOUXZ"},
      {0x4, false, 3, true, "CMRAGSTPLBOUXZ"},
      {0x8, false, 3, true, "CMRAGSTPKBOUXZ"},
      {0x10, false, 3, true, "CMRAGSTPKLOXZ"},
      {0x20, false, 3, true, "CMRAGSTPKLBUXZ"},
      {0x40, false, 3, true, "CMRAGSTPKLBOUX"},
      {0x80, false, 3, true, "CMRAGKLBOUXZ"},
      {0x100, false, 3, true, "CMRGSTPKLBOUXZ"},
      {0x200, false, 3, true, "CMRAGSTPKLBOUXZ"},
      {0x10000000, false, 3, true, "CRAGKLBOUXZ"},
      {0xFFFFFFFF, false, 3, true, "CX"},
      // Reflections: no cursor, mirrors, stencil, message lines, bubbles or text lines; every sub-part.
      {0, true, 3, true, "RAVGSPKBOZ"},
      // Shadow switches and the stencil.
      {0, false, 1, true, "CMRAGSTPKLBOUXZ"},
      {0, false, 2, true, "CMRAGSTKLBOUXZ"},
      {0, false, 0, true, "CMRAGKLBOUXZ"},
      {0, false, 3, false, "CMRAGSPKLBOUXZ"},
  };
  for (const Case& c : cases) {
    const FramePlan plan = PlanFrame(c.flags, c.reflecting, c.shadowFlags, c.stencil);
    EXPECT_EQ(Layers(plan), c.want) << std::hex << c.flags << " reflecting " << c.reflecting << " shadows "
                                    << c.shadowFlags << " stencil " << c.stencil;
  }
}

TEST(FramePlan, ClearColourAndTextFonts) {
  EXPECT_EQ(PlanFrame(0, false, 3, true).clearColour, 0xFF000041u);
  EXPECT_EQ(PlanFrame(0x200, false, 3, true).clearColour, 0xFFFF00FFu);
  const FramePlan noBubbles = PlanFrame(0x10, false, 3, true);
  EXPECT_FALSE(DrawsText(noBubbles, 1));
  EXPECT_TRUE(DrawsText(noBubbles, 0));
  EXPECT_TRUE(DrawsText(noBubbles, 2));
  const FramePlan noOthers = PlanFrame(0x20, false, 3, true);
  EXPECT_TRUE(DrawsText(noOthers, 1));
  EXPECT_FALSE(DrawsText(noOthers, 0));
  EXPECT_FALSE(DrawsText(noOthers, 2));
}

}  // namespace
}  // namespace lantern
