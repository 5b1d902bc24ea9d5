// Textures from image files and from memory (LoadTexture, LoadTextureMem). Both give a 32 x 32
// placeholder when the image cannot be used, and null only when even that cannot be made.
#pragma once

#include <d3d8.h>

#include <cstdint>

namespace lantern {

// Flag bit 1: A8R8G8B8, one level and the colour key; flag bit 3 (LoadTextureMem): `data` is a
// global memory block holding a packed bitmap.
constexpr std::uint32_t kTextureFlagArgb = 2;
constexpr std::uint32_t kTextureFlagPackedBitmap = 8;

IDirect3DTexture8* LoadTextureFromFile(IDirect3DDevice8* device, const char* path, std::uint32_t flags,
                                       std::int32_t* width, std::int32_t* height, std::uint32_t key);
IDirect3DTexture8* LoadTextureFromMemory(IDirect3DDevice8* device, const void* data, std::uint32_t size,
                                         std::uint32_t flags, std::int32_t* width, std::int32_t* height);

}  // namespace lantern
