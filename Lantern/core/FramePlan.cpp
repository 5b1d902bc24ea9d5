#include "FramePlan.h"

namespace lantern {

FramePlan PlanFrame(std::uint32_t flags, bool reflecting, std::uint32_t shadowFlags, bool stencilAvailable) {
  using namespace frame_flags;
  const auto off = [flags](std::uint32_t bit) { return (flags & bit) != 0; };
  FramePlan plan{};
  plan.clearColour = off(kClearToKeyColour) ? kKeyColour : kBackgroundColour;
  plan.boxCursor = !reflecting;
  plan.mirrors = !reflecting && !off(kSkipMirrorsAndShadows);
  plan.roomPolygons = !off(kSkipRoomPolygons);
  plan.actorsAndChunks = !off(kSkipActorsAndChunks);
  plan.allSubParts = reflecting;
  plan.groupsAndFurniture = !off(kSkipGroupsAndFurniture);
  plan.shadowPass = !off(kSkipShadows) && !off(kSkipMirrorsAndShadows) &&
                    (shadowFlags & (shadow_flags::kPlanarShadows | shadow_flags::kShadowPass)) != 0;
  plan.shadowStencil = plan.shadowPass && !reflecting && stencilAvailable;
  plan.planarShadows = plan.shadowPass && (shadowFlags & shadow_flags::kPlanarShadows) != 0;
  plan.secondKindGroups = !off(kSkipSecondKindGroups);
  plan.messageLines = !reflecting && !off(kSkipMessageLines);
  plan.bubbleTexts = !off(kSkipBubbleTexts);
  plan.otherTexts = !off(kSkipOtherTexts);
  plan.speechBubbles = plan.bubbleTexts && !reflecting;
  plan.textLines = !reflecting;
  plan.sprites = !off(kSkipSprites);
  return plan;
}

bool DrawsText(const FramePlan& plan, int font) { return font == kBubbleFont ? plan.bubbleTexts : plan.otherTexts; }

}  // namespace lantern
