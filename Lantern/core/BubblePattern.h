// The 128 x 128 pattern the speech bubbles are drawn with: a translucent white square whose corners
// are rounded off with radius 0.25 (a cross of half-width 0.25 plus four discs), clear outside.
#pragma once

namespace lantern {

struct Colour4 {
  float r;
  float g;
  float b;
  float a;
};

// (u, v) is a texel centre in 0..1.
Colour4 BubblePattern(float u, float v);

}  // namespace lantern
