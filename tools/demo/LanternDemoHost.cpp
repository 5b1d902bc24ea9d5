// Lantern demo host: plays the client for a few seconds and prints what the renderer answers. It links
// Lantern.dll by name, opens a window and fills the init record as the renderer tests do, checks
// support, starts the renderer with a printing trace callback, resizes, sets a camera over a small
// room and asks where things land and which furniture is in view. Then it sets a warm light, draws
// frames and reads the window back, and makes, derives, swaps and frees textures. Exit code 0 when
// every answer is the one a working renderer gives.
#include <windows.h>

#include <d3d8.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "TestClient.h"
#include "WindowPixels.h"
#include "lantern/Lantern.h"

namespace {

constexpr int kStartWidth = 640;
constexpr int kStartHeight = 480;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

int g_failures = 0;
bool g_deviceTraced = false;
std::string g_lastTrace;

void Say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fflush(stdout);
}

void Expect(bool good, const char* what) {
  if (!good) {
    ++g_failures;
    Say("  UNEXPECTED: %s\n", what);
  }
}

void __stdcall PrintTrace(const char* text) {
  if (!text) return;
  if (std::strncmp(text, "I DX8 Device: ", 14) == 0) g_deviceTraced = true;
  std::string line(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  g_lastTrace = line;
  Say("  trace: %s\n", line.c_str());
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

void ResizeClientArea(HWND window, int width, int height) {
  RECT rect{0, 0, width, height};
  AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
  SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER);
  PumpMessages();
}

const char* SupportText(std::int32_t answer) {
  switch (answer) {
    case lantern::kSupported: return "supported";
    case lantern::kSupportedNamedCard: return "supported, a card known by name";
    case lantern::kUnsupported: return "not supported";
    default: return "unknown answer";
  }
}

void ShowProjection(const char* name, lantern::Vec3 point, const lantern::Vec3* wantWindow) {
  lantern::Vec3 window{};
  const std::int32_t ok = TransProject(&point, &window);
  Say("  %-28s (%7.1f, %6.1f, %7.1f) -> window (%6.1f, %6.1f) depth %.4f\n", name, point.x, point.y, point.z,
      window.x, window.y, window.z);
  Expect(ok == 1, "TransProject answers 1");
  if (wantWindow) {
    Expect(std::fabs(window.x - wantWindow->x) < 0.5f && std::fabs(window.y - wantWindow->y) < 0.5f,
           "the point looked at lands in the middle of the window");
  }
}

struct Furniture {
  const char* name;
  lantern::Box box;
  bool inView;
};

void ShowVisibility(const Furniture& item) {
  lantern::Box box = item.box;
  const bool visible = IsBBoxVisible(&box) == 1;
  Say("  %-28s box (%6.0f,%4.0f,%6.0f)-(%6.0f,%4.0f,%6.0f): %s\n", item.name, item.box.minX, item.box.minY,
      item.box.minZ, item.box.maxX, item.box.maxY, item.box.maxZ, visible ? "in view" : "not in view");
  Expect(visible == item.inView, item.inView ? "the box is in view" : "the box is out of view");
}

void ShowLighting() {
  Say("Lighting (GetLighting, SetLighting):\n");
  lantern::LightingRecord direction{};
  std::uint32_t diffuse = 0, ambient = 0, shadows = 0;
  Expect(GetLighting(&direction, &diffuse, &ambient, &shadows) == 1, "GetLighting answers 1");
  Say("  default light   direction (%.4f, %.4f, %.4f), diffuse 0x%08X, ambient 0x%08X, shadow flags %u\n",
      direction.x, direction.y, direction.z, diffuse, ambient, shadows);
  Expect(diffuse == 0x00FFFFFF && ambient == 0xFFFFFFFF && shadows == 3,
         "the default light is white (alpha 0), full ambient, both shadow flags");

  // Late afternoon sun through the window: low, from the left, warm and half strength in alpha.
  const lantern::LightingRecord warm{0.6f, -0.6f, -0.5f};
  const std::uint32_t warmDiffuse = 0x80FFC080, warmAmbient = 0xFF302418, warmShadows = 1;
  const std::int32_t set = SetLighting(&warm, warmDiffuse, warmAmbient, warmShadows);
  Say("  SetLighting((%.1f, %.1f, %.1f), 0x%08X, 0x%08X, %u) = %d\n", warm.x, warm.y, warm.z, warmDiffuse,
      warmAmbient, warmShadows, set);
  Expect(set == 1, "SetLighting answers 1");
  Expect(GetLighting(&direction, &diffuse, &ambient, &shadows) == 1, "GetLighting answers 1");
  Say("  light read back direction (%.4f, %.4f, %.4f), diffuse 0x%08X, ambient 0x%08X, shadow flags %u\n",
      direction.x, direction.y, direction.z, diffuse, ambient, shadows);
  Expect(std::memcmp(&direction, &warm, sizeof warm) == 0 && diffuse == warmDiffuse && ambient == warmAmbient &&
             shadows == warmShadows,
         "GetLighting gives back what SetLighting was given");
}

void ShowFrame(HWND window, std::uint32_t flags, DWORD wantMiddle, const char* what) {
  const std::int32_t drawn = Render(flags);
  const DWORD middle = lantern::test::AwaitWindowPixel(window, kWidth / 2, kHeight / 2, wantMiddle);
  Say("  Render(0x%03X) = %d, middle pixel 0x%06lX (%s)\n", flags, drawn, static_cast<unsigned long>(middle), what);
  Expect(drawn == 1, "Render answers 1");
  Expect(middle == wantMiddle, what);
}

void ShowFrames(HWND window) {
  Say("Frames (Render, the window read back):\n");
  ShowFrame(window, 0, 0x000041, "the background colour");
  ShowFrame(window, 0x200, 0xFF00FF, "the whole frame filled with magenta");

  constexpr int kFrames = 60;
  LARGE_INTEGER frequency{}, start{}, end{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  int drawn = 0;
  for (int i = 0; i < kFrames; ++i) drawn += Render(0) == 1;
  QueryPerformanceCounter(&end);
  const double seconds = double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
  Say("  %d x Render(0): %d drawn in %.3f s, %.0f frames per second\n", kFrames, drawn, seconds,
      seconds > 0 ? kFrames / seconds : 0.0);
  Expect(drawn == kFrames, "every frame is drawn");
}

IDirect3DTexture8* AsTexture(lantern::TextureHandle handle) { return reinterpret_cast<IDirect3DTexture8*>(handle); }

struct LevelZero {
  UINT width = 0, height = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  int clear = -1;  // texels with alpha 0; -1 when the level could not be read as 32-bit ARGB
};

LevelZero ReadLevelZero(lantern::TextureHandle handle) {
  LevelZero out;
  D3DSURFACE_DESC desc{};
  if (FAILED(AsTexture(handle)->GetLevelDesc(0, &desc))) return out;
  out.width = desc.Width;
  out.height = desc.Height;
  out.format = desc.Format;
  D3DLOCKED_RECT locked{};
  if (desc.Format != D3DFMT_A8R8G8B8 || FAILED(AsTexture(handle)->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
    return out;
  out.clear = 0;
  for (UINT y = 0; y < desc.Height; ++y) {
    const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
    for (UINT x = 0; x < desc.Width; ++x) out.clear += (row[x] >> 24) == 0;
  }
  AsTexture(handle)->UnlockRect(0);
  return out;
}

const char* FormatName(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8: return "A8R8G8B8";
    case D3DFMT_X8R8G8B8: return "X8R8G8B8";
    case D3DFMT_DXT1: return "DXT1";
    default: return "other";
  }
}

void ShowLevelZero(const char* name, lantern::TextureHandle texture) {
  const LevelZero level = ReadLevelZero(texture);
  if (level.clear < 0)
    Say("  %-22s level 0: %u x %u %s\n", name, level.width, level.height, FormatName(level.format));
  else
    Say("  %-22s level 0: %u x %u %s, %d transparent texels\n", name, level.width, level.height,
        FormatName(level.format), level.clear);
}

// An 8 x 8 tile, 24 bits, bottom-up rows: brick red with magenta texels on every fourth diagonal.
constexpr int kTile = 8;
bool IsKeyTexel(int x, int y) { return (x + y) % 4 == 0; }

bool WriteTileBmp(const std::string& path, int* keyTexels) {
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = kTile;
  info.biHeight = kTile;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  std::string pixels;
  *keyTexels = 0;
  for (int y = kTile - 1; y >= 0; --y) {  // 8 texels of 3 bytes: rows need no padding
    for (int x = 0; x < kTile; ++x) {
      const bool key = IsKeyTexel(x, y);
      *keyTexels += key;
      const unsigned char bgr[3] = {static_cast<unsigned char>(key ? 0xFF : 0x30),
                                    static_cast<unsigned char>(key ? 0x00 : 0x40),
                                    static_cast<unsigned char>(key ? 0xFF : 0xB0)};
      pixels.append(reinterpret_cast<const char*>(bgr), sizeof bgr);
    }
  }
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());

  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool good = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info, sizeof info, 1, out) == 1 &&
              std::fwrite(pixels.data(), pixels.size(), 1, out) == 1;
  good = std::fclose(out) == 0 && good;
  return good;
}

void ShowTextures(const std::string& folder) {
  Say("Textures (LoadTexture, CreateColTexture, ProcessTexture, PatchTexture, UnloadTexture):\n");
  const std::string tilePath = folder + "\\tile.bmp";
  int keyTexels = 0;
  const bool written = WriteTileBmp(tilePath, &keyTexels);
  Say("  wrote %s: %d x %d, 24 bits, %d magenta texels\n", tilePath.c_str(), kTile, kTile, keyTexels);
  Expect(written, "the tile is written");

  constexpr std::uint32_t kArgb = 2, kMagentaKey = 0x00FF00FF;
  std::int32_t width = 0, height = 0;
  const lantern::TextureHandle keyed = LoadTexture(tilePath.c_str(), kArgb, &width, &height, kMagentaKey);
  Say("  LoadTexture(tile.bmp, 2, key 0x%08X) = %s, %d x %d\n", kMagentaKey, keyed ? "a texture" : "null", width,
      height);
  Expect(keyed != nullptr && width == kTile && height == kTile, "the tile loads at its own size");
  if (keyed) {
    ShowLevelZero("keyed tile", keyed);
    Expect(ReadLevelZero(keyed).clear == keyTexels, "exactly the magenta texels are transparent");
  }

  const std::string missingPath = folder + "\\no such tile.bmp";
  width = height = 0;
  g_lastTrace.clear();
  const lantern::TextureHandle placeholder = LoadTexture(missingPath.c_str(), 0, &width, &height, 0);
  Say("  LoadTexture(no such tile.bmp, 0) = %s, %d x %d\n", placeholder ? "a texture" : "null", width, height);
  Expect(placeholder != nullptr && width == 32 && height == 32, "a missing file gives the 32 x 32 placeholder");
  Expect(g_lastTrace.rfind("C DX8 CTFFEx '" + missingPath + "'", 0) == 0, "the failed load is traced with its path");

  width = 0;
  height = 16;
  const lantern::TextureHandle red = CreateColTexture(0x0000FF, 0, &width, &height);
  Say("  CreateColTexture(0x0000FF, 0, width 0, height 16) = %s, %d x %d\n", red ? "a texture" : "null", width,
      height);
  Expect(red != nullptr && width == 32 && height == 16, "a one-colour texture takes the default width");

  const lantern::TextureHandle plain = LoadTexture(tilePath.c_str(), 0, nullptr, nullptr, 0);
  Expect(plain != nullptr, "the tile loads without a key");
  const std::uint32_t perforate = 1;
  const lantern::TextureHandle perforated = plain ? ProcessTexture(plain, &perforate, 4) : nullptr;
  Say("  ProcessTexture(tile, flags 1, mode 4) = %s\n", perforated ? "a texture" : "null");
  Expect(perforated != nullptr, "mode 4 makes a perforated copy");
  if (perforated) {
    ShowLevelZero("perforated copy", perforated);
    const LevelZero level = ReadLevelZero(perforated);
    Expect(level.clear > 0 && level.clear < int(level.width * level.height),
           "the copy has both transparent and opaque texels");
  }

  const std::int32_t patched = PatchTexture(placeholder, keyed);
  Say("  PatchTexture(placeholder, keyed tile) = %d\n", patched);
  Expect(patched == 1, "PatchTexture answers 1");

  const struct {
    const char* name;
    lantern::TextureHandle texture;
  } made[] = {{"keyed tile", keyed}, {"placeholder", placeholder}, {"red", red}, {"tile", plain},
              {"perforated copy", perforated}};
  for (const auto& item : made) {
    if (!item.texture) continue;
    const std::int32_t unloaded = UnloadTexture(item.texture);
    Say("  UnloadTexture(%s) = %d\n", item.name, unloaded);
    Expect(unloaded == 1, "UnloadTexture answers 1");
  }

  int notATexture = 0;
  g_lastTrace.clear();
  const std::int32_t foreign = UnloadTexture(reinterpret_cast<lantern::TextureHandle>(&notATexture));
  Say("  UnloadTexture(a pointer that is no texture of ours) = %d\n", foreign);
  char line[32];
  wsprintfA(line, "DX8 B Tx x%x", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&notATexture)));
  Expect(foreign == 1 && g_lastTrace == line, "a foreign pointer is traced and left alone");
}

