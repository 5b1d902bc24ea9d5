// The layers of one frame pass, in drawing order, with the device state set between them. Each
// layer walks its own list of scene objects; how one object is drawn belongs to that object's kind.
#pragma once

#include <cstdint>

#include "FramePlan.h"
#include "Renderer.h"

namespace lantern {

class FrameLayers {
 public:
  FrameLayers(Renderer& renderer, std::uint32_t flags, const Chunk* excludedChunk,
              const Furniture* excludedFurniture);
  void Run(bool clear);

 private:
  void ClearTarget();
  void DrawBoxCursor();
  void DrawMirrors();
  void DrawRoomPolygons();
  void DrawSubParts();
  void DrawChunks();
  void CallFrameHook();
  void DrawChunkGroups();
  void DrawOpaqueFurniture();
  void DrawTransparentFurniture();
  void DrawShadows();
  void DrawSecondKindGroups();
  void DrawMessageLines();
  void DrawTexts();
  void DrawSprites();
  void ClearTextureStages();

  // One object of a layer.
  void DrawMirror(const RoomSide& side);
  void DrawSubPart(SubPart& part);
  void DrawChunk(Chunk& chunk);
  void DrawFurniture(Furniture& item);
  void DrawPlanarShadows(const D3DVECTOR& lightDirection, float floorHeight);
  void DrawMessageLine(MessageLine& line);
  void DrawSpeechBubble(Text& text);
  void DrawTextLines(Text& text);
  void DrawSprite(Sprite& sprite);

  void SetMaterial(const D3DMATERIAL8& material);
  void SetCullMode(DWORD mode);
  void RestoreCullMode() { SetCullMode(cullMode_); }
  void SetWorldIdentity();

  Renderer& renderer_;
  IDirect3DDevice8* device_;
  Scene& scene_;
  bool reflecting_;
  FramePlan plan_;
  const Chunk* excludedChunk_;
  const Furniture* excludedFurniture_;
  DWORD cullMode_;  // of ordinary geometry: mirrored images turn their triangles round
  D3DMATERIAL8 material_{};
};

}  // namespace lantern
