// Frames and light as the client sees them: Render through the export table, the colours that
// reach the window read back through GDI, the light read back through the export and the device.
#include <gtest/gtest.h>

#include <d3d8.h>

#include "LanternDll.h"
#include "TestClient.h"
#include "WindowPixels.h"

namespace lantern::test {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// What the frame hook saw; the hook can call Render again to test re-entry.
struct HookLog {
  int calls = 0;
  decltype(&::Render) nestedRender = nullptr;
  std::int32_t nestedResult = -1;
  IDirect3DDevice8* device = nullptr;  // when set, the hook reads the cull mode it is called with
  DWORD cullMode = 0;
};
HookLog g_hook;

void __stdcall CountingHook() {
  ++g_hook.calls;
  if (g_hook.nestedRender) g_hook.nestedResult = g_hook.nestedRender(0x200);
  if (g_hook.device) g_hook.device->GetRenderState(D3DRS_CULLMODE, &g_hook.cullMode);
}

class Frames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(dll.Module(), nullptr);
    g_hook = HookLog{};
    record = MakeRecord(window.Handle(), &sizeRect);
    record.FrameHook = CountingHook;
    ASSERT_EQ(dll.Init(&record), 1);
  }
  void TearDown() override { EXPECT_EQ(dll.Exit(), 1); }

  DWORD AwaitMiddle(DWORD want) const { return AwaitWindowPixel(window.Handle(), kWidth / 2, kHeight / 2, want); }

  // The device, reached the way a client could: through a texture it was given.
  IDirect3DDevice8* Device() {
    const TextureHandle texture = dll.CreateColTexture(0xFF, 0, nullptr, nullptr);
    auto* d3dTexture = reinterpret_cast<IDirect3DTexture8*>(texture);
    IDirect3DDevice8* device = nullptr;
    d3dTexture->GetDevice(&device);
    dll.UnloadTexture(texture);
    device->Release();  // the renderer keeps it alive
    return device;
  }

  LanternDll dll;
  TestWindow window{kWidth, kHeight};
  Rect32 sizeRect{};
  InitRecord record{};
};

TEST(FramesWithoutRenderer, RenderAndLightingAnswerZero) {
  LanternDll dll;
  LightingRecord direction{1, 2, 3};
  std::uint32_t diffuse = 7, ambient = 7, shadows = 7;
  EXPECT_EQ(dll.Render(0), 0);
  EXPECT_EQ(dll.GetLighting(&direction, &diffuse, &ambient, &shadows), 0);
  EXPECT_EQ(dll.SetLighting(&direction, 0, 0, 0), 0);
  EXPECT_EQ(diffuse, 7u);
  EXPECT_EQ(direction.x, 1.0f);
}

TEST_F(Frames, EmptyRoomClearsToBackgroundOrKeyColour) {
  struct Case {
    std::uint32_t flags;
    DWORD want;
  };
  const Case cases[] = {
      {0, 0x000041},
      {0x200, 0xFF00FF},
      {0x100003FF, 0xFF00FF},  // every layer off: still cleared
      {0x100001FF, 0x000041},
  };
  for (const Case& c : cases) {
    const int before = g_hook.calls;
    EXPECT_EQ(dll.Render(c.flags), 1) << std::hex << c.flags;
    EXPECT_EQ(AwaitMiddle(c.want), c.want) << std::hex << c.flags;
    EXPECT_EQ(WindowPixel(window.Handle(), 1, kHeight - 2), c.want) << std::hex << c.flags;
    EXPECT_EQ(g_hook.calls, before + 1) << "the hook runs once per frame";
  }
}

TEST_F(Frames, RenderFromTheFrameHookDrawsNothing) {
  g_hook.nestedRender = dll.Render;
  EXPECT_EQ(dll.Render(0), 1);
  EXPECT_EQ(g_hook.nestedResult, 1);
  EXPECT_EQ(g_hook.calls, 1);
  EXPECT_EQ(AwaitMiddle(0x000041), 0x000041u);  // the nested call would have cleared to the key colour

  g_hook.nestedRender = nullptr;
  EXPECT_EQ(dll.Render(0x200), 1);  // not left busy
  EXPECT_EQ(AwaitMiddle(0xFF00FF), 0xFF00FFu);
}

TEST_F(Frames, TheFrameHookIsCalledWithCullingOff) {
  g_hook.device = Device();
  ASSERT_EQ(dll.Render(0), 1);
  EXPECT_EQ(g_hook.cullMode, static_cast<DWORD>(D3DCULL_NONE));
  DWORD after = 0;
  g_hook.device->GetRenderState(D3DRS_CULLMODE, &after);
  EXPECT_EQ(after, static_cast<DWORD>(D3DCULL_CW));  // ordinary geometry after the hook culls again
}

