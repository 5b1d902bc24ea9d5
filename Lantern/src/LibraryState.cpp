#include "LibraryState.h"

#include "lantern/Lantern.h"

namespace lantern {
namespace {

Renderer* g_current = nullptr;
InitRecord g_record{};
TextureSettings g_textures;
LiveTextures g_handedOut;
Direct3DFactory g_factory = nullptr;

}  // namespace

Renderer* CurrentRenderer() { return g_current; }
void SetCurrentRenderer(Renderer* renderer) { g_current = renderer; }
TextureSettings& Textures() { return g_textures; }
LiveTextures& HandedOutTextures() { return g_handedOut; }
InitRecord& LibraryRecord() { return g_record; }

void SetDirect3DFactory(Direct3DFactory factory) { g_factory = factory; }
IDirect3D8* CreateDirect3D() { return g_factory ? g_factory() : Direct3DCreate8(D3D_SDK_VERSION); }

HMODULE LibraryModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&LibraryModule), &module);
  return module;
}

}  // namespace lantern
