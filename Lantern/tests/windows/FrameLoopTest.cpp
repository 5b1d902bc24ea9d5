// The frame loop against the device's answers: a lost device, a device that asks for a reset,
// exceptions inside and outside the scene, and the dynamic vertex buffers used as rings. Device
// methods are replaced for the length of a test to give those answers.
#include <gtest/gtest.h>

#include <d3d8.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LibraryState.h"
#include "Renderer.h"
#include "TestClient.h"
#include "VtableHook.h"
#include "WindowPixels.h"

namespace lantern::test {
namespace {

struct DeviceAnswers {
  HRESULT cooperativeLevel = D3D_OK;  // answered once, then the real one
  bool throwFromCooperativeLevel = false;
  bool throwFromHook = false;
  int hookCalls = 0;
  std::vector<D3DFORMAT> resetFormats;
  struct Lock {
    UINT offset, size;
    DWORD flags;
    bool operator==(const Lock&) const = default;
  };
  std::vector<Lock> locks;
  int unlocks = 0;
  VtableHook* cooperativeHook = nullptr;
  VtableHook* resetHook = nullptr;
  VtableHook* lockHook = nullptr;
  VtableHook* unlockHook = nullptr;
};
DeviceAnswers g_answers;

HRESULT __stdcall AnswerCooperativeLevel(IDirect3DDevice8* self) {
  if (g_answers.throwFromCooperativeLevel) throw std::runtime_error("cooperative level");
  const HRESULT answer = g_answers.cooperativeLevel;
  g_answers.cooperativeLevel = D3D_OK;
  if (FAILED(answer)) return answer;
  return g_answers.cooperativeHook->Original<HRESULT(__stdcall*)(IDirect3DDevice8*)>()(self);
}

HRESULT __stdcall RecordReset(IDirect3DDevice8* self, D3DPRESENT_PARAMETERS* parameters) {
  g_answers.resetFormats.push_back(parameters->BackBufferFormat);
  return g_answers.resetHook->Original<HRESULT(__stdcall*)(IDirect3DDevice8*, D3DPRESENT_PARAMETERS*)>()(self,
                                                                                                        parameters);
}

HRESULT __stdcall RecordLock(IDirect3DVertexBuffer8* self, UINT offset, UINT size, BYTE** data, DWORD flags) {
  g_answers.locks.push_back({offset, size, flags});
  using Lock = HRESULT(__stdcall*)(IDirect3DVertexBuffer8*, UINT, UINT, BYTE**, DWORD);
  return g_answers.lockHook->Original<Lock>()(self, offset, size, data, flags);
}

HRESULT __stdcall RecordUnlock(IDirect3DVertexBuffer8* self) {
  ++g_answers.unlocks;
  return g_answers.unlockHook->Original<HRESULT(__stdcall*)(IDirect3DVertexBuffer8*)>()(self);
}

HRESULT __stdcall RefuseLight(IDirect3DDevice8*, DWORD, const D3DLIGHT8*) { return D3DERR_INVALIDCALL; }

void __stdcall Hook() {
  ++g_answers.hookCalls;
  if (g_answers.throwFromHook) throw std::runtime_error("frame hook");
}

class FrameLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    g_answers = DeviceAnswers{};
    ClearTrace();
    record = MakeRecord(window.Handle(), &sizeRect);
    record.FrameHook = Hook;
    record.PosTexBufferVertices = 10;
    ASSERT_EQ(::Init(&record), 1);
    renderer = CurrentRenderer();
    IDirect3DDevice8* device = renderer->Device();
    cooperative = std::make_unique<VtableHook>(device, kTestCooperativeLevelSlot,
                                               reinterpret_cast<void*>(AnswerCooperativeLevel));
    reset = std::make_unique<VtableHook>(device, kResetSlot, reinterpret_cast<void*>(RecordReset));
    g_answers.cooperativeHook = cooperative.get();
    g_answers.resetHook = reset.get();
    ClearTrace();
  }
  void TearDown() override {
    unlock.reset();
    lock.reset();
    reset.reset();
    cooperative.reset();
    EXPECT_EQ(::Exit(), 1);
  }

  DWORD AwaitMiddle(DWORD want) const { return AwaitWindowPixel(window.Handle(), 320, 240, want); }

  TestWindow window{640, 480};
  Rect32 sizeRect{};
  InitRecord record{};
  Renderer* renderer = nullptr;
  std::unique_ptr<VtableHook> cooperative, reset, lock, unlock;
};

TEST_F(FrameLoop, LostDeviceGivesAnEmptySuccessfulFrame) {
  ASSERT_EQ(::Render(0x200), 1);
  ASSERT_EQ(AwaitMiddle(0xFF00FF), 0xFF00FFu);
  ASSERT_EQ(g_answers.hookCalls, 1);

  g_answers.cooperativeLevel = D3DERR_DEVICELOST;
  EXPECT_EQ(::Render(0), 1);
  EXPECT_EQ(g_answers.hookCalls, 1);  // no scene
  Sleep(200);
  EXPECT_EQ(WindowPixel(window.Handle(), 320, 240), 0xFF00FFu);  // nothing presented
  EXPECT_TRUE(g_answers.resetFormats.empty());
  EXPECT_TRUE(TraceLines().empty());
}

