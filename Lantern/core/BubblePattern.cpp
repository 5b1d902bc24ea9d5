#include "BubblePattern.h"

#include <cmath>

namespace lantern {

Colour4 BubblePattern(float u, float v) {
  const float a = u - 0.5f;
  const float b = v - 0.5f;
  const float a2 = a < 0 ? a + 0.25f : a - 0.25f;
  const float b2 = b < 0 ? b + 0.25f : b - 0.25f;
  if (std::fabs(a) < 0.25f || std::fabs(b) < 0.25f || a2 * a2 + b2 * b2 < 0.0625f) return {1, 1, 1, 0.7f};
  return {0, 0, 0, 0};
}

}  // namespace lantern
