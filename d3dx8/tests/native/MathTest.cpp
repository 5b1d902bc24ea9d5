#include "d3dx8/Math.h"

#include <numbers>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace d3dx;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
constexpr float kTol = 1e-5f;

void ExpectNear(const Vector3& got, const Vector3& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, kTol) << what;
  EXPECT_NEAR(got.y, want.y, kTol) << what;
  EXPECT_NEAR(got.z, want.z, kTol) << what;
}

void ExpectNear(const Matrix& got, const Matrix& want, const std::string& what) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got.m[r][c], want.m[r][c], kTol) << what << " [" << r << "][" << c << "]";
}

TEST(Math, TransformsMovePointsWhereWorkedOutByHand) {
  struct Case {
    const char* what;
    Matrix m;
    Vector3 point, expected;
  };
  const Case cases[] = {
      {"identity", MatrixIdentity(), {1, 2, 3}, {1, 2, 3}},
      {"translate then scale", MatrixMultiply(MatrixTranslation(1, 2, 3), MatrixScaling(2, 2, 2)), {1, 1, 1}, {4, 6, 8}},
      {"scale then translate", MatrixMultiply(MatrixScaling(2, 2, 2), MatrixTranslation(1, 2, 3)), {1, 1, 1}, {3, 4, 5}},
      {"rotation x", MatrixRotationX(kHalfPi), {0, 1, 0}, {0, 0, 1}},
      {"rotation y", MatrixRotationY(kHalfPi), {1, 0, 0}, {0, 0, -1}},
      {"rotation z", MatrixRotationZ(kHalfPi), {1, 0, 0}, {0, 1, 0}},
      {"yaw alone", MatrixRotationYawPitchRoll(kHalfPi, 0, 0), {1, 0, 0}, {0, 0, -1}},
      {"pitch then yaw", MatrixRotationYawPitchRoll(kHalfPi, kHalfPi, 0), {0, 1, 0}, {1, 0, 0}},
      {"roll then pitch", MatrixRotationYawPitchRoll(0, kHalfPi, kHalfPi), {1, 0, 0}, {0, 0, 1}},
      {"axis z, unnormalised", MatrixRotationAxis({0, 0, 2}, kHalfPi), {1, 0, 0}, {0, 1, 0}},
      {"axis diagonal, half turn", MatrixRotationAxis({1, 1, 0}, 2 * kHalfPi), {1, 0, 0}, {0, 1, 0}},
      {"look at from -z", MatrixLookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0}), {1, 0, 0}, {1, 0, 5}},
      {"look at from +x", MatrixLookAtLH({5, 0, 0}, {0, 0, 0}, {0, 1, 0}), {0, 0, 1}, {1, 0, 5}},
      {"perspective, frustum corner", MatrixPerspectiveFovLH(kHalfPi, 2, 1, 101), {2, 1, 1}, {1, 1, 0}},
      {"perspective, far centre", MatrixPerspectiveFovLH(kHalfPi, 2, 1, 101), {0, 0, 101}, {0, 0, 1}},
      {"shadow, directional", MatrixShadow({1, 1, 0, 0}, {0, 1, 0, 0}), {3, 5, 7}, {-2, 0, 7}},
      {"shadow, point light", MatrixShadow({0, 10, 0, 1}, {0, 1, 0, 0}), {1, 5, 0}, {2, 0, 0}},
      {"shadow, plane not normalised", MatrixShadow({0, 10, 0, 1}, {0, 2, 0, 0}), {1, 5, 0}, {2, 0, 0}},
      {"shadow, raised plane", MatrixShadow({0, 1, 0, 0}, {0, 1, 0, -2}), {4, 9, 1}, {4, 2, 1}},
  };
  for (const Case& c : cases) ExpectNear(Vec3TransformCoord(c.point, c.m), c.expected, c.what);
}

TEST(Math, MatricesHaveTheirRowVectorLayout) {
  ExpectNear(MatrixTranslation(1, 2, 3), Matrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}}}, "translation");
  ExpectNear(MatrixPerspectiveFovLH(kHalfPi, 2, 1, 101),
             Matrix{{{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1.01f, 1}, {0, 0, -1.01f, 0}}}, "perspective");
  const Matrix m{{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}};
  ExpectNear(MatrixTranspose(m), Matrix{{{1, 5, 9, 13}, {2, 6, 10, 14}, {3, 7, 11, 15}, {4, 8, 12, 16}}}, "transpose");
  ExpectNear(MatrixMultiply(m, MatrixIdentity()), m, "times identity");
  ExpectNear(MatrixMultiply(MatrixScaling(1, 2, 3), m),
             Matrix{{{1, 2, 3, 4}, {10, 12, 14, 16}, {27, 30, 33, 36}, {13, 14, 15, 16}}}, "scaling rows");
}

