// Comparisons for the camera tests.
#pragma once

#include <gtest/gtest.h>

#include <d3dx8/Math.h>

#include "lantern/Records.h"

inline void ExpectNear(const d3dx::Vector3& got, const d3dx::Vector3& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

inline void ExpectNear(const lantern::Vec3& got, const lantern::Vec3& want, float tolerance = 1e-4f) {
  ExpectNear(d3dx::Vector3{got.x, got.y, got.z}, d3dx::Vector3{want.x, want.y, want.z}, tolerance);
}

inline void ExpectNear(const d3dx::Matrix& got, const float (&want)[4][4], float tolerance = 1e-5f) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got.m[r][c], want[r][c], tolerance) << "m" << r + 1 << c + 1;
  }
}
