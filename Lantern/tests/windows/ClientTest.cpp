// Lantern as its client sees it: the DLL loaded by name, a real window, the record with the test
// callbacks, and the exports called through the export table.
#include <gtest/gtest.h>

#include <d3d8.h>

#include <cstring>
#include <limits>
#include <set>

#include "LanternDll.h"
#include "TestClient.h"

namespace lantern::test {
namespace {

constexpr float kKeep = std::numeric_limits<float>::max();
constexpr int kWidth = 640;
constexpr int kHeight = 480;

class LanternClient : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(dll.Module(), nullptr);
    ClearTrace();
  }
  void TearDown() override { EXPECT_EQ(dll.Exit(), 1); }

  void Start() {
    record = MakeRecord(window.Handle(), &sizeRect);
    ASSERT_EQ(dll.Init(&record), 1);
  }

  // The device, reached the way a client could: through a texture it was given.
  IDirect3DDevice8* DeviceOf(lantern::TextureHandle texture) {
    IDirect3DDevice8* device = nullptr;
    reinterpret_cast<IDirect3DTexture8*>(texture)->GetDevice(&device);
    return device;
  }

  LanternDll dll;
  TestWindow window{kWidth, kHeight};
  Rect32 sizeRect{-7, -7, -7, -7};
  InitRecord record{};
};

TEST(LanternExports, FiftyNineNamesAtTheirOrdinals) {
  LanternDll dll;
  ASSERT_NE(dll.Module(), nullptr);
  struct Export {
    const char* name;
    WORD ordinal;
  };
  const Export table[] = {
      {"CheckSupport", 1},      {"Init", 2},           {"Exit", 3},             {"CalcViewTransform", 4},
      {"RenderToDIB", 5},       {"SetCulling", 6},     {"SetView", 7},          {"SetViewTransform", 8},
      {"SetProjection", 9},     {"Transform", 10},     {"Project", 11},         {"GetTransZ", 12},
      {"BBoxClippedSize", 13},  {"LoadTexture", 14},   {"UnloadTexture", 15},   {"CreateColTexture", 16},
      {"CreateChunk", 17},      {"AddPolyBuffer", 18}, {"GetViewRay", 19},      {"Render", 20},
      {"SetSize", 21},          {"DelPolyBuffer", 22}, {"IsBBoxVisible", 23},   {"TransProject", 24},
      {"DelChunk", 25},         {"CreateGroup", 26},   {"DelGroup", 28},        {"SetFont", 29},
      {"SetMessage", 30},       {"LoadTextureMem", 31}, {"GetLighting", 32},    {"SetLighting", 33},
      {"GetView", 34},          {"GetProjection", 35}, {"AddText", 36},         {"DelText", 37},
      {"SetTextData", 38},      {"AddSprite", 39},     {"SetSpriteData", 40},   {"DelSprite", 41},
      {"SetChunkData", 42},     {"Signal", 43},        {"DelSide", 44},         {"PatchTexture", 45},
      {"SetBoxCursor", 46},     {"SetGroupData", 47},  {"RenderCloth", 48},     {"Transition", 49},
      {"GetViewTransform", 50}, {"CreateSubPart", 51}, {"SetSubPartData", 52},  {"DelSubPart", 53},
      {"HitTest", 54},          {"DuplicateSubPart", 55}, {"RenderActorToDIB", 56}, {"CreateFurn", 57},
      {"SetFurnData", 58},      {"DelFurn", 59},       {"ProcessTexture", 60},
  };
  std::set<FARPROC> entryPoints;
  for (const Export& e : table) {
    const FARPROC byName = GetProcAddress(dll.Module(), e.name);
    ASSERT_NE(byName, nullptr) << e.name;
    EXPECT_EQ(GetProcAddress(dll.Module(), MAKEINTRESOURCEA(e.ordinal)), byName) << e.name;
    entryPoints.insert(byName);
  }
  EXPECT_EQ(GetProcAddress(dll.Module(), MAKEINTRESOURCEA(27)), nullptr);
  EXPECT_EQ(GetProcAddress(dll.Module(), MAKEINTRESOURCEA(61)), nullptr);
  EXPECT_EQ(GetProcAddress(dll.Module(), "Transform"), GetProcAddress(dll.Module(), "Project"));
  EXPECT_EQ(entryPoints.size(), std::size(table) - 1);  // Transform and Project share one
  EXPECT_EQ(GetProcAddress(dll.Module(), "Init@4"), nullptr);  // names are undecorated
}