TEST_F(Frames, EachFrameFiltersAsTheLastSignalSaid) {
  IDirect3DDevice8* device = Device();
  struct Case {
    std::uint32_t pointFiltering;
    DWORD filter, mipFilter;
  };
  const Case cases[] = {{1, D3DTEXF_POINT, D3DTEXF_NONE}, {0, D3DTEXF_LINEAR, D3DTEXF_LINEAR}};
  for (const Case& c : cases) {
    ASSERT_EQ(dll.Signal(5, c.pointFiltering), 1);
    ASSERT_EQ(dll.Render(0x100), 1);  // no actors: only the stage setup at the start of the pass
    DWORD value = 0;
    device->GetTextureStageState(0, D3DTSS_MINFILTER, &value);
    EXPECT_EQ(value, c.filter) << c.pointFiltering;
    device->GetTextureStageState(0, D3DTSS_MAGFILTER, &value);
    EXPECT_EQ(value, c.filter) << c.pointFiltering;
    device->GetTextureStageState(0, D3DTSS_MIPFILTER, &value);
    EXPECT_EQ(value, c.mipFilter) << c.pointFiltering;
  }
}

TEST_F(Frames, LightingDefaultsAndRoundTrip) {
  LightingRecord direction{};
  std::uint32_t diffuse = 0, ambient = 0, shadows = 0;
  ASSERT_EQ(dll.GetLighting(&direction, &diffuse, &ambient, &shadows), 1);
  EXPECT_EQ(direction.x, -0.19546977f);
  EXPECT_EQ(direction.y, -0.91062665f);
  EXPECT_EQ(direction.z, 0.36407515f);
  EXPECT_EQ(diffuse, 0x00FFFFFFu);  // white, alpha 0
  EXPECT_EQ(ambient, 0xFFFFFFFFu);
  EXPECT_EQ(shadows, 3u);

  struct Case {
    LightingRecord direction;
    std::uint32_t diffuse, ambient, shadows;
  };
  const Case cases[] = {
      {{0, -1, 0}, 0x80FF0000, 0xFF202020, 1},
      {{0.5f, -0.5f, 0.25f}, 0x01020304, 0x00000000, 0},
      {{-1, 0, 0}, 0xFFFFFFFF, 0x80808080, 2},
  };
  IDirect3DDevice8* device = Device();
  for (const Case& c : cases) {
    ASSERT_EQ(dll.SetLighting(&c.direction, c.diffuse, c.ambient, c.shadows), 1);
    ASSERT_EQ(dll.GetLighting(&direction, &diffuse, &ambient, &shadows), 1);
    EXPECT_EQ(direction.x, c.direction.x);
    EXPECT_EQ(direction.y, c.direction.y);
    EXPECT_EQ(direction.z, c.direction.z);
    EXPECT_EQ(diffuse, c.diffuse) << std::hex << c.diffuse;
    EXPECT_EQ(ambient, c.ambient);
    EXPECT_EQ(shadows, c.shadows);

    D3DLIGHT8 light{};
    ASSERT_EQ(device->GetLight(0, &light), D3D_OK);
    EXPECT_EQ(light.Direction.y, c.direction.y);
    EXPECT_EQ(light.Specular.r, 1.0f);
    DWORD deviceAmbient = 0;
    device->GetRenderState(D3DRS_AMBIENT, &deviceAmbient);
    EXPECT_EQ(deviceAmbient, c.ambient);
  }

  // Alpha 128 and red 255 as the device holds them.
  ASSERT_EQ(dll.SetLighting(&cases[0].direction, 0x80FF0000, 0, 3), 1);
  D3DLIGHT8 light{};
  ASSERT_EQ(device->GetLight(0, &light), D3D_OK);
  EXPECT_EQ(light.Diffuse.r, 1.0f);
  EXPECT_EQ(light.Diffuse.g, 0.0f);
  EXPECT_EQ(light.Diffuse.b, 0.0f);
  EXPECT_NEAR(light.Diffuse.a, 0.50196f, 1e-5f);

  EXPECT_EQ(dll.SetLighting(nullptr, 0, 0, 0), 0);
  ASSERT_EQ(dll.GetLighting(&direction, &diffuse, &ambient, &shadows), 1);
  EXPECT_EQ(diffuse, 0x80FF0000u);  // unchanged
}

TEST_F(Frames, LightingSurvivesAResize) {
  const LightingRecord direction{0.6f, -0.8f, 0};
  ASSERT_EQ(dll.SetLighting(&direction, 0x40C08020, 0xFF102030, 1), 1);
  ASSERT_EQ(dll.SetSize(400, 300), 1);
  IDirect3DDevice8* device = Device();
  D3DLIGHT8 light{};
  ASSERT_EQ(device->GetLight(0, &light), D3D_OK);
  EXPECT_EQ(light.Direction.x, 0.6f);
  EXPECT_EQ(light.Direction.y, -0.8f);
  EXPECT_NEAR(light.Diffuse.r * 255, 0xC0, 1e-3);
  EXPECT_NEAR(light.Diffuse.a * 255, 0x40, 1e-3);
  BOOL enabled = FALSE;
  device->GetLightEnable(0, &enabled);
  EXPECT_TRUE(enabled);
  DWORD value = 0;
  device->GetRenderState(D3DRS_AMBIENT, &value);
  EXPECT_EQ(value, 0xFF102030u);
  device->GetRenderState(D3DRS_LIGHTING, &value);
  EXPECT_EQ(value, static_cast<DWORD>(TRUE));
  EXPECT_EQ(dll.Render(0), 1);  // the reset device draws
}

}  // namespace
}  // namespace lantern::test
