// Texture exports.
#include "ColourTexture.h"
#include "LibraryState.h"
#include "Renderer.h"

using namespace lantern;

LANTERN_API TextureHandle __stdcall CreateColTexture(std::uint32_t colour, std::uint32_t flags, std::int32_t* width,
                                                     std::int32_t* height) {
  Renderer* renderer = CurrentRenderer();
  if (!renderer || !renderer->HasDevice()) return nullptr;
  return reinterpret_cast<TextureHandle>(MakeColourTexture(renderer->Device(), colour, flags, width, height));
}
