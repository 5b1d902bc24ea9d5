// Right-handed view and projection matrices and the interface form of a view matrix.
#pragma once

#include <d3dx8/Math.h>

#include "lantern/Records.h"

namespace lantern {

d3dx::Vector3 ToVector(const Vec3& v);
Vec3 ToVec3(const d3dx::Vector3& v);

// zaxis = normalize(eye - at), xaxis = normalize(up x zaxis), yaxis = zaxis x xaxis.
d3dx::Matrix LookAtRightHanded(const d3dx::Vector3& eye, const d3dx::Vector3& at, const d3dx::Vector3& up);

// m11 = cot(fov/2) / aspect, m22 = cot(fov/2), m33 = far / (near - far), m34 = -1,
// m43 = near * far / (near - far).
d3dx::Matrix PerspectiveRightHanded(float fov, float aspect, float zNear, float zFar);

d3dx::Matrix Expand(const Matrix4x3& m);
Matrix4x3 Contract(const d3dx::Matrix& m);

}  // namespace lantern
