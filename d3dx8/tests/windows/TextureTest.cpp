#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "TestDevice.h"

namespace {

using d3dx_test::TestDevice;

// A texture pointer released at the end of the scope.
struct TextureRef {
  IDirect3DTexture8* p = nullptr;
  ~TextureRef() {
    if (p) p->Release();
  }
};

std::uint32_t TexelAt(IDirect3DTexture8* texture, UINT level, UINT x, UINT y, unsigned bytes) {
  D3DLOCKED_RECT rect{};
  if (FAILED(texture->LockRect(level, &rect, nullptr, D3DLOCK_READONLY))) return 0xDEADBEEF;
  std::uint32_t value = 0;
  std::memcpy(&value, static_cast<const BYTE*>(rect.pBits) + y * rect.Pitch + x * bytes, bytes);
  texture->UnlockRect(level);
  return value;
}

TEST(CreateTexture, GivesTheSizeFormatAndMipChainAsked) {
  TestDevice device;
  ASSERT_NE(device.get(), nullptr) << device.error();

  struct Case {
    const char* what;
    UINT width, height, levels;
    D3DFORMAT format;
    UINT wantWidth, wantHeight, wantLevels;
    D3DFORMAT wantFormat;
  };
  const Case cases[] = {
      {"full chain", 64, 32, 0, D3DFMT_A8R8G8B8, 64, 32, 7, D3DFMT_A8R8G8B8},
      {"default size and chain", D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_A8R8G8B8, 256, 256, 9, D3DFMT_A8R8G8B8},
      {"zero size, one level", 0, 0, 1, D3DFMT_R5G6B5, 256, 256, 1, D3DFMT_R5G6B5},
      {"three levels", 128, 128, 3, D3DFMT_X8R8G8B8, 128, 128, 3, D3DFMT_X8R8G8B8},
      {"too many levels", 8, 2, 20, D3DFMT_A8R8G8B8, 8, 2, 4, D3DFMT_A8R8G8B8},
      {"format left to the library", 32, 32, 1, D3DFMT_UNKNOWN, 32, 32, 1, D3DFMT_A8R8G8B8},
      // Every size is taken as it is by this device, so only one level may be needed for that.
      {"odd size, one level", 100, 60, 1, D3DFMT_A8R8G8B8, 100, 60, 1, D3DFMT_A8R8G8B8},
  };
  for (const Case& c : cases) {
    TextureRef texture;
    ASSERT_EQ(D3DXCreateTexture(device.get(), c.width, c.height, c.levels, 0, c.format, D3DPOOL_MANAGED, &texture.p),
              D3D_OK)
        << c.what;
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture.p->GetLevelDesc(0, &desc), D3D_OK) << c.what;
    EXPECT_EQ(desc.Width, c.wantWidth) << c.what;
    EXPECT_EQ(desc.Height, c.wantHeight) << c.what;
    EXPECT_EQ(desc.Format, c.wantFormat) << c.what;
    EXPECT_EQ(texture.p->GetLevelCount(), c.wantLevels) << c.what;
  }

  // A chain of an odd size halves, rounding down, to 1 x 1.
  TextureRef odd;
  ASSERT_EQ(D3DXCreateTexture(device.get(), 100, 60, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &odd.p), D3D_OK);
  D3DSURFACE_DESC first{}, last{};
  odd.p->GetLevelDesc(0, &first);
  odd.p->GetLevelDesc(odd.p->GetLevelCount() - 1, &last);
  EXPECT_EQ(last.Width, 1u);
  EXPECT_EQ(last.Height, 1u);
  for (UINT level = 1; level < odd.p->GetLevelCount(); ++level) {
    D3DSURFACE_DESC above{}, here{};
    odd.p->GetLevelDesc(level - 1, &above);
    odd.p->GetLevelDesc(level, &here);
    EXPECT_EQ(here.Width, above.Width > 1 ? above.Width / 2 : 1) << level;
    EXPECT_EQ(here.Height, above.Height > 1 ? above.Height / 2 : 1) << level;
  }

  TextureRef none;
  EXPECT_EQ(D3DXCreateTexture(nullptr, 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &none.p), D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXCreateTexture(device.get(), 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr), D3DERR_INVALIDCALL);
}

