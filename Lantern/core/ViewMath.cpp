#include "ViewMath.h"

#include <cmath>

namespace lantern {

d3dx::Vector3 ToVector(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 ToVec3(const d3dx::Vector3& v) { return {v.x, v.y, v.z}; }

d3dx::Matrix LookAtRightHanded(const d3dx::Vector3& eye, const d3dx::Vector3& at, const d3dx::Vector3& up) {
  const d3dx::Vector3 zaxis = d3dx::Vec3Normalize(eye - at);
  const d3dx::Vector3 xaxis = d3dx::Vec3Normalize(d3dx::Vec3Cross(up, zaxis));
  const d3dx::Vector3 yaxis = d3dx::Vec3Cross(zaxis, xaxis);
  d3dx::Matrix m{};
  m.m[0][0] = xaxis.x; m.m[0][1] = yaxis.x; m.m[0][2] = zaxis.x;
  m.m[1][0] = xaxis.y; m.m[1][1] = yaxis.y; m.m[1][2] = zaxis.y;
  m.m[2][0] = xaxis.z; m.m[2][1] = yaxis.z; m.m[2][2] = zaxis.z;
  m.m[3][0] = -d3dx::Vec3Dot(xaxis, eye);
  m.m[3][1] = -d3dx::Vec3Dot(yaxis, eye);
  m.m[3][2] = -d3dx::Vec3Dot(zaxis, eye);
  m.m[3][3] = 1.0f;
  return m;
}

d3dx::Matrix PerspectiveRightHanded(float fov, float aspect, float zNear, float zFar) {
  const float c = std::cos(fov / 2) / std::sin(fov / 2);
  d3dx::Matrix m{};
  m.m[0][0] = c / aspect;
  m.m[1][1] = c;
  m.m[2][2] = zFar / (zNear - zFar);
  m.m[2][3] = -1.0f;
  m.m[3][2] = zNear * zFar / (zNear - zFar);
  return m;
}

d3dx::Matrix Expand(const Matrix4x3& in) {
  d3dx::Matrix m{};
  for (int row = 0; row < 3; ++row) {
    m.m[row][0] = in.column0[row];
    m.m[row][1] = in.column1[row];
    m.m[row][2] = in.column2[row];
    m.m[3][row] = in.translation[row];
  }
  m.m[3][3] = 1.0f;
  return m;
}

Matrix4x3 Contract(const d3dx::Matrix& m) {
  Matrix4x3 out{};
  for (int row = 0; row < 3; ++row) {
    out.column0[row] = m.m[row][0];
    out.column1[row] = m.m[row][1];
    out.column2[row] = m.m[row][2];
    out.translation[row] = m.m[3][row];
  }
  return out;
}

}  // namespace lantern
