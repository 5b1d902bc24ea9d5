// Times LoadTexture of a 1024 x 1024 JPEG (written here first) against stb_image decoding the same
// file alone, and prints both and the ratio. Run under the test tree's Wine:
//   scripts/wine-up build/mingw/wine
//   scripts/wine-run build/mingw/wine build/mingw/bin/lantern_texture_bench.exe
//   scripts/wine-down build/mingw/wine
#include <windows.h>

#include <d3d8.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "TestClient.h"
#include "lantern/Lantern.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSide = 1024;
constexpr int kRounds = 10;

template <typename F>
double Milliseconds(F&& work) {
  const auto start = Clock::now();
  for (int i = 0; i < kRounds; ++i) work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kRounds;
}

// Soft gradients with some texture, as photographs of rooms have.
std::vector<unsigned char> Picture() {
  std::vector<unsigned char> rgb(kSide * kSide * 3);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      unsigned char* p = &rgb[(y * kSide + x) * 3];
      p[0] = static_cast<unsigned char>(x / 4);
      p[1] = static_cast<unsigned char>(y / 4);
      p[2] = static_cast<unsigned char>((x * y / 97 + (x ^ y)) & 0xFF);
    }
  return rgb;
}

template <typename F>
F Export(HMODULE dll, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

}  // namespace

int main() {
  char folder[MAX_PATH], path[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  GetTempFileNameA(folder, "ltb", 0, path);
  const std::vector<unsigned char> rgb = Picture();
  if (!stbi_write_jpg(path, kSide, kSide, 3, rgb.data(), 90)) {
    std::printf("could not write %s\n", path);
    return 1;
  }
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  std::vector<unsigned char> bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);

  HMODULE dll = LoadLibraryA("Lantern.dll");
  if (!dll) {
    std::printf("Lantern.dll not found\n");
    return 1;
  }
  const auto init = Export<decltype(&::Init)>(dll, "Init");
  const auto exit = Export<decltype(&::Exit)>(dll, "Exit");
  const auto load = Export<decltype(&::LoadTexture)>(dll, "LoadTexture");
  const auto unload = Export<decltype(&::UnloadTexture)>(dll, "UnloadTexture");

  const lantern::test::TestWindow window(320, 240);
  lantern::Rect32 size{};
  lantern::InitRecord record = lantern::test::MakeRecord(window.Handle(), &size);
  record.NoCompressedTextures = 1;
  init(&record);

  const double decode = Milliseconds([&] {
    int w = 0, h = 0, n = 0;
    stbi_image_free(stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4));
  });
  // What Direct3D itself costs: a managed 1024 x 1024 texture made, locked, filled and unlocked.
  IDirect3DDevice8* device = nullptr;
  {
    lantern::TextureHandle any = load(path, 2, nullptr, nullptr, 0);
    reinterpret_cast<IDirect3DTexture8*>(any)->GetDevice(&device);
    unload(any);
  }
  const double upload = Milliseconds([&] {
    IDirect3DTexture8* texture = nullptr;
    device->CreateTexture(kSide, kSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
      for (int y = 0; y < kSide; ++y) std::memset(static_cast<char*>(locked.pBits) + y * locked.Pitch, 0x40, kSide * 4);
      texture->UnlockRect(0);
    }
    texture->Release();
  });
  device->Release();
  const double full = Milliseconds([&] { unload(load(path, 0, nullptr, nullptr, 0)); });
  const double oneLevel = Milliseconds([&] { unload(load(path, 2, nullptr, nullptr, 0)); });
  record.NoCompressedTextures = 0;
  exit();
  init(&record);
  const double compressed = Milliseconds([&] { unload(load(path, 0, nullptr, nullptr, 0)); });
  exit();
  DeleteFileA(path);

  std::printf("1024 x 1024 JPEG, %u bytes; stb_image decode alone %8.2f ms\n", static_cast<unsigned>(bytes.size()),
              decode);
  std::printf("Direct3D texture create + fill + release:  %8.2f ms\n", upload);
  std::printf("LoadTexture, full chain, default format: %8.2f ms   ratio %.2f\n", full, full / decode);
  std::printf("LoadTexture, one A8R8G8B8 level:         %8.2f ms   ratio %.2f\n", oneLevel, oneLevel / decode);
  std::printf("LoadTexture, full chain, DXT1:           %8.2f ms   ratio %.2f\n", compressed, compressed / decode);
  FreeLibrary(dll);
  return 0;
}
