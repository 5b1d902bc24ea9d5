// Client interface of Lantern.dll: the record given to Init, the callbacks the renderer calls, and
// every export. All exports and callbacks use the standard Windows calling convention.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "lantern/Records.h"

#ifdef LANTERN_BUILDING_LIBRARY
#define LANTERN_API extern "C"
#else
#define LANTERN_API extern "C" __declspec(dllimport)
#endif

namespace lantern {

// Library-owned objects behind the handles. Their contents are private to the library.
struct TextureObject;
struct ChunkObject;
struct GroupObject;
struct SubPartObject;
struct FurnObject;
struct TextObject;
struct SpriteObject;

using TextureHandle = TextureObject*;
using ChunkHandle = ChunkObject*;
using GroupHandle = GroupObject*;
using SubPartHandle = SubPartObject*;
using FurnHandle = FurnObject*;
using TextHandle = TextObject*;
using SpriteHandle = SpriteObject*;

// Scene records of the other exports.
struct ChunkData;
struct ChunkUpdate;
struct PolyRecord;
struct GroupBlock;
struct GroupData;
struct SubPartData;
struct FurnData;
struct SpriteData;
struct LightingRecord;

using ResolveTextureFn = std::uint32_t(__stdcall*)(std::uint32_t id, std::uint32_t* kind, std::int32_t furnitureFlag);
using TraceFn = void(__stdcall*)(const char* text);
using FrameHookFn = void(__stdcall*)();
using PartQueryFn = std::int32_t(__stdcall*)(std::uint32_t clientValue, float* out);
using SidePointCountFn = std::int32_t(__stdcall*)(std::uint32_t side);
using SidePointFn = std::int32_t(__stdcall*)(std::uint32_t side, std::int32_t index, Vec3* out);
using SideFlagsFn = std::uint32_t(__stdcall*)(std::uint32_t side);
using MeshQueryFn = std::int32_t(__stdcall*)(std::uint32_t source, std::uint32_t request, std::uint32_t offset,
                                             std::uint32_t* countOrStride, void* buffer);

// Rectangle that SetSize fills with 0, 0, width, height.
struct Rect32 {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};
static_assert(sizeof(Rect32) == 16);
static_assert(offsetof(Rect32, top) == 4 && offsetof(Rect32, right) == 8 && offsetof(Rect32, bottom) == 12);

// Filled by the client and copied by Init; the client's copy may be discarded afterwards.
struct InitRecord {
  HWND Window;
  std::uint32_t PosTexBufferVertices;
  std::uint32_t LitBufferVertices;
  std::uint32_t NoCompressedTextures;
  std::uint32_t PointFiltering;
  ResolveTextureFn ResolveTexture;
  std::uint32_t reserved24;
  Rect32* SizeRect;
  std::uint32_t reserved32;
  TraceFn Trace;
  std::uint32_t reserved40;
  SidePointCountFn SidePointCount;
  SidePointFn SidePoint;
  SideFlagsFn SideFlags;
  FrameHookFn FrameHook;
  MeshQueryFn MeshQuery;
  PartQueryFn PartQuery;
};
static_assert(sizeof(InitRecord) == 68, "seventeen 32-bit fields");
static_assert(offsetof(InitRecord, Window) == 0);
static_assert(offsetof(InitRecord, PosTexBufferVertices) == 4);
static_assert(offsetof(InitRecord, LitBufferVertices) == 8);
static_assert(offsetof(InitRecord, NoCompressedTextures) == 12);
static_assert(offsetof(InitRecord, PointFiltering) == 16);
static_assert(offsetof(InitRecord, ResolveTexture) == 20);
static_assert(offsetof(InitRecord, SizeRect) == 28);
static_assert(offsetof(InitRecord, Trace) == 36);
static_assert(offsetof(InitRecord, SidePointCount) == 44);
static_assert(offsetof(InitRecord, SidePoint) == 48);
static_assert(offsetof(InitRecord, SideFlags) == 52);
static_assert(offsetof(InitRecord, FrameHook) == 56);
static_assert(offsetof(InitRecord, MeshQuery) == 60);
static_assert(offsetof(InitRecord, PartQuery) == 64);

// CheckSupport answers.
constexpr std::int32_t kUnsupported = 0;
constexpr std::int32_t kSupported = 2;
constexpr std::int32_t kSupportedNamedCard = 3;

// Signal types.
constexpr std::int32_t kSignalHighlightElement = 3;
constexpr std::int32_t kSignalRenderEnvMap = 4;
constexpr std::int32_t kSignalPointFiltering = 5;
constexpr std::int32_t kSignalRenderAllEnvMaps = 7;

// Marker for a float argument that keeps the current value (the largest finite float).
constexpr float kKeepFloat = 3.4028235e38f;

}  // namespace lantern

