// Plain records of the renderer interface that carry only numbers. Shared by the client header and
// the portable camera code, so they must keep the exact 32-bit layout on every platform.
#pragma once

#include <cstddef>

namespace lantern {

struct Vec3 {
  float x;
  float y;
  float z;
};
static_assert(sizeof(Vec3) == 12);
static_assert(offsetof(Vec3, x) == 0 && offsetof(Vec3, y) == 4 && offsetof(Vec3, z) == 8);

// A view matrix as it crosses the interface: the three columns of the rotation part, then the
// translation row. The fourth column of the 4 x 4 matrix is implied (0, 0, 0, 1).
struct Matrix4x3 {
  float column0[3];  // m11, m21, m31
  float column1[3];  // m12, m22, m32
  float column2[3];  // m13, m23, m33
  float translation[3];  // m41, m42, m43
};
static_assert(sizeof(Matrix4x3) == 48);
static_assert(offsetof(Matrix4x3, column1) == 12 && offsetof(Matrix4x3, column2) == 24 &&
              offsetof(Matrix4x3, translation) == 36);

// Axis-aligned box in world space.
struct Box {
  float minX;
  float minY;
  float minZ;
  float maxX;
  float maxY;
  float maxZ;
};
static_assert(sizeof(Box) == 24);
static_assert(offsetof(Box, minX) == 0 && offsetof(Box, minY) == 4 && offsetof(Box, minZ) == 8 &&
              offsetof(Box, maxX) == 12 && offsetof(Box, maxY) == 16 && offsetof(Box, maxZ) == 20);

// Direction of the scene's light, as GetLighting and SetLighting pass it.
struct LightingRecord {
  float x;
  float y;
  float z;
};
static_assert(sizeof(LightingRecord) == 12);
static_assert(offsetof(LightingRecord, y) == 4 && offsetof(LightingRecord, z) == 8);

}  // namespace lantern
