#include "ViewMath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

#include "TestMath.h"

namespace lantern {
namespace {

TEST(ViewMath, LookAtAlongMinusZIsATranslation) {
  const d3dx::Matrix m = LookAtRightHanded({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  const float want[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -10, 1}};
  ExpectNear(m, want);
}

TEST(ViewMath, LookAtFromPlusXTurnsTheWorld) {
  // zaxis = (1,0,0), xaxis = up x zaxis = (0,0,-1), yaxis = (0,1,0).
  const d3dx::Matrix m = LookAtRightHanded({10, 0, 0}, {0, 0, 0}, {0, 1, 0});
  const float want[4][4] = {{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, -10, 1}};
  ExpectNear(m, want);
  // The point looked at lies straight ahead, 10 units down the view's -z.
  ExpectNear(d3dx::Vec3TransformCoord({0, 0, 0}, m), {0, 0, -10});
}

TEST(ViewMath, PerspectiveMapsNearAndFarToDepthZeroAndOne) {
  const d3dx::Matrix m = PerspectiveRightHanded(std::numbers::pi_v<float> / 2, 2.0f, 1.0f, 3.0f);
  const float want[4][4] = {{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1.5f, -1}, {0, 0, -1.5f, 0}};
  ExpectNear(m, want);
  EXPECT_NEAR(d3dx::Vec3TransformCoord({0, 0, -1}, m).z, 0.0f, 1e-6f);
  EXPECT_NEAR(d3dx::Vec3TransformCoord({0, 0, -3}, m).z, 1.0f, 1e-6f);
}

TEST(ViewMath, InterfaceMatrixCarriesColumnsThenTranslation) {
  const Matrix4x3 in{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
  const float want[4][4] = {{1, 4, 7, 0}, {2, 5, 8, 0}, {3, 6, 9, 0}, {10, 11, 12, 1}};
  ExpectNear(Expand(in), want, 0);

  d3dx::Matrix full = Expand(in);
  full.m[0][3] = full.m[1][3] = full.m[2][3] = 5;  // dropped on the way back
  const Matrix4x3 back = Contract(full);
  EXPECT_EQ(0, std::memcmp(&back, &in, sizeof in));
}

}  // namespace
}  // namespace lantern
