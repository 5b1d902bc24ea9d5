// Our D3DX8 subset for the renderer: the D3DX types and calls it uses, with their usual names and
// signatures, on top of the system's Direct3D 8.
#pragma once

#include <windows.h>

#include <d3d8.h>

#include <cstddef>

#include "d3dx8/Math.h"

typedef d3dx::Vector2 D3DXVECTOR2;
typedef d3dx::Vector3 D3DXVECTOR3;
typedef d3dx::Vector4 D3DXVECTOR4;
typedef d3dx::Matrix D3DXMATRIX;
typedef d3dx::Plane D3DXPLANE;
typedef D3DXVECTOR2* LPD3DXVECTOR2;
typedef D3DXVECTOR3* LPD3DXVECTOR3;
typedef D3DXVECTOR4* LPD3DXVECTOR4;
typedef D3DXMATRIX* LPD3DXMATRIX;
typedef D3DXPLANE* LPD3DXPLANE;

static_assert(sizeof(D3DXMATRIX) == sizeof(D3DMATRIX) && offsetof(D3DMATRIX, m) == offsetof(D3DXMATRIX, m));
static_assert(sizeof(D3DXVECTOR3) == sizeof(D3DVECTOR) && offsetof(D3DVECTOR, x) == offsetof(D3DXVECTOR3, x) &&
              offsetof(D3DVECTOR, y) == offsetof(D3DXVECTOR3, y) && offsetof(D3DVECTOR, z) == offsetof(D3DXVECTOR3, z));

// Direct3D takes its own record types; ours have the same layout.
inline const D3DMATRIX* AsD3DMatrix(const D3DXMATRIX* m) { return reinterpret_cast<const D3DMATRIX*>(m); }
inline const D3DVECTOR* AsD3DVector(const D3DXVECTOR3* v) { return reinterpret_cast<const D3DVECTOR*>(v); }

#define D3DX_DEFAULT ((UINT)-1)

#define D3DXERR_INVALIDMESH MAKE_HRESULT(1, 0x876, 2901)
#define D3DXERR_INVALIDDATA MAKE_HRESULT(1, 0x876, 2905)

// Mesh creation options.
#define D3DXMESH_32BIT 0x001
#define D3DXMESH_DONOTCLIP 0x002
#define D3DXMESH_POINTS 0x004
#define D3DXMESH_RTPATCHES 0x008
#define D3DXMESH_VB_SYSTEMMEM 0x010
#define D3DXMESH_VB_MANAGED 0x020
#define D3DXMESH_VB_WRITEONLY 0x040
#define D3DXMESH_VB_DYNAMIC 0x080
#define D3DXMESH_IB_SYSTEMMEM 0x100
#define D3DXMESH_IB_MANAGED 0x200
#define D3DXMESH_IB_WRITEONLY 0x400
#define D3DXMESH_IB_DYNAMIC 0x800
#define D3DXMESH_VB_SHARE 0x1000
#define D3DXMESH_USEHWONLY 0x2000
#define D3DXMESH_NPATCHES 0x4000
#define D3DXMESH_VB_SOFTWAREPROCESSING 0x8000
#define D3DXMESH_IB_SOFTWAREPROCESSING 0x10000
#define D3DXMESH_SYSTEMMEM 0x110
#define D3DXMESH_MANAGED 0x220
#define D3DXMESH_WRITEONLY 0x440
#define D3DXMESH_DYNAMIC 0x880
#define D3DXMESH_SOFTWAREPROCESSING 0x18000

