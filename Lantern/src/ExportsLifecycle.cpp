// Init, Exit, CheckSupport, SetSize, Signal and the exports that exist only for the client's sake.
#include <new>

#include "LibraryState.h"
#include "Renderer.h"
#include "Trace.h"

using namespace lantern;

namespace {

constexpr int kSmallWidth = 128;
constexpr int kSmallHeight = 64;

// Runs the probe on a temporary renderer made current for its duration. A renderer that is
// already current (a client calling at the wrong time) is put back afterwards rather than lost.
int ProbeOnTemporaryRenderer() {
  Renderer* const previous = CurrentRenderer();
  int answer = kUnsupported;
  Renderer* probe = new (std::nothrow) Renderer(LibraryRecord());
  if (!probe) return kUnsupported;
  SetCurrentRenderer(probe);
  try {
    answer = probe->ProbeSupport();
  } catch (...) {
    TraceLine("C DX8 ChS\n");
    answer = kUnsupported;
  }
  try {
    delete probe;
  } catch (...) {
    TraceLine("C DX8 ChS\n");
    answer = kUnsupported;
  }
  SetCurrentRenderer(previous);
  return answer;
}

}  // namespace

LANTERN_API std::int32_t __stdcall CheckSupport() { return ProbeOnTemporaryRenderer(); }

LANTERN_API std::int32_t __stdcall Init(const InitRecord* record) {
  // One renderer per process: a second Init before Exit is refused and changes nothing.
  if (!record || CurrentRenderer()) return 0;
  LibraryRecord() = *record;
  Renderer* renderer = new (std::nothrow) Renderer(LibraryRecord());
  if (!renderer) return 0;
  SetCurrentRenderer(renderer);
  renderer->Startup();
  return renderer->HasDevice() ? 1 : 0;
}

LANTERN_API std::int32_t __stdcall Exit() {
  Renderer* renderer = CurrentRenderer();
  if (!renderer) return 1;
  try {
    delete renderer;
  } catch (...) {
    TraceLine("C DX8 Exit\n");
    SetCurrentRenderer(nullptr);
    return 0;
  }
  SetCurrentRenderer(nullptr);
  return 1;
}

LANTERN_API std::int32_t __stdcall SetSize(std::int32_t width, std::int32_t height) {
  Renderer* renderer = CurrentRenderer();
  if (!renderer) return 0;
  if (width < kSmallWidth && height < kSmallHeight) return 1;
  if (width < 0 || height < 0) return 0;
  return SUCCEEDED(renderer->Resize(width, height)) ? 1 : 0;
}

LANTERN_API std::int32_t __stdcall Signal(std::int32_t type, std::uint32_t value) {
  Renderer* renderer = CurrentRenderer();
  if (!renderer) return 0;
  switch (type) {
    case kSignalHighlightElement:
      renderer->SetHighlightedElement(static_cast<std::int32_t>(value));
      break;
    case kSignalPointFiltering:
      Textures().pointFiltering = value != 0;
      break;
    case kSignalRenderEnvMap:
    case kSignalRenderAllEnvMaps:
      // Environment maps are rendered only with an environment-map renderer, which is never made.
      break;
    default:
      break;
  }
  return 1;
}

LANTERN_API std::int32_t __stdcall Transition(std::uint32_t) { return CurrentRenderer() ? 1 : 0; }

LANTERN_API std::int32_t __stdcall RenderCloth(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                               std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
  return CurrentRenderer() ? 1 : 0;
}

LANTERN_API std::int32_t __stdcall SetCulling(std::int32_t) { return 1; }

LANTERN_API std::int32_t __stdcall Transform(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                             std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
  return 1;
}

LANTERN_API float __stdcall GetTransZ(std::uint32_t) { return 0.0f; }
