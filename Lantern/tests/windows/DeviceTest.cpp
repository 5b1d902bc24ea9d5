// Device selection and start-up against a Direct3D 8 object that reports chosen adapters, modes and
// capabilities. The library's objects are linked in, so the exports are called directly and the
// renderer's device resources can be inspected.
#include <gtest/gtest.h>

#include <d3d8.h>

#include <memory>

#include "FakeDirect3D.h"
#include "LibraryState.h"
#include "Renderer.h"
#include "Results.h"
#include "TestClient.h"

namespace lantern::test {
namespace {

constexpr D3DDISPLAYMODE kSmallModes[] = {{320, 240, 60, D3DFMT_X8R8G8B8}, {640, 399, 60, D3DFMT_X8R8G8B8},
                                          {639, 480, 60, D3DFMT_R5G6B5}};

FakeAdapter SmallModesOnly(std::string description = {}) {
  FakeAdapter adapter;
  adapter.description = std::move(description);
  adapter.modes.assign(std::begin(kSmallModes), std::end(kSmallModes));
  return adapter;
}

FakeAdapter NoStencilFormats() {
  FakeAdapter adapter;
  adapter.refusedDepthFormats = {D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D15S1};
  return adapter;
}

FakeAdapter NoWindowedRendering() {
  FakeAdapter adapter;
  adapter.editCaps = [](D3DCAPS8& caps) { caps.Caps2 &= ~D3DCAPS2_CANRENDERWINDOWED; };
  return adapter;
}

FakeAdapter HardwareTransformWithoutShaders() {
  FakeAdapter adapter;
  adapter.editCaps = [](D3DCAPS8& caps) {
    caps.DevCaps |= D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    caps.VertexShaderVersion = D3DVS_VERSION(0, 0);
  };
  return adapter;
}

// Hardware vertex processing without a pure device, so that the device state can be read back.
FakeAdapter ReadableDevice() {
  FakeAdapter adapter;
  adapter.editCaps = [](D3DCAPS8& caps) { caps.DevCaps &= ~D3DDEVCAPS_PUREDEVICE; };
  return adapter;
}

std::string RealDescription() {
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  D3DADAPTER_IDENTIFIER8 id{};
  d3d->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, &id);
  d3d->Release();
  return id.Description;
}

class DeviceStartup : public ::testing::Test {
 protected:
  void SetUp() override { ClearTrace(); }
  void TearDown() override {
    EXPECT_EQ(::Exit(), 1);
    seam_.reset();
    fake_.reset();
  }

  std::int32_t Start() {
    record = MakeRecord(window.Handle(), &sizeRect);
    return ::Init(&record);
  }

  // The renderer keeps its Direct3D object until Exit, so the fake lives as long as the fixture.
  FakeDirect3D& Install(FakeAdapter adapter) {
    fake_ = std::make_unique<FakeDirect3D>(std::move(adapter));
    seam_ = std::make_unique<Direct3DSeam>(fake_.get());
    return *fake_;
  }
  void InstallNoDirect3D() { seam_ = std::make_unique<Direct3DSeam>(nullptr); }

  std::unique_ptr<FakeDirect3D> fake_;
  std::unique_ptr<Direct3DSeam> seam_;
  TestWindow window{640, 480};
  Rect32 sizeRect{};
  InitRecord record{};
};

TEST(DeviceList, ChoosesOrRefusesTheAdapter) {
  struct Case {
    const char* what;
    FakeAdapter adapter;
    UINT stencilBits;
    HRESULT want;
    D3DFORMAT wantDepth;
  };
  const Case cases[] = {
      {"usable card", FakeAdapter{}, 4, S_OK, D3DFMT_D24S8},
      {"usable card without stencil", FakeAdapter{}, 0, S_OK, D3DFMT_D16},
      {"modes below 640 x 400", SmallModesOnly(), 0, result::kNoUsableDevice, D3DFMT_UNKNOWN},
      {"no stencil format, stencil asked", NoStencilFormats(), 4, result::kNoUsableDevice, D3DFMT_UNKNOWN},
      {"no stencil format, none asked", NoStencilFormats(), 0, S_OK, D3DFMT_D16},
      {"no windowed rendering", NoWindowedRendering(), 4, result::kNoWindowedDevice, D3DFMT_UNKNOWN},
  };
  for (const Case& c : cases) {
    FakeDirect3D fake(c.adapter);
    DeviceList list;
    EXPECT_EQ(list.Enumerate(&fake, {true, 16, c.stencilBits}), c.want) << c.what;
    if (c.want == S_OK) {
      EXPECT_EQ(list.ChosenMode().depthFormat, c.wantDepth) << c.what;
      EXPECT_TRUE(list.ChosenDevice().windowed) << c.what;
      EXPECT_GE(list.ChosenMode().width, 640u) << c.what;
    }
  }
}

TEST(DeviceList, ModesAreListedOncePerSizeAndFormat) {
  FakeAdapter adapter;
  adapter.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}, {1024, 768, 75, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8},
                   {640, 480, 60, D3DFMT_X8R8G8B8},  {320, 200, 60, D3DFMT_X8R8G8B8}};
  FakeDirect3D fake(adapter);
  DeviceList list;
  ASSERT_EQ(list.Enumerate(&fake, {true, 16, 4}), S_OK);
  const auto& modes = list.ChosenDevice().modes;
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(modes[0].width, 640u);
  EXPECT_EQ(modes[1].width, 800u);
  EXPECT_EQ(modes[2].width, 1024u);
  EXPECT_EQ(list.ChosenDevice().currentMode, 0u);  // the 640 x 480 one
}

