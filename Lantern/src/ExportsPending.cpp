// Exports whose drawing is not built yet. They answer as they do without a renderer (0 or null,
// touching nothing), except the deleting exports, which accept a null handle when a renderer is
// current. No scene object can exist yet, so any other handle is not one of ours.
#include "LibraryState.h"
#include "Renderer.h"

using namespace lantern;

namespace {

std::int32_t DeleteNothing(const void* handle) { return CurrentRenderer() && !handle ? 1 : 0; }

}  // namespace

LANTERN_API std::int32_t __stdcall DelChunk(ChunkHandle chunk) { return DeleteNothing(chunk); }
LANTERN_API std::int32_t __stdcall DelGroup(GroupHandle group, std::int32_t) { return DeleteNothing(group); }
LANTERN_API std::int32_t __stdcall DelSubPart(SubPartHandle part) { return DeleteNothing(part); }
LANTERN_API std::int32_t __stdcall DelText(TextHandle text) { return DeleteNothing(text); }
LANTERN_API std::int32_t __stdcall DelSprite(SpriteHandle sprite) { return DeleteNothing(sprite); }

LANTERN_API std::int32_t __stdcall RenderToDIB(void*, void*, void*) { return 0; }
LANTERN_API ChunkHandle __stdcall CreateChunk(const ChunkData*) { return nullptr; }
LANTERN_API std::int32_t __stdcall AddPolyBuffer(std::int32_t, std::int32_t, const PolyRecord*) { return 0; }
LANTERN_API std::int32_t __stdcall DelPolyBuffer(std::int32_t) { return 0; }
LANTERN_API GroupHandle __stdcall CreateGroup(const GroupBlock*, std::uint32_t, std::int32_t, TextureHandle,
                                              const void*) {
  return nullptr;
}
LANTERN_API std::int32_t __stdcall SetFont(std::int32_t, const char*) { return 0; }
LANTERN_API std::int32_t __stdcall SetMessage(const char*, std::uint32_t, std::uint32_t) { return 0; }
LANTERN_API TextHandle __stdcall AddText(std::int32_t, const char*, std::uint32_t, std::uint32_t, std::uint32_t) {
  return nullptr;
}
LANTERN_API std::int32_t __stdcall SetTextData(TextHandle, const Vec3*, std::uint32_t, std::uint32_t) { return 0; }
LANTERN_API std::int32_t __stdcall AddSprite(SpriteData*) { return 0; }
LANTERN_API std::int32_t __stdcall SetSpriteData(SpriteHandle, const Vec3*, float, std::uint32_t) { return 0; }
LANTERN_API std::int32_t __stdcall SetChunkData(ChunkHandle, const ChunkUpdate*) { return 0; }
LANTERN_API std::int32_t __stdcall DelSide(std::int32_t) { return 0; }
LANTERN_API std::int32_t __stdcall SetBoxCursor(const Vec3*, const Vec3*, const Vec3*, std::uint32_t) { return 0; }
LANTERN_API std::int32_t __stdcall SetGroupData(GroupHandle, const GroupData*) { return 0; }
LANTERN_API SubPartHandle __stdcall CreateSubPart(const SubPartData*) { return nullptr; }
LANTERN_API std::int32_t __stdcall SetSubPartData(SubPartHandle, const SubPartData*) { return 0; }
LANTERN_API std::int32_t __stdcall HitTest(void*) { return 0; }
LANTERN_API SubPartHandle __stdcall DuplicateSubPart(SubPartHandle) { return nullptr; }
LANTERN_API std::int32_t __stdcall RenderActorToDIB(void*, void*, void*, void*, void*) { return 0; }
LANTERN_API FurnHandle __stdcall CreateFurn(const FurnData*) { return nullptr; }
LANTERN_API std::int32_t __stdcall SetFurnData(FurnHandle, const FurnData*) { return 0; }
LANTERN_API std::int32_t __stdcall DelFurn(FurnHandle) { return 0; }
