// A Direct3D 8 object that reports chosen adapters, modes and capabilities and otherwise passes
// through to the real one, so that devices can still be created.
#pragma once

#include <windows.h>

#include <d3d8.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace lantern::test {

struct FakeAdapter {
  std::string description;                  // empty: the real one
  std::vector<D3DDISPLAYMODE> modes;        // empty: the real ones
  std::function<void(D3DCAPS8&)> editCaps;  // applied to the real capabilities
  std::set<D3DFORMAT> refusedDepthFormats;
  HRESULT createDeviceResult = S_OK;  // a failure here is returned instead of making a device
};

class FakeDirect3D : public IDirect3D8 {
 public:
  explicit FakeDirect3D(FakeAdapter adapter);
  virtual ~FakeDirect3D();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void* initialize) override;
  UINT STDMETHODCALLTYPE GetAdapterCount() override;
  HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* id) override;
  UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT adapter) override;
  HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) override;
  HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
  HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT back,
                                            WINBOOL windowed) override;
  HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                              D3DRESOURCETYPE resource, D3DFORMAT format) override;
  HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format,
                                                       WINBOOL windowed, D3DMULTISAMPLE_TYPE samples) override;
  HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                                   D3DFORMAT target, D3DFORMAT depth) override;
  HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override;
  HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT adapter) override;
  HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD behaviour,
                                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override;

  DWORD LastBehaviour() const { return lastBehaviour_; }

 private:
  FakeAdapter adapter_;
  IDirect3D8* real_;
  LONG references_ = 1;
  DWORD lastBehaviour_ = 0;
};

// While alive, the library creates its Direct3D object with this fake (or none when null).
class Direct3DSeam {
 public:
  explicit Direct3DSeam(FakeDirect3D* fake);
  ~Direct3DSeam();
  Direct3DSeam(const Direct3DSeam&) = delete;
  Direct3DSeam& operator=(const Direct3DSeam&) = delete;
};

}  // namespace lantern::test
