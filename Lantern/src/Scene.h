// The scene objects that a frame walks, one intrusive list per kind. The exports that create each
// kind fill its list and its record; the frame reads only what is here.
#pragma once

#include <windows.h>

#include <d3d8.h>

#include <cstdint>
#include <vector>

#include "TextureSlots.h"
#include "lantern/Records.h"

namespace lantern {

struct RoomSide {
  RoomSide* next = nullptr;
  std::uint32_t alphaClass = 0;  // non-zero: drawn as a mirror
};

struct SubPart {
  SubPart* next = nullptr;
  bool visible = false;
  IDirect3DTexture8* texture = nullptr;  // the client's, no reference of our own
};

struct Chunk {
  Chunk* next = nullptr;
  bool visible = false;
  IDirect3DTexture8* texture = nullptr;  // the client's, no reference of our own
};

// Groups of the first kind: chunks moved together.
struct ChunkGroup {
  ChunkGroup* next = nullptr;
  bool hasMatrix = false;
  D3DMATRIX matrix{};
  std::vector<Chunk*> chunks;
};

// Groups of the second kind: one lit, textured triangle list.
struct MeshGroup {
  MeshGroup* next = nullptr;
  bool visible = false;
  IDirect3DTexture8* texture = nullptr;
  IDirect3DVertexBuffer8* vertices = nullptr;  // position, normal, texture coordinate
  UINT vertexCount = 0;
};

struct Furniture {
  Furniture* next = nullptr;
  Vec3 position{};
  IDirect3DTexture8* texture = nullptr;  // the client's, no reference of our own
};

struct Text {
  Text* next = nullptr;
  int font = 0;
};

struct MessageLine {
  MessageLine* next = nullptr;
};

struct Sprite {
  Sprite* next = nullptr;
  bool visible = false;
};

struct BoxCursor {
  bool shown = false;
  D3DMATRIX world{};
};

struct Scene {
  RoomSide* sides = nullptr;
  SubPart* subParts = nullptr;
  Chunk* chunks = nullptr;
  ChunkGroup* chunkGroups = nullptr;
  MeshGroup* meshGroups = nullptr;
  Furniture* opaqueFurniture = nullptr;
  Furniture* transparentFurniture = nullptr;  // kept sorted farthest first from frame to frame
  Text* texts = nullptr;
  MessageLine* messageLines = nullptr;
  Sprite* sprites = nullptr;
  BoxCursor cursor;
};

// What replacing a texture everywhere reaches: sub-parts, the chunk list and both furniture lists.
// Groups (and the chunks they hold), sides, texts and sprites keep theirs.
inline void ReplaceTexture(Scene& scene, const void* from, IDirect3DTexture8* to) {
  ReplaceTextureInList(scene.subParts, from, to);
  ReplaceTextureInList(scene.chunks, from, to);
  ReplaceTextureInList(scene.opaqueFurniture, from, to);
  ReplaceTextureInList(scene.transparentFurniture, from, to);
}

template <typename Node, typename Visit>
void ForEach(Node* head, Visit&& visit) {
  for (Node* node = head; node; node = node->next) visit(*node);
}

}  // namespace lantern
