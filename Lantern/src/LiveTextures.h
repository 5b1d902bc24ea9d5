// The textures this library has handed out and the client has not unloaded yet. Handles coming
// back from the client are checked here before they are used.
#pragma once

#include <d3d8.h>

#include <set>

namespace lantern {

class LiveTextures {
 public:
  // Returns the texture, so that exports can register what they hand out in one expression.
  IDirect3DTexture8* Add(IDirect3DTexture8* texture) {
    if (texture) textures_.insert(texture);
    return texture;
  }
  bool Contains(const void* handle) const {
    return textures_.count(static_cast<IDirect3DTexture8*>(const_cast<void*>(handle))) != 0;
  }
  // False when the handle was not live.
  bool Remove(const void* handle) {
    return textures_.erase(static_cast<IDirect3DTexture8*>(const_cast<void*>(handle))) != 0;
  }

 private:
  std::set<IDirect3DTexture8*> textures_;
};

}  // namespace lantern
