// Whole surfaces read into and written from ARGB images, in any format the core converts.
#pragma once

#include "TexelConversion.h"
#include "d3dx8/d3dx8.h"

namespace d3dx {

HRESULT ReadSurface(IDirect3DSurface8* surface, ArgbImage* image);
// The image must have the surface's size.
HRESULT WriteSurface(IDirect3DSurface8* surface, const ArgbImage& image);

}  // namespace d3dx
