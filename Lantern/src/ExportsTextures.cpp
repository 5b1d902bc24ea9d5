// Texture exports. Every texture handed out is recorded as live until UnloadTexture, and handles
// that come back from the client are checked against that record before they are used.
#include <cstdint>

#include "ColourTexture.h"
#include "LibraryState.h"
#include "PerforatedTexture.h"
#include "Renderer.h"
#include "TextureLoading.h"
#include "Trace.h"

using namespace lantern;

namespace {

constexpr std::int32_t kPerforateMode = 4;
constexpr std::uint32_t kPerforateFlag = 1;

IDirect3DDevice8* CurrentDevice() {
  Renderer* renderer = CurrentRenderer();
  return renderer ? renderer->Device() : nullptr;
}

TextureHandle HandOut(IDirect3DTexture8* texture) {
  return reinterpret_cast<TextureHandle>(HandedOutTextures().Add(texture));
}

IDirect3DTexture8* AsTexture(TextureHandle handle) { return reinterpret_cast<IDirect3DTexture8*>(handle); }

}  // namespace

LANTERN_API TextureHandle __stdcall LoadTexture(const char* path, std::uint32_t flags, std::int32_t* width,
                                                std::int32_t* height, std::uint32_t key) {
  IDirect3DDevice8* device = CurrentDevice();
  if (!device) return nullptr;
  return HandOut(LoadTextureFromFile(device, path ? path : "", flags, width, height, key));
}

LANTERN_API TextureHandle __stdcall LoadTextureMem(const void* data, std::uint32_t size, std::uint32_t flags,
                                                   std::int32_t* width, std::int32_t* height) {
  IDirect3DDevice8* device = CurrentDevice();
  if (!device) return nullptr;
  return HandOut(LoadTextureFromMemory(device, data, size, flags, width, height));
}

LANTERN_API TextureHandle __stdcall CreateColTexture(std::uint32_t colour, std::uint32_t flags, std::int32_t* width,
                                                     std::int32_t* height) {
  IDirect3DDevice8* device = CurrentDevice();
  if (!device) return nullptr;
  return HandOut(MakeColourTexture(device, colour, flags, width, height));
}

LANTERN_API TextureHandle __stdcall ProcessTexture(TextureHandle texture, const std::uint32_t* flags,
                                                   std::int32_t mode) {
  IDirect3DDevice8* device = CurrentDevice();
  if (!device || mode != kPerforateMode || !flags || !(*flags & kPerforateFlag)) return nullptr;
  if (!HandedOutTextures().Contains(texture)) {
    TraceLine("DX8 F PT Tx x%x x%x\n", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(texture)),
              static_cast<unsigned>(D3DERR_INVALIDCALL));
    return nullptr;
  }
  return HandOut(MakePerforatedCopy(device, AsTexture(texture)));
}

LANTERN_API std::int32_t __stdcall PatchTexture(TextureHandle oldTexture, TextureHandle newTexture) {
  Renderer* renderer = CurrentRenderer();
  if (!renderer) return 0;
  // Scene objects draw with what they hold: a replacement must be one of ours (or none).
  if (newTexture && !HandedOutTextures().Contains(newTexture)) return 0;
  ReplaceTexture(renderer->SceneObjects(), oldTexture, AsTexture(newTexture));
  return 1;
}

LANTERN_API std::int32_t __stdcall UnloadTexture(TextureHandle texture) {
  if (!texture) return 0;
  const unsigned handle = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(texture));
  if (!HandedOutTextures().Remove(texture)) {
    TraceLine("DX8 B Tx x%x\n", handle);
    return 1;
  }
  try {
    AsTexture(texture)->Release();
  } catch (...) {
    TraceLine("DX8 B Tx x%x\n", handle);
  }
  return 1;
}
