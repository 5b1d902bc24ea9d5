// Times Init + Exit against creating and releasing a bare Direct3D 8 device on the same window, and
// SetView + 10 000 IsBBoxVisible calls through the DLL against the same camera and box math called
// directly. Prints milliseconds and the ratios. Then frames per second of Render on an empty room,
// without and with 100 textures loaded. Run under the test tree's Wine:
//   scripts/wine-up build/mingw/wine
//   scripts/wine-run build/mingw/wine build/mingw/bin/lantern_bench.exe
//   scripts/wine-down build/mingw/wine
#include <windows.h>

#include <d3d8.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "Camera.h"
#include "Frustum.h"
#include "TestClient.h"
#include "lantern/Lantern.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kStartRounds = 10;
constexpr int kViewRounds = 50;
constexpr int kBoxes = 10000;
constexpr int kFrames = 200;
constexpr int kTextures = 100;

template <typename F>
double Milliseconds(int rounds, F&& work) {
  const auto start = Clock::now();
  for (int i = 0; i < rounds; ++i) work(i);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / rounds;
}

void BareDevice(HWND window) {
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  D3DDISPLAYMODE desktop{};
  d3d->GetAdapterDisplayMode(0, &desktop);
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferFormat = desktop.Format;
  pp.BackBufferCount = 1;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.hDeviceWindow = window;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D24S8;
  IDirect3DDevice8* device = nullptr;
  d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device);
  if (device) device->Release();
  d3d->Release();
}

std::vector<lantern::Box> RandomBoxes() {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> position(-3000, 3000);
  std::uniform_real_distribution<float> extent(1, 300);
  std::vector<lantern::Box> boxes(kBoxes);
  for (lantern::Box& b : boxes) {
    b.minX = position(random);
    b.minY = position(random) / 10;
    b.minZ = position(random);
    b.maxX = b.minX + extent(random);
    b.maxY = b.minY + extent(random);
    b.maxZ = b.minZ + extent(random);
  }
  return boxes;
}

}  // namespace

int main() {
  HMODULE dll = LoadLibraryA("Lantern.dll");
  if (!dll) {
    std::printf("Lantern.dll not found\n");
    return 1;
  }
  const auto init = reinterpret_cast<decltype(&::Init)>(reinterpret_cast<void*>(GetProcAddress(dll, "Init")));
  const auto exit = reinterpret_cast<decltype(&::Exit)>(reinterpret_cast<void*>(GetProcAddress(dll, "Exit")));
  const auto setView = reinterpret_cast<decltype(&::SetView)>(reinterpret_cast<void*>(GetProcAddress(dll, "SetView")));
  const auto visible =
      reinterpret_cast<decltype(&::IsBBoxVisible)>(reinterpret_cast<void*>(GetProcAddress(dll, "IsBBoxVisible")));

  const lantern::test::TestWindow testWindow(640, 480);
  const HWND window = testWindow.Handle();
  lantern::Rect32 size{};
  const lantern::InitRecord record = lantern::test::MakeRecord(window, &size);

  BareDevice(window);  // warm up the driver once
  const double bareStart = Milliseconds(kStartRounds, [&](int) { BareDevice(window); });
  const double lanternStart = Milliseconds(kStartRounds, [&](int) {
    init(&record);
    exit();
  });

  const std::vector<lantern::Box> boxes = RandomBoxes();
  std::vector<lantern::Box> work = boxes;
  int seen = 0;
  lantern::Camera camera;
  camera.SetProjection({0.75f, 4.0f / 3.0f, 30.0f, 10000.0f}, 1.0f);
  const double bareView = Milliseconds(kViewRounds, [&](int round) {
    camera.LookFrom({static_cast<float>(round), 150, 0}, {0, 100, -1000});
    for (lantern::Box& b : work) {
      lantern::WidenFlatBox(b);
      seen += lantern::IsVisible(lantern::ClassifyBox(camera.ViewFrustum(), b));
    }
  });

  init(&record);
  work = boxes;
  const double lanternView = Milliseconds(kViewRounds, [&](int round) {
    const lantern::Vec3 eye{static_cast<float>(round), 150, 0}, at{0, 100, -1000};
    setView(&eye, &at, 0);
    for (lantern::Box& b : work) seen += visible(&b);
  });
  exit();

  std::printf("Init + Exit:                      %8.2f ms   bare device %8.2f ms   ratio %.2f\n", lanternStart,
              bareStart, lanternStart / bareStart);
  std::printf("SetView + %d visibility tests: %8.3f ms   bare math   %8.3f ms   ratio %.2f\n", kBoxes, lanternView,
              bareView, lanternView / bareView);
  std::printf("(%d visible answers)\n", seen);

  const auto render = reinterpret_cast<decltype(&::Render)>(reinterpret_cast<void*>(GetProcAddress(dll, "Render")));
  const auto colourTexture = reinterpret_cast<decltype(&::CreateColTexture)>(
      reinterpret_cast<void*>(GetProcAddress(dll, "CreateColTexture")));
  const auto unloadTexture = reinterpret_cast<decltype(&::UnloadTexture)>(
      reinterpret_cast<void*>(GetProcAddress(dll, "UnloadTexture")));
  init(&record);
  render(0);
  const double emptyFrame = Milliseconds(kFrames, [&](int) { render(0); });
  std::vector<lantern::TextureHandle> textures;
  for (int i = 0; i < kTextures; ++i) {
    std::int32_t width = 256, height = 256;
    textures.push_back(colourTexture(static_cast<std::uint32_t>(i * 0x020301), 0, &width, &height));
  }
  render(0);
  const double loadedFrame = Milliseconds(kFrames, [&](int) { render(0); });
  for (lantern::TextureHandle t : textures) unloadTexture(t);
  exit();
  std::printf("Render(0), empty room 640 x 480:  %8.3f ms   %7.1f frames/s\n", emptyFrame, 1000.0 / emptyFrame);
  std::printf("Render(0), %d textures loaded:   %8.3f ms   %7.1f frames/s   ratio %.2f\n", kTextures, loadedFrame,
              1000.0 / loadedFrame, loadedFrame / emptyFrame);
  std::printf("(the textures are 256 x 256 one-colour textures attached to nothing yet: no scene object can use them)\n");
  FreeLibrary(dll);
  return 0;
}
