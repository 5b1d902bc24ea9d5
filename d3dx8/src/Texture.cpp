// D3DXCreateTexture and D3DXFillTexture.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "ComPtr.h"
#include "TexelPacking.h"
#include "TextureSize.h"
#include "d3dx8/d3dx8.h"

namespace d3dx {
namespace {

// The requested format when the device takes it, else the nearest one it does take.
HRESULT ChooseFormat(IDirect3DDevice8* device, DWORD usage, D3DFORMAT requested, D3DFORMAT* chosen) {
  if (requested == D3DFMT_UNKNOWN || requested == D3DFORMAT(D3DX_DEFAULT)) requested = D3DFMT_A8R8G8B8;
  ComPtr<IDirect3D8> d3d;
  D3DDEVICE_CREATION_PARAMETERS creation{};
  D3DDISPLAYMODE mode{};
  HRESULT hr = device->GetDirect3D(d3d.Out());
  if (SUCCEEDED(hr)) hr = device->GetCreationParameters(&creation);
  if (SUCCEEDED(hr)) hr = device->GetDisplayMode(&mode);
  if (FAILED(hr)) return hr;

  const DWORD checkedUsage = usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL);
  auto supported = [&](D3DFORMAT f) {
    return SUCCEEDED(d3d->CheckDeviceFormat(creation.AdapterOrdinal, creation.DeviceType, mode.Format, checkedUsage,
                                            D3DRTYPE_TEXTURE, f));
  };
  if (supported(requested)) {
    *chosen = requested;
    return D3D_OK;
  }
  const bool alpha = requested == D3DFMT_A8R8G8B8 || requested == D3DFMT_A1R5G5B5 || requested == D3DFMT_A4R4G4B4 ||
                     requested == D3DFMT_A8 || requested == D3DFMT_A8L8 || requested == D3DFMT_A8R3G3B2 ||
                     requested == D3DFMT_DXT2 || requested == D3DFMT_DXT3 || requested == D3DFMT_DXT4 ||
                     requested == D3DFMT_DXT5;
  static constexpr D3DFORMAT kWithAlpha[] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5};
  static constexpr D3DFORMAT kOpaque[] = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A8R8G8B8};
  const D3DFORMAT* first = alpha ? std::begin(kWithAlpha) : std::begin(kOpaque);
  const D3DFORMAT* last = alpha ? std::end(kWithAlpha) : std::end(kOpaque);
  for (const D3DFORMAT* f = first; f != last; ++f) {
    if (supported(*f)) {
      *chosen = *f;
      return D3D_OK;
    }
  }
  return D3DERR_NOTAVAILABLE;
}

// Holds one level of a texture locked.
class LevelLock {
 public:
  LevelLock(IDirect3DTexture8* texture, UINT level) : texture_(texture), level_(level) {
    result_ = texture->LockRect(level, &rect_, nullptr, 0);
  }
  ~LevelLock() {
    if (SUCCEEDED(result_)) texture_->UnlockRect(level_);
  }
  LevelLock(const LevelLock&) = delete;
  LevelLock& operator=(const LevelLock&) = delete;

  HRESULT Result() const { return result_; }
  std::uint8_t* Row(UINT y) const { return static_cast<std::uint8_t*>(rect_.pBits) + std::ptrdiff_t(y) * rect_.Pitch; }

 private:
  IDirect3DTexture8* texture_;
  UINT level_;
  D3DLOCKED_RECT rect_{};
  HRESULT result_;
};

}  // namespace
}  // namespace d3dx

HRESULT WINAPI D3DXCreateTexture(LPDIRECT3DDEVICE8 device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                                 D3DFORMAT format, D3DPOOL pool, LPDIRECT3DTEXTURE8* texture) {
  if (!device || !texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;

  D3DCAPS8 caps{};
  HRESULT hr = device->GetDeviceCaps(&caps);
  if (FAILED(hr)) return hr;
  D3DFORMAT chosen{};
  hr = d3dx::ChooseFormat(device, usage, format, &chosen);
  if (FAILED(hr)) return hr;

  d3dx::TextureLimits limits;
  limits.powerOfTwoOnly = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
  limits.nonPowerOfTwoWithoutMips = (caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) != 0;
  limits.squareOnly = (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0;
  limits.mipmaps = (caps.TextureCaps & D3DPTEXTURECAPS_MIPMAP) != 0;
  limits.blockCompressed = chosen == D3DFMT_DXT1 || chosen == D3DFMT_DXT2 || chosen == D3DFMT_DXT3 ||
                           chosen == D3DFMT_DXT4 || chosen == D3DFMT_DXT5;
  if (caps.MaxTextureWidth) limits.maxWidth = caps.MaxTextureWidth;
  if (caps.MaxTextureHeight) limits.maxHeight = caps.MaxTextureHeight;
  const d3dx::TextureSize size = d3dx::FitTextureSize(width, height, mipLevels, limits);
  return device->CreateTexture(size.width, size.height, size.levels, usage, chosen, pool, texture);
}

HRESULT WINAPI D3DXFillTexture(LPDIRECT3DTEXTURE8 texture, LPD3DXFILL2D function, LPVOID data) {
  if (!texture || !function) return D3DERR_INVALIDCALL;
  const DWORD levels = texture->GetLevelCount();
  for (DWORD level = 0; level < levels; ++level) {
    D3DSURFACE_DESC desc{};
    HRESULT hr = texture->GetLevelDesc(level, &desc);
    if (FAILED(hr)) return hr;
    const unsigned texelBytes = d3dx::TexelBytes(desc.Format);
    if (texelBytes == 0) return D3DERR_NOTAVAILABLE;
    const auto format = static_cast<d3dx::TexelFormat>(desc.Format);

    // Unlocked again even when the callback throws.
    d3dx::LevelLock lock(texture, level);
    if (FAILED(lock.Result())) return lock.Result();
    D3DXVECTOR2 texelSize{1.0f / float(desc.Width), 1.0f / float(desc.Height)};
    for (UINT y = 0; y < desc.Height; ++y) {
      std::uint8_t* out = lock.Row(y);
      for (UINT x = 0; x < desc.Width; ++x, out += texelBytes) {
        D3DXVECTOR2 centre{(float(x) + 0.5f) * texelSize.x, (float(y) + 0.5f) * texelSize.y};
        D3DXVECTOR4 colour{0, 0, 0, 0};
        function(&colour, &centre, &texelSize, data);
        d3dx::PackTexel(format, colour, out);
      }
    }
  }
  return D3D_OK;
}
