// One-colour textures (CreateColTexture), also made for the vertex markers at start-up.
#pragma once

#include <d3d8.h>

#include <cstdint>

namespace lantern {

// Colour 0x00BBGGRR, opaque; flag bit 1 (value 2) selects A8R8G8B8, else the default texture format.
// Width and height: taken when given and positive, else 32; the size used is reported when both
// pointers are given. Null when the texture cannot be made.
IDirect3DTexture8* MakeColourTexture(IDirect3DDevice8* device, std::uint32_t colour, std::uint32_t flags,
                                     std::int32_t* width, std::int32_t* height);

}  // namespace lantern
