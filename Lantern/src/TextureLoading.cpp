#include "TextureLoading.h"

#include <d3dx8/d3dx8.h>

#include <algorithm>

#include "BorderRepair.h"
#include "ComRef.h"
#include "FloatingPointGuard.h"
#include "LibraryState.h"
#include "PackedBitmap.h"
#include "Trace.h"

namespace lantern {
namespace {

constexpr UINT kPlaceholderSize = 32;
constexpr HRESULT kNotImplemented = static_cast<HRESULT>(0x80004001);

void Report(std::int32_t* width, std::int32_t* height, UINT w, UINT h) {
  if (!width || !height) return;
  *width = std::int32_t(w);
  *height = std::int32_t(h);
}

// Contents are left as they come.
IDirect3DTexture8* Placeholder(IDirect3DDevice8* device, D3DFORMAT format, std::int32_t* width,
                               std::int32_t* height) {
  IDirect3DTexture8* texture = nullptr;
  if (FAILED(D3DXCreateTexture(device, kPlaceholderSize, kPlaceholderSize, 1, 0, format, D3DPOOL_MANAGED, &texture)))
    return nullptr;
  Report(width, height, kPlaceholderSize, kPlaceholderSize);
  return texture;
}

// Holds level 0 of a texture locked for the scope.
class LevelZeroLock {
 public:
  explicit LevelZeroLock(IDirect3DTexture8* texture) : texture_(texture) {
    result_ = texture->LockRect(0, &rect_, nullptr, 0);
  }
  ~LevelZeroLock() {
    if (SUCCEEDED(result_)) texture_->UnlockRect(0);
  }
  LevelZeroLock(const LevelZeroLock&) = delete;
  LevelZeroLock& operator=(const LevelZeroLock&) = delete;

  HRESULT Result() const { return result_; }
  std::uint8_t* Bits() const { return static_cast<std::uint8_t*>(rect_.pBits); }
  std::size_t Pitch() const { return std::size_t(rect_.Pitch); }

 private:
  IDirect3DTexture8* texture_;
  D3DLOCKED_RECT rect_{};
  HRESULT result_;
};

// Texels whose colour is the key (0x00BBGGRR) become fully transparent; their colour stays.
void ApplyColourKey(IDirect3DTexture8* texture, const D3DSURFACE_DESC& desc, std::uint32_t key) {
  const std::uint32_t rgb = (key & 0xFF) << 16 | (key & 0xFF00) | ((key >> 16) & 0xFF);
  LevelZeroLock lock(texture);
  if (FAILED(lock.Result())) {
    TraceLine("F DX8 LfMA 0x%x\n", static_cast<unsigned>(lock.Result()));
    return;
  }
  try {
    for (UINT y = 0; y < desc.Height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(lock.Bits() + y * lock.Pitch());
      for (UINT x = 0; x < desc.Width; ++x)
        if ((row[x] & 0x00FFFFFF) == rgb) row[x] &= 0x00FFFFFF;
    }
  } catch (...) {
    TraceLine("C DX8 MA\n");
  }
}

void RepairLevelZeroBorders(IDirect3DTexture8* texture, const D3DSURFACE_DESC& desc) {
  const unsigned texelBytes = BorderRepairTexelBytes(desc.Format);
  if (texelBytes == 0) return;
  LevelZeroLock lock(texture);
  if (FAILED(lock.Result())) return;
  RepairBorders(lock.Bits(), lock.Pitch(), desc.Width, desc.Height, texelBytes);
}

// Holds a global memory block locked for the scope.
class GlobalBlockLock {
 public:
  explicit GlobalBlockLock(HGLOBAL block)
      : block_(block), bytes_(static_cast<const std::uint8_t*>(GlobalLock(block))) {}
  ~GlobalBlockLock() {
    if (bytes_) GlobalUnlock(block_);
  }
  GlobalBlockLock(const GlobalBlockLock&) = delete;
  GlobalBlockLock& operator=(const GlobalBlockLock&) = delete;

  const std::uint8_t* Bytes() const { return bytes_; }

