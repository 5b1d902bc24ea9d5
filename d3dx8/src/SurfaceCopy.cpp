// D3DXLoadSurfaceFromSurface.
#include <new>

#include "ImageFilter.h"
#include "SurfaceTexels.h"
#include "d3dx8/d3dx8.h"

namespace d3dx {
namespace {

// The rectangle, or the whole image for null; false when it does not lie inside the image.
bool Area(const RECT* rect, const ArgbImage& image, RECT* area) {
  *area = rect ? *rect : RECT{0, 0, LONG(image.width), LONG(image.height)};
  return area->left >= 0 && area->top >= 0 && area->left < area->right && area->top < area->bottom &&
         area->right <= LONG(image.width) && area->bottom <= LONG(image.height);
}

}  // namespace
}  // namespace d3dx

HRESULT WINAPI D3DXLoadSurfaceFromSurface(LPDIRECT3DSURFACE8 destSurface, CONST PALETTEENTRY*, CONST RECT* destRect,
                                          LPDIRECT3DSURFACE8 srcSurface, CONST PALETTEENTRY*, CONST RECT* srcRect,
                                          DWORD, D3DCOLOR colorKey) {
  if (!destSurface || !srcSurface) return D3DERR_INVALIDCALL;
  try {
    d3dx::ArgbImage source, dest;
    HRESULT hr = d3dx::ReadSurface(srcSurface, &source);
    if (SUCCEEDED(hr)) hr = d3dx::ReadSurface(destSurface, &dest);
    if (FAILED(hr)) return hr;
    RECT from{}, to{};
    if (!d3dx::Area(srcRect, source, &from) || !d3dx::Area(destRect, dest, &to)) return D3DERR_INVALIDCALL;

    d3dx::ArgbImage part{unsigned(from.right - from.left), unsigned(from.bottom - from.top), {}};
    for (LONG y = from.top; y < from.bottom; ++y)
      for (LONG x = from.left; x < from.right; ++x) part.texels.push_back(source.At(unsigned(x), unsigned(y)));
    d3dx::ApplyColourKey(part, colorKey);
    part = d3dx::Resample(part, unsigned(to.right - to.left), unsigned(to.bottom - to.top));
    for (LONG y = to.top; y < to.bottom; ++y)
      for (LONG x = to.left; x < to.right; ++x)
        dest.texels[std::size_t(y) * dest.width + unsigned(x)] = part.At(unsigned(x - to.left), unsigned(y - to.top));
    return d3dx::WriteSurface(destSurface, dest);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
