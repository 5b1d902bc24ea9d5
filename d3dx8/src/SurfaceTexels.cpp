#include "SurfaceTexels.h"

#include <cstddef>

namespace d3dx {
namespace {

// Holds a surface locked for the scope.
class SurfaceLock {
 public:
  SurfaceLock(IDirect3DSurface8* surface, DWORD flags) : surface_(surface) {
    result_ = surface->LockRect(&rect_, nullptr, flags);
  }
  ~SurfaceLock() {
    if (SUCCEEDED(result_)) surface_->UnlockRect();
  }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;

  HRESULT Result() const { return result_; }
  std::uint8_t* Bits() const { return static_cast<std::uint8_t*>(rect_.pBits); }
  std::size_t Pitch() const { return std::size_t(rect_.Pitch); }

 private:
  IDirect3DSurface8* surface_;
  D3DLOCKED_RECT rect_{};
  HRESULT result_;
};

bool Supported(D3DFORMAT format) { return format == D3DFORMAT(kFormatDxt1) || CanConvert(format); }

}  // namespace

HRESULT ReadSurface(IDirect3DSurface8* surface, ArgbImage* image) {
  D3DSURFACE_DESC desc{};
  HRESULT hr = surface->GetDesc(&desc);
  if (FAILED(hr)) return hr;
  if (!Supported(desc.Format)) return D3DERR_NOTAVAILABLE;
  SurfaceLock lock(surface, D3DLOCK_READONLY);
  if (FAILED(lock.Result())) return lock.Result();
  if (desc.Format == D3DFORMAT(kFormatDxt1)) {
    *image = DecodeDxt1(lock.Bits(), lock.Pitch(), desc.Width, desc.Height);
    return D3D_OK;
  }
  *image = ArgbImage{desc.Width, desc.Height, std::vector<std::uint32_t>(std::size_t(desc.Width) * desc.Height)};
  for (UINT y = 0; y < desc.Height; ++y)
    ReadRow(desc.Format, lock.Bits() + y * lock.Pitch(), desc.Width, &image->texels[std::size_t(y) * desc.Width]);
  return D3D_OK;
}

HRESULT WriteSurface(IDirect3DSurface8* surface, const ArgbImage& image) {
  D3DSURFACE_DESC desc{};
  HRESULT hr = surface->GetDesc(&desc);
  if (FAILED(hr)) return hr;
  if (!Supported(desc.Format)) return D3DERR_NOTAVAILABLE;
  if (desc.Width != image.width || desc.Height != image.height) return D3DERR_INVALIDCALL;
  SurfaceLock lock(surface, 0);
  if (FAILED(lock.Result())) return lock.Result();
  if (desc.Format == D3DFORMAT(kFormatDxt1)) {
    EncodeDxt1(image, lock.Bits(), lock.Pitch());
    return D3D_OK;
  }
  for (UINT y = 0; y < desc.Height; ++y)
    WriteRow(desc.Format, &image.texels[std::size_t(y) * desc.Width], desc.Width, lock.Bits() + y * lock.Pitch());
  return D3D_OK;
}

}  // namespace d3dx