int Run(const std::string& outputFolder) {
  Say("Lantern demo host\n");
  const std::int32_t support = CheckSupport();
  Say("CheckSupport() = %d (%s)\n", support, SupportText(support));
  Expect(support == lantern::kSupported || support == lantern::kSupportedNamedCard, "Direct3D 8 is usable");

  lantern::test::TestWindow window(kStartWidth, kStartHeight);
  if (!window.Handle()) {
    Say("could not open the host window\n");
    return 1;
  }
  Say("Window %dx%d opened\n", kStartWidth, kStartHeight);

  lantern::Rect32 sizeRect{-1, -1, -1, -1};
  lantern::InitRecord record = lantern::test::MakeRecord(window.Handle(), &sizeRect);
  record.Trace = PrintTrace;  // printed as it comes rather than collected

  Say("Init(window, trace callback):\n");
  const std::int32_t started = Init(&record);
  Say("Init() = %d\n", started);
  Expect(started == 1, "Init starts the renderer");
  Expect(g_deviceTraced, "Init traces the device it made");
  if (started != 1) return 1;

  ResizeClientArea(window.Handle(), kWidth, kHeight);
  const std::int32_t resized = SetSize(kWidth, kHeight);
  Say("Window enlarged; SetSize(%d, %d) = %d, size rectangle (%d, %d, %d, %d)\n", kWidth, kHeight, resized,
      sizeRect.left, sizeRect.top, sizeRect.right, sizeRect.bottom);
  Expect(resized == 1, "SetSize answers 1");

  // A room 600 units wide around the origin, seen from the door, slightly from above.
  const lantern::Vec3 eye{0, 160, 450};
  const lantern::Vec3 at{0, 60, 0};
  Expect(SetView(&eye, &at, 0) == 1, "SetView answers 1");
  Expect(SetProjection(0.8f, lantern::kKeepFloat, 5.0f, 3000.0f) == 1, "SetProjection answers 1");
  float fov = 0, aspect = 0, zNear = 0, zFar = 0;
  GetProjection(&fov, &aspect, &zNear, &zFar);
  Say("Camera at (%.0f, %.0f, %.0f) looking at (%.0f, %.0f, %.0f); projection fov %.2f, aspect %.3f, near %.0f, "
      "far %.0f\n",
      eye.x, eye.y, eye.z, at.x, at.y, at.z, fov, aspect, zNear, zFar);

  Say("Where points of the room land (TransProject):\n");
  const lantern::Vec3 middle{kWidth / 2.0f, kHeight / 2.0f, 0};
  ShowProjection("the point looked at", at, &middle);
  ShowProjection("left corner of the floor", {-300, 0, -300}, nullptr);
  ShowProjection("right corner of the floor", {300, 0, -300}, nullptr);
  ShowProjection("top of the lamp", {150, 180, -100}, nullptr);

  Say("Which furniture is in view (IsBBoxVisible):\n");
  const Furniture room[] = {
      {"sofa in the middle", {-80, 0, -40, 80, 60, 40}, true},
      {"rug on the floor (flat)", {-150, 0, -150, 150, 0, 150}, true},
      {"lamp by the wall", {130, 0, -120, 170, 180, -80}, true},
      {"coat stand behind the camera", {-20, 0, 520, 20, 170, 560}, false},
      {"cupboard in the next room", {-2400, 0, -100, -2200, 200, 0}, false},
      {"tree beyond the far plane", {-50, 0, -4000, 50, 300, -3900}, false},
  };
  for (const Furniture& item : room) ShowVisibility(item);

  ShowLighting();
  ShowFrames(window.Handle());
  ShowTextures(outputFolder);

  const std::int32_t exited = Exit();
  Say("Exit() = %d\n", exited);
  Expect(exited == 1, "Exit answers 1");

  Say("%s\n", g_failures == 0 ? "Lantern answered as expected" : "Lantern gave unexpected answers");
  return g_failures == 0 ? 0 : 1;
}

}  // namespace

// The textures' image file goes to the folder named by the first argument, else the temp folder.
int main(int argc, char** argv) {
  std::string folder;
  if (argc > 1) {
    folder = argv[1];
  } else {
    char temp[MAX_PATH] = {};
    const DWORD length = GetTempPathA(MAX_PATH, temp);
    folder.assign(temp, length > 0 && length < MAX_PATH ? length : 0);
  }
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  if (folder.empty()) folder = ".";
  return Run(folder);
}
