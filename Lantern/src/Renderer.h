// The current renderer: the library's copy of the init record, the camera, the Direct3D 8 device
// and the resources that live with it. One exists per process between Init and Exit.
#pragma once

#include <windows.h>

#include <d3d8.h>
#include <d3dx8/d3dx8.h>

#include <string>

#include "Camera.h"
#include "ComRef.h"
#include "DeviceList.h"
#include "TextureHolders.h"
#include "lantern/Lantern.h"

namespace lantern {

// Vertex buffers that per-frame geometry streams through.
struct DynamicBuffers {
  ComRef<IDirect3DVertexBuffer8> transformedColoured;  // 100 x (position, rhw, colour, uv)
  ComRef<IDirect3DVertexBuffer8> smallPositionUv;      // 100 x (position, uv)
  ComRef<IDirect3DVertexBuffer8> positionUv;           // init record count x (position, uv)
  ComRef<IDirect3DVertexBuffer8> positionNormalUv;     // init record count x (position, normal, uv)
};

struct StateBlocks {
  DWORD overlayAlphaTested = 0;
  DWORD overlayVertexColour = 0;
  DWORD blendedGeometry = 0;
};

struct VertexShaders {
  DWORD envMap = 0;
  DWORD fur = 0;
};

class Renderer {
 public:
  explicit Renderer(const InitRecord& record);
  // May throw from the scene objects it releases; Exit catches.
  ~Renderer() noexcept(false);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Direct3D object, device list, device and its resources; 0 or the failure code.
  HRESULT Startup();
  // Only the adapter enumeration, for CheckSupport: 0, 2 or 3.
  int ProbeSupport();

  // Back buffer to width x height; the reset result (the rest of the resize happens regardless).
  HRESULT Resize(int width, int height);
  // Drops the volatile resources, resets with the stored parameters and restores; also for a device
  // that reports it needs a reset.
  HRESULT ResetRenderDevice();

  const InitRecord& Record() const { return record_; }
  IDirect3DDevice8* Device() const { return device_.Get(); }
  bool HasDevice() const { return static_cast<bool>(device_); }
  const std::string& DeviceDescription() const { return description_; }
  const D3DSURFACE_DESC& BackBuffer() const { return backBuffer_; }
  const D3DPRESENT_PARAMETERS& PresentParameters() const { return present_; }
  bool StencilAvailable() const { return depth_.minStencilBits != 0; }
  const DeviceList& Devices() const { return devices_; }

  Camera& View() { return camera_; }
  float BackBufferAspect() const;
  Viewport DeviceViewport() const;
  // Hands the camera's matrices to the device after a change.
  void ApplyView();
  void ApplyProjection();

  void SetHighlightedElement(std::int32_t index) { highlighted_ = index; }
  std::int32_t HighlightedElement() const { return highlighted_; }

  IDirect3DTexture8* PatternTexture() const { return pattern_.Get(); }
  IDirect3DTexture8* MarkerTexture() const { return green_.Get(); }
  IDirect3DTexture8* HighlightTexture() const { return red_.Get(); }
  const DynamicBuffers& Buffers() const { return buffers_; }
  const StateBlocks& States() const { return stateBlocks_; }
  const VertexShaders& Shaders() const { return shaders_; }

  // Scene object lists that keep texture handles register here (PatchTexture walks them).
  TextureHolders& Holders() { return holders_; }

 private:
  HRESULT CreateRenderDevice();
  void DestroyRenderDevice();
  void ReadBackBuffer();

  HRESULT CreateDeviceResources();
  HRESULT RestoreDeviceResources();
  void ReleaseVolatileResources();
  void ReleaseDeviceResources();

  HRESULT CreateDynamicBuffers();
  HRESULT RecordStateBlocks();
  HRESULT CreateVertexShaders();
  void CreatePatternTexture();

  InitRecord record_;
  Camera camera_;

  // Lighting as restored into the device after every reset.
  D3DLIGHT8 light_{};
  D3DCOLOR ambient_ = 0xFFFFFFFF;
  bool lightOn_ = false;

  ComRef<IDirect3D8> d3d_;
  ComRef<IDirect3DDevice8> device_;
  HWND window_ = nullptr;
  LONG windowStyle_ = 0;
  RECT windowRect_{};
  RECT clientRect_{};
  D3DPRESENT_PARAMETERS present_{};
  D3DCAPS8 caps_{};
  D3DSURFACE_DESC backBuffer_{};
  D3DVIEWPORT8 viewport_{};
  DWORD behaviour_ = 0;
  std::string description_;
  DepthRequirements depth_;
  DeviceList devices_;

  std::int32_t highlighted_ = 0;

  ComRef<ID3DXMesh> cursorBox_;
  ComRef<IDirect3DTexture8> pattern_;
  ComRef<IDirect3DTexture8> green_;
  ComRef<IDirect3DTexture8> red_;
  DynamicBuffers buffers_;
  StateBlocks stateBlocks_;
  VertexShaders shaders_;
  TextureHolders holders_;
};

}  // namespace lantern
