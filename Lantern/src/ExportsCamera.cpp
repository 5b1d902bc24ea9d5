// Camera, projection, picking and visibility exports.
#include "Frustum.h"
#include "LibraryState.h"
#include "Renderer.h"
#include "Trace.h"
#include "ViewMath.h"

using namespace lantern;

namespace {

constexpr std::int32_t kClippedSizeVisible = 2;
constexpr std::int32_t kClippedSizeAnswer = 100;

bool BoxVisible(Renderer& renderer, Box& box) {
  WidenFlatBox(box);
  return IsVisible(ClassifyBox(renderer.View().ViewFrustum(), box));
}

}  // namespace

LANTERN_API std::int32_t __stdcall CalcViewTransform(const Vec3* eye, const Vec3* at, std::uint32_t, Matrix4x3* out) {
  if (eye && at && out) *out = Contract(LookAtRightHanded(ToVector(*eye), ToVector(*at), {0, 1, 0}));
  return 1;
}

LANTERN_API std::int32_t __stdcall SetView(const Vec3* eye, const Vec3* at, std::uint32_t) {
  Renderer* renderer = CurrentRenderer();
  if (!renderer || !eye || !at) return 0;
  renderer->View().LookFrom(*eye, *at);
  renderer->ApplyView();
  return 1;
}

LANTERN_API std::int32_t __stdcall SetViewTransform(const Matrix4x3* view, const Vec3* eye, const Vec3* at,
                                                    const Vec3* up) {
  Renderer* renderer = CurrentRenderer();
  if (!renderer) return 0;
  try {
    if (!view) {
      TraceLine("C DX8 SVT\n");
      return 0;
    }
    renderer->View().SetViewMatrix(Expand(*view));
    renderer->ApplyView();
    renderer->View().StoreVectors(eye, at, up);
    return 1;
  } catch (...) {
    TraceLine("C DX8 SVT\n");
    return 0;
  }
}

LANTERN_API std::int32_t __stdcall GetView(Vec3* eye, Vec3* at, Vec3* up) {
  Renderer* renderer = CurrentRenderer();
  if (!renderer || !eye || !at || !up) return 0;
  *eye = renderer->View().Eye();
  *at = renderer->View().At();
  *up = renderer->View().Up();
  return 1;
}

LANTERN_API std::int32_t __stdcall GetViewTransform(Matrix4x3* view, Vec3* eye, Vec3* at, Vec3* up) {
  Renderer* renderer = CurrentRenderer();
  if (!renderer || !view) return 0;
  *view = Contract(renderer->View().View());
  if (eye) *eye = renderer->View().Eye();
  if (at) *at = renderer->View().At();
  if (up) *up = renderer->View().Up();
  return 1;
}

LANTERN_API std::int32_t __stdcall SetProjection(float fov, float aspect, float zNear, float zFar) {
  Renderer* renderer = CurrentRenderer();
  if (!renderer) return 0;
  renderer->View().SetProjection({fov, aspect, zNear, zFar}, renderer->BackBufferAspect());
  renderer->ApplyProjection();
  return 1;
}

LANTERN_API std::int32_t __stdcall GetProjection(float* fov, float* aspect, float* zNear, float* zFar) {
  Renderer* renderer = CurrentRenderer();
  if (!renderer || !fov || !aspect || !zNear || !zFar) return 0;
  const ProjectionParameters& p = renderer->View().Projection();
  *fov = p.fov;
  *aspect = p.aspect;
  *zNear = p.zNear;
  *zFar = p.zFar;
  return 1;
}

LANTERN_API std::int32_t __stdcall TransProject(const Vec3* in, Vec3* out) {
  Renderer* renderer = CurrentRenderer();
  if (!renderer || !in || !out) return 0;
  *out = renderer->View().Project(*in, renderer->DeviceViewport());
  return 1;
}

LANTERN_API std::int32_t __stdcall GetViewRay(std::int32_t x, std::int32_t y, Vec3* origin, Vec3* direction,
                                              std::int32_t width, std::int32_t height) {
  Renderer* renderer = CurrentRenderer();
  if (!renderer || !origin || !direction) return 0;
  if (width < 0) width = static_cast<std::int32_t>(renderer->BackBuffer().Width);
  if (height < 0) height = static_cast<std::int32_t>(renderer->BackBuffer().Height);
  return renderer->View().ViewRay(x, y, width, height, *origin, *direction) ? 1 : 0;
}

LANTERN_API std::int32_t __stdcall IsBBoxVisible(Box* box) {
  Renderer* renderer = CurrentRenderer();
  if (!renderer || !box) return 0;
  return BoxVisible(*renderer, *box) ? 1 : 0;
}

LANTERN_API std::int32_t __stdcall BBoxClippedSize(Box* box, std::int32_t* size) {
  Renderer* renderer = CurrentRenderer();
  if (!renderer || !box || !BoxVisible(*renderer, *box)) return 0;
  if (size) *size = kClippedSizeAnswer;
  return kClippedSizeVisible;
}
