#include "Frustum.h"

namespace lantern {
namespace {

using d3dx::Plane;
using d3dx::Vector3;

// Corner triples of the six planes, shared by frustum and box.
constexpr int kPlaneCorners[6][3] = {{0, 1, 2}, {6, 7, 5}, {2, 6, 4}, {7, 3, 5}, {2, 3, 6}, {1, 0, 4}};
// The twelve edges and six faces over the same corner numbering; face i lies in plane i.
constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {4, 5}, {6, 7},
                               {4, 6}, {5, 7}, {0, 4}, {2, 6}, {1, 5}, {3, 7}};
constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}, {2, 6, 7, 3}, {0, 4, 5, 1}};

using Corners = std::array<Vector3, 8>;
using Planes = std::array<Plane, 6>;

Planes PlanesFromCorners(const Corners& c) {
  Planes planes{};
  for (int i = 0; i < 6; ++i) {
    planes[i] = d3dx::PlaneFromPoints(c[kPlaneCorners[i][0]], c[kPlaneCorners[i][1]], c[kPlaneCorners[i][2]]);
  }
  return planes;
}

Corners BoxCorners(const Box& b) {
  return {Vector3{b.minX, b.minY, b.minZ}, Vector3{b.maxX, b.minY, b.minZ}, Vector3{b.minX, b.maxY, b.minZ},
          Vector3{b.maxX, b.maxY, b.minZ}, Vector3{b.minX, b.minY, b.maxZ}, Vector3{b.maxX, b.minY, b.maxZ},
          Vector3{b.minX, b.maxY, b.maxZ}, Vector3{b.maxX, b.maxY, b.maxZ}};
}

// Does the intersection point lie within the convex quadrilateral q (in plane p)?
bool InsideQuad(const Vector3& point, const Vector3 (&q)[4], const Plane& p) {
  const Vector3 normal{p.a, p.b, p.c};
  bool anyPositive = false;
  bool anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    const Vector3& from = q[i];
    const Vector3& to = q[(i + 1) % 4];
    const float side = d3dx::Vec3Dot(d3dx::Vec3Cross(to - from, point - from), normal);
    anyPositive |= side > 0;
    anyNegative |= side < 0;
  }
  return !(anyPositive && anyNegative);
}

bool EdgeCrossesFace(const Vector3& from, const Vector3& to, const Plane& plane, const Vector3 (&quad)[4]) {
  const float d0 = d3dx::PlaneDotCoord(plane, from);
  const float d1 = d3dx::PlaneDotCoord(plane, to);
  if ((d0 > 0 && d1 > 0) || (d0 < 0 && d1 < 0)) return false;
  if (d0 == d1) return false;  // the edge lies in the plane: no single meeting point
  const float t = d0 / (d0 - d1);
  const Vector3 hit = from + (to - from) * t;
  return InsideQuad(hit, quad, plane);
}

bool AnyEdgeCrossesAnyFace(const Corners& edgeCorners, const Corners& faceCorners, const Planes& facePlanes) {
  for (const auto& edge : kEdges) {
    for (int f = 0; f < 6; ++f) {
      const Vector3 quad[4] = {faceCorners[kFaces[f][0]], faceCorners[kFaces[f][1]], faceCorners[kFaces[f][2]],
                               faceCorners[kFaces[f][3]]};
      if (EdgeCrossesFace(edgeCorners[edge[0]], edgeCorners[edge[1]], facePlanes[f], quad)) return true;
    }
  }
  return false;
}

Plane Flipped(const Plane& p) { return {-p.a, -p.b, -p.c, -p.d}; }

}  // namespace

bool IsOutside(const Plane& plane, const Vector3& point) { return d3dx::PlaneDotCoord(plane, point) > 0; }

Frustum FrustumFromViewProjection(const d3dx::Matrix& viewProjection) {
  d3dx::Matrix inverse{};
  d3dx::MatrixInverse(inverse, nullptr, viewProjection);
  static constexpr float kClip[8][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0},
                                        {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};
  Frustum f;
  for (int i = 0; i < 8; ++i) {
    f.corners[i] = d3dx::Vec3TransformCoord(Vector3{kClip[i][0], kClip[i][1], kClip[i][2]}, inverse);
  }
  f.planes = PlanesFromCorners(f.corners);
  return f;
}

void WidenFlatBox(Box& box) {
  if (box.minX == box.maxX) box.maxX += 10.0f;
  if (box.minY == box.maxY) box.maxY += 10.0f;
  if (box.minZ == box.maxZ) box.maxZ += 10.0f;
}

BoxClass ClassifyBox(const Frustum& frustum, const Box& box) {
  const Corners corners = BoxCorners(box);
  unsigned shared = 0x3F;
  for (const Vector3& corner : corners) {
    unsigned mask = 0;
    for (int i = 0; i < 6; ++i) {
      if (IsOutside(frustum.planes[i], corner)) mask |= 1u << i;
    }
    if (mask == 0) return BoxClass::Inside;
    shared &= mask;
  }
  if (shared != 0) return BoxClass::Outside;

  const Planes boxPlanes = PlanesFromCorners(corners);
  if (AnyEdgeCrossesAnyFace(frustum.corners, corners, boxPlanes)) return BoxClass::InsideAfterEdges;
  if (AnyEdgeCrossesAnyFace(corners, frustum.corners, frustum.planes)) return BoxClass::InsideAfterEdges;

  // The box's corner triples wind the other way round from the frustum's (the frustum's corners come
  // through a mirroring projection), so its planes face inwards; flip them to ask "outside".
  for (const Plane& p : boxPlanes) {
    if (IsOutside(Flipped(p), frustum.corners[0])) return BoxClass::OutsideAfterEdges;
  }
  return BoxClass::InsideAfterEdges;
}

}  // namespace lantern
