#include "Renderer.h"

#include <cstring>
#include <limits>

#include "ColourTexture.h"
#include "DeviceChoice.h"
#include "LibraryState.h"
#include "Results.h"
#include "Trace.h"

namespace lantern {
namespace {

constexpr float kKeep = std::numeric_limits<float>::max();
constexpr float kDefaultFov = 0.75f;
constexpr float kDefaultNear = 30.0f;
constexpr float kDefaultFar = 10000.0f;

// Adapters that CheckSupport reports with its own answer.
constexpr const char* kNamedCards[] = {"RADEON 8500", "RADEON 9000", "RADEON 9700", "RADEON 9800"};

D3DLIGHT8 DefaultLight() {
  D3DLIGHT8 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1, 1, 1, 0};
  light.Position = {-1, -1, -2};
  light.Direction = {-0.19546977f, -0.91062665f, 0.36407515f};
  light.Range = 1000.0f;
  return light;
}

}  // namespace

Renderer::Renderer(const InitRecord& record) : record_(record), light_(DefaultLight()) {}

Renderer::~Renderer() noexcept(false) { DestroyRenderDevice(); }

float Renderer::BackBufferAspect() const {
  if (backBuffer_.Height == 0) return 1.0f;
  return static_cast<float>(backBuffer_.Width) / static_cast<float>(backBuffer_.Height);
}

Viewport Renderer::DeviceViewport() const {
  return {static_cast<float>(viewport_.X),     static_cast<float>(viewport_.Y),
          static_cast<float>(viewport_.Width), static_cast<float>(viewport_.Height),
          viewport_.MinZ,                      viewport_.MaxZ};
}

void Renderer::ApplyView() {
  if (!device_) return;
  device_->SetTransform(D3DTS_VIEW, AsD3DMatrix(&camera_.View()));
}

void Renderer::ApplyProjection() {
  if (!device_) return;
  device_->SetTransform(D3DTS_PROJECTION, AsD3DMatrix(&camera_.ProjectionMatrix()));
}

HRESULT Renderer::Startup() {
  window_ = record_.Window;
  d3d_.Reset(CreateDirect3D());
  if (!d3d_) {
    TraceFailure(result::kNoDirect3D);
    return result::kNoDirect3D;
  }

  depth_.minStencilBits = 4;
  HRESULT hr = devices_.Enumerate(d3d_.Get(), depth_);
  if (FAILED(hr)) {
    TraceLine("I DX8 no stencil\n");
    devices_.Clear();
    depth_.minStencilBits = 0;
    hr = devices_.Enumerate(d3d_.Get(), depth_);
    if (FAILED(hr)) {
      d3d_.Reset();
      return hr;
    }
  }

  windowStyle_ = GetWindowLongA(window_, GWL_STYLE);
  GetWindowRect(window_, &windowRect_);
  GetClientRect(window_, &clientRect_);
  if (windowRect_.right - windowRect_.left == 0) windowRect_ = clientRect_ = RECT{0, 0, 64, 64};

  // The filtering switch is taken before the device is made so that the first restore (state blocks,
  // stage filters) already follows it.
  Textures().pointFiltering = record_.PointFiltering != 0;

  hr = CreateRenderDevice();
  if (FAILED(hr)) {
    d3d_.Reset();
    TraceFailure(hr);
    return hr;
  }
  TraceLine("I DX8 Device: %s\n", description_.c_str());

  const D3DXMATRIX identity = d3dx::MatrixIdentity();
  device_->SetTransform(D3DTS_WORLD, AsD3DMatrix(&identity));
  camera_.SetProjection({kDefaultFov, BackBufferAspect(), kDefaultNear, kDefaultFar}, BackBufferAspect());
  ApplyProjection();

  const bool dxt = SUCCEEDED(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, backBuffer_.Format, 0, D3DRTYPE_TEXTURE,
                                                     D3DFMT_DXT1));
  Textures().dxtAvailable = dxt && record_.NoCompressedTextures == 0;
  Textures().defaultFormat = backBuffer_.Format;

  CreatePatternTexture();
  green_.Reset(MakeColourTexture(device_.Get(), 0x00FF00, 0, nullptr, nullptr));
  red_.Reset(MakeColourTexture(device_.Get(), 0x0000FF, 0, nullptr, nullptr));
  // Environment mapping stays off: no render-to-environment-map object is made.

  TraceLine("AvailableTextureMem %d\n", static_cast<int>(device_->GetAvailableTextureMem()));
  return 0;
}