// Exports, by ordinal. Ordinal 27 is empty; Transform and Project are one entry point.
LANTERN_API std::int32_t __stdcall CheckSupport();                                            // 1
LANTERN_API std::int32_t __stdcall Init(const lantern::InitRecord* record);                     // 2
LANTERN_API std::int32_t __stdcall Exit();                                                      // 3
LANTERN_API std::int32_t __stdcall CalcViewTransform(const lantern::Vec3* eye, const lantern::Vec3* at,
                                                     std::uint32_t ignored, lantern::Matrix4x3* out);  // 4
LANTERN_API std::int32_t __stdcall RenderToDIB(void* a, void* b, void* c);                      // 5
LANTERN_API std::int32_t __stdcall SetCulling(std::int32_t flag);                               // 6
LANTERN_API std::int32_t __stdcall SetView(const lantern::Vec3* eye, const lantern::Vec3* at,
                                           std::uint32_t ignored);                                // 7
LANTERN_API std::int32_t __stdcall SetViewTransform(const lantern::Matrix4x3* view, const lantern::Vec3* eye,
                                                    const lantern::Vec3* at, const lantern::Vec3* up);  // 8
LANTERN_API std::int32_t __stdcall SetProjection(float fov, float aspect, float zNear, float zFar);  // 9
LANTERN_API std::int32_t __stdcall Transform(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                             std::uint32_t, std::uint32_t, std::uint32_t,
                                             std::uint32_t);                                     // 10
LANTERN_API std::int32_t __stdcall Project(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                           std::uint32_t, std::uint32_t, std::uint32_t,
                                           std::uint32_t);                                       // 11, same as 10
LANTERN_API float __stdcall GetTransZ(std::uint32_t ignored);                                   // 12
LANTERN_API std::int32_t __stdcall BBoxClippedSize(lantern::Box* box, std::int32_t* size);      // 13
LANTERN_API lantern::TextureHandle __stdcall LoadTexture(const char* path, std::uint32_t flags,
                                                         std::int32_t* width, std::int32_t* height,
                                                         std::uint32_t colourKey);              // 14
LANTERN_API std::int32_t __stdcall UnloadTexture(lantern::TextureHandle texture);               // 15
LANTERN_API lantern::TextureHandle __stdcall CreateColTexture(std::uint32_t colour, std::uint32_t flags,
                                                              std::int32_t* width,
                                                              std::int32_t* height);            // 16
LANTERN_API lantern::ChunkHandle __stdcall CreateChunk(const lantern::ChunkData* data);         // 17
LANTERN_API std::int32_t __stdcall AddPolyBuffer(std::int32_t selector, std::int32_t count,
                                                 const lantern::PolyRecord* records);           // 18
LANTERN_API std::int32_t __stdcall GetViewRay(std::int32_t x, std::int32_t y, lantern::Vec3* origin,
                                              lantern::Vec3* direction, std::int32_t width,
                                              std::int32_t height);                              // 19
LANTERN_API std::int32_t __stdcall Render(std::uint32_t flags);                                 // 20
LANTERN_API std::int32_t __stdcall SetSize(std::int32_t width, std::int32_t height);            // 21
LANTERN_API std::int32_t __stdcall DelPolyBuffer(std::int32_t selector);                        // 22
LANTERN_API std::int32_t __stdcall IsBBoxVisible(lantern::Box* box);                            // 23
LANTERN_API std::int32_t __stdcall TransProject(const lantern::Vec3* in, lantern::Vec3* out);   // 24
LANTERN_API std::int32_t __stdcall DelChunk(lantern::ChunkHandle chunk);                        // 25
LANTERN_API lantern::GroupHandle __stdcall CreateGroup(const lantern::GroupBlock* block, std::uint32_t flags,
                                                       std::int32_t meshMode, lantern::TextureHandle texture,
                                                       const void* normals);                    // 26
LANTERN_API std::int32_t __stdcall DelGroup(lantern::GroupHandle group, std::int32_t kind);     // 28
LANTERN_API std::int32_t __stdcall SetFont(std::int32_t slot, const char* font);                // 29
LANTERN_API std::int32_t __stdcall SetMessage(const char* text, std::uint32_t colour,
                                              std::uint32_t drawFlags);                          // 30
