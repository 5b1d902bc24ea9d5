#include "Camera.h"

#include <cmath>
#include <limits>

#include "ViewMath.h"

namespace lantern {
namespace {

constexpr float kKeep = std::numeric_limits<float>::max();
constexpr float kSamePointTolerance = 0.001f;
constexpr float kDefaultLookDistance = 100.0f;
constexpr Vec3 kWorldUp{0, 1, 0};
constexpr Vec3 kFallbackUp{0, 0, 1};

}  // namespace

Camera::Camera() : view_(d3dx::MatrixIdentity()) {
  SetProjection(projectionParameters_, 1.0f);
  RebuildFromView();
}

void Camera::LookFrom(const Vec3& eye, const Vec3& at) {
  eye_ = eye;
  at_ = at;
  if (std::fabs(eye.x - at.x) < kSamePointTolerance && std::fabs(eye.y - at.y) < kSamePointTolerance &&
      std::fabs(eye.z - at.z) < kSamePointTolerance) {
    at_ = {eye.x, eye.y, eye.z + kDefaultLookDistance};
  }
  up_ = (eye_.x == at_.x && eye_.z == at_.z) ? kFallbackUp : kWorldUp;
  view_ = LookAtRightHanded(ToVector(eye_), ToVector(at_), ToVector(up_));
  RebuildFromView();
}

void Camera::SetViewMatrix(const d3dx::Matrix& view) {
  view_ = view;
  RebuildFromView();
}

void Camera::StoreVectors(const Vec3* eye, const Vec3* at, const Vec3* up) {
  if (eye) eye_ = *eye;
  if (at) at_ = *at;
  if (up) up_ = *up;
}

void Camera::SetProjection(const ProjectionParameters& requested, float backBufferAspect) {
  ProjectionParameters& p = projectionParameters_;
  if (requested.fov != kKeep) p.fov = requested.fov;
  p.aspect = requested.aspect != kKeep ? requested.aspect : backBufferAspect;
  if (requested.zNear != kKeep) p.zNear = requested.zNear;
  if (requested.zFar != kKeep) p.zFar = requested.zFar;
  nearHalfHeight_ = std::tan(p.fov / 2) * p.zNear;
  nearHalfWidth_ = nearHalfHeight_ / p.aspect;
  projection_ = PerspectiveRightHanded(p.fov, p.aspect, p.zNear, p.zFar);
  RebuildProducts();
}

void Camera::RebuildFromView() {
  d3dx::MatrixInverse(inverseView_, nullptr, view_);
  inverseViewRotation_ = inverseView_;
  inverseViewRotation_.m[3][0] = inverseViewRotation_.m[3][1] = inverseViewRotation_.m[3][2] = 0;
  RebuildProducts();
}

void Camera::RebuildProducts() {
  viewProjection_ = d3dx::MatrixMultiply(view_, projection_);
  viewProjectionTransposed_ = d3dx::MatrixTranspose(viewProjection_);
  frustum_ = FrustumFromViewProjection(viewProjection_);
}

bool Camera::ViewRay(int x, int y, int width, int height, Vec3& origin, Vec3& direction) const {
  if (width <= 0 || height <= 0) return false;  // no area, no ray
  if (x < 0 || y < 0 || x > width || y > height) return false;
  const float vx = (2.0f * static_cast<float>(x) / static_cast<float>(width) - 1.0f) / projection_.m[0][0];
  const float vy = -(2.0f * static_cast<float>(y) / static_cast<float>(height) - 1.0f) / projection_.m[1][1];
  const auto& r = inverseView_.m;
  direction = {vx * r[0][0] + vy * r[1][0] - r[2][0], vx * r[0][1] + vy * r[1][1] - r[2][1],
               vx * r[0][2] + vy * r[1][2] - r[2][2]};
  origin = {r[3][0], r[3][1], r[3][2]};
  return true;
}

Vec3 Camera::Project(const Vec3& point, const Viewport& vp) const {
  const d3dx::Vector3 clip = d3dx::Vec3TransformCoord(ToVector(point), viewProjection_);
  return {vp.x + (1.0f + clip.x) * vp.width / 2.0f, vp.y + (1.0f - clip.y) * vp.height / 2.0f,
          vp.minZ + clip.z * (vp.maxZ - vp.minZ)};
}

}  // namespace lantern