 private:
  HGLOBAL block_;
  const std::uint8_t* bytes_;
};

// The packed bitmap in the global memory block, converted into a one-level texture.
HRESULT TextureFromPackedBitmap(IDirect3DDevice8* device, HGLOBAL block, std::uint32_t size, D3DFORMAT format,
                                IDirect3DTexture8** texture, PackedBitmapLayout* layout) {
  if (!PackedBitmapTarget(format)) return kNotImplemented;
  const GlobalBlockLock locked(block);
  const std::uint8_t* data = locked.Bytes();
  if (!data) return E_INVALIDARG;
  // Both the caller's size and the block's own size bound what may be read.
  std::size_t available = GlobalSize(block);
  if (size != 0) available = std::min<std::size_t>(available, size);
  HRESULT hr = D3D_OK;
  switch (ParsePackedBitmap(data, available, layout)) {
    case PackedBitmapError::None: break;
    case PackedBitmapError::Unsupported: hr = kNotImplemented; break;
    default: hr = E_INVALIDARG; break;
  }
  ComRef<IDirect3DTexture8> made;
  if (SUCCEEDED(hr))
    hr = D3DXCreateTexture(device, UINT(layout->width), UINT(layout->height), 1, 0, format, D3DPOOL_MANAGED,
                           made.Put());
  D3DSURFACE_DESC desc{};
  if (SUCCEEDED(hr)) hr = made->GetLevelDesc(0, &desc);
  if (SUCCEEDED(hr)) {
    LevelZeroLock lock(made.Get());
    hr = lock.Result();
    if (SUCCEEDED(hr)) ConvertPackedBitmap(data, *layout, desc.Format, desc.Width, desc.Height, lock.Bits(), lock.Pitch());
  }
  if (SUCCEEDED(hr)) *texture = made.Detach();
  return hr;
}

}  // namespace

IDirect3DTexture8* LoadTextureFromFile(IDirect3DDevice8* device, const char* path, std::uint32_t flags,
                                       std::int32_t* width, std::int32_t* height, std::uint32_t key) {
  const TextureSettings& settings = Textures();
  const bool argb = (flags & kTextureFlagArgb) != 0;
  const D3DFORMAT format = argb                    ? D3DFMT_A8R8G8B8
                           : settings.dxtAvailable ? D3DFMT_DXT1
                                                   : settings.defaultFormat;
  IDirect3DTexture8* texture = nullptr;
  HRESULT hr;
  {
    FloatingPointGuard guard;
    hr = D3DXCreateTextureFromFileExA(device, path, D3DX_DEFAULT, D3DX_DEFAULT, argb ? 1 : D3DX_DEFAULT, 0, format,
                                      D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
  }
  if (FAILED(hr) || !texture) {
    TraceLine("C DX8 CTFFEx '%s' 0x%x\n", path, static_cast<unsigned>(hr));
    return Placeholder(device, format, width, height);
  }
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  Report(width, height, desc.Width, desc.Height);
  if (argb && desc.Format == D3DFMT_A8R8G8B8) ApplyColourKey(texture, desc, key);
  if (format == settings.defaultFormat) RepairLevelZeroBorders(texture, desc);
  return texture;
}

IDirect3DTexture8* LoadTextureFromMemory(IDirect3DDevice8* device, const void* data, std::uint32_t size,
                                         std::uint32_t flags, std::int32_t* width, std::int32_t* height) {
  const D3DFORMAT format = (flags & kTextureFlagArgb) ? D3DFMT_A8R8G8B8 : Textures().defaultFormat;
  IDirect3DTexture8* texture = nullptr;
  if (flags & kTextureFlagPackedBitmap) {
    PackedBitmapLayout layout;
    const HRESULT hr = TextureFromPackedBitmap(device, static_cast<HGLOBAL>(const_cast<void*>(data)), size, format,
                                               &texture, &layout);
    if (FAILED(hr)) return Placeholder(device, format, width, height);
    // The block is no image file: its own header gives the size to report.
    Report(width, height, UINT(layout.width), UINT(layout.height));
    return texture;
  }
  HRESULT hr;
  {
    FloatingPointGuard guard;
    hr = D3DXCreateTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, format,
                                             D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                             &texture);
  }
  if (FAILED(hr) || !texture) return Placeholder(device, format, width, height);
  D3DXIMAGE_INFO info{};
  if (width && height && SUCCEEDED(D3DXGetImageInfoFromFileInMemory(data, size, &info)))
    Report(width, height, info.Width, info.Height);
  return texture;
}

}  // namespace lantern
