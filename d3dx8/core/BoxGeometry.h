// An axis-aligned box centred on the origin: four vertices of its own per side, so every side
// has a flat normal; triangles wound clockwise seen from outside.
#pragma once

#include <array>
#include <cstdint>

#include "d3dx8/Math.h"

namespace d3dx {

struct PositionNormal {
  Vector3 position, normal;
};
static_assert(sizeof(PositionNormal) == 24);

struct BoxGeometry {
  std::array<PositionNormal, 24> vertices;
  std::array<std::uint16_t, 36> indices;
};

BoxGeometry MakeBox(float width, float height, float depth);

}  // namespace d3dx
