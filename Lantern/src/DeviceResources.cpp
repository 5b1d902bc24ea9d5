// The four resource hooks of the device: made once after creation, restored after creation and
// every reset, volatile ones dropped before every reset, all dropped at teardown.
#include <initializer_list>
#include <string>

#include "BubblePattern.h"
#include "LibraryState.h"
#include "Materials.h"
#include "Renderer.h"
#include "ShaderResources.h"

namespace lantern {
namespace {

constexpr UINT kSmallBufferVertices = 100;
constexpr DWORD kTransformedColouredFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kPositionUvFvf = D3DFVF_XYZ | D3DFVF_TEX1;
constexpr DWORD kPositionNormalUvFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr UINT kPatternSize = 128;
constexpr float kCursorBoxSize = 100.0f;

struct RenderState {
  D3DRENDERSTATETYPE state;
  DWORD value;
};
struct StageState {
  DWORD stage;
  D3DTEXTURESTAGESTATETYPE state;
  DWORD value;
};

void Apply(IDirect3DDevice8* device, std::initializer_list<RenderState> states) {
  for (const RenderState& s : states) device->SetRenderState(s.state, s.value);
}
void Apply(IDirect3DDevice8* device, std::initializer_list<StageState> states) {
  for (const StageState& s : states) device->SetTextureStageState(s.stage, s.state, s.value);
}

DWORD Filter() { return Textures().pointFiltering ? D3DTEXF_POINT : D3DTEXF_LINEAR; }

// Filters as set by the restore: point filtering switches mip filtering off too.
void ApplyFilters(IDirect3DDevice8* device, DWORD mipFilter) {
  Apply(device, {{0, D3DTSS_MINFILTER, Filter()}, {0, D3DTSS_MAGFILTER, Filter()}, {0, D3DTSS_MIPFILTER, mipFilter}});
}

void ApplyAlphaBlending(IDirect3DDevice8* device) {
  Apply(device, {{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                 {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}});
}

// No stencil, clip planes, vertex blending, edge antialiasing or fog; clipping on.
void ApplyPlainRasterStates(IDirect3DDevice8* device) {
  Apply(device, {{D3DRS_STENCILENABLE, FALSE},
                 {D3DRS_CLIPPING, TRUE},
                 {D3DRS_EDGEANTIALIAS, FALSE},
                 {D3DRS_CLIPPLANEENABLE, 0},
                 {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
                 {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE},
                 {D3DRS_FOGENABLE, FALSE}});
}

// Render states shared by both overlay blocks.
void ApplyOverlayStates(IDirect3DDevice8* device) {
  ApplyAlphaBlending(device);
  Apply(device, {{D3DRS_FILLMODE, D3DFILL_SOLID}, {D3DRS_CULLMODE, D3DCULL_NONE}, {D3DRS_ZENABLE, D3DZB_FALSE}});
  ApplyPlainRasterStates(device);
}

void ApplyStageTail(IDirect3DDevice8* device, DWORD mipFilter) {
  ApplyFilters(device, mipFilter);
  Apply(device, {{0, D3DTSS_TEXCOORDINDEX, 0},
                 {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
                 {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
                 {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE}});
}

template <typename Record>
HRESULT RecordBlock(IDirect3DDevice8* device, DWORD& token, Record record) {
  HRESULT hr = device->BeginStateBlock();
  if (FAILED(hr)) return hr;
  record(device);
  return device->EndStateBlock(&token);
}

void __stdcall FillBubblePattern(D3DXVECTOR4* out, D3DXVECTOR2* texCoord, D3DXVECTOR2*, LPVOID) {
  const Colour4 c = BubblePattern(texCoord->x, texCoord->y);
  *out = D3DXVECTOR4{c.r, c.g, c.b, c.a};
}

}  // namespace

HRESULT Renderer::CreateDeviceResources() {
  ambient_ = 0xFFFFFFFF;
  // Fonts make their device objects here once text drawing exists.
  return D3DXCreateBox(device_.Get(), kCursorBoxSize, kCursorBoxSize, kCursorBoxSize, cursorBox_.Put(), nullptr);
}

void Renderer::ApplyStageFilters() {
  ApplyFilters(device_.Get(), Textures().pointFiltering ? D3DTEXF_NONE : D3DTEXF_LINEAR);
}

HRESULT Renderer::RestoreDeviceResources() {
  IDirect3DDevice8* device = device_.Get();
  device->SetMaterial(&materials::kWhite);
  Apply(device, {{0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
                 {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE}});
  ApplyStageFilters();

  Apply(device, {{D3DRS_DITHERENABLE, FALSE},
                 {D3DRS_SPECULARENABLE, FALSE},
                 {D3DRS_ZENABLE, D3DZB_TRUE},
                 {D3DRS_NORMALIZENORMALS, TRUE},
                 {D3DRS_LOCALVIEWER, TRUE},
                 {D3DRS_AMBIENT, ambient_},
                 {D3DRS_CULLMODE, D3DCULL_CW}});

  const D3DXMATRIX identity = d3dx::MatrixIdentity();
  device->SetTransform(D3DTS_WORLD, AsD3DMatrix(&identity));
  ApplyView();
  ApplyProjection();

  device->SetLight(0, &light_);
  device->LightEnable(0, TRUE);
  lightOn_ = true;
  device->SetRenderState(D3DRS_LIGHTING, TRUE);

  HRESULT hr = CreateDynamicBuffers();
  if (SUCCEEDED(hr)) hr = RecordStateBlocks();
  if (SUCCEEDED(hr)) hr = CreateVertexShaders();
  return hr;
}

HRESULT Renderer::CreateDynamicBuffers() {
  IDirect3DDevice8* device = device_.Get();
  struct Buffer {
    DynamicVertexBuffer& target;
    UINT vertices;
    UINT stride;
    DWORD fvf;
  };
  const Buffer buffers[] = {
      {buffers_.transformedColoured, kSmallBufferVertices, 28, kTransformedColouredFvf},
      {buffers_.smallPositionUv, kSmallBufferVertices, 20, kPositionUvFvf},
      {buffers_.positionUv, record_.PosTexBufferVertices, 20, kPositionUvFvf},
      {buffers_.positionNormalUv, record_.LitBufferVertices, 32, kPositionNormalUvFvf},
  };
  for (const Buffer& b : buffers) {
    const HRESULT hr = b.target.Create(device, b.vertices, b.stride, b.fvf);
    if (FAILED(hr)) return hr;
  }
  return D3D_OK;
}

HRESULT Renderer::RecordStateBlocks() {
  IDirect3DDevice8* device = device_.Get();
  HRESULT hr = RecordBlock(device, stateBlocks_.overlayAlphaTested, [](IDirect3DDevice8* d) {
    ApplyOverlayStates(d);
    Apply(d, {{0, D3DTSS_COLORARG1, D3DTA_TEXTURE}, {0, D3DTSS_COLOROP, D3DTOP_SELECTARG1},
              {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1}, {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}});
    Apply(d, {{D3DRS_ALPHATESTENABLE, TRUE}, {D3DRS_ALPHAREF, 255}, {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL}});
    ApplyStageTail(d, D3DTEXF_NONE);
  });
  if (FAILED(hr)) return hr;

  hr = RecordBlock(device, stateBlocks_.overlayVertexColour, [](IDirect3DDevice8* d) {
    ApplyOverlayStates(d);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    Apply(d, {{0, D3DTSS_COLORARG1, D3DTA_DIFFUSE}, {0, D3DTSS_COLOROP, D3DTOP_SELECTARG1},
              {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1}});
    ApplyStageTail(d, D3DTEXF_NONE);
  });
  if (FAILED(hr)) return hr;

  return RecordBlock(device, stateBlocks_.blendedGeometry, [](IDirect3DDevice8* d) {
    d->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    ApplyAlphaBlending(d);
    Apply(d, {{D3DRS_ALPHATESTENABLE, FALSE},
              {D3DRS_FILLMODE, D3DFILL_SOLID},
              {D3DRS_ZENABLE, D3DZB_TRUE},
              {D3DRS_ZWRITEENABLE, TRUE},
              {D3DRS_DITHERENABLE, TRUE},
              {D3DRS_SPECULARENABLE, FALSE}});
    ApplyPlainRasterStates(d);
    Apply(d, {{0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
              {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
              {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}});
    ApplyStageTail(d, Textures().pointFiltering ? D3DTEXF_NONE : D3DTEXF_LINEAR);
  });
}

HRESULT Renderer::CreateVertexShaders() {
  static const DWORD kDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                       D3DVSD_REG(3, D3DVSDT_FLOAT3), D3DVSD_REG(7, D3DVSDT_FLOAT2), D3DVSD_END()};
  ComRef<ID3DXBuffer> code;
  ComRef<ID3DXBuffer> errors;
  HRESULT hr = D3DXAssembleShaderFromResource(LibraryModule(), MAKEINTRESOURCEA(kEnvMapShaderResource), 0, nullptr,
                                              code.Put(), errors.Put());
  if (FAILED(hr)) return hr;
  hr = device_->CreateVertexShader(kDeclaration, static_cast<const DWORD*>(code->GetBufferPointer()),
                                   &shaders_.envMap, 0);
  if (FAILED(hr)) return hr;

  hr = D3DXAssembleShaderFromResource(LibraryModule(), MAKEINTRESOURCEA(kFurShaderResource), 0, nullptr, code.Put(),
                                      errors.Put());
  if (FAILED(hr)) {
    std::string text = errors ? std::string(static_cast<const char*>(errors->GetBufferPointer()),
                                            errors->GetBufferSize())
                              : std::string();
    text = text.c_str();  // the error buffer may carry its terminator
    MessageBoxA(nullptr, text.c_str(), "CarpetFurShader", MB_OK | MB_ICONERROR);
    return hr;
  }
  return device_->CreateVertexShader(kDeclaration, static_cast<const DWORD*>(code->GetBufferPointer()), &shaders_.fur,
                                     0);
}

void Renderer::CreatePatternTexture() {
  IDirect3DTexture8* texture = nullptr;
  if (FAILED(D3DXCreateTexture(device_.Get(), kPatternSize, kPatternSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                               &texture))) {
    return;
  }
  pattern_.Reset(texture);
  try {
    D3DXFillTexture(texture, FillBubblePattern, nullptr);
  } catch (...) {
    // A failed fill leaves the pattern blank; the bubbles then draw without it.
  }
}

void Renderer::ReleaseVolatileResources() {
  buffers_ = DynamicBuffers{};
  if (device_) {
    for (DWORD* token : {&stateBlocks_.overlayAlphaTested, &stateBlocks_.overlayVertexColour,
                         &stateBlocks_.blendedGeometry}) {
      if (*token) device_->DeleteStateBlock(*token);
      *token = 0;
    }
    for (DWORD* shader : {&shaders_.envMap, &shaders_.fur}) {
      if (*shader) device_->DeleteVertexShader(*shader);
      *shader = 0;
    }
  }
  // Fonts, the environment-map renderer and the surface-mesh cache drop their volatile objects here
  // once they exist.
}

void Renderer::ReleaseDeviceResources() {
  ReleaseVolatileResources();
  cursorBox_.Reset();
  pattern_.Reset();
  green_.Reset();
  red_.Reset();
}

}  // namespace lantern
