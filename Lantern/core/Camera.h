// The renderer's camera: eye, look-at point and up vector, the projection parameters and everything
// derived from them. Every change rebuilds all derived data at once, so readers see a consistent set.
#pragma once

#include <d3dx8/Math.h>

#include "Frustum.h"
#include "lantern/Records.h"

namespace lantern {

struct Viewport {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  float minZ = 0;
  float maxZ = 1;
};

struct ProjectionParameters {
  float fov = 0.75f;
  float aspect = 1.0f;
  float zNear = 30.0f;
  float zFar = 10000.0f;
};

class Camera {
 public:
  Camera();

  // Points closer than 0.001 on every axis look 100 units along +z; a view straight up or down
  // (equal x and z) takes +z as its up vector.
  void LookFrom(const Vec3& eye, const Vec3& at);

  // A ready view matrix; the stored points are not checked against it.
  void SetViewMatrix(const d3dx::Matrix& view);
  void StoreVectors(const Vec3* eye, const Vec3* at, const Vec3* up);

  // Arguments equal to the largest finite float keep their value; for the aspect that marker means
  // the back buffer's aspect.
  void SetProjection(const ProjectionParameters& requested, float backBufferAspect);

  // Picking ray through window point (x, y) of a width x height area; false outside the area.
  bool ViewRay(int x, int y, int width, int height, Vec3& origin, Vec3& direction) const;

  // World point to window coordinates (world transform identity).
  Vec3 Project(const Vec3& point, const Viewport& viewport) const;

  const Vec3& Eye() const { return eye_; }
  const Vec3& At() const { return at_; }
  const Vec3& Up() const { return up_; }
  const ProjectionParameters& Projection() const { return projectionParameters_; }
  float NearHalfHeight() const { return nearHalfHeight_; }
  float NearHalfWidth() const { return nearHalfWidth_; }
  const d3dx::Matrix& View() const { return view_; }
  const d3dx::Matrix& ProjectionMatrix() const { return projection_; }
  const d3dx::Matrix& ViewProjection() const { return viewProjection_; }
  const d3dx::Matrix& ViewProjectionTransposed() const { return viewProjectionTransposed_; }
  const d3dx::Matrix& InverseView() const { return inverseView_; }
  const d3dx::Matrix& InverseViewRotation() const { return inverseViewRotation_; }
  const Frustum& ViewFrustum() const { return frustum_; }

 private:
  void RebuildFromView();
  void RebuildProducts();

  Vec3 eye_{0, 0, 0};
  Vec3 at_{0, 0, 0};
  Vec3 up_{0, 1, 0};
  ProjectionParameters projectionParameters_;
  float nearHalfHeight_ = 0;
  float nearHalfWidth_ = 0;
  d3dx::Matrix view_;
  d3dx::Matrix projection_;
  d3dx::Matrix viewProjection_;
  d3dx::Matrix viewProjectionTransposed_;
  d3dx::Matrix inverseView_;
  d3dx::Matrix inverseViewRotation_;
  Frustum frustum_;
};

}  // namespace lantern
