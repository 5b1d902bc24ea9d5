// Render and the lighting exports.
#include "LibraryState.h"
#include "Renderer.h"
#include "Trace.h"

using namespace lantern;

namespace {

// Set while a frame is being rendered: a callback that calls Render again gets success at once.
bool g_rendering = false;

class RenderingScope {
 public:
  RenderingScope() { g_rendering = true; }
  ~RenderingScope() { g_rendering = false; }
  RenderingScope(const RenderingScope&) = delete;
  RenderingScope& operator=(const RenderingScope&) = delete;
};

}  // namespace

LANTERN_API std::int32_t __stdcall Render(std::uint32_t flags) {
  Renderer* renderer = CurrentRenderer();
  if (!renderer) return 0;
  if (g_rendering) return 1;
  RenderingScope scope;
  HRESULT hr = E_FAIL;
  try {
    hr = renderer->RenderFrame(flags);
  } catch (...) {
    TraceLine("C DX8 RenderE\n");
  }
  return SUCCEEDED(hr) ? 1 : 0;
}

LANTERN_API std::int32_t __stdcall GetLighting(LightingRecord* direction, std::uint32_t* diffuse,
                                               std::uint32_t* ambient, std::uint32_t* shadowFlags) {
  const Renderer* renderer = CurrentRenderer();
  if (!renderer) return 0;
  renderer->GetLighting(direction, diffuse, ambient, shadowFlags);
  return 1;
}

LANTERN_API std::int32_t __stdcall SetLighting(const LightingRecord* direction, std::uint32_t diffuse,
                                               std::uint32_t ambient, std::uint32_t shadowFlags) {
  Renderer* renderer = CurrentRenderer();
  if (!renderer || !direction) return 0;
  return SUCCEEDED(renderer->SetLighting(*direction, diffuse, ambient, shadowFlags)) ? 1 : 0;
}
