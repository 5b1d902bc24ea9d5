#include "PerforatedTexture.h"

#include <d3dx8/d3dx8.h>

#include <cstdint>
#include <cstdlib>

#include "ComRef.h"
#include "Trace.h"

namespace lantern {
namespace {

constexpr int kOpaqueBelow = 10000;  // of the runtime generator's 0..32767

unsigned Handle(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)); }

}  // namespace

IDirect3DTexture8* MakePerforatedCopy(IDirect3DDevice8* device, IDirect3DTexture8* source) {
  ComRef<IDirect3DSurface8> from;
  HRESULT hr = source->GetSurfaceLevel(0, from.Put());
  D3DSURFACE_DESC desc{};
  if (SUCCEEDED(hr)) hr = from->GetDesc(&desc);
  if (FAILED(hr)) {
    TraceLine("DX8 F PT Tx x%x x%x\n", Handle(source), static_cast<unsigned>(hr));
    return nullptr;
  }
  ComRef<IDirect3DTexture8> copy;
  hr = D3DXCreateTexture(device, desc.Width, desc.Height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, copy.Put());
  if (FAILED(hr)) {
    TraceLine("DX8 F PT CrTx Tx x%x x%x\n", Handle(source), static_cast<unsigned>(hr));
    return nullptr;
  }
  ComRef<IDirect3DSurface8> to;
  hr = copy->GetSurfaceLevel(0, to.Put());
  if (FAILED(hr)) {
    TraceLine("DX8 F PT G2 x%x x%x\n", Handle(source), static_cast<unsigned>(hr));
    return nullptr;
  }
  hr = D3DXLoadSurfaceFromSurface(to.Get(), nullptr, nullptr, from.Get(), nullptr, nullptr, D3DX_DEFAULT, 0);
  if (FAILED(hr)) {
    TraceLine("DX8 F PT LSfS x%x x%x\n", Handle(source), static_cast<unsigned>(hr));
    return nullptr;
  }
  D3DSURFACE_DESC copyDesc{};
  to->GetDesc(&copyDesc);
  D3DLOCKED_RECT rect{};
  hr = to->LockRect(&rect, nullptr, 0);
  if (FAILED(hr)) {
    TraceLine("DX8 F PT Lock x%x x%x\n", Handle(source), static_cast<unsigned>(hr));
    return copy.Detach();
  }
  for (UINT y = 0; y < copyDesc.Height; ++y) {
    auto* alpha = static_cast<std::uint8_t*>(rect.pBits) + std::ptrdiff_t(y) * rect.Pitch + 3;
    for (UINT x = 0; x < copyDesc.Width; ++x, alpha += 4) *alpha = (std::rand() & 0x7FFF) >= kOpaqueBelow ? 0 : 0xFF;
  }
  to->UnlockRect();
  return copy.Detach();
}

}  // namespace lantern