TEST_F(DeviceStartup, NoUsableModeFailsAfterTheStencilRetry) {
  Install(SmallModesOnly());
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(TraceLines(), std::vector<std::string>{"I DX8 no stencil\n"});
  EXPECT_NE(CurrentRenderer(), nullptr);  // stays until Exit

  // Without a device a resize fails, but the client's rectangle still follows.
  ClearTrace();
  EXPECT_EQ(::SetSize(800, 600), 0);
  EXPECT_EQ(TraceLines(), std::vector<std::string>{"F DX8 0x8200000c 1\n"});
  EXPECT_EQ(sizeRect.right, 800);
  EXPECT_EQ(sizeRect.bottom, 600);
  EXPECT_EQ(::Exit(), 1);
  EXPECT_EQ(CurrentRenderer(), nullptr);
}

TEST_F(DeviceStartup, CardWithoutStencilStartsWithD16) {
  Install(NoStencilFormats());
  ASSERT_EQ(Start(), 1);
  ASSERT_FALSE(TraceLines().empty());
  EXPECT_EQ(TraceLines()[0], "I DX8 no stencil\n");
  IDirect3DSurface8* depth = nullptr;
  ASSERT_EQ(CurrentRenderer()->Device()->GetDepthStencilSurface(&depth), D3D_OK);
  D3DSURFACE_DESC desc{};
  depth->GetDesc(&desc);
  depth->Release();
  EXPECT_EQ(desc.Format, D3DFMT_D16);
  EXPECT_FALSE(CurrentRenderer()->StencilAvailable());
}

TEST_F(DeviceStartup, TransformCardWithoutVertexShadersUsesSoftwareVertexProcessing) {
  FakeDirect3D& fake = Install(HardwareTransformWithoutShaders());
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(fake.LastBehaviour(), static_cast<DWORD>(D3DCREATE_SOFTWARE_VERTEXPROCESSING));
  EXPECT_TRUE(Traced("I DX8 Device: HAL (sw vp): " + RealDescription() + "\n"));
  EXPECT_TRUE(CurrentRenderer()->StencilAvailable());
}

TEST_F(DeviceStartup, NoDirect3DIsTracedWithItsCode) {
  InstallNoDirect3D();
  EXPECT_EQ(::CheckSupport(), 0);
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(TraceLines(), std::vector<std::string>{"F DX8 0x82000001 1\n"});
}

TEST_F(DeviceStartup, DeviceCreationFailureIsTracedWithItsCode) {
  FakeAdapter adapter;
  adapter.createDeviceResult = D3DERR_OUTOFVIDEOMEMORY;
  Install(adapter);
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(TraceLines(), std::vector<std::string>{"F DX8 0x8876017c 1\n"});
  EXPECT_FALSE(CurrentRenderer()->HasDevice());
}

TEST_F(DeviceStartup, LongTraceLinesArriveTruncatedAndTerminated) {
  Install(FakeAdapter{std::string(511, 'x'), {}, nullptr, {}});
  ASSERT_EQ(Start(), 1);
  ASSERT_FALSE(TraceLines().empty());
  const std::string& line = TraceLines()[0];
  EXPECT_EQ(line.size(), 511u);
  EXPECT_EQ(line.rfind("I DX8 Device: HAL (", 0), 0u);
  EXPECT_EQ(line.back(), 'x');
}

