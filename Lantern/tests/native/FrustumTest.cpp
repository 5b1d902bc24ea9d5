#include "Frustum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <random>

#include "Camera.h"
#include "TestMath.h"
#include "ViewMath.h"

namespace lantern {
namespace {

using d3dx::Vector3;

// View identity, 90 degrees, aspect 2, near 1, far 3: near rectangle x -2..2, y -1..1 at z = -1,
// far rectangle x -6..6, y -3..3 at z = -3.
Frustum SimpleFrustum() {
  return FrustumFromViewProjection(PerspectiveRightHanded(std::numbers::pi_v<float> / 2, 2.0f, 1.0f, 3.0f));
}

TEST(Frustum, CornersInClipBoxOrder) {
  const Frustum f = SimpleFrustum();
  const Vector3 want[8] = {{-2, -1, -1}, {2, -1, -1}, {-2, 1, -1}, {2, 1, -1},
                           {-6, -3, -3}, {6, -3, -3}, {-6, 3, -3}, {6, 3, -3}};
  for (int i = 0; i < 8; ++i) ExpectNear(f.corners[i], want[i]);
}

TEST(Frustum, PlanesFaceOutwards) {
  const Frustum f = SimpleFrustum();
  const float s = 1 / std::sqrt(5.0f);  // side planes lean out 2:1 (x) and 1:1 (y)
  const float h = 1 / std::sqrt(2.0f);
  const d3dx::Plane want[6] = {{0, 0, 1, 1},  {0, 0, -1, -3}, {-s, 0, 2 * s, 0},
                               {s, 0, 2 * s, 0}, {0, h, h, 0},  {0, -h, h, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(f.planes[i].a, want[i].a, 1e-4f) << "plane " << i;
    EXPECT_NEAR(f.planes[i].b, want[i].b, 1e-4f) << "plane " << i;
    EXPECT_NEAR(f.planes[i].c, want[i].c, 1e-4f) << "plane " << i;
    EXPECT_NEAR(f.planes[i].d, want[i].d, 1e-4f) << "plane " << i;
  }
  for (const auto& p : f.planes) EXPECT_FALSE(IsOutside(p, {0, 0, -2}));
}

TEST(Frustum, ClassifiesBoxes) {
  const Frustum f = SimpleFrustum();
  struct Case {
    const char* what;
    Box box;
    BoxClass want;
  };
  const Case cases[] = {
      {"inside", {-0.5f, -0.5f, -2.5f, 0.5f, 0.5f, -1.5f}, BoxClass::Inside},
      {"behind the eye", {-1, -1, 1, 1, 1, 2}, BoxClass::Outside},
      {"beyond far", {-1, -1, -9, 1, 1, -4}, BoxClass::Outside},
      {"far left", {-40, -1, -2.5f, -20, 1, -1.5f}, BoxClass::Outside},
      {"a bar through the middle", {-100, -0.1f, -2.1f, 100, 0.1f, -1.9f}, BoxClass::InsideAfterEdges},
      {"a slab the frustum pokes through", {-100, -100, -2.1f, 100, 100, -1.9f}, BoxClass::InsideAfterEdges},
      {"enclosing the frustum", {-100, -100, -100, 100, 100, 100}, BoxClass::InsideAfterEdges},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyBox(f, c.box), c.want) << c.what;
}

TEST(Frustum, FlatBoxesGetTenUnitsOnEveryFlatAxis) {
  Box box{-5, 0, 3, 5, 0, 3};
  WidenFlatBox(box);
  EXPECT_EQ(box.minY, 0);
  EXPECT_EQ(box.maxY, 10);
  EXPECT_EQ(box.maxZ, 13);
  EXPECT_EQ(box.maxX, 5);
}

// Independent answer: two convex solids are apart exactly when some axis separates them; the
// candidates are the face normals of both and the cross products of their edge directions.
enum class Contact { Apart, Overlapping, Touching };

Contact SeparatingAxes(const Frustum& f, const Box& b) {
  const Vector3 boxCorners[8] = {{b.minX, b.minY, b.minZ}, {b.maxX, b.minY, b.minZ}, {b.minX, b.maxY, b.minZ},
                                 {b.maxX, b.maxY, b.minZ}, {b.minX, b.minY, b.maxZ}, {b.maxX, b.minY, b.maxZ},
                                 {b.minX, b.maxY, b.maxZ}, {b.maxX, b.maxY, b.maxZ}};
  std::vector<Vector3> axes = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const auto& p : f.planes) axes.push_back({p.a, p.b, p.c});
  const auto& c = f.corners;
  const Vector3 frustumEdges[6] = {c[1] - c[0], c[2] - c[0], c[4] - c[0], c[5] - c[1], c[6] - c[2], c[7] - c[3]};
  for (const Vector3& e : frustumEdges) {
    for (int i = 0; i < 3; ++i) axes.push_back(d3dx::Vec3Cross(e, axes[i]));
  }
  bool touching = false;
  for (const Vector3& axis : axes) {
    if (d3dx::Vec3Dot(axis, axis) < 1e-12f) continue;
    float fMin = 1e30f, fMax = -1e30f, bMin = 1e30f, bMax = -1e30f;
    for (const Vector3& p : c) {
      fMin = std::min(fMin, d3dx::Vec3Dot(axis, p));
      fMax = std::max(fMax, d3dx::Vec3Dot(axis, p));
    }
    for (const Vector3& p : boxCorners) {
      bMin = std::min(bMin, d3dx::Vec3Dot(axis, p));
      bMax = std::max(bMax, d3dx::Vec3Dot(axis, p));
    }
    const float margin = 1e-3f * (std::fabs(fMax) + std::fabs(bMax) + 1);
    if (fMax < bMin - margin || bMax < fMin - margin) return Contact::Apart;
    if (std::fabs(fMax - bMin) <= margin || std::fabs(bMax - fMin) <= margin) touching = true;
  }
  return touching ? Contact::Touching : Contact::Overlapping;
}

TEST(Frustum, AgreesWithSeparatingAxesForTurnedCameras) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> coordinate(-60, 60);
  std::uniform_real_distribution<float> extent(0.5f, 30);
  int outsideAfterEdges = 0;
  for (int view = 0; view < 20; ++view) {
    Camera camera;
    camera.SetProjection({0.75f, 1.33f, 5.0f, 80.0f}, 1.0f);
    camera.LookFrom({coordinate(random), coordinate(random), coordinate(random)},
                    {coordinate(random), coordinate(random), coordinate(random)});
    const Frustum& f = camera.ViewFrustum();
    for (int i = 0; i < 500; ++i) {
      const Box box{coordinate(random), coordinate(random), coordinate(random), 0, 0, 0};
      Box b = box;
      b.maxX = b.minX + extent(random);
      b.maxY = b.minY + extent(random);
      b.maxZ = b.minZ + extent(random);
      const BoxClass got = ClassifyBox(f, b);
      outsideAfterEdges += got == BoxClass::OutsideAfterEdges;
      const Contact contact = SeparatingAxes(f, b);
      if (contact == Contact::Touching) continue;  // either answer is right within rounding
      EXPECT_EQ(IsVisible(got), contact == Contact::Overlapping) << "view " << view << " box " << i;
    }
  }
  // The sample must reach the slow path that proves a box outside without a common plane.
  EXPECT_GT(outsideAfterEdges, 0);
}

}  // namespace
}  // namespace lantern