// A block of bytes handed out by the library, reference counted.
struct ID3DXBuffer : IUnknown {
  virtual LPVOID STDMETHODCALLTYPE GetBufferPointer() = 0;
  virtual DWORD STDMETHODCALLTYPE GetBufferSize() = 0;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

// An indexed triangle list with one attribute (subset number) per face.
struct ID3DXMesh : IUnknown {
  // Sets the mesh's vertex format as the vertex shader, its buffers as stream 0 and indices, and
  // draws the faces whose attribute is attribId.
  virtual HRESULT STDMETHODCALLTYPE DrawSubset(DWORD attribId) = 0;
  virtual DWORD STDMETHODCALLTYPE GetNumFaces() = 0;
  virtual DWORD STDMETHODCALLTYPE GetNumVertices() = 0;
  virtual DWORD STDMETHODCALLTYPE GetFVF() = 0;
  virtual DWORD STDMETHODCALLTYPE GetOptions() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDevice(LPDIRECT3DDEVICE8* device) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetVertexBuffer(LPDIRECT3DVERTEXBUFFER8* vertexBuffer) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetIndexBuffer(LPDIRECT3DINDEXBUFFER8* indexBuffer) = 0;
  virtual HRESULT STDMETHODCALLTYPE LockVertexBuffer(DWORD flags, BYTE** data) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnlockVertexBuffer() = 0;
  virtual HRESULT STDMETHODCALLTYPE LockIndexBuffer(DWORD flags, BYTE** data) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnlockIndexBuffer() = 0;
  virtual HRESULT STDMETHODCALLTYPE LockAttributeBuffer(DWORD flags, DWORD** data) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnlockAttributeBuffer() = 0;
};
typedef ID3DXMesh* LPD3DXMESH;

// Texture fill callback: colour (r, g, b, a) for the texel centred at texCoord.
typedef VOID(WINAPI* LPD3DXFILL2D)(D3DXVECTOR4* out, D3DXVECTOR2* texCoord, D3DXVECTOR2* texelSize, LPVOID data);

HRESULT WINAPI D3DXCreateBuffer(DWORD numBytes, LPD3DXBUFFER* buffer);

// Size rounded as the device needs (0 or D3DX_DEFAULT: 256); mip levels 0 or D3DX_DEFAULT: the full
// chain; D3DFMT_UNKNOWN: A8R8G8B8; a format the device lacks: the nearest one it has.
// D3DXFillTexture calls the callback for every texel of every level (texture must be lockable).
HRESULT WINAPI D3DXCreateTexture(LPDIRECT3DDEVICE8 device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                                 D3DFORMAT format, D3DPOOL pool, LPDIRECT3DTEXTURE8* texture);
HRESULT WINAPI D3DXFillTexture(LPDIRECT3DTEXTURE8 texture, LPD3DXFILL2D function, LPVOID data);

HRESULT WINAPI D3DXCreateMeshFVF(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf,
                                 LPDIRECT3DDEVICE8 device, LPD3DXMESH* mesh);
HRESULT WINAPI D3DXCreateBox(LPDIRECT3DDEVICE8 device, FLOAT width, FLOAT height, FLOAT depth, LPD3DXMESH* mesh,
                             LPD3DXBUFFER* adjacency);

// Vertex shader text (vs.1.0, vs.1.1) to tokens for CreateVertexShader. `constants` receives the
// declaration tokens of the `def` statements (without it they are dropped); `errors` receives the
// error text, zero-terminated, one "line N: ..." per error. Bad text gives D3DXERR_INVALIDDATA.
HRESULT WINAPI D3DXAssembleShader(LPCVOID source, UINT sourceLength, DWORD flags, LPD3DXBUFFER* constants,
                                  LPD3DXBUFFER* shader, LPD3DXBUFFER* errors);
// The shader text is an RCDATA resource of the module.
HRESULT WINAPI D3DXAssembleShaderFromResource(HMODULE module, LPCSTR resource, DWORD flags, LPD3DXBUFFER* constants,
                                              LPD3DXBUFFER* shader, LPD3DXBUFFER* errors);

// Image filters (the low bits; D3DX_FILTER_DITHER and the mirror bits may be or-ed in).
#define D3DX_FILTER_NONE 1
#define D3DX_FILTER_POINT 2
#define D3DX_FILTER_LINEAR 3
#define D3DX_FILTER_TRIANGLE 4
#define D3DX_FILTER_BOX 5
#define D3DX_FILTER_DITHER 0x80000

typedef enum _D3DXIMAGE_FILEFORMAT {
  D3DXIFF_BMP = 0,
  D3DXIFF_JPG = 1,
  D3DXIFF_TGA = 2,
  D3DXIFF_PNG = 3,
  D3DXIFF_DDS = 4,
  D3DXIFF_PPM = 5,
  D3DXIFF_DIB = 6,
  D3DXIFF_FORCE_DWORD = 0x7fffffff
} D3DXIMAGE_FILEFORMAT;

typedef struct _D3DXIMAGE_INFO {
  UINT Width;
  UINT Height;
  UINT Depth;
  UINT MipLevels;
  D3DFORMAT Format;
  D3DRESOURCETYPE ResourceType;
  D3DXIMAGE_FILEFORMAT ImageFileFormat;
} D3DXIMAGE_INFO;
static_assert(sizeof(D3DXIMAGE_INFO) == 28 && offsetof(D3DXIMAGE_INFO, Format) == 16 &&
              offsetof(D3DXIMAGE_INFO, ImageFileFormat) == 24);

// BMP, JPEG, PNG and TGA images. Width/height 0 or D3DX_DEFAULT: the image's own size, rounded as
// the device needs; mip levels 0 or D3DX_DEFAULT: the full chain, each level box-filtered from the
// one above; D3DFMT_UNKNOWN: the image's format (or the nearest the device has). The image is
// box-resampled to the texture size whatever `filter` says. A non-zero colour key (0xAARRGGBB)
// turns matching texels transparent black. Palettes are not used.
HRESULT WINAPI D3DXGetImageInfoFromFileInMemory(LPCVOID data, UINT dataSize, D3DXIMAGE_INFO* info);
HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE8 device, LPCVOID data, UINT dataSize, UINT width,
                                                   UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                                   D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                                   D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                                   LPDIRECT3DTEXTURE8* texture);
HRESULT WINAPI D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE8 device, LPCSTR file, UINT width, UINT height,
                                            UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                            LPDIRECT3DTEXTURE8* texture);

// Copies a rectangle (null: the whole surface) between surfaces of any of the uncompressed formats
// and DXT1, converting the format and box-resampling when the sizes differ. Palettes are not used.
HRESULT WINAPI D3DXLoadSurfaceFromSurface(LPDIRECT3DSURFACE8 destSurface, CONST PALETTEENTRY* destPalette,
                                          CONST RECT* destRect, LPDIRECT3DSURFACE8 srcSurface,
                                          CONST PALETTEENTRY* srcPalette, CONST RECT* srcRect, DWORD filter,
                                          D3DCOLOR colorKey);
