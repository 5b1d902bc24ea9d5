#include "FrameLayers.h"

#include <d3dx8/d3dx8.h>

#include <optional>

#include "ListSort.h"
#include "Materials.h"

namespace lantern {
namespace {

constexpr DWORD kLitVertexStride = 32;
constexpr DWORD kLitVertexFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr float kShadowFloorHeight = 0.0f;

// A render state that a layer changes for its own drawing only: put back when the layer ends, also
// when a draw throws, so that a caught exception does not carry it into the next frame.
class ScopedRenderState {
 public:
  ScopedRenderState(IDirect3DDevice8* device, D3DRENDERSTATETYPE state, DWORD during, DWORD after)
      : device_(device), state_(state), after_(after) {
    device_->SetRenderState(state_, during);
  }
  ~ScopedRenderState() { device_->SetRenderState(state_, after_); }
  ScopedRenderState(const ScopedRenderState&) = delete;
  ScopedRenderState& operator=(const ScopedRenderState&) = delete;

 private:
  IDirect3DDevice8* device_;
  D3DRENDERSTATETYPE state_;
  DWORD after_;
};

float SquaredDistance(const Vec3& a, const Vec3& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return x * x + y * y + z * z;
}

}  // namespace

FrameLayers::FrameLayers(Renderer& renderer, std::uint32_t flags, const Chunk* excludedChunk,
                         const Furniture* excludedFurniture)
    : renderer_(renderer),
      device_(renderer.Device()),
      scene_(renderer.SceneObjects()),
      reflecting_(renderer.Reflecting() != nullptr),
      plan_(PlanFrame(flags, reflecting_, renderer.ShadowFlags(), renderer.StencilAvailable())),
      excludedChunk_(excludedChunk),
      excludedFurniture_(excludedFurniture),
      cullMode_(reflecting_ ? D3DCULL_CCW : D3DCULL_CW) {}

void FrameLayers::Run(bool clear) {
  if (clear) ClearTarget();
  SetMaterial(materials::kWhite);
  if (plan_.boxCursor && scene_.cursor.shown) DrawBoxCursor();
  RestoreCullMode();
  renderer_.ApplyStageFilters();
  if (plan_.mirrors) DrawMirrors();
  if (plan_.roomPolygons) DrawRoomPolygons();

  // Translucent room sides leave their alpha in the material.
  D3DMATERIAL8 opaque = material_;
  opaque.Diffuse.a = 1.0f;
  SetMaterial(opaque);

  if (plan_.actorsAndChunks) {
    renderer_.ApplyStageFilters();
    DrawSubParts();
    DrawChunks();
  }
  CallFrameHook();
  if (plan_.groupsAndFurniture) {
    DrawChunkGroups();
    DrawOpaqueFurniture();
    DrawTransparentFurniture();
  }
  SetWorldIdentity();
  RestoreCullMode();
  if (plan_.shadowPass) DrawShadows();
  if (plan_.secondKindGroups) DrawSecondKindGroups();
  if (plan_.messageLines) DrawMessageLines();
  DrawTexts();
  if (plan_.sprites && scene_.sprites) DrawSprites();
  ClearTextureStages();
}

void FrameLayers::ClearTarget() {
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, plan_.clearColour, 1.0f, 0);
  renderer_.Buffers().MarkRestart();
}

