#include "d3dx8/Math.h"

#include <cmath>

namespace d3dx {

Vector3 Vec3Normalize(const Vector3& v) {
  const float length = Vec3Length(v);
  if (length == 0.0f) return {0.0f, 0.0f, 0.0f};
  return v * (1.0f / length);
}

Vector4 Vec3Transform(const Vector3& v, const Matrix& m) {
  Vector4 out;
  float* o = &out.x;
  for (int c = 0; c < 4; ++c) o[c] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c] + m.m[3][c];
  return out;
}

Vector3 Vec3TransformCoord(const Vector3& v, const Matrix& m) {
  const Vector4 h = Vec3Transform(v, m);
  return {h.x / h.w, h.y / h.w, h.z / h.w};
}

Vector3 Vec3TransformNormal(const Vector3& v, const Matrix& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

Matrix MatrixIdentity() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
  Matrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
  return out;
}

Matrix MatrixTranspose(const Matrix& m) {
  Matrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = m.m[c][r];
  return out;
}

bool MatrixInverse(Matrix& out, float* det, const Matrix& m) {
  // Cofactors from 2x2 sub-determinants of the upper and lower row pairs, in double so that
  // ordinary transforms invert without visible loss.
  const auto& a = m.m;
  const double s0 = double(a[0][0]) * a[1][1] - double(a[1][0]) * a[0][1];
  const double s1 = double(a[0][0]) * a[1][2] - double(a[1][0]) * a[0][2];
  const double s2 = double(a[0][0]) * a[1][3] - double(a[1][0]) * a[0][3];
  const double s3 = double(a[0][1]) * a[1][2] - double(a[1][1]) * a[0][2];
  const double s4 = double(a[0][1]) * a[1][3] - double(a[1][1]) * a[0][3];
  const double s5 = double(a[0][2]) * a[1][3] - double(a[1][2]) * a[0][3];
  const double c5 = double(a[2][2]) * a[3][3] - double(a[3][2]) * a[2][3];
  const double c4 = double(a[2][1]) * a[3][3] - double(a[3][1]) * a[2][3];
  const double c3 = double(a[2][1]) * a[3][2] - double(a[3][1]) * a[2][2];
  const double c2 = double(a[2][0]) * a[3][3] - double(a[3][0]) * a[2][3];
  const double c1 = double(a[2][0]) * a[3][2] - double(a[3][0]) * a[2][2];
  const double c0 = double(a[2][0]) * a[3][1] - double(a[3][0]) * a[2][1];
  const double d = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  if (d == 0.0 || !std::isfinite(d)) return false;
  const double k = 1.0 / d;
  const double r[4][4] = {
      {(a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k, (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k,
       (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k, (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k},
      {(-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k, (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k,
       (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k, (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k},
      {(a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k, (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k,
       (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k, (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k},
      {(-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k, (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k,
       (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k, (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k},
  };
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!std::isfinite(r[i][j])) return false;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out.m[i][j] = static_cast<float>(r[i][j]);
  if (det) *det = static_cast<float>(d);
  return true;
}

Matrix MatrixTranslation(float x, float y, float z) {
  Matrix out = MatrixIdentity();
  out.m[3][0] = x;
  out.m[3][1] = y;
  out.m[3][2] = z;
  return out;
}

Matrix MatrixScaling(float x, float y, float z) { return {{{x, 0, 0, 0}, {0, y, 0, 0}, {0, 0, z, 0}, {0, 0, 0, 1}}}; }

Matrix MatrixRotationX(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {{{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}}};
}

Matrix MatrixRotationY(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {{{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}}};
}

Matrix MatrixRotationZ(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {{{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll) {
  return MatrixMultiply(MatrixMultiply(MatrixRotationZ(roll), MatrixRotationX(pitch)), MatrixRotationY(yaw));
}

Matrix MatrixRotationAxis(const Vector3& axis, float angle) {
  const Vector3 v = Vec3Normalize(axis);
  const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  return {{{t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0},
           {t * v.x * v.y - s * v.z, t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0},
           {t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x, t * v.z * v.z + c, 0},
           {0, 0, 0, 1}}};
}

Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up) {
  const Vector3 z = Vec3Normalize(at - eye);
  const Vector3 x = Vec3Normalize(Vec3Cross(up, z));
  const Vector3 y = Vec3Cross(z, x);
  return {{{x.x, y.x, z.x, 0},
           {x.y, y.y, z.y, 0},
           {x.z, y.z, z.z, 0},
           {-Vec3Dot(x, eye), -Vec3Dot(y, eye), -Vec3Dot(z, eye), 1}}};
}

Matrix MatrixPerspectiveFovLH(float fovy, float aspect, float zn, float zf) {
  const float yScale = 1.0f / std::tan(fovy * 0.5f);
  const float xScale = yScale / aspect;
  const float q = zf / (zf - zn);
  return {{{xScale, 0, 0, 0}, {0, yScale, 0, 0}, {0, 0, q, 1}, {0, 0, -zn * q, 0}}};
}

Matrix MatrixShadow(const Vector4& light, const Plane& plane) {
  const Plane p = PlaneNormalize(plane);
  const float d = p.a * light.x + p.b * light.y + p.c * light.z + p.d * light.w;
  const float pl[4] = {p.a, p.b, p.c, p.d};
  const float l[4] = {light.x, light.y, light.z, light.w};
  Matrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = (r == c ? d : 0.0f) - pl[r] * l[c];
  return out;
}

Plane PlaneFromPoints(const Vector3& p1, const Vector3& p2, const Vector3& p3) {
  const Vector3 n = Vec3Normalize(Vec3Cross(p2 - p1, p3 - p1));
  return {n.x, n.y, n.z, -Vec3Dot(n, p1)};
}

Plane PlaneNormalize(const Plane& p) {
  const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
  if (length == 0.0f) return {0, 0, 0, 0};
  const float k = 1.0f / length;
  return {p.a * k, p.b * k, p.c * k, p.d * k};
}

}  // namespace d3dx
