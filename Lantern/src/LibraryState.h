// The process-wide values of the library: the current renderer and the switches that texture
// creation reads. Everything else hangs off the current renderer.
#pragma once

#include <windows.h>

#include <d3d8.h>

#include "LiveTextures.h"

namespace lantern {

class Renderer;
struct InitRecord;

Renderer* CurrentRenderer();
void SetCurrentRenderer(Renderer* renderer);

// The library's copy of the record given to the last Init (zero before the first).
InitRecord& LibraryRecord();

struct TextureSettings {
  bool pointFiltering = false;
  bool dxtAvailable = false;
  D3DFORMAT defaultFormat = D3DFMT_X8R8G8B8;
};
TextureSettings& Textures();

// Library-wide: a texture stays the client's until UnloadTexture, with or without a renderer.
LiveTextures& HandedOutTextures();

// Where Direct3D 8 comes from; tests put a stand-in object here. Null restores Direct3DCreate8.
using Direct3DFactory = IDirect3D8* (*)();
void SetDirect3DFactory(Direct3DFactory factory);
IDirect3D8* CreateDirect3D();

// The module that carries the shader resources.
HMODULE LibraryModule();

}  // namespace lantern