TEST_F(DeviceStartup, StartUpMakesTheDeviceResources) {
  ASSERT_EQ(Start(), 1);
  const Renderer& renderer = *CurrentRenderer();
  struct Buffer {
    IDirect3DVertexBuffer8* buffer;
    UINT bytes;
  };
  const auto checkVolatile = [&] {
    const Buffer buffers[] = {{renderer.Buffers().transformedColoured.Get(), 100 * 28},
                              {renderer.Buffers().smallPositionUv.Get(), 100 * 20},
                              {renderer.Buffers().positionUv.Get(), record.PosTexBufferVertices * 20},
                              {renderer.Buffers().positionNormalUv.Get(), record.LitBufferVertices * 32}};
    for (const Buffer& b : buffers) {
      ASSERT_NE(b.buffer, nullptr);
      D3DVERTEXBUFFER_DESC desc{};
      b.buffer->GetDesc(&desc);
      EXPECT_EQ(desc.Size, b.bytes);
      EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY));
      EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    }
    EXPECT_NE(renderer.States().overlayAlphaTested, 0u);
    EXPECT_NE(renderer.States().overlayVertexColour, 0u);
    EXPECT_NE(renderer.States().blendedGeometry, 0u);
    EXPECT_NE(renderer.Shaders().envMap, 0u);
    EXPECT_NE(renderer.Shaders().fur, 0u);
  };
  checkVolatile();
  ASSERT_EQ(::SetSize(320, 200), 1);  // a reset drops and remakes them
  checkVolatile();

  // The bubble pattern: translucent white in the middle, clear in the corners.
  IDirect3DTexture8* pattern = renderer.PatternTexture();
  ASSERT_NE(pattern, nullptr);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(pattern->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  const auto texel = [&](int x, int y) {
    return reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + locked.Pitch * y)[x];
  };
  const DWORD middle = texel(64, 64);
  const DWORD corner = texel(0, 0);
  pattern->UnlockRect(0);
  EXPECT_EQ(middle & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_NEAR(static_cast<int>(middle >> 24), 178, 1);  // alpha 0.7
  EXPECT_EQ(corner >> 24, 0u);

  // The vertex markers: green for all, red for the highlighted one.
  for (auto [texture, want] : {std::pair{renderer.MarkerTexture(), 0x00FF00u}, {renderer.HighlightTexture(), 0xFF0000u}}) {
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(*static_cast<const DWORD*>(locked.pBits) & 0xFFFFFF, want);
    texture->UnlockRect(0);
  }
}

TEST_F(DeviceStartup, RestoreSetsTheDeviceStateAndFollowsTheFilteringSwitch) {
  FakeDirect3D& fake = Install(ReadableDevice());
  record = MakeRecord(window.Handle(), &sizeRect);
  record.PointFiltering = 1;
  ASSERT_EQ(::Init(&record), 1);
  EXPECT_EQ(fake.LastBehaviour(), static_cast<DWORD>(D3DCREATE_HARDWARE_VERTEXPROCESSING));
  IDirect3DDevice8* device = CurrentRenderer()->Device();

  const auto stage = [&](D3DTEXTURESTAGESTATETYPE type) {
    DWORD value = 0;
    device->GetTextureStageState(0, type, &value);
    return value;
  };
  EXPECT_EQ(stage(D3DTSS_MINFILTER), static_cast<DWORD>(D3DTEXF_POINT));
  EXPECT_EQ(stage(D3DTSS_MAGFILTER), static_cast<DWORD>(D3DTEXF_POINT));
  EXPECT_EQ(stage(D3DTSS_MIPFILTER), static_cast<DWORD>(D3DTEXF_NONE));
  EXPECT_EQ(stage(D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_MODULATE));

  struct State {
    D3DRENDERSTATETYPE type;
    DWORD want;
  };
  const State states[] = {{D3DRS_DITHERENABLE, FALSE},   {D3DRS_SPECULARENABLE, FALSE}, {D3DRS_ZENABLE, D3DZB_TRUE},
                          {D3DRS_NORMALIZENORMALS, TRUE}, {D3DRS_LOCALVIEWER, TRUE},     {D3DRS_AMBIENT, 0xFFFFFFFF},
                          {D3DRS_CULLMODE, D3DCULL_CW},   {D3DRS_LIGHTING, TRUE}};
  for (const State& st : states) {
    DWORD value = 0xDEADBEEF;
    device->GetRenderState(st.type, &value);
    EXPECT_EQ(value, st.want) << st.type;
  }
  D3DLIGHT8 light{};
  ASSERT_EQ(device->GetLight(0, &light), D3D_OK);
  EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_FLOAT_EQ(light.Direction.y, -0.91062665f);
  BOOL enabled = FALSE;
  device->GetLightEnable(0, &enabled);
  EXPECT_TRUE(enabled);

  // The camera reaches the device.
  const Vec3 eye{0, 50, 200}, at{0, 50, 0};
  ASSERT_EQ(::SetView(&eye, &at, 0), 1);
  D3DMATRIX view{};
  device->GetTransform(D3DTS_VIEW, &view);
  EXPECT_FLOAT_EQ(view._42, -50.0f);
  EXPECT_FLOAT_EQ(view._43, -200.0f);

  // The switch changes at run time and takes effect at the next restore.
  ASSERT_EQ(::Signal(5, 0), 1);
  EXPECT_EQ(stage(D3DTSS_MINFILTER), static_cast<DWORD>(D3DTEXF_POINT));
  ASSERT_EQ(::SetSize(400, 300), 1);
  EXPECT_EQ(stage(D3DTSS_MINFILTER), static_cast<DWORD>(D3DTEXF_LINEAR));
  EXPECT_EQ(stage(D3DTSS_MIPFILTER), static_cast<DWORD>(D3DTEXF_LINEAR));
  D3DMATRIX projection{};
  device->GetTransform(D3DTS_PROJECTION, &projection);
  EXPECT_FLOAT_EQ(projection._11 * 400.0f / 300.0f, projection._22);  // the new aspect
  device->GetTransform(D3DTS_VIEW, &view);
  EXPECT_FLOAT_EQ(view._43, -200.0f);  // kept across the reset
}