TEST(LanternExports, ImportLibraryLinksByName) {
  LanternDll dll;
  EXPECT_EQ(reinterpret_cast<void*>(&::Init), reinterpret_cast<void*>(dll.Init));
  EXPECT_EQ(reinterpret_cast<void*>(&::Project), reinterpret_cast<void*>(dll.Transform));
  EXPECT_EQ(reinterpret_cast<void*>(&::DelSubPart), reinterpret_cast<void*>(dll.DelSubPart));
  EXPECT_EQ(::GetTransZ(5), 0.0f);
  EXPECT_EQ(::SetCulling(0), 1);
}

TEST(LanternExports, WithoutRendererOnlyConstantsAnswer) {
  LanternDll dll;
  EXPECT_EQ(dll.SetCulling(1), 1);
  EXPECT_EQ(dll.Transform(1, 2, 3, 4, 5, 6, 7, 8), 1);
  EXPECT_EQ(dll.Project(0, 0, 0, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(dll.GetTransZ(3), 0.0f);

  // A look-at matrix without any renderer: from (0, 0, 10) towards the origin the rotation is the
  // identity and the translation moves the eye to the origin.
  const Vec3 eye{0, 0, 10}, at{0, 0, 0};
  Matrix4x3 m{};
  ASSERT_EQ(dll.CalcViewTransform(&eye, &at, 0, &m), 1);
  const float want[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -10};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(reinterpret_cast<const float*>(&m)[i], want[i]) << i;

  Vec3 v{}, w{}, u{};
  Box box{0, 0, 0, 1, 1, 1};
  std::int32_t size = -1;
  float f = 0;
  EXPECT_EQ(dll.Render(0), 0);
  EXPECT_EQ(dll.SetSize(kWidth, kHeight), 0);
  EXPECT_EQ(dll.Signal(3, 2), 0);
  EXPECT_EQ(dll.Transition(0), 0);
  EXPECT_EQ(dll.RenderCloth(0, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(dll.SetView(&eye, &at, 0), 0);
  EXPECT_EQ(dll.GetView(&v, &w, &u), 0);
  EXPECT_EQ(dll.SetProjection(1, 1, 1, 2), 0);
  EXPECT_EQ(dll.GetProjection(&f, &f, &f, &f), 0);
  EXPECT_EQ(dll.IsBBoxVisible(&box), 0);
  EXPECT_EQ(dll.BBoxClippedSize(&box, &size), 0);
  EXPECT_EQ(size, -1);
  EXPECT_EQ(dll.DelChunk(nullptr), 0);
  EXPECT_EQ(dll.CreateColTexture(0xFF, 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(dll.Exit(), 1);
}

TEST_F(LanternClient, CheckSupportLeavesNoRendererBehind) {
  EXPECT_EQ(dll.CheckSupport(), 2);  // the test machine's adapter is usable and not one of the named cards
  EXPECT_EQ(dll.Render(0), 0);
  EXPECT_EQ(dll.Signal(3, 2), 0);
  Start();
}

TEST_F(LanternClient, InitTracesTheDeviceAndExitAllowsAnotherInit) {
  Start();
  ASSERT_GE(TraceLines().size(), 2u);
  EXPECT_EQ(TraceLines()[0].rfind("I DX8 Device: HAL (", 0), 0u) << TraceLines()[0];
  EXPECT_NE(TraceLines()[0].find(" vp): "), std::string::npos);
  EXPECT_EQ(TraceLines()[0].back(), '\n');
  EXPECT_EQ(TraceLines()[1].rfind("AvailableTextureMem ", 0), 0u) << TraceLines()[1];

  InitRecord second = record;
  EXPECT_EQ(dll.Init(&second), 0);  // one renderer at a time; the first one stays
  EXPECT_EQ(dll.Signal(6, 0), 1);

  EXPECT_EQ(dll.Exit(), 1);
  EXPECT_EQ(dll.Signal(6, 0), 0);
  ClearTrace();
  EXPECT_EQ(dll.Exit(), 1);
  EXPECT_TRUE(TraceLines().empty());  // no renderer, no trace
  Start();
}

TEST_F(LanternClient, DeviceOnTheWindowClearsAndPresents) {
  Start();
  const TextureHandle texture = dll.CreateColTexture(0xFF, 0, nullptr, nullptr);
  ASSERT_NE(texture, nullptr);
  IDirect3DDevice8* device = DeviceOf(texture);
  ASSERT_NE(device, nullptr);

  IDirect3DSurface8* backBuffer = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  D3DSURFACE_DESC desc{};
  backBuffer->GetDesc(&desc);
  EXPECT_EQ(desc.Width, static_cast<UINT>(kWidth));  // the window's client area
  EXPECT_EQ(desc.Height, static_cast<UINT>(kHeight));

  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0x20, 0x80, 0xC0), 1.0f, 0),
            D3D_OK);
  IDirect3DSurface8* copy = nullptr;
  ASSERT_EQ(device->CreateImageSurface(desc.Width, desc.Height, desc.Format, &copy), D3D_OK);
  ASSERT_EQ(device->CopyRects(backBuffer, nullptr, 0, copy, nullptr), D3D_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  const auto* row = static_cast<const BYTE*>(locked.pBits) + locked.Pitch * (desc.Height / 2);
  const DWORD middle = reinterpret_cast<const DWORD*>(row)[desc.Width / 2];
  copy->UnlockRect();
  EXPECT_EQ(middle & 0x00FFFFFF, 0x2080C0u);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  copy->Release();
  backBuffer->Release();
  device->Release();
  reinterpret_cast<IDirect3DTexture8*>(texture)->Release();
}

TEST_F(LanternClient, OneColourTextureTakesItsSizeAndColour) {
  Start();
  struct Case {
    std::uint32_t colour;
    std::uint32_t flags;
    std::int32_t width, height;
    UINT wantWidth, wantHeight;
    DWORD wantTexel;  // A8R8G8B8 / X8R8G8B8 order
    D3DFORMAT wantFormat;
  };
  const Case cases[] = {
      {0x0000FF, 0, 0, 16, 32, 16, 0xFF0000, D3DFMT_X8R8G8B8},
      {0x804020, 2, 8, -3, 8, 32, 0xFF204080, D3DFMT_A8R8G8B8},
  };
  for (const Case& c : cases) {
    std::int32_t width = c.width, height = c.height;
    const TextureHandle handle = dll.CreateColTexture(c.colour, c.flags, &width, &height);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(width, static_cast<std::int32_t>(c.wantWidth));
    EXPECT_EQ(height, static_cast<std::int32_t>(c.wantHeight));
    auto* texture = reinterpret_cast<IDirect3DTexture8*>(handle);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    EXPECT_EQ(desc.Width, c.wantWidth);
    EXPECT_EQ(desc.Height, c.wantHeight);
    EXPECT_EQ(desc.Format, c.wantFormat);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const DWORD mask = c.wantFormat == D3DFMT_A8R8G8B8 ? 0xFFFFFFFF : 0x00FFFFFF;
    const auto* last = static_cast<const BYTE*>(locked.pBits) + locked.Pitch * (desc.Height - 1);
    EXPECT_EQ(static_cast<const DWORD*>(locked.pBits)[0] & mask, c.wantTexel);
    EXPECT_EQ(reinterpret_cast<const DWORD*>(last)[desc.Width - 1] & mask, c.wantTexel);
    texture->UnlockRect(0);
    texture->Release();
  }
  // Size outputs are written only when both are given.
  std::int32_t width = 5;
  const TextureHandle alone = dll.CreateColTexture(0, 0, &width, nullptr);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(width, 5);
  reinterpret_cast<IDirect3DTexture8*>(alone)->Release();
}

TEST_F(LanternClient, SetSizeIgnoresSmallSizesAndReportsTheNewSize) {
  Start();
  EXPECT_EQ(dll.SetSize(100, 50), 1);
  EXPECT_EQ(sizeRect.right, -7);  // untouched

  struct Case {
    std::int32_t width, height;
  };
  for (const Case& c : {Case{100, 600}, Case{100, 64}, Case{128, 50}, Case{800, 600}}) {
    ASSERT_EQ(dll.SetSize(c.width, c.height), 1) << c.width << "x" << c.height;
    EXPECT_EQ(sizeRect.left, 0);
    EXPECT_EQ(sizeRect.top, 0);
    EXPECT_EQ(sizeRect.right, c.width);
    EXPECT_EQ(sizeRect.bottom, c.height);
    float fov = 0, aspect = 0, zNear = 0, zFar = 0;
    ASSERT_EQ(dll.GetProjection(&fov, &aspect, &zNear, &zFar), 1);
    EXPECT_FLOAT_EQ(aspect, static_cast<float>(c.width) / static_cast<float>(c.height));
    EXPECT_FLOAT_EQ(fov, 0.75f);
    EXPECT_FLOAT_EQ(zNear, 30.0f);
    EXPECT_FLOAT_EQ(zFar, 10000.0f);
  }
}

TEST_F(LanternClient, SignalAnswersOneForEveryType) {
  Start();
  for (std::int32_t type : {3, 4, 5, 6, 7, 99, -1}) EXPECT_EQ(dll.Signal(type, 2), 1) << type;
  EXPECT_EQ(dll.Signal(5, 0), 1);
  EXPECT_EQ(dll.Transition(0), 1);
  EXPECT_EQ(dll.RenderCloth(1, 2, 3, 4, 5, 6, 7, 8), 1);
}

TEST_F(LanternClient, DeletingExportsAcceptNullAndRefuseForeignHandles) {
  Start();
  EXPECT_EQ(dll.DelChunk(nullptr), 1);
  EXPECT_EQ(dll.DelGroup(nullptr, 1), 1);
  EXPECT_EQ(dll.DelSubPart(nullptr), 1);
  EXPECT_EQ(dll.DelText(nullptr), 1);
  EXPECT_EQ(dll.DelSprite(nullptr), 1);
  EXPECT_EQ(dll.UnloadTexture(nullptr), 0);

  // Handles the library never gave out are not followed.
  int foreign = 0;
  EXPECT_EQ(dll.DelChunk(reinterpret_cast<ChunkHandle>(&foreign)), 0);
  EXPECT_EQ(dll.DelGroup(reinterpret_cast<GroupHandle>(&foreign), 1), 0);
  EXPECT_EQ(dll.DelSubPart(reinterpret_cast<SubPartHandle>(&foreign)), 0);
  EXPECT_EQ(dll.DelText(reinterpret_cast<TextHandle>(&foreign)), 0);
  EXPECT_EQ(dll.DelSprite(reinterpret_cast<SpriteHandle>(&foreign)), 0);
  EXPECT_EQ(foreign, 0);
}

TEST_F(LanternClient, SetViewMendsDegenerateViews) {
  Start();
  struct Case {
    Vec3 eye, at;
    Vec3 wantAt, wantUp;
  };
  const Case cases[] = {
      {{1, 2, 3}, {1.0005f, 2, 3}, {1, 2, 103}, {0, 1, 0}},
      {{0, 100, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
      {{0, 100, 0}, {5, 0, 0}, {5, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(dll.SetView(&c.eye, &c.at, 0), 1);
    Vec3 eye{}, at{}, up{};
    ASSERT_EQ(dll.GetView(&eye, &at, &up), 1);
    EXPECT_EQ(0, std::memcmp(&eye, &c.eye, sizeof eye));
    EXPECT_EQ(0, std::memcmp(&at, &c.wantAt, sizeof at));
    EXPECT_EQ(0, std::memcmp(&up, &c.wantUp, sizeof up));
  }
}

TEST_F(LanternClient, ViewTransformGoesInAndOutAsGiven) {
  Start();
  const Matrix4x3 view{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, -100}};
  const Vec3 eye{100, 0, 0};
  ASSERT_EQ(dll.SetViewTransform(&view, &eye, nullptr, nullptr), 1);
  Matrix4x3 got{};
  Vec3 gotEye{}, gotUp{};
  ASSERT_EQ(dll.GetViewTransform(&got, &gotEye, nullptr, &gotUp), 1);
  EXPECT_EQ(0, std::memcmp(&got, &view, sizeof got));
  EXPECT_EQ(0, std::memcmp(&gotEye, &eye, sizeof eye));
  EXPECT_EQ(gotUp.y, 1.0f);  // not given, so unchanged

  // That view looks from +x at the origin, beyond the near plane: the origin lands in the middle of the window.
  const Vec3 origin{0, 0, 0};
  Vec3 window{};
  ASSERT_EQ(dll.TransProject(&origin, &window), 1);
  EXPECT_NEAR(window.x, kWidth / 2.0f, 1e-3f);
  EXPECT_NEAR(window.y, kHeight / 2.0f, 1e-3f);
  EXPECT_GT(window.z, 0.0f);
  EXPECT_LT(window.z, 1.0f);

  ClearTrace();
  EXPECT_EQ(dll.SetViewTransform(nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(Traced("C DX8 SVT\n"));
}

TEST_F(LanternClient, ProjectionMarkersKeepValues) {
  Start();
  ASSERT_EQ(dll.SetProjection(1.0f, 2.0f, 5.0f, 900.0f), 1);
  ASSERT_EQ(dll.SetProjection(kKeep, kKeep, kKeep, 500.0f), 1);
  float fov = 0, aspect = 0, zNear = 0, zFar = 0;
  ASSERT_EQ(dll.GetProjection(&fov, &aspect, &zNear, &zFar), 1);
  EXPECT_EQ(fov, 1.0f);
  EXPECT_FLOAT_EQ(aspect, static_cast<float>(kWidth) / kHeight);  // the back buffer's
  EXPECT_EQ(zNear, 5.0f);
  EXPECT_EQ(zFar, 500.0f);
}

TEST_F(LanternClient, BoxVisibility) {
  Start();
  const Vec3 eye{0, 0, 0}, at{0, 0, -100};
  ASSERT_EQ(dll.SetView(&eye, &at, 0), 1);

  Box flat{-50, 0, -500, 50, 0, -400};
  EXPECT_EQ(dll.IsBBoxVisible(&flat), 1);
  EXPECT_EQ(flat.maxY, 10.0f);  // written back
  EXPECT_EQ(flat.minY, 0.0f);

  Box enclosing{-1e5f, -1e5f, -1e5f, 1e5f, 1e5f, 1e5f};
  EXPECT_EQ(dll.IsBBoxVisible(&enclosing), 1);

  Box behind{-10, -10, 50, 10, 10, 60};
  EXPECT_EQ(dll.IsBBoxVisible(&behind), 0);

  std::int32_t size = -1;
  Box ahead{-10, -10, -300, 10, 10, -200};
  EXPECT_EQ(dll.BBoxClippedSize(&ahead, &size), 2);
  EXPECT_EQ(size, 100);
  size = -1;
  EXPECT_EQ(dll.BBoxClippedSize(&behind, &size), 0);
  EXPECT_EQ(size, -1);
}

TEST_F(LanternClient, ViewRayStaysInsideTheArea) {
  Start();
  const Vec3 eye{0, 0, 0}, at{0, 0, -100};
  ASSERT_EQ(dll.SetView(&eye, &at, 0), 1);
  Vec3 origin{}, direction{};
  EXPECT_EQ(dll.GetViewRay(-1, 5, &origin, &direction, 100, 100), 0);
  EXPECT_EQ(dll.GetViewRay(101, 5, &origin, &direction, 100, 100), 0);
  EXPECT_EQ(dll.GetViewRay(100, 100, &origin, &direction, 100, 100), 1);
  EXPECT_EQ(dll.GetViewRay(kWidth, kHeight, &origin, &direction, -1, -1), 1);  // the back buffer's size
  EXPECT_EQ(dll.GetViewRay(kWidth + 1, 5, &origin, &direction, -1, -1), 0);

  ASSERT_EQ(dll.GetViewRay(kWidth / 2, kHeight / 2, &origin, &direction, -1, -1), 1);
  EXPECT_EQ(origin.x, 0.0f);
  EXPECT_EQ(origin.z, 0.0f);
  EXPECT_NEAR(direction.x, 0.0f, 1e-6f);
  EXPECT_NEAR(direction.y, 0.0f, 1e-6f);
  EXPECT_NEAR(direction.z, -1.0f, 1e-6f);
}

}  // namespace
}  // namespace lantern::test
