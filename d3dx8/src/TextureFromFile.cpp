// Textures from image files: D3DXGetImageInfoFromFileInMemory, D3DXCreateTextureFromFileInMemoryEx
// and D3DXCreateTextureFromFileExA.
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "ComPtr.h"
#include "ImageDecode.h"
#include "ImageFilter.h"
#include "SurfaceTexels.h"
#include "d3dx8/d3dx8.h"

namespace d3dx {
namespace {

bool IsDefault(UINT value) { return value == 0 || value == D3DX_DEFAULT; }

D3DXIMAGE_INFO InfoOf(const ImageDescription& d) {
  return {d.width, d.height, 1, 1, D3DFORMAT(d.format), D3DRTYPE_TEXTURE, D3DXIMAGE_FILEFORMAT(d.fileFormat)};
}

// Level 0 resampled to its size, each further level halved from the one above.
HRESULT FillLevels(IDirect3DTexture8* texture, ArgbImage level) {
  const DWORD levels = texture->GetLevelCount();
  for (DWORD i = 0; i < levels; ++i) {
    D3DSURFACE_DESC desc{};
    HRESULT hr = texture->GetLevelDesc(i, &desc);
    if (FAILED(hr)) return hr;
    if (i > 0) level = HalveBox(level);
    if (level.width != desc.Width || level.height != desc.Height) level = Resample(level, desc.Width, desc.Height);
    ComPtr<IDirect3DSurface8> surface;
    hr = texture->GetSurfaceLevel(i, surface.Out());
    if (SUCCEEDED(hr)) hr = WriteSurface(surface.Get(), level);
    if (FAILED(hr)) return hr;
  }
  return D3D_OK;
}

// Closes a file handle at the end of the scope.
struct FileHandle {
  HANDLE h;
  ~FileHandle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

}  // namespace
}  // namespace d3dx

HRESULT WINAPI D3DXGetImageInfoFromFileInMemory(LPCVOID data, UINT dataSize, D3DXIMAGE_INFO* info) {
  if (!data || dataSize == 0) return D3DERR_INVALIDCALL;
  d3dx::ImageDescription description;
  if (!d3dx::DescribeImage(static_cast<const std::uint8_t*>(data), dataSize, &description)) return D3DXERR_INVALIDDATA;
  if (info) *info = d3dx::InfoOf(description);
  return D3D_OK;
}

HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE8 device, LPCVOID data, UINT dataSize, UINT width,
                                                   UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                                   D3DPOOL pool, DWORD, DWORD, D3DCOLOR colorKey,
                                                   D3DXIMAGE_INFO* srcInfo, PALETTEENTRY*,
                                                   LPDIRECT3DTEXTURE8* texture) {
  if (!device || !data || dataSize == 0 || !texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  // Images too large for the address space fail like any allocation here.
  try {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    d3dx::ImageDescription description;
    d3dx::ArgbImage image;
    if (!d3dx::DescribeImage(bytes, dataSize, &description) || !d3dx::DecodeImage(bytes, dataSize, &image))
      return D3DXERR_INVALIDDATA;

    if (d3dx::IsDefault(width)) width = image.width;
    if (d3dx::IsDefault(height)) height = image.height;
    if (format == D3DFMT_UNKNOWN || format == D3DFORMAT(D3DX_DEFAULT)) format = D3DFORMAT(description.format);
    d3dx::ComPtr<IDirect3DTexture8> made;
    HRESULT hr = D3DXCreateTexture(device, width, height, mipLevels, usage, format, pool, made.Out());
    if (FAILED(hr)) return hr;
    d3dx::ApplyColourKey(image, colorKey);
    hr = d3dx::FillLevels(made.Get(), std::move(image));
    if (FAILED(hr)) return hr;
    if (srcInfo) *srcInfo = d3dx::InfoOf(description);
    *texture = made.Detach();
    return D3D_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT WINAPI D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE8 device, LPCSTR file, UINT width, UINT height,
                                            UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                            LPDIRECT3DTEXTURE8* texture) {
  if (!device || !file || !texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  d3dx::FileHandle in{CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)};
  // A file that cannot be read is invalid data to D3DX, whatever the reason.
  if (in.h == INVALID_HANDLE_VALUE) return D3DXERR_INVALIDDATA;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(in.h, &size)) return D3DXERR_INVALIDDATA;
  if (size.QuadPart <= 0 || size.QuadPart > 0x7FFFFFFF) return D3DXERR_INVALIDDATA;
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(std::size_t(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  DWORD read = 0;
  if (!ReadFile(in.h, bytes.data(), DWORD(bytes.size()), &read, nullptr) || read != bytes.size())
    return D3DXERR_INVALIDDATA;
  return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), width, height, mipLevels, usage,
                                             format, pool, filter, mipFilter, colorKey, srcInfo, palette, texture);
}
