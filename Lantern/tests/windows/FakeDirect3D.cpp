#include "FakeDirect3D.h"

#include <cstring>

#include "LibraryState.h"

namespace lantern::test {
namespace {

FakeDirect3D* g_installed = nullptr;

IDirect3D8* CreateInstalled() {
  if (g_installed) g_installed->AddRef();
  return g_installed;
}

}  // namespace

FakeDirect3D::FakeDirect3D(FakeAdapter adapter)
    : adapter_(std::move(adapter)), real_(Direct3DCreate8(D3D_SDK_VERSION)) {}

FakeDirect3D::~FakeDirect3D() {
  if (real_) real_->Release();
}

HRESULT FakeDirect3D::QueryInterface(REFIID, void** object) {
  *object = nullptr;
  return E_NOINTERFACE;
}
ULONG FakeDirect3D::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
ULONG FakeDirect3D::Release() { return static_cast<ULONG>(InterlockedDecrement(&references_)); }  // owned by the test

HRESULT FakeDirect3D::RegisterSoftwareDevice(void* initialize) { return real_->RegisterSoftwareDevice(initialize); }
UINT FakeDirect3D::GetAdapterCount() { return real_->GetAdapterCount(); }

HRESULT FakeDirect3D::GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* id) {
  const HRESULT hr = real_->GetAdapterIdentifier(adapter, flags, id);
  if (!adapter_.description.empty()) {
    std::strncpy(id->Description, adapter_.description.c_str(), sizeof id->Description - 1);
    id->Description[sizeof id->Description - 1] = '\0';
  }
  return hr;
}

UINT FakeDirect3D::GetAdapterModeCount(UINT adapter) {
  return adapter_.modes.empty() ? real_->GetAdapterModeCount(adapter) : static_cast<UINT>(adapter_.modes.size());
}

HRESULT FakeDirect3D::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) {
  if (adapter_.modes.empty()) return real_->EnumAdapterModes(adapter, mode, out);
  if (mode >= adapter_.modes.size()) return D3DERR_INVALIDCALL;
  *out = adapter_.modes[mode];
  return D3D_OK;
}

HRESULT FakeDirect3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
  return real_->GetAdapterDisplayMode(adapter, mode);
}

HRESULT FakeDirect3D::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT back,
                                      WINBOOL windowed) {
  return real_->CheckDeviceType(adapter, type, display, back, windowed);
}

HRESULT FakeDirect3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                        D3DRESOURCETYPE resource, D3DFORMAT format) {
  if ((usage & D3DUSAGE_DEPTHSTENCIL) && adapter_.refusedDepthFormats.count(format)) return D3DERR_NOTAVAILABLE;
  return real_->CheckDeviceFormat(adapter, type, adapterFormat, usage, resource, format);
}

HRESULT FakeDirect3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, WINBOOL windowed,
                                                 D3DMULTISAMPLE_TYPE samples) {
  return real_->CheckDeviceMultiSampleType(adapter, type, format, windowed, samples);
}

HRESULT FakeDirect3D::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT target,
                                             D3DFORMAT depth) {
  if (adapter_.refusedDepthFormats.count(depth)) return D3DERR_NOTAVAILABLE;
  return real_->CheckDepthStencilMatch(adapter, type, adapterFormat, target, depth);
}

HRESULT FakeDirect3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) {
  const HRESULT hr = real_->GetDeviceCaps(adapter, type, caps);
  if (adapter_.editCaps) adapter_.editCaps(*caps);
  return hr;
}

HMONITOR FakeDirect3D::GetAdapterMonitor(UINT adapter) { return real_->GetAdapterMonitor(adapter); }

HRESULT FakeDirect3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD behaviour,
                                   D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) {
  lastBehaviour_ = behaviour;
  if (FAILED(adapter_.createDeviceResult)) return adapter_.createDeviceResult;
  return real_->CreateDevice(adapter, type, window, behaviour, parameters, device);
}

Direct3DSeam::Direct3DSeam(FakeDirect3D* fake) {
  g_installed = fake;
  SetDirect3DFactory(CreateInstalled);
}

Direct3DSeam::~Direct3DSeam() {
  SetDirect3DFactory(nullptr);
  g_installed = nullptr;
}

}  // namespace lantern::test
