#include "ColourTexture.h"

#include <d3dx8/d3dx8.h>

#include "LibraryState.h"

namespace lantern {
namespace {

constexpr std::uint32_t kFlagArgb = 2;
constexpr std::int32_t kDefaultSize = 32;

void __stdcall FillConstant(D3DXVECTOR4* out, D3DXVECTOR2*, D3DXVECTOR2*, LPVOID data) {
  *out = *static_cast<const D3DXVECTOR4*>(data);
}

}  // namespace

IDirect3DTexture8* MakeColourTexture(IDirect3DDevice8* device, std::uint32_t colour, std::uint32_t flags,
                                     std::int32_t* width, std::int32_t* height) {
  const D3DFORMAT format = (flags & kFlagArgb) ? D3DFMT_A8R8G8B8 : Textures().defaultFormat;
  const std::int32_t w = width && *width > 0 ? *width : kDefaultSize;
  const std::int32_t h = height && *height > 0 ? *height : kDefaultSize;

  IDirect3DTexture8* texture = nullptr;
  D3DXCreateTexture(device, w, h, 1, 0, format, D3DPOOL_MANAGED, &texture);
  if (!texture) return nullptr;
  D3DXVECTOR4 rgba{(colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, ((colour >> 16) & 0xFF) / 255.0f, 1.0f};
  D3DXFillTexture(texture, FillConstant, &rgba);
  if (width && height) {
    *width = w;
    *height = h;
  }
  return texture;
}

}  // namespace lantern