TEST_F(DeviceStartup, SignalTypesChangeOnlyTheirOwnSwitch) {
  ASSERT_EQ(Start(), 1);
  const Renderer& renderer = *CurrentRenderer();
  struct Case {
    std::int32_t type;
    std::uint32_t value;
    std::int32_t wantHighlight;
    bool wantPointFiltering;
  };
  // Applied in order; each row shows the state after its call.
  const Case cases[] = {
      {3, 7, 7, false},
      {5, 1, 7, true},
      {6, 9, 7, true},
      {99, 9, 7, true},
      {4, 0x1234, 7, true},  // not a furniture object of ours: never followed
      {7, 9, 7, true},
      {5, 0, 7, false},
      {3, 0xFFFFFFFF, -1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(::Signal(c.type, c.value), 1) << c.type;
    EXPECT_EQ(renderer.HighlightedElement(), c.wantHighlight) << c.type << " " << c.value;
    EXPECT_EQ(Textures().pointFiltering, c.wantPointFiltering) << c.type << " " << c.value;
  }
}

TEST_F(DeviceStartup, BufferCountsFromTheRecord) {
  struct Case {
    std::uint32_t posTexVertices;
    std::int32_t wantInit;
    bool wantBuffer;
  };
  const Case cases[] = {
      {0, 1, false},            // no buffer asked for
      {0x0CCCCCCD, 0, false},   // 20 bytes each would wrap round to 4 bytes
  };
  for (const Case& c : cases) {
    record = MakeRecord(window.Handle(), &sizeRect);
    record.PosTexBufferVertices = c.posTexVertices;
    EXPECT_EQ(::Init(&record), c.wantInit) << c.posTexVertices;
    ASSERT_NE(CurrentRenderer(), nullptr);
    EXPECT_EQ(CurrentRenderer()->Buffers().positionUv.Get() != nullptr, c.wantBuffer) << c.posTexVertices;
    EXPECT_EQ(::Exit(), 1);
  }
}

TEST_F(DeviceStartup, ExitReleasesTheDirect3DObject) {
  FakeDirect3D& fake = Install(FakeAdapter{});
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(::Exit(), 1);
  EXPECT_EQ(fake.AddRef(), 2u);  // only the test's own reference is left
  fake.Release();
  EXPECT_EQ(::CheckSupport(), 2);
  EXPECT_EQ(fake.AddRef(), 2u);
  fake.Release();
}

TEST(CheckSupport, NamedRadeonCardsAnswerThree) {
  struct Case {
    FakeAdapter adapter;
    std::int32_t want;
  };
  const Case cases[] = {
      {FakeAdapter{"ATI RADEON 9700 PRO", {}, nullptr, {}}, 3},
      {FakeAdapter{"RADEON 8500 LE", {}, nullptr, {}}, 3},
      {FakeAdapter{"RADEON 9800 XT", {}, nullptr, {}}, 3},
      {SmallModesOnly("RADEON 9000 Series"), 3},  // even when no device is usable
      {FakeAdapter{"ATI Radeon 9700", {}, nullptr, {}}, 2},  // the names are matched as written
      {FakeAdapter{"RADEON 9500", {}, nullptr, {}}, 2},
      {SmallModesOnly("Some card"), 0},
      {NoStencilFormats(), 2},  // the probe asks for no stencil
  };
  for (const Case& c : cases) {
    FakeDirect3D fake(c.adapter);
    Direct3DSeam seam(&fake);
    EXPECT_EQ(::CheckSupport(), c.want) << c.adapter.description;
    EXPECT_EQ(CurrentRenderer(), nullptr);
  }
}

}  // namespace
}  // namespace lantern::test