int Renderer::ProbeSupport() {
  d3d_.Reset(CreateDirect3D());
  if (!d3d_) return kUnsupported;
  const DepthRequirements probe{true, 16, 0};
  const HRESULT hr = devices_.Enumerate(d3d_.Get(), probe);
  int answer = SUCCEEDED(hr) ? kSupported : kUnsupported;
  const char* description = devices_.ChosenDescription();
  for (const char* name : kNamedCards) {
    if (std::strstr(description, name)) answer = kSupportedNamedCard;
  }
  d3d_.Reset();
  return answer;
}

HRESULT Renderer::CreateRenderDevice() {
  const AdapterRecord& adapter = devices_.ChosenAdapter();
  const DeviceRecord& device = devices_.ChosenDevice();
  const ModeRecord& mode = devices_.ChosenMode();

  present_ = {};
  present_.BackBufferWidth = clientRect_.right - clientRect_.left;
  present_.BackBufferHeight = clientRect_.bottom - clientRect_.top;
  present_.BackBufferFormat = adapter.desktop.Format;
  present_.BackBufferCount = 1;
  present_.MultiSampleType = device.multisample;
  present_.SwapEffect = D3DSWAPEFFECT_DISCARD;
  present_.hDeviceWindow = window_;
  present_.Windowed = device.windowed;
  present_.EnableAutoDepthStencil = TRUE;
  present_.AutoDepthStencilFormat = mode.depthFormat;

  viewport_ = {0, 0, present_.BackBufferWidth, present_.BackBufferHeight, 0.0f, 1.0f};

  HRESULT hr = d3d_->CreateDevice(adapter.ordinal, device.type, window_, mode.behaviour, &present_, device_.Put());
  if (FAILED(hr)) return hr;

  SetWindowPos(window_, HWND_NOTOPMOST, windowRect_.left, windowRect_.top, windowRect_.right - windowRect_.left,
               windowRect_.bottom - windowRect_.top, SWP_SHOWWINDOW);

  device_->GetDeviceCaps(&caps_);
  behaviour_ = mode.behaviour;
  description_ = DeviceDescriptionText(behaviour_, adapter.identifier.Description);
  ReadBackBuffer();

  hr = CreateDeviceResources();
  if (SUCCEEDED(hr)) hr = RestoreDeviceResources();
  if (FAILED(hr)) {
    ReleaseVolatileResources();
    ReleaseDeviceResources();
    device_.Reset();
  }
  return hr;
}

void Renderer::ReadBackBuffer() {
  ComRef<IDirect3DSurface8> surface;
  if (SUCCEEDED(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, surface.Put()))) surface->GetDesc(&backBuffer_);
}

HRESULT Renderer::ResetRenderDevice() {
  if (!device_) return D3DERR_INVALIDCALL;
  ReleaseVolatileResources();
  const HRESULT hr = device_->Reset(&present_);
  if (FAILED(hr)) return hr;
  GetClientRect(window_, &clientRect_);
  ReadBackBuffer();
  viewport_.Width = backBuffer_.Width;
  viewport_.Height = backBuffer_.Height;
  return RestoreDeviceResources();
}

void Renderer::DestroyRenderDevice() {
  if (device_) {
    ReleaseVolatileResources();
    ReleaseDeviceResources();
    device_.Reset();
  }
  d3d_.Reset();
}

HRESULT Renderer::Resize(int width, int height) {
  present_.BackBufferWidth = width;
  present_.BackBufferHeight = height;
  const HRESULT hr = ResetRenderDevice();
  if (FAILED(hr)) TraceFailure(result::kResizeFailed);
  camera_.SetProjection({kKeep, kKeep, kKeep, kKeep}, BackBufferAspect());
  ApplyProjection();
  if (record_.SizeRect) *record_.SizeRect = Rect32{0, 0, width, height};
  return hr;
}

}  // namespace lantern
