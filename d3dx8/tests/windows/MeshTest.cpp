#include <cmath>
#include <cstdint>
#include <numbers>

#include <gtest/gtest.h>

#include "TestDevice.h"

namespace {

using d3dx_test::NearColour;
using d3dx_test::ColourAt;
using d3dx_test::TestDevice;

template <class T>
struct Ref {
  T* p = nullptr;
  ~Ref() {
    if (p) p->Release();
  }
};

TEST(CreateBox, MakesTwentyFourVerticesAndTwelveFacesAroundTheOrigin) {
  TestDevice device;
  ASSERT_NE(device.get(), nullptr) << device.error();
  Ref<ID3DXMesh> box;
  Ref<ID3DXBuffer> adjacency;
  ASSERT_EQ(D3DXCreateBox(device.get(), 2, 4, 6, &box.p, &adjacency.p), D3D_OK);
  EXPECT_EQ(box.p->GetNumVertices(), 24u);
  EXPECT_EQ(box.p->GetNumFaces(), 12u);
  EXPECT_EQ(box.p->GetFVF(), DWORD(D3DFVF_XYZ | D3DFVF_NORMAL));
  ASSERT_EQ(adjacency.p->GetBufferSize(), 12u * 3 * sizeof(DWORD));
  const auto* neighbours = static_cast<const DWORD*>(adjacency.p->GetBufferPointer());
  for (int i = 0; i < 36; ++i) EXPECT_LT(neighbours[i], 12u) << "edge " << i;

  BYTE* bytes = nullptr;
  ASSERT_EQ(box.p->LockVertexBuffer(D3DLOCK_READONLY, &bytes), D3D_OK);
  const auto* floats = reinterpret_cast<const float*>(bytes);
  for (int v = 0; v < 24; ++v) {
    EXPECT_EQ(std::fabs(floats[v * 6 + 0]), 1.0f) << v;
    EXPECT_EQ(std::fabs(floats[v * 6 + 1]), 2.0f) << v;
    EXPECT_EQ(std::fabs(floats[v * 6 + 2]), 3.0f) << v;
    const float nx = floats[v * 6 + 3], ny = floats[v * 6 + 4], nz = floats[v * 6 + 5];
    EXPECT_EQ(nx * nx + ny * ny + nz * nz, 1.0f) << v;
  }
  box.p->UnlockVertexBuffer();

  Ref<IDirect3DIndexBuffer8> indices;
  ASSERT_EQ(box.p->GetIndexBuffer(&indices.p), D3D_OK);
  D3DINDEXBUFFER_DESC desc{};
  indices.p->GetDesc(&desc);
  EXPECT_EQ(desc.Format, D3DFMT_INDEX16);
  EXPECT_EQ(desc.Size, 36u * 2);

  Ref<ID3DXMesh> none;
  EXPECT_EQ(D3DXCreateBox(nullptr, 1, 1, 1, &none.p, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXCreateBox(device.get(), -1, 1, 1, &none.p, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(none.p, nullptr);
}

TEST(CreateBox, DrawnBoxCoversItsProjectedFrontSide) {
  TestDevice device;
  IDirect3DDevice8* d = device.get();
  ASSERT_NE(d, nullptr) << device.error();
  Ref<ID3DXMesh> box;
  ASSERT_EQ(D3DXCreateBox(d, 2, 2, 2, &box.p, nullptr), D3D_OK);

  // Camera 5 units in front of the origin with a 90 degree view: the front side of the box,
  // moved 1.5 to the right, lies 4 units away and covers x 0.5..2.5, y -1..1, which is columns
  // 36..52 and rows 24..40. Lit head-on, it shows the light's colour; the side facing the camera
  // is lit edge-on and stays black, as does anything seen from inside a wrongly wound box.
  const D3DXMATRIX world = d3dx::MatrixTranslation(1.5f, 0, 0);
  const D3DXMATRIX view = d3dx::MatrixLookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0});
  const D3DXMATRIX projection = d3dx::MatrixPerspectiveFovLH(std::numbers::pi_v<float> / 2, 1, 1, 100);
  d->SetTransform(D3DTS_WORLD, AsD3DMatrix(&world));
  d->SetTransform(D3DTS_VIEW, AsD3DMatrix(&view));
  d->SetTransform(D3DTS_PROJECTION, AsD3DMatrix(&projection));
  D3DMATERIAL8 material{};
  material.Diffuse = {1, 1, 1, 1};
  d->SetMaterial(&material);
  D3DLIGHT8 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {0.8f, 0.4f, 0.2f, 1};
  light.Direction = {0, 0, 1};
  d->SetLight(0, &light);
  d->LightEnable(0, TRUE);
  d->SetRenderState(D3DRS_LIGHTING, TRUE);
  d->SetRenderState(D3DRS_AMBIENT, 0);
  d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);

  ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
  ASSERT_EQ(d->BeginScene(), D3D_OK);
  EXPECT_EQ(box.p->DrawSubset(0), D3D_OK);
  d->EndScene();
  const std::vector<std::uint32_t> pixels = device.ReadBackBuffer();

  struct Probe {
    int x, y;
    d3dx_test::Rgb colour;
  };
  const Probe probes[] = {
      {44, 32, {204, 102, 51}}, {38, 26, {204, 102, 51}}, {50, 38, {204, 102, 51}},
      {32, 32, {0, 0, 0}},      {44, 22, {0, 0, 0}},      {44, 42, {0, 0, 0}},
      {54, 32, {0, 0, 0}},      {35, 32, {0, 0, 0}},
  };
  for (const Probe& p : probes) EXPECT_TRUE(NearColour(pixels, p.x, p.y, p.colour)) << ColourAt(pixels, p.x, p.y);

  // A subset no face belongs to draws nothing.
  ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
  d->BeginScene();
  EXPECT_EQ(box.p->DrawSubset(1), D3D_OK);
  d->EndScene();
  const std::vector<std::uint32_t> empty = device.ReadBackBuffer();
  EXPECT_TRUE(NearColour(empty, 44, 32, {0, 0, 0})) << ColourAt(empty, 44, 32);
}

}  // namespace
