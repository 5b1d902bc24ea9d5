// ProcessTexture's one processing: an A8R8G8B8 copy of a texture whose texels are randomly made
// fully transparent (about seven in ten) or fully opaque.
#pragma once

#include <d3d8.h>

namespace lantern {

// Null, with a trace line, when a step fails; the source is left as it was.
IDirect3DTexture8* MakePerforatedCopy(IDirect3DDevice8* device, IDirect3DTexture8* source);

}  // namespace lantern