TEST(Math, InverseUndoesTheTransformAndRefusesSingularMatrices) {
  const Matrix m = MatrixMultiply(MatrixMultiply(MatrixScaling(2, 4, 8), MatrixRotationYawPitchRoll(0.3f, -0.7f, 1.1f)),
                                  MatrixTranslation(1, -2, 3));
  Matrix inverse{};
  float det = 0;
  ASSERT_TRUE(MatrixInverse(inverse, &det, m));
  EXPECT_NEAR(det, 64.0f, 1e-3f);
  ExpectNear(MatrixMultiply(m, inverse), MatrixIdentity(), "m * inverse");
  ExpectNear(Vec3TransformCoord(Vec3TransformCoord({5, 6, 7}, m), inverse), {5, 6, 7}, "round trip");

  ASSERT_TRUE(MatrixInverse(inverse, nullptr, MatrixLookAtLH({3, 4, 5}, {0, 1, 0}, {0, 1, 0})));

  const Matrix singular[] = {MatrixScaling(1, 0, 1), Matrix{}, MatrixShadow({0, 1, 0, 0}, {0, 1, 0, 0})};
  for (const Matrix& s : singular) {
    Matrix untouched = MatrixTranslation(9, 9, 9);
    float keep = 42.0f;
    EXPECT_FALSE(MatrixInverse(untouched, &keep, s));
    EXPECT_EQ(untouched.m[3][0], 9.0f);
    EXPECT_EQ(keep, 42.0f);
  }
}

TEST(Math, VectorsAndPlanes) {
  ExpectNear(Vec3Normalize({3, 0, 4}), {0.6f, 0, 0.8f}, "normalize");
  ExpectNear(Vec3Normalize({0, 0, 0}), {0, 0, 0}, "normalize zero");
  ExpectNear(Vec3Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1}, "cross");
  ExpectNear(Vec3Cross({1, 2, 3}, {4, 5, 6}), {-3, 6, -3}, "cross general");
  EXPECT_FLOAT_EQ(Vec3Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
  EXPECT_FLOAT_EQ(Vec3Length({2, 3, 6}), 7.0f);
  ExpectNear(Vector3{1, 2, 3} + Vector3{1, 1, 1} - Vector3{0, 3, 0}, {2, 0, 4}, "add, subtract");
  ExpectNear(Vector3{1, -2, 3} * 2.0f, {2, -4, 6}, "scale");
  ExpectNear(-Vector3{1, -2, 3}, {-1, 2, -3}, "negate");

  const Matrix moved = MatrixMultiply(MatrixRotationZ(kHalfPi), MatrixTranslation(5, 5, 5));
  ExpectNear(Vec3TransformNormal({1, 0, 0}, moved), {0, 1, 0}, "normal ignores translation");
  const Vector4 h = Vec3Transform({1, 0, 0}, MatrixPerspectiveFovLH(kHalfPi, 1, 1, 3));
  EXPECT_NEAR(h.w, 0.0f, kTol);
  EXPECT_NEAR(h.x, 1.0f, kTol);
  EXPECT_NEAR(h.z, -1.5f, kTol);

  struct PlaneCase {
    const char* what;
    Plane got, want;
  };
  const PlaneCase planes[] = {
      {"from points", PlaneFromPoints({0, 0, 0}, {0, 0, 1}, {1, 0, 0}), {0, 1, 0, 0}},
      {"from raised points", PlaneFromPoints({0, 2, 0}, {0, 2, 3}, {3, 2, 0}), {0, 1, 0, -2}},
      {"reversed winding", PlaneFromPoints({0, 2, 0}, {3, 2, 0}, {0, 2, 3}), {0, -1, 0, 2}},
      {"normalize", PlaneNormalize({0, 3, 4, 10}), {0, 0.6f, 0.8f, 2}},
      {"normalize without normal", PlaneNormalize({0, 0, 0, 5}), {0, 0, 0, 0}},
  };
  for (const PlaneCase& p : planes) {
    EXPECT_NEAR(p.got.a, p.want.a, kTol) << p.what;
    EXPECT_NEAR(p.got.b, p.want.b, kTol) << p.what;
    EXPECT_NEAR(p.got.c, p.want.c, kTol) << p.what;
    EXPECT_NEAR(p.got.d, p.want.d, kTol) << p.what;
  }
  EXPECT_FLOAT_EQ(PlaneDotCoord({0, 1, 0, -2}, {5, 7, 1}), 5.0f);
}

}  // namespace