TEST_F(FrameLoop, DeviceAskingForResetIsResetInsideRender) {
  const LightingRecord direction{0, -1, 0};
  ASSERT_EQ(::SetLighting(&direction, 0xFF00FF00, 0xFF404040, 3), 1);
  g_answers.cooperativeLevel = D3DERR_DEVICENOTRESET;
  EXPECT_EQ(::Render(0), 1);
  EXPECT_EQ(g_answers.hookCalls, 0);  // the reset takes this frame
  D3DDISPLAYMODE desktop{};
  IDirect3D8* d3d = nullptr;
  renderer->Device()->GetDirect3D(&d3d);
  d3d->GetAdapterDisplayMode(0, &desktop);
  d3d->Release();
  EXPECT_EQ(g_answers.resetFormats, std::vector<D3DFORMAT>{desktop.Format});
  EXPECT_NE(renderer->Buffers().positionUv.Get(), nullptr);  // device resources restored

  // The light set before the reset is the light after it.
  LightingRecord got{};
  std::uint32_t diffuse = 0, ambient = 0, shadows = 0;
  ASSERT_EQ(::GetLighting(&got, &diffuse, &ambient, &shadows), 1);
  EXPECT_EQ(diffuse, 0xFF00FF00u);
  EXPECT_EQ(renderer->Light().Direction.y, -1.0f);
  EXPECT_TRUE(renderer->LightOn());

  EXPECT_EQ(::Render(0), 1);
  EXPECT_EQ(g_answers.hookCalls, 1);
  EXPECT_EQ(AwaitMiddle(0x000041), 0x000041u);
}

TEST_F(FrameLoop, LightRefusedByTheDeviceChangesNothing) {
  LightingRecord before{};
  std::uint32_t diffuse = 0, ambient = 0, shadows = 0;
  ASSERT_EQ(::GetLighting(&before, &diffuse, &ambient, &shadows), 1);
  {
    const VtableHook refuse(renderer->Device(), kSetLightSlot, reinterpret_cast<void*>(RefuseLight));
    const LightingRecord direction{0, -1, 0};
    EXPECT_EQ(::SetLighting(&direction, 0x80FF0000, 0xFF101010, 1), 0);
  }
  LightingRecord after{};
  std::uint32_t diffuseAfter = 0, ambientAfter = 0, shadowsAfter = 0;
  ASSERT_EQ(::GetLighting(&after, &diffuseAfter, &ambientAfter, &shadowsAfter), 1);
  EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0);
  EXPECT_EQ(diffuseAfter, diffuse);
  EXPECT_EQ(ambientAfter, ambient);
  EXPECT_EQ(shadowsAfter, shadows);
  DWORD deviceAmbient = 0;
  renderer->Device()->GetRenderState(D3DRS_AMBIENT, &deviceAmbient);
  EXPECT_EQ(deviceAmbient, ambient);
}

TEST_F(FrameLoop, ExceptionsAreCaughtAtTwoLevels) {
  g_answers.throwFromHook = true;
  EXPECT_EQ(::Render(0x200), 1);  // the scene still ends and is presented
  EXPECT_EQ(TraceLines(), std::vector<std::string>{"C DX8 RW\n"});
  EXPECT_EQ(AwaitMiddle(0xFF00FF), 0xFF00FFu);

  ClearTrace();
  g_answers.throwFromHook = false;
  g_answers.throwFromCooperativeLevel = true;
  EXPECT_EQ(::Render(0), 0);
  EXPECT_EQ(TraceLines(), std::vector<std::string>{"C DX8 RenderE\n"});

  g_answers.throwFromCooperativeLevel = false;
  EXPECT_EQ(::Render(0), 1);  // not left busy
  EXPECT_EQ(AwaitMiddle(0x000041), 0x000041u);
}

TEST_F(FrameLoop, DynamicBuffersAreRingsRestartedByEveryClearedFrame) {
  DynamicVertexBuffer& buffer = renderer->Buffers().positionUv;  // 10 vertices
  lock = std::make_unique<VtableHook>(buffer.Get(), kVertexBufferLockSlot, reinterpret_cast<void*>(RecordLock));
  unlock = std::make_unique<VtableHook>(buffer.Get(), kVertexBufferUnlockSlot, reinterpret_cast<void*>(RecordUnlock));
  g_answers.lockHook = lock.get();
  g_answers.unlockHook = unlock.get();
  struct Step {
    bool renderFirst;
    UINT n;
    HRESULT want;
    UINT wantFirst;
    DWORD wantFlags;
    bool unlockExplicitly;  // else the range unlocks the buffer when it goes
  };
  const Step steps[] = {
      {true, 4, D3D_OK, 0, 0x2800, true},           {false, 4, D3D_OK, 4, 0x1800, false},
      {false, 2, D3D_OK, 0, 0x2800, true},          {false, 11, D3DERR_INVALIDCALL, 0, 0, false},
      {false, 3, D3D_OK, 2, 0x1800, false},         {true, 1, D3D_OK, 0, 0x2800, true},
  };
  for (const Step& s : steps) {
    if (s.renderFirst) ASSERT_EQ(::Render(0), 1);
    g_answers.locks.clear();
    g_answers.unlocks = 0;
    {
      LockedVertices locked;
      ASSERT_EQ(buffer.Lock(s.n, locked), s.want) << s.n;
      if (FAILED(s.want)) {
        EXPECT_TRUE(g_answers.locks.empty());
        EXPECT_FALSE(locked);
        continue;
      }
      EXPECT_EQ(locked.First(), s.wantFirst) << s.n;
      // Exactly the n vertices from the start index.
      const DeviceAnswers::Lock want{s.wantFirst * buffer.Stride(), s.n * buffer.Stride(), s.wantFlags};
      EXPECT_TRUE(g_answers.locks == std::vector<DeviceAnswers::Lock>{want}) << s.n;
      ASSERT_NE(locked.Data(), nullptr);
      std::memset(locked.Data(), 0xAB, s.n * buffer.Stride());
      if (s.unlockExplicitly) EXPECT_EQ(locked.Unlock(), D3D_OK);
    }
    EXPECT_EQ(g_answers.unlocks, 1) << s.n;  // once, whichever way
  }
}

}  // namespace
}  // namespace lantern::test
