// The materials of the scene: diffuse equal to ambient, no emissive light.
#pragma once

#include <windows.h>

#include <d3d8.h>

namespace lantern::materials {

constexpr D3DMATERIAL8 Make(float alpha, float specular, float power) {
  return D3DMATERIAL8{{1, 1, 1, alpha}, {1, 1, 1, alpha}, {specular, specular, specular, specular}, {0, 0, 0, 0},
                      power};
}

constexpr D3DMATERIAL8 kWhite = Make(1.0f, 0.0f, 0.0f);
constexpr D3DMATERIAL8 kFurniture = Make(1.0f, 0.0f, 0.0f);  // furniture and groups
constexpr D3DMATERIAL8 kGlossy = Make(1.0f, 1.0f, 100.0f);
constexpr D3DMATERIAL8 kSemiGlossy = Make(1.0f, 1.0f, 40.0f);
constexpr D3DMATERIAL8 kTranslucent = Make(0.75f, 1.0f, 40.0f);

}  // namespace lantern::materials