void FrameLayers::DrawBoxCursor() {
  ID3DXMesh* box = renderer_.CursorBox();
  if (!box) return;
  device_->SetTransform(D3DTS_WORLD, &scene_.cursor.world);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  SetCullMode(D3DCULL_NONE);
  box->DrawSubset(0);
  SetWorldIdentity();
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void FrameLayers::DrawMirrors() {
  ForEach(scene_.sides, [&](const RoomSide& side) {
    if (side.alphaClass != 0) DrawMirror(side);
  });
}

void FrameLayers::DrawRoomPolygons() {
  // The room sides and the material groups of the two poly buffers are drawn here once they exist.
}

void FrameLayers::DrawSubParts() {
  ForEach(scene_.subParts, [&](SubPart& part) {
    if (part.visible || plan_.allSubParts) DrawSubPart(part);
  });
  SetWorldIdentity();
}

void FrameLayers::DrawChunks() {
  ForEach(scene_.chunks, [&](Chunk& chunk) {
    if (chunk.visible) DrawChunk(chunk);
  });
  SetWorldIdentity();
}

void FrameLayers::CallFrameHook() {
  const FrameHookFn hook = renderer_.Record().FrameHook;
  if (!hook) return;
  SetCullMode(D3DCULL_NONE);
  hook();
}

void FrameLayers::DrawChunkGroups() {
  const D3DXMATRIX identity = d3dx::MatrixIdentity();
  ForEach(scene_.chunkGroups, [&](ChunkGroup& group) {
    device_->SetTransform(D3DTS_WORLD, group.hasMatrix ? &group.matrix : AsD3DMatrix(&identity));
    SetMaterial(materials::kFurniture);
    for (Chunk* chunk : group.chunks) {
      if (chunk != excludedChunk_) DrawChunk(*chunk);
    }
  });
}

void FrameLayers::DrawOpaqueFurniture() {
  SetMaterial(materials::kFurniture);
  ForEach(scene_.opaqueFurniture, [&](Furniture& item) {
    if (&item != excludedFurniture_) DrawFurniture(item);
  });
}

void FrameLayers::DrawTransparentFurniture() {
  if (!scene_.transparentFurniture) return;
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  SetMaterial(materials::kTranslucent);
  // Farthest first, so that nearer items blend over farther ones; ties keep last frame's order.
  const Vec3 eye = renderer_.View().Eye();
  scene_.transparentFurniture =
      StableSortList(scene_.transparentFurniture, &Furniture::next, [&eye](const Furniture& a, const Furniture& b) {
        return SquaredDistance(a.position, eye) > SquaredDistance(b.position, eye);
      });
  const ScopedRenderState noDepthWrites(device_, D3DRS_ZWRITEENABLE, FALSE, TRUE);
  ForEach(scene_.transparentFurniture, [&](Furniture& item) {
    if (&item != excludedFurniture_) DrawFurniture(item);
  });
}

void FrameLayers::DrawShadows() {
  std::optional<ScopedRenderState> stencil;
  if (plan_.shadowStencil) {
    // Each pixel is darkened at most once: the first shadow to reach it moves its stencil off 0.
    stencil.emplace(device_, D3DRS_STENCILENABLE, TRUE, FALSE);
    device_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    device_->SetRenderState(D3DRS_STENCILREF, 0);
    device_->SetRenderState(D3DRS_STENCILMASK, 0xFFFFFFFF);
    device_->SetRenderState(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF);
    device_->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
    device_->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    device_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
    device_->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0);
  }
  if (plan_.planarShadows) DrawPlanarShadows(renderer_.Light().Direction, kShadowFloorHeight);
}

void FrameLayers::DrawSecondKindGroups() {
  SetCullMode(D3DCULL_NONE);
  SetMaterial(materials::kWhite);
  ForEach(scene_.meshGroups, [&](MeshGroup& group) {
    if (!group.visible || !group.vertices) return;
    device_->SetTexture(0, group.texture);
    device_->SetStreamSource(0, group.vertices, kLitVertexStride);
    device_->SetVertexShader(kLitVertexFvf);
    device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, group.vertexCount / 3);
  });
  RestoreCullMode();
}

void FrameLayers::DrawMessageLines() {
  ForEach(scene_.messageLines, [&](MessageLine& line) { DrawMessageLine(line); });
}

void FrameLayers::DrawTexts() {
  ForEach(scene_.texts, [&](Text& text) {
    if (!DrawsText(plan_, text.font)) return;
    if (text.font == kBubbleFont && plan_.speechBubbles) DrawSpeechBubble(text);
    if (plan_.textLines) DrawTextLines(text);
  });
}

void FrameLayers::DrawSprites() {
  const StateBlocks& blocks = renderer_.States();
  device_->ApplyStateBlock(blocks.overlayAlphaTested);
  ForEach(scene_.sprites, [&](Sprite& sprite) {
    if (sprite.visible) DrawSprite(sprite);
  });
  device_->ApplyStateBlock(blocks.blendedGeometry);
  SetWorldIdentity();
}

void FrameLayers::ClearTextureStages() {
  device_->SetTexture(0, nullptr);
  device_->SetTexture(1, nullptr);
}

// The objects below come with their own exports; until then their lists stay empty.
void FrameLayers::DrawMirror(const RoomSide&) {}
void FrameLayers::DrawSubPart(SubPart&) {}
void FrameLayers::DrawChunk(Chunk&) {}
void FrameLayers::DrawFurniture(Furniture&) {}
void FrameLayers::DrawPlanarShadows(const D3DVECTOR&, float) {}
void FrameLayers::DrawMessageLine(MessageLine&) {}
void FrameLayers::DrawSpeechBubble(Text&) {}
void FrameLayers::DrawTextLines(Text&) {}
void FrameLayers::DrawSprite(Sprite&) {}

void FrameLayers::SetMaterial(const D3DMATERIAL8& material) {
  material_ = material;
  device_->SetMaterial(&material_);
}

void FrameLayers::SetCullMode(DWORD mode) { device_->SetRenderState(D3DRS_CULLMODE, mode); }

void FrameLayers::SetWorldIdentity() {
  const D3DXMATRIX identity = d3dx::MatrixIdentity();
  device_->SetTransform(D3DTS_WORLD, AsD3DMatrix(&identity));
}

}  // namespace lantern
