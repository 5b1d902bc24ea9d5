// Textures as the client makes them: image files written at test time, packed bitmaps in global
// memory, one-colour and derived textures, and handles given back to the library.
#include <gtest/gtest.h>

#include <d3d8.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "LanternDll.h"
#include "TestClient.h"

namespace lantern::test {
namespace {

constexpr std::uint32_t kArgb = 2, kPackedBitmap = 8;
constexpr std::uint32_t kMagentaKey = 0x00FF00FF;
constexpr DWORD kRed = 0xFF0000, kBlue = 0x0000FF, kMagenta = 0xFF00FF;

std::string ImagePath(const char* ext, const char* name = "picture") {
  const char* folder = std::getenv("LANTERN_TEXTURE_IMAGES");
  return std::string(folder ? folder : ".") + "\\" + name + "." + ext;
}

IDirect3DTexture8* AsTexture(TextureHandle handle) { return reinterpret_cast<IDirect3DTexture8*>(handle); }

ULONG RefCount(IDirect3DTexture8* texture) {
  texture->AddRef();
  return texture->Release();
}

// Level 0 of an uncompressed 32-bit texture, row by row.
struct Texels {
  UINT width = 0, height = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  std::vector<DWORD> texels;
  DWORD At(UINT x, UINT y) const { return texels[y * width + x]; }
};

Texels ReadLevelZero(TextureHandle handle) {
  Texels out;
  D3DSURFACE_DESC desc{};
  AsTexture(handle)->GetLevelDesc(0, &desc);
  out.width = desc.Width;
  out.height = desc.Height;
  out.format = desc.Format;
  D3DLOCKED_RECT locked{};
  if (FAILED(AsTexture(handle)->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return out;
  for (UINT y = 0; y < desc.Height; ++y) {
    const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
    out.texels.insert(out.texels.end(), row, row + desc.Width);
  }
  AsTexture(handle)->UnlockRect(0);
  return out;
}

bool Near(DWORD texel, DWORD rgb, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((texel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// A global memory block holding a packed bitmap: 40-byte header, masks for 16 bits, bottom-up rows.
class PackedBitmap {
 public:
  PackedBitmap(std::int32_t width, std::int32_t height, WORD bits, const std::vector<BYTE>& rows,
               std::int32_t claimedHeight = 0) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = claimedHeight ? claimedHeight : height;
    header.biPlanes = 1;
    header.biBitCount = bits;
    header.biCompression = bits == 16 ? BI_BITFIELDS : BI_RGB;
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    const SIZE_T table = bits == 16 ? sizeof masks : 0;
    size_ = sizeof header + table + rows.size();
    block_ = GlobalAlloc(GMEM_MOVEABLE, size_);
    auto* p = static_cast<BYTE*>(GlobalLock(block_));
    memcpy(p, &header, sizeof header);
    memcpy(p + sizeof header, masks, table);
    memcpy(p + sizeof header + table, rows.data(), rows.size());
    GlobalUnlock(block_);
  }
  ~PackedBitmap() { GlobalFree(block_); }
  PackedBitmap(const PackedBitmap&) = delete;
  PackedBitmap& operator=(const PackedBitmap&) = delete;
  HGLOBAL Block() const { return block_; }
  std::uint32_t Size() const { return std::uint32_t(size_); }

 private:
  HGLOBAL block_;
  SIZE_T size_;
};

std::vector<BYTE> Repeat(std::vector<BYTE> texel, std::size_t count) {
  std::vector<BYTE> out;
  for (std::size_t i = 0; i < count; ++i) out.insert(out.end(), texel.begin(), texel.end());
  return out;
}

class Textures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(dll.Module(), nullptr);
    ClearTrace();
  }
  void TearDown() override {
    for (TextureHandle t : made) dll.UnloadTexture(t);
    EXPECT_EQ(dll.Exit(), 1);
  }

  void Start(bool noCompressedTextures) {
    record = MakeRecord(window.Handle(), &sizeRect);
    record.NoCompressedTextures = noCompressedTextures ? 1 : 0;
    ASSERT_EQ(dll.Init(&record), 1);
    ClearTrace();
  }

  // Kept for unloading at the end.
  TextureHandle Keep(TextureHandle t) {
    if (t) made.push_back(t);
    return t;
  }

  LanternDll dll;
  TestWindow window{320, 240};
  Rect32 sizeRect{};
  InitRecord record{};
  std::vector<TextureHandle> made;
};

TEST_F(Textures, ColourKeyedFilesLoadAsOneArgbLevel) {
  Start(true);
  struct Case {
    const char* ext;
    bool lossless;
  };
  for (const Case& c : {Case{"bmp", true}, Case{"png", true}, Case{"tga", true}, Case{"jpg", false}}) {
    SCOPED_TRACE(c.ext);
    std::int32_t width = 0, height = 0;
    const TextureHandle t = Keep(dll.LoadTexture(ImagePath(c.ext).c_str(), kArgb, &width, &height, kMagentaKey));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(TraceLines().empty()) << TraceLines().front();
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(AsTexture(t)->GetLevelCount(), 1u);
    const Texels level = ReadLevelZero(t);
    ASSERT_EQ(level.format, D3DFMT_A8R8G8B8);
    const int tolerance = c.lossless ? 0 : 24;
    EXPECT_TRUE(Near(level.At(3, 4), kRed, tolerance)) << std::hex << level.At(3, 4);
    EXPECT_EQ(level.At(3, 4) >> 24, 0xFFu);
    EXPECT_TRUE(Near(level.At(5, 0), kBlue, tolerance)) << std::hex << level.At(5, 0);  // no border repair
    EXPECT_TRUE(Near(level.At(12, 4), kMagenta, tolerance)) << std::hex << level.At(12, 4);
    if (c.lossless) {
      for (UINT y = 1; y < level.height; ++y)
        for (UINT x = 0; x < level.width; ++x)
          EXPECT_EQ(level.At(x, y) >> 24, x < 8 ? 0xFFu : 0u) << x << "," << y;
    }
  }
}

TEST_F(Textures, ColourKeyIsBlueGreenRedWithTheHighByteIgnored) {
  Start(true);
  const TextureHandle t = Keep(dll.LoadTexture(ImagePath("bmp").c_str(), kArgb, nullptr, nullptr, 0xAB0000FF));
  ASSERT_NE(t, nullptr);
  const Texels level = ReadLevelZero(t);
  ASSERT_EQ(level.format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(level.At(3, 4), 0x00FF0000u);  // red: transparent, colour kept
  EXPECT_EQ(level.At(12, 4), 0xFFFF00FFu);
  EXPECT_EQ(level.At(5, 0), 0xFF0000FFu);  // blue
}

TEST_F(Textures, DefaultFormatGetsAFullChainAndRepairedBorders) {
  Start(true);
  std::int32_t width = 0, height = 0;
  const TextureHandle t = Keep(dll.LoadTexture(ImagePath("bmp").c_str(), 0, &width, &height, 0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(AsTexture(t)->GetLevelCount(), 5u);  // 16 x 8 down to 1 x 1
  const Texels level = ReadLevelZero(t);
  ASSERT_EQ(level.format, D3DFMT_X8R8G8B8);
  // Row 0, blue in the file, takes row 1 (its first texel then takes its second).
  for (UINT x = 0; x < level.width; ++x) EXPECT_EQ(level.At(x, 0) & 0xFFFFFF, x < 8 ? kRed : kMagenta) << x;
}

TEST_F(Textures, CompressedOnlyWhereAllowed) {
  for (bool noCompressed : {false, true}) {
    SCOPED_TRACE(noCompressed);
    Start(noCompressed);
    const TextureHandle t = dll.LoadTexture(ImagePath("png").c_str(), 0, nullptr, nullptr, 0);
    ASSERT_NE(t, nullptr);
    D3DSURFACE_DESC desc{};
    AsTexture(t)->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format == D3DFMT_DXT1, !noCompressed);
    // A flag-2 load is never compressed.
    const TextureHandle argb = dll.LoadTexture(ImagePath("png").c_str(), kArgb, nullptr, nullptr, 0);
    ASSERT_NE(argb, nullptr);
    AsTexture(argb)->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(dll.UnloadTexture(t), 1);
    EXPECT_EQ(dll.UnloadTexture(argb), 1);
    EXPECT_EQ(dll.Exit(), 1);
  }
  Start(true);
}

TEST_F(Textures, CompressedTexturesTakeAnyImageSize) {
  Start(false);
  std::int32_t width = 0, height = 0;
  const TextureHandle t = Keep(dll.LoadTexture(ImagePath("tga", "odd").c_str(), 0, &width, &height, 0));
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(TraceLines().empty()) << TraceLines().front();
  // Rounded up to whole 4 x 4 blocks.
  EXPECT_EQ(width, 8);
  EXPECT_EQ(height, 4);
  D3DSURFACE_DESC desc{};
  AsTexture(t)->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_DXT1);
  EXPECT_EQ(AsTexture(t)->GetLevelCount(), 4u);
}

TEST_F(Textures, MissingFileGivesAPlaceholderAndATrace) {
  Start(false);
  const std::string path = ImagePath("nothing");
  std::int32_t width = 0, height = 0;
  const TextureHandle t = Keep(dll.LoadTexture(path.c_str(), 0, &width, &height, 0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 32);
  ASSERT_EQ(TraceLines().size(), 1u);
  EXPECT_EQ(TraceLines()[0], "C DX8 CTFFEx '" + path + "' 0x88760b59\n");  // D3DXERR_INVALIDDATA

  // From memory: no trace, the same placeholder size.
  const char notAnImage[] = "not an image";
  width = height = 0;
  ASSERT_NE(Keep(dll.LoadTextureMem(notAnImage, sizeof notAnImage, 0, &width, &height)), nullptr);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 32);
  EXPECT_EQ(TraceLines().size(), 1u);
}

TEST_F(Textures, FileTooLargeToReadGivesThePlaceholder) {
  Start(true);
  char folder[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
  const std::string path = std::string(folder) + "lantern-huge.bmp";
  // Nearly 2 GB, sparse: more than a 32-bit process can hold at once.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER end{};
  end.QuadPart = 0x7FFFFFF0;
  const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  ASSERT_TRUE(sized);
  std::int32_t width = 0, height = 0;
  const TextureHandle t = Keep(dll.LoadTexture(path.c_str(), 0, &width, &height, 0));
  DeleteFileA(path.c_str());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 32);
  EXPECT_TRUE(Traced("C DX8 CTFFEx '" + path + "' 0x8007000e\n"));
}

TEST_F(Textures, SizesAreReportedOnlyThroughBothPointers) {
  Start(true);
  const std::string file = ImagePath("png"), missing = ImagePath("nothing");
  const char notAnImage[] = "not an image";
  PackedBitmap bitmap(4, 2, 16, Repeat({0x00, 0xF8}, 8));
  struct Case {
    const char* what;
    std::function<TextureHandle(std::int32_t*, std::int32_t*)> make;
  };
  const Case cases[] = {
      {"file", [&](auto w, auto h) { return dll.LoadTexture(file.c_str(), 0, w, h, 0); }},
      {"missing file", [&](auto w, auto h) { return dll.LoadTexture(missing.c_str(), 0, w, h, 0); }},
      {"memory", [&](auto w, auto h) { return dll.LoadTextureMem(notAnImage, sizeof notAnImage, 0, w, h); }},
      {"packed bitmap", [&](auto w, auto h) { return dll.LoadTextureMem(bitmap.Block(), bitmap.Size(), 8, w, h); }},
      {"one colour", [&](auto w, auto h) { return dll.CreateColTexture(0xFF, 0, w, h); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t width = -1, height = -1;
    ASSERT_NE(Keep(c.make(&width, nullptr)), nullptr);
    ASSERT_NE(Keep(c.make(nullptr, &height)), nullptr);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
  }
}

TEST_F(Textures, FilesInMemoryReportTheImageSize) {
  Start(false);  // compressed textures allowed, yet never made from memory
  HANDLE file = CreateFileA(ImagePath("tga").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                            nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  std::vector<BYTE> bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr);
  CloseHandle(file);
  std::int32_t width = 0, height = 0;
  const TextureHandle t = Keep(dll.LoadTextureMem(bytes.data(), std::uint32_t(bytes.size()), 0, &width, &height));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 8);
  EXPECT_EQ(AsTexture(t)->GetLevelCount(), 5u);
  const Texels level = ReadLevelZero(t);
  ASSERT_EQ(level.format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(level.At(2, 5) & 0xFFFFFF, kRed);
}

TEST_F(Textures, PackedBitmapsFromGlobalMemory) {
  Start(true);
  struct Case {
    const char* what;
    WORD bits;
    std::vector<BYTE> texel;  // one source texel, repeated over 4 x 2
    std::uint32_t flags;
    DWORD want;
  };
  const Case cases[] = {
      {"5-6-5 widened", 16, {0x00, 0xF8}, 0, 0x00FF0000},
      {"5-6-5 green widened", 16, {0xE0, 0x07}, 0, 0x0000FF00},
      {"32-bit copied", 32, {0x30, 0x20, 0x10, 0x80}, kArgb, 0x80102030},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackedBitmap bitmap(4, 2, c.bits, Repeat(c.texel, 8));
    std::int32_t width = 0, height = 0;
    const TextureHandle t = Keep(dll.LoadTextureMem(bitmap.Block(), bitmap.Size(), kPackedBitmap | c.flags, &width,
                                                    &height));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    const Texels level = ReadLevelZero(t);
    ASSERT_EQ(level.width, 4u);
    const DWORD mask = c.flags & kArgb ? 0xFFFFFFFF : 0x00FFFFFF;
    for (DWORD texel : level.texels) EXPECT_EQ(texel & mask, c.want & mask) << std::hex << texel;
  }
}

TEST_F(Textures, UnusablePackedBitmapsGiveThePlaceholder) {
  Start(true);
  struct Case {
    const char* what;
    WORD bits;
    std::int32_t claimedHeight;
    std::uint32_t size;  // 0: the block's size
  };
  const Case cases[] = {{"taller than the block", 32, 4000, 0},
                        {"longer than the given size", 32, 0, 60},
                        {"24 bits per texel", 24, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackedBitmap bitmap(4, 2, c.bits, Repeat({1, 2, 3, 4}, 8), c.claimedHeight);
    std::int32_t width = 0, height = 0;
    const TextureHandle t =
        Keep(dll.LoadTextureMem(bitmap.Block(), c.size ? c.size : bitmap.Size(), kPackedBitmap, &width, &height));
    ASSERT_NE(t, nullptr);  // the placeholder
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
  }
}

TEST_F(Textures, OneColourTextureTakesTheDefaultWidth) {
  Start(true);
  std::int32_t width = 0, height = 16;
  const TextureHandle t = Keep(dll.CreateColTexture(0x0000FF, 0, &width, &height));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 16);
  const Texels level = ReadLevelZero(t);
  EXPECT_EQ(level.width, 32u);
  EXPECT_EQ(level.height, 16u);
  for (DWORD texel : level.texels) ASSERT_EQ(texel & 0xFFFFFF, kRed);
}

TEST_F(Textures, ProcessTextureMakesOnlyThePerforatedCopy) {
  Start(false);
  const TextureHandle source = Keep(dll.LoadTexture(ImagePath("bmp").c_str(), 0, nullptr, nullptr, 0));
  ASSERT_NE(source, nullptr);
  const std::uint32_t on = 1, off = 0;
  EXPECT_EQ(dll.ProcessTexture(source, &on, 3), nullptr);
  EXPECT_EQ(dll.ProcessTexture(source, &off, 4), nullptr);
  EXPECT_EQ(dll.ProcessTexture(source, nullptr, 4), nullptr);

  const ULONG sourceReferences = RefCount(AsTexture(source));
  const TextureHandle copy = Keep(dll.ProcessTexture(source, &on, 4));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(RefCount(AsTexture(source)), sourceReferences);
  const Texels level = ReadLevelZero(copy);
  ASSERT_EQ(level.format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(level.width, 16u);
  bool clear = false, opaque = false;
  for (DWORD texel : level.texels) {
    const DWORD alpha = texel >> 24;
    ASSERT_TRUE(alpha == 0 || alpha == 0xFF) << std::hex << texel;
    (alpha ? opaque : clear) = true;
  }
  EXPECT_TRUE(clear);
  EXPECT_TRUE(opaque);
  EXPECT_TRUE(Near(level.At(3, 4), kRed, 8)) << std::hex << level.At(3, 4);  // from the DXT1 source

  // A handle the library never gave out is not followed.
  int foreign = 0;
  ClearTrace();
  EXPECT_EQ(dll.ProcessTexture(reinterpret_cast<TextureHandle>(&foreign), &on, 4), nullptr);
  ASSERT_EQ(TraceLines().size(), 1u);
  EXPECT_EQ(TraceLines()[0].rfind("DX8 F PT Tx x", 0), 0u) << TraceLines()[0];
}

TEST_F(Textures, PatchTextureThereAndBack) {
  std::int32_t width = 0, height = 0;
  EXPECT_EQ(dll.PatchTexture(nullptr, nullptr), 0);  // no renderer
  Start(true);
  const TextureHandle a = Keep(dll.CreateColTexture(0x0000FF, 0, &width, &height));
  const TextureHandle b = Keep(dll.CreateColTexture(0x00FF00, 0, &width, &height));
  const ULONG countA = RefCount(AsTexture(a)), countB = RefCount(AsTexture(b));
  EXPECT_EQ(dll.PatchTexture(a, b), 1);
  EXPECT_EQ(dll.PatchTexture(b, a), 1);
  EXPECT_EQ(dll.PatchTexture(a, nullptr), 1);
  EXPECT_EQ(RefCount(AsTexture(a)), countA);
  EXPECT_EQ(RefCount(AsTexture(b)), countB);
  int foreign = 0;
  EXPECT_EQ(dll.PatchTexture(a, reinterpret_cast<TextureHandle>(&foreign)), 0);
}

TEST_F(Textures, UnloadTextureReleasesOnlyLiveTextures) {
  Start(true);
  const TextureHandle t = dll.CreateColTexture(0x00FF00, 0, nullptr, nullptr);
  ASSERT_NE(t, nullptr);
  AsTexture(t)->AddRef();  // keeps it alive to look at
  const ULONG before = RefCount(AsTexture(t));
  EXPECT_EQ(dll.UnloadTexture(t), 1);
  EXPECT_EQ(RefCount(AsTexture(t)), before - 1);
  EXPECT_TRUE(TraceLines().empty());

  // Once unloaded it is no longer ours: a second unload only traces.
  char line[32];
  wsprintfA(line, "DX8 B Tx x%x\n", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(t)));
  EXPECT_EQ(dll.UnloadTexture(t), 1);
  EXPECT_EQ(RefCount(AsTexture(t)), before - 1);
  EXPECT_TRUE(Traced(line));
  AsTexture(t)->Release();

  int foreign = 0x1234;
  ClearTrace();
  wsprintfA(line, "DX8 B Tx x%x\n", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&foreign)));
  EXPECT_EQ(dll.UnloadTexture(reinterpret_cast<TextureHandle>(&foreign)), 1);
  EXPECT_TRUE(Traced(line));
  EXPECT_EQ(foreign, 0x1234);
  EXPECT_EQ(dll.UnloadTexture(nullptr), 0);

  // The client's textures outlive the renderer; unloading needs none.
  const TextureHandle kept = dll.CreateColTexture(0x00FF00, 0, nullptr, nullptr);
  ASSERT_NE(kept, nullptr);
  AsTexture(kept)->AddRef();
  EXPECT_EQ(dll.Exit(), 1);
  const ULONG alive = RefCount(AsTexture(kept));
  EXPECT_EQ(dll.UnloadTexture(kept), 1);
  EXPECT_EQ(RefCount(AsTexture(kept)), alive - 1);
  AsTexture(kept)->Release();
}

TEST_F(Textures, FloatingPointUnitIsResetAfterLoading) {
  Start(true);
  unsigned short word = 0x0000;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  const unsigned short changed = 0x007F;  // 24-bit precision: different from both words used
  __asm__ volatile("fldcw %0" : : "m"(changed));
  Keep(dll.LoadTexture(ImagePath("png").c_str(), 0, nullptr, nullptr, 0));
  __asm__ volatile("fnstcw %0" : "=m"(word));
  EXPECT_EQ(word, 0x037F);
}

}  // namespace
}  // namespace lantern::test