LANTERN_API lantern::TextureHandle __stdcall LoadTextureMem(const void* data, std::uint32_t size,
                                                            std::uint32_t flags, std::int32_t* width,
                                                            std::int32_t* height);              // 31
LANTERN_API std::int32_t __stdcall GetLighting(lantern::LightingRecord* direction, std::uint32_t* diffuse,
                                               std::uint32_t* ambient, std::uint32_t* shadowFlags);  // 32
LANTERN_API std::int32_t __stdcall SetLighting(const lantern::LightingRecord* direction, std::uint32_t diffuse,
                                               std::uint32_t ambient, std::uint32_t shadowFlags);  // 33
LANTERN_API std::int32_t __stdcall GetView(lantern::Vec3* eye, lantern::Vec3* at, lantern::Vec3* up);  // 34
LANTERN_API std::int32_t __stdcall GetProjection(float* fov, float* aspect, float* zNear, float* zFar);  // 35
LANTERN_API lantern::TextHandle __stdcall AddText(std::int32_t fontSlot, const char* text,
                                                  std::uint32_t textColour, std::uint32_t bubbleColour,
                                                  std::uint32_t ignored);                       // 36
LANTERN_API std::int32_t __stdcall DelText(lantern::TextHandle text);                           // 37
LANTERN_API std::int32_t __stdcall SetTextData(lantern::TextHandle text, const lantern::Vec3* anchor,
                                               std::uint32_t ignored1, std::uint32_t ignored2);  // 38
LANTERN_API std::int32_t __stdcall AddSprite(lantern::SpriteData* data);                        // 39
LANTERN_API std::int32_t __stdcall SetSpriteData(lantern::SpriteHandle sprite, const lantern::Vec3* position,
                                                 float height, std::uint32_t flags);            // 40
LANTERN_API std::int32_t __stdcall DelSprite(lantern::SpriteHandle sprite);                     // 41
LANTERN_API std::int32_t __stdcall SetChunkData(lantern::ChunkHandle chunk,
                                                const lantern::ChunkUpdate* update);            // 42
LANTERN_API std::int32_t __stdcall Signal(std::int32_t type, std::uint32_t value);              // 43
LANTERN_API std::int32_t __stdcall DelSide(std::int32_t selector);                              // 44
LANTERN_API std::int32_t __stdcall PatchTexture(lantern::TextureHandle oldTexture,
                                                lantern::TextureHandle newTexture);             // 45
LANTERN_API std::int32_t __stdcall SetBoxCursor(const lantern::Vec3* position, const lantern::Vec3* size,
                                                const lantern::Vec3* rotation, std::uint32_t colour);  // 46
LANTERN_API std::int32_t __stdcall SetGroupData(lantern::GroupHandle group, const lantern::GroupData* data);  // 47
LANTERN_API std::int32_t __stdcall RenderCloth(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                               std::uint32_t, std::uint32_t, std::uint32_t,
                                               std::uint32_t);                                   // 48
LANTERN_API std::int32_t __stdcall Transition(std::uint32_t ignored);                           // 49
LANTERN_API std::int32_t __stdcall GetViewTransform(lantern::Matrix4x3* view, lantern::Vec3* eye,
                                                    lantern::Vec3* at, lantern::Vec3* up);      // 50
LANTERN_API lantern::SubPartHandle __stdcall CreateSubPart(const lantern::SubPartData* data);   // 51
LANTERN_API std::int32_t __stdcall SetSubPartData(lantern::SubPartHandle part,
                                                  const lantern::SubPartData* data);            // 52
LANTERN_API std::int32_t __stdcall DelSubPart(lantern::SubPartHandle part);                     // 53
LANTERN_API std::int32_t __stdcall HitTest(void* query);                                        // 54
LANTERN_API lantern::SubPartHandle __stdcall DuplicateSubPart(lantern::SubPartHandle part);     // 55
LANTERN_API std::int32_t __stdcall RenderActorToDIB(void* a, void* b, void* c, void* d, void* e);  // 56
LANTERN_API lantern::FurnHandle __stdcall CreateFurn(const lantern::FurnData* data);            // 57
LANTERN_API std::int32_t __stdcall SetFurnData(lantern::FurnHandle furn, const lantern::FurnData* data);  // 58
LANTERN_API std::int32_t __stdcall DelFurn(lantern::FurnHandle furn);                           // 59
LANTERN_API lantern::TextureHandle __stdcall ProcessTexture(lantern::TextureHandle texture,
                                                            const std::uint32_t* flags,
                                                            std::int32_t mode);                 // 60
