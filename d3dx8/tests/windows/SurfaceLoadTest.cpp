// Texture loading from image bytes and surface-to-surface copies on the Wine device.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "TestDevice.h"

namespace {

using d3dx_test::Ref;
using d3dx_test::TestDevice;

// A 4 x 2 uncompressed 32-bit TGA, rows from the top: red, green, blue, magenta / all white.
std::vector<BYTE> Tga() {
  std::vector<BYTE> f = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 2, 0, 32, 0x28};
  const DWORD top[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFF00FF};
  for (DWORD t : top) f.insert(f.end(), {BYTE(t), BYTE(t >> 8), BYTE(t >> 16), BYTE(t >> 24)});
  for (int i = 0; i < 4; ++i) f.insert(f.end(), {0xFF, 0xFF, 0xFF, 0xFF});
  return f;
}

std::uint32_t Texel(IDirect3DSurface8* surface, UINT x, UINT y) {
  D3DSURFACE_DESC desc{};
  surface->GetDesc(&desc);
  const unsigned bytes = desc.Format == D3DFMT_R5G6B5 ? 2 : 4;
  D3DLOCKED_RECT rect{};
  if (FAILED(surface->LockRect(&rect, nullptr, D3DLOCK_READONLY))) return 0xDEADBEEF;
  std::uint32_t value = 0;
  std::memcpy(&value, static_cast<const BYTE*>(rect.pBits) + y * rect.Pitch + x * bytes, bytes);
  surface->UnlockRect();
  return value;
}

TEST(TextureFromImage, InfoSizeKeyAndChain) {
  TestDevice device;
  ASSERT_NE(device.get(), nullptr) << device.error();
  const std::vector<BYTE> file = Tga();

  D3DXIMAGE_INFO info{};
  ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), UINT(file.size()), &info), D3D_OK);
  EXPECT_EQ(info.Width, 4u);
  EXPECT_EQ(info.Height, 2u);
  EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_TGA);
  const char text[] = "no image";
  EXPECT_LT(D3DXGetImageInfoFromFileInMemory(text, sizeof text, &info), 0);

  Ref<IDirect3DTexture8> texture;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device.get(), file.data(), UINT(file.size()), D3DX_DEFAULT,
                                                D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                D3DX_DEFAULT, D3DX_DEFAULT, 0xFFFF00FF, nullptr, nullptr, &texture.p),
            D3D_OK);
  EXPECT_EQ(texture.p->GetLevelCount(), 3u);
  Ref<IDirect3DSurface8> top, last;
  ASSERT_EQ(texture.p->GetSurfaceLevel(0, &top.p), D3D_OK);
  EXPECT_EQ(Texel(top.p, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(Texel(top.p, 3, 0), 0u);  // the key
  EXPECT_EQ(Texel(top.p, 3, 1), 0xFFFFFFFFu);
  ASSERT_EQ(texture.p->GetSurfaceLevel(2, &last.p), D3D_OK);
  // The 1 x 1 level: the mean of all eight texels, the keyed one counting as transparent black.
  EXPECT_EQ(Texel(last.p, 0, 0), 0xDFA0A0A0u);

  Ref<IDirect3DTexture8> none;
  EXPECT_EQ(D3DXCreateTextureFromFileExA(device.get(), "no such file.png", 0, 0, 0, 0, D3DFMT_UNKNOWN,
                                         D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &none.p),
            D3DXERR_INVALIDDATA);
  EXPECT_EQ(none.p, nullptr);
}

TEST(LoadSurfaceFromSurface, ConvertsFormatsAndRectangles) {
  TestDevice device;
  ASSERT_NE(device.get(), nullptr) << device.error();
  Ref<IDirect3DSurface8> source, wide, narrow;
  ASSERT_EQ(device.get()->CreateImageSurface(4, 4, D3DFMT_A8R8G8B8, &source.p), D3D_OK);
  ASSERT_EQ(device.get()->CreateImageSurface(8, 8, D3DFMT_R5G6B5, &wide.p), D3D_OK);
  ASSERT_EQ(device.get()->CreateImageSurface(2, 2, D3DFMT_X8R8G8B8, &narrow.p), D3D_OK);
  D3DLOCKED_RECT rect{};
  ASSERT_EQ(source.p->LockRect(&rect, nullptr, 0), D3D_OK);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      reinterpret_cast<DWORD*>(static_cast<BYTE*>(rect.pBits) + y * rect.Pitch)[x] = x < 2 ? 0xFFFF0000 : 0xFF0000FF;
  source.p->UnlockRect();

  // The whole source stretched into the bottom-right quarter of a 5-6-5 surface.
  ASSERT_EQ(wide.p->LockRect(&rect, nullptr, 0), D3D_OK);
  for (int y = 0; y < 8; ++y) std::memset(static_cast<BYTE*>(rect.pBits) + y * rect.Pitch, 0, 16);
  wide.p->UnlockRect();
  const RECT quarter{4, 4, 8, 8};
  ASSERT_EQ(D3DXLoadSurfaceFromSurface(wide.p, nullptr, &quarter, source.p, nullptr, nullptr, D3DX_DEFAULT, 0), D3D_OK);
  EXPECT_EQ(Texel(wide.p, 4, 4), 0xF800u);
  EXPECT_EQ(Texel(wide.p, 7, 7), 0x001Fu);
  EXPECT_EQ(Texel(wide.p, 3, 3), 0u);

  // The right half shrunk into 2 x 2.
  const RECT right{2, 0, 4, 4};
  ASSERT_EQ(D3DXLoadSurfaceFromSurface(narrow.p, nullptr, nullptr, source.p, nullptr, &right, D3DX_DEFAULT, 0), D3D_OK);
  EXPECT_EQ(Texel(narrow.p, 0, 0) & 0xFFFFFF, 0x0000FFu);

  const RECT outside{2, 2, 9, 9};
  EXPECT_EQ(D3DXLoadSurfaceFromSurface(narrow.p, nullptr, nullptr, source.p, nullptr, &outside, D3DX_DEFAULT, 0),
            D3DERR_INVALIDCALL);
}

}  // namespace
