#include "TestDevice.h"

#include <cstdio>
#include <cstdlib>

namespace d3dx_test {

TestDevice::TestDevice() {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = instance;
  wc.lpszClassName = "d3dx8_test_window";
  RegisterClassA(&wc);  // fails harmlessly when registered by an earlier device
  window_ = CreateWindowExA(0, wc.lpszClassName, "d3dx8 test", WS_POPUP | WS_VISIBLE, 0, 0, kSize, kSize, nullptr,
                            nullptr, instance, nullptr);
  if (!window_) {
    error_ = "CreateWindowEx failed";
    return;
  }
  d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
  if (!d3d_) {
    error_ = "Direct3DCreate8 failed";
    return;
  }
  D3DDISPLAYMODE mode{};
  if (FAILED(d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) {
    error_ = "GetAdapterDisplayMode failed";
    return;
  }
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = kSize;
  pp.BackBufferHeight = kSize;
  pp.BackBufferFormat = mode.Format;
  pp.BackBufferCount = 1;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.hDeviceWindow = window_;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D24S8;
  if (FAILED(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                &device_))) {
    device_ = nullptr;
    error_ = "CreateDevice failed";
  }
}

TestDevice::~TestDevice() {
  if (device_) device_->Release();
  if (d3d_) d3d_->Release();
  if (window_) DestroyWindow(window_);
}

std::vector<std::uint32_t> TestDevice::ReadBackBuffer() const {
  std::vector<std::uint32_t> pixels;
  IDirect3DSurface8* back = nullptr;
  IDirect3DSurface8* copy = nullptr;
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT rect{};
  if (SUCCEEDED(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back)) && SUCCEEDED(back->GetDesc(&desc)) &&
      (desc.Format == D3DFMT_X8R8G8B8 || desc.Format == D3DFMT_A8R8G8B8) &&
      SUCCEEDED(device_->CreateImageSurface(desc.Width, desc.Height, desc.Format, &copy)) &&
      SUCCEEDED(device_->CopyRects(back, nullptr, 0, copy, nullptr)) &&
      SUCCEEDED(copy->LockRect(&rect, nullptr, D3DLOCK_READONLY))) {
    for (UINT y = 0; y < desc.Height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const BYTE*>(rect.pBits) + y * rect.Pitch);
      pixels.insert(pixels.end(), row, row + desc.Width);
    }
    copy->UnlockRect();
  }
  if (copy) copy->Release();
  if (back) back->Release();
  return pixels;
}

bool NearColour(const std::vector<std::uint32_t>& pixels, int x, int y, Rgb expected, int tolerance) {
  if (pixels.size() != kSize * kSize) return false;
  const std::uint32_t p = pixels[std::size_t(y) * kSize + std::size_t(x)];
  const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
  return std::abs(r - expected.r) <= tolerance && std::abs(g - expected.g) <= tolerance &&
         std::abs(b - expected.b) <= tolerance;
}

std::string ColourAt(const std::vector<std::uint32_t>& pixels, int x, int y) {
  if (pixels.size() != kSize * kSize) return "no pixels read";
  const std::uint32_t p = pixels[std::size_t(y) * kSize + std::size_t(x)];
  char text[64];
  std::snprintf(text, sizeof text, "(%d, %d) is %u %u %u", x, y, unsigned((p >> 16) & 0xFF), unsigned((p >> 8) & 0xFF),
                unsigned(p & 0xFF));
  return text;
}

}  // namespace d3dx_test