// Red = u, green = v, blue = twice the texel width, alpha = 1 - u.
VOID WINAPI Gradient(D3DXVECTOR4* out, D3DXVECTOR2* texCoord, D3DXVECTOR2* texelSize, LPVOID data) {
  ++*static_cast<int*>(data);
  *out = {texCoord->x, texCoord->y, texelSize->x * 2.0f, 1.0f - texCoord->x};
}

TEST(FillTexture, FillsEveryLevelAtTexelCentres) {
  TestDevice device;
  ASSERT_NE(device.get(), nullptr) << device.error();

  // A 4 x 2 texture with its 2 x 1 second level: texel (0, 0) has colour (0.125, 0.25, 0.5, 0.875),
  // texel (3, 1) (0.875, 0.75, 0.5, 0.125), level 1 texel (1, 0) (0.75, 0.5, 1, 0.25).
  struct Case {
    D3DFORMAT format;
    unsigned bytes;
    std::uint32_t first, last, secondLevel;
  };
  const Case cases[] = {
      {D3DFMT_A8R8G8B8, 4, 0xDF204080, 0x20DFBF80, 0x40BF80FF},
      {D3DFMT_X8R8G8B8, 4, 0xFF204080, 0xFFDFBF80, 0xFFBF80FF},
      {D3DFMT_R5G6B5, 2, 0x2210, 0xDDF0, 0xBC1F},
      {D3DFMT_A1R5G5B5, 2, 0x9110, 0x6EF0, 0x5E1F},
      {D3DFMT_A4R4G4B4, 2, 0xD248, 0x2DB8, 0x4B8F},
  };
  for (const Case& c : cases) {
    TextureRef texture;
    ASSERT_EQ(D3DXCreateTexture(device.get(), 4, 2, 2, 0, c.format, D3DPOOL_MANAGED, &texture.p), D3D_OK);
    D3DSURFACE_DESC desc{};
    texture.p->GetLevelDesc(0, &desc);
    ASSERT_EQ(desc.Format, c.format);
    int calls = 0;
    ASSERT_EQ(D3DXFillTexture(texture.p, Gradient, &calls), D3D_OK) << c.format;
    EXPECT_EQ(calls, 8 + 2) << c.format;
    EXPECT_EQ(TexelAt(texture.p, 0, 0, 0, c.bytes), c.first) << c.format;
    EXPECT_EQ(TexelAt(texture.p, 0, 3, 1, c.bytes), c.last) << c.format;
    EXPECT_EQ(TexelAt(texture.p, 1, 1, 0, c.bytes), c.secondLevel) << c.format;
  }
}

VOID WINAPI ThrowOnThirdTexel(D3DXVECTOR4* out, D3DXVECTOR2*, D3DXVECTOR2*, LPVOID data) {
  if (++*static_cast<int*>(data) == 3) throw std::runtime_error("fill failed");
  *out = {1, 1, 1, 1};
}

TEST(FillTexture, LeavesTheTextureUsableAfterFailures) {
  TestDevice device;
  ASSERT_NE(device.get(), nullptr) << device.error();
  TextureRef texture;
  ASSERT_EQ(D3DXCreateTexture(device.get(), 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture.p), D3D_OK);

  // The caller's exception passes through, and the level is not left locked.
  int calls = 0;
  EXPECT_THROW(D3DXFillTexture(texture.p, ThrowOnThirdTexel, &calls), std::runtime_error);
  EXPECT_EQ(TexelAt(texture.p, 0, 1, 0, 4), 0xFFFFFFFFu);

  EXPECT_EQ(D3DXFillTexture(texture.p, nullptr, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXFillTexture(nullptr, Gradient, &calls), D3DERR_INVALIDCALL);

  // Compressed texels cannot be written one by one.
  TextureRef compressed;
  ASSERT_EQ(device.get()->CreateTexture(4, 4, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &compressed.p), D3D_OK);
  calls = 0;
  EXPECT_EQ(D3DXFillTexture(compressed.p, Gradient, &calls), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(calls, 0);
}

}  // namespace
