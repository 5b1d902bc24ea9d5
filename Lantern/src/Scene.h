// The scene objects that a frame walks, one intrusive list per kind. The exports that create each
// kind fill its list and its record; the frame reads only what is here.
#pragma once

#include <windows.h>

#include <d3d8.h>

#include <cstdint>
#include <vector>

#include "lantern/Records.h"

namespace lantern {

struct RoomSide {
  RoomSide* next = nullptr;
  std::uint32_t alphaClass = 0;  // non-zero: drawn as a mirror
};

struct SubPart {
  SubPart* next = nullptr;
  bool visible = false;
};

struct Chunk {
  Chunk* next = nullptr;
  bool visible = false;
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

template <typename Node, typename Visit>
void ForEach(Node* head, Visit&& visit) {
  for (Node* node = head; node; node = node->next) visit(*node);
}

}  // namespace lantern
