// One frame: the device's cooperative level, the scene and the present.
#include "FrameLayers.h"
#include "Renderer.h"
#include "Trace.h"

namespace lantern {

HRESULT Renderer::RenderFrame(std::uint32_t flags) {
  if (!device_) return D3DERR_INVALIDCALL;
  HRESULT hr = device_->TestCooperativeLevel();
  if (hr == D3DERR_DEVICELOST) return D3D_OK;  // nothing can be drawn until the device comes back
  if (hr == D3DERR_DEVICENOTRESET) {
    // The desktop may have changed its format while the device was lost.
    D3DDISPLAYMODE desktop{};
    if (SUCCEEDED(d3d_->GetAdapterDisplayMode(devices_.ChosenAdapter().ordinal, &desktop))) {
      present_.BackBufferFormat = desktop.Format;
    }
    return ResetRenderDevice();
  }
  if (FAILED(hr)) return hr;

  hr = device_->BeginScene();
  if (SUCCEEDED(hr)) {
    try {
      FramePass(flags, true, nullptr, nullptr, nullptr);
    } catch (...) {
      TraceLine("C DX8 RW\n");
    }
    device_->EndScene();
  }
  device_->Present(nullptr, nullptr, nullptr, nullptr);
  return hr;
}

void Renderer::FramePass(std::uint32_t flags, bool clear, const RoomSide* mirrorSide, const Chunk* excludedChunk,
                         const Furniture* excludedFurniture) {
  // A mirror's pass runs inside the pass that draws the mirror; the outer one continues unreflected.
  struct ReflectionScope {
    const RoomSide*& slot;
    const RoomSide* saved;
    ~ReflectionScope() { slot = saved; }
  } scope{reflecting_, reflecting_};
  reflecting_ = mirrorSide;
  FrameLayers(*this, flags, excludedChunk, excludedFurniture).Run(clear);
}

}  // namespace lantern
