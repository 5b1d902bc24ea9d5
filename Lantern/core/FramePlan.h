// Which layers of a frame are drawn, from the flags given to Render, whether the pass draws the
// reflection in a mirror, the shadow switches and whether the device has a stencil buffer.
#pragma once

#include <cstdint>

namespace lantern {

namespace frame_flags {
constexpr std::uint32_t kSkipRoomPolygons = 0x00000001;
constexpr std::uint32_t kSkipGroupsAndFurniture = 0x00000002;
constexpr std::uint32_t kSkipSecondKindGroups = 0x00000004;
constexpr std::uint32_t kSkipMessageLines = 0x00000008;
constexpr std::uint32_t kSkipBubbleTexts = 0x00000010;  // texts in font 1
constexpr std::uint32_t kSkipOtherTexts = 0x00000020;
constexpr std::uint32_t kSkipSprites = 0x00000040;
constexpr std::uint32_t kSkipShadows = 0x00000080;
constexpr std::uint32_t kSkipActorsAndChunks = 0x00000100;
constexpr std::uint32_t kClearToKeyColour = 0x00000200;
constexpr std::uint32_t kSkipMirrorsAndShadows = 0x10000000;
}  // namespace frame_flags

namespace shadow_flags {
constexpr std::uint32_t kPlanarShadows = 1;
constexpr std::uint32_t kShadowPass = 2;  // alone: the shadow step runs without planar shadows
constexpr std::uint32_t kDefault = kPlanarShadows | kShadowPass;
}  // namespace shadow_flags

constexpr std::uint32_t kBackgroundColour = 0xFF000041;
constexpr std::uint32_t kKeyColour = 0xFFFF00FF;
constexpr int kBubbleFont = 1;

struct FramePlan {
  std::uint32_t clearColour;
  bool boxCursor;       // when one is shown
  bool mirrors;
  bool roomPolygons;
  bool actorsAndChunks;
  bool allSubParts;     // every sub-part, not only the visible ones
  bool groupsAndFurniture;
  bool shadowPass;
  bool shadowStencil;   // each pixel darkened at most once
  bool planarShadows;
  bool secondKindGroups;
  bool messageLines;
  bool bubbleTexts;
  bool otherTexts;
  bool speechBubbles;   // before each drawn bubble text
  bool textLines;       // of each drawn text
  bool sprites;         // when any exist
};

FramePlan PlanFrame(std::uint32_t flags, bool reflecting, std::uint32_t shadowFlags, bool stencilAvailable);

// Whether a text in `font` is drawn at all in this frame.
bool DrawsText(const FramePlan& plan, int font);

}  // namespace lantern
