#include "Camera.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

#include "TestMath.h"

namespace lantern {
namespace {

constexpr float kKeep = std::numeric_limits<float>::max();
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

// View identity, 90 degrees, aspect 2, near 1, far 3: the near rectangle spans x -2..2, y -1..1 at
// z = -1, the far one x -6..6, y -3..3 at z = -3.
Camera SimpleCamera() {
  Camera camera;
  camera.SetViewMatrix(d3dx::MatrixIdentity());
  camera.SetProjection({kQuarterTurn, 2.0f, 1.0f, 3.0f}, 1.0f);
  return camera;
}

TEST(Camera, DefaultsBeforeAnyChange) {
  const Camera camera;
  ExpectNear(camera.Eye(), {0, 0, 0});
  ExpectNear(camera.Up(), {0, 1, 0});
  EXPECT_FLOAT_EQ(camera.Projection().fov, 0.75f);
  EXPECT_FLOAT_EQ(camera.Projection().zNear, 30.0f);
  EXPECT_FLOAT_EQ(camera.Projection().zFar, 10000.0f);
  const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  ExpectNear(camera.View(), identity, 0);
}

TEST(Camera, NearlyEqualPointsLookAlongPlusZ) {
  Camera camera;
  camera.LookFrom({1, 2, 3}, {1.0005f, 2, 3});
  ExpectNear(camera.Eye(), {1, 2, 3}, 0);
  ExpectNear(camera.At(), {1, 2, 103}, 0);
  ExpectNear(camera.Up(), {0, 1, 0}, 0);
}

TEST(Camera, VerticalViewTakesPlusZAsUp) {
  Camera camera;
  camera.LookFrom({0, 100, 0}, {0, 0, 0});
  ExpectNear(camera.Up(), {0, 0, 1}, 0);
  // Looking down: the view's -z is world -y, and the point below is 100 units ahead.
  ExpectNear(d3dx::Vec3TransformCoord({0, 0, 0}, camera.View()), {0, 0, -100});
  ExpectNear(d3dx::Vec3TransformCoord({0, 0, 10}, camera.View()), {0, 10, -100});
}

TEST(Camera, InverseViewGivesEyeAndRotationWithoutTranslation) {
  Camera camera;
  camera.LookFrom({5, 0, 10}, {5, 0, 0});
  ExpectNear(d3dx::Vec3TransformCoord({0, 0, 0}, camera.InverseView()), {5, 0, 10});
  ExpectNear(d3dx::Vec3TransformCoord({1, 2, 3}, camera.InverseViewRotation()), {1, 2, 3});
}

TEST(Camera, ProjectionMarkersKeepValuesAndTakeTheBackBufferAspect) {
  Camera camera;
  camera.SetProjection({kKeep, kKeep, kKeep, 500.0f}, 1.6f);
  EXPECT_FLOAT_EQ(camera.Projection().fov, 0.75f);
  EXPECT_FLOAT_EQ(camera.Projection().aspect, 1.6f);
  EXPECT_FLOAT_EQ(camera.Projection().zNear, 30.0f);
  EXPECT_FLOAT_EQ(camera.Projection().zFar, 500.0f);
  const float c = 1.0f / std::tan(0.375f);
  EXPECT_NEAR(camera.ProjectionMatrix().m[0][0], c / 1.6f, 1e-5f);
  EXPECT_NEAR(camera.ProjectionMatrix().m[2][2], 500.0f / (30.0f - 500.0f), 1e-5f);
  EXPECT_NEAR(camera.NearHalfHeight(), std::tan(0.375f) * 30.0f, 1e-4f);
  EXPECT_NEAR(camera.NearHalfWidth(), std::tan(0.375f) * 30.0f / 1.6f, 1e-4f);
}

TEST(Camera, ViewProjectionAndItsTranspose) {
  const Camera camera = SimpleCamera();
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(camera.ViewProjection().m[r][c], camera.ProjectionMatrix().m[r][c]);
      EXPECT_EQ(camera.ViewProjectionTransposed().m[c][r], camera.ViewProjection().m[r][c]);
    }
  }
}

TEST(Camera, ProjectsCornersOfTheNearAndFarRectangles) {
  const Camera camera = SimpleCamera();
  const Viewport viewport{0, 0, 200, 100, 0, 1};
  struct Case {
    Vec3 world;
    Vec3 window;
  };
  const Case cases[] = {
      {{0, 0, -1}, {100, 50, 0}},
      {{2, 1, -1}, {200, 0, 0}},
      {{-6, -3, -3}, {0, 100, 1}},
      {{0, 1.5f, -3}, {100, 25, 1}},
  };
  for (const Case& c : cases) ExpectNear(camera.Project(c.world, viewport), c.window, 1e-3f);
}

TEST(Camera, ViewRayPointsThroughTheWindowPoint) {
  const Camera camera = SimpleCamera();
  Vec3 origin{}, direction{};
  ASSERT_TRUE(camera.ViewRay(200, 0, 200, 100, origin, direction));  // the far edge is inside
  ExpectNear(origin, {0, 0, 0});
  ExpectNear(direction, {2, 1, -1});  // through the near rectangle's top-right corner
  ASSERT_TRUE(camera.ViewRay(0, 100, 200, 100, origin, direction));
  ExpectNear(direction, {-2, -1, -1});
}

TEST(Camera, ViewRayStartsAtTheEye) {
  Camera camera;
  camera.LookFrom({5, 0, 10}, {5, 0, 0});
  Vec3 origin{}, direction{};
  ASSERT_TRUE(camera.ViewRay(320, 240, 640, 480, origin, direction));
  ExpectNear(origin, {5, 0, 10});
  ExpectNear(direction, {0, 0, -1});
}

TEST(Camera, ViewRayOutsideTheAreaLeavesOutputsAlone) {
  const Camera camera = SimpleCamera();
  const int cases[][4] = {{-1, 5, 200, 100}, {5, -1, 200, 100}, {201, 5, 200, 100}, {5, 101, 200, 100},
                          {0, 0, 0, 100}, {0, 0, 200, 0}};
  for (const auto& c : cases) {
    Vec3 origin{7, 7, 7}, direction{7, 7, 7};
    EXPECT_FALSE(camera.ViewRay(c[0], c[1], c[2], c[3], origin, direction));
    ExpectNear(origin, {7, 7, 7}, 0);
    ExpectNear(direction, {7, 7, 7}, 0);
  }
}

}  // namespace
}  // namespace lantern
