// Vector, matrix and plane math with the conventions of Direct3D 8: row vectors, v' = v * M,
// left-handed coordinates, matrices laid out exactly like D3DMATRIX (m[row][column]).
#pragma once

#include <cmath>

namespace d3dx {

struct Vector2 {
  float x, y;
};

struct Vector3 {
  float x, y, z;
};

struct Vector4 {
  float x, y, z, w;
};

struct Matrix {
  float m[4][4];
};

// a*x + b*y + c*z + d = 0
struct Plane {
  float a, b, c, d;
};

static_assert(sizeof(Vector2) == 8 && sizeof(Vector3) == 12 && sizeof(Vector4) == 16);
static_assert(sizeof(Matrix) == 64 && sizeof(Plane) == 16);

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

constexpr float Vec3Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vector3 Vec3Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Vec3Length(const Vector3& v) { return std::sqrt(Vec3Dot(v, v)); }
// The zero vector stays zero.
Vector3 Vec3Normalize(const Vector3& v);

// (x, y, z, 1) * m, divided by the resulting w.
Vector3 Vec3TransformCoord(const Vector3& v, const Matrix& m);
// (x, y, z, 0) * m: directions ignore the translation row.
Vector3 Vec3TransformNormal(const Vector3& v, const Matrix& m);
// (x, y, z, 1) * m, undivided.
Vector4 Vec3Transform(const Vector3& v, const Matrix& m);

Matrix MatrixIdentity();
// a * b: transforming by the product is transforming by a, then by b.
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);
Matrix MatrixTranspose(const Matrix& m);
// On success writes the inverse (and the determinant when det is given); a singular matrix leaves
// both untouched and gives false.
bool MatrixInverse(Matrix& out, float* det, const Matrix& m);

Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixScaling(float x, float y, float z);
Matrix MatrixRotationX(float angle);
Matrix MatrixRotationY(float angle);
Matrix MatrixRotationZ(float angle);
// Roll about z first, then pitch about x, then yaw about y.
Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
Matrix MatrixRotationAxis(const Vector3& axis, float angle);
Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);
Matrix MatrixPerspectiveFovLH(float fovy, float aspect, float zn, float zf);
// Flattens geometry onto the plane along the light: w = 0 gives a directional light,
// w = 1 a point light at (x, y, z).
Matrix MatrixShadow(const Vector4& light, const Plane& plane);

// Normal from the winding p1 -> p2 -> p3 (normalised), plane through p1.
Plane PlaneFromPoints(const Vector3& p1, const Vector3& p2, const Vector3& p3);
// Scales the plane so its normal has length 1; a plane without a normal gives all zeros.
Plane PlaneNormalize(const Plane& p);
constexpr float PlaneDotCoord(const Plane& p, const Vector3& v) { return p.a * v.x + p.b * v.y + p.c * v.z + p.d; }

}  // namespace d3dx
