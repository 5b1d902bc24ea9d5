// The view frustum in world space and the classification of an axis-aligned box against it.
#pragma once

#include <array>

#include <d3dx8/Math.h>

#include "lantern/Records.h"

namespace lantern {

// Eight corners (x, y, depth of the clip box: 0 (-1,-1,0), 1 (1,-1,0), 2 (-1,1,0), 3 (1,1,0), then the
// same at depth 1) and six planes facing outwards: near, far, left, right, top, bottom.
struct Frustum {
  std::array<d3dx::Vector3, 8> corners{};
  std::array<d3dx::Plane, 6> planes{};
};

// Corners mapped through the inverse of view x projection.
Frustum FrustumFromViewProjection(const d3dx::Matrix& viewProjection);

enum class BoxClass {
  Inside = 1,             // a corner lies inside every frustum plane
  Outside = 2,            // all corners lie outside one common plane
  InsideAfterEdges = 3,   // an edge crosses a face, or the box holds the frustum
  OutsideAfterEdges = 4,  // no crossing and the frustum is not inside the box
};

// A point is outside a plane when a*x + b*y + c*z + d > 0.
bool IsOutside(const d3dx::Plane& plane, const d3dx::Vector3& point);

// Zero-thickness axes get 10 units of depth so that flat boxes (floors, walls) can be classified.
void WidenFlatBox(Box& box);

BoxClass ClassifyBox(const Frustum& frustum, const Box& box);

constexpr bool IsVisible(BoxClass c) { return c == BoxClass::Inside || c == BoxClass::InsideAfterEdges; }

}  // namespace lantern
