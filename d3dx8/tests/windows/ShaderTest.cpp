#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestDevice.h"

namespace {

using d3dx_test::ColourAt;
using d3dx_test::DeviceShader;
using d3dx_test::NearColour;
using d3dx_test::Ref;
using d3dx_test::Rgb;
using d3dx_test::TestDevice;

std::string Text(ID3DXBuffer* buffer) {
  if (!buffer) return "";
  return std::string(static_cast<const char*>(buffer->GetBufferPointer()));
}

// Stream 0 as the renderer lays it out: position in v0, normal in v3, texture coordinate in v7.
const DWORD kMeshDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(3, D3DVSDT_FLOAT3),
                                  D3DVSD_REG(7, D3DVSDT_FLOAT2), D3DVSD_END()};

struct MeshVertex {
  float x, y, z, nx, ny, nz, u, v;
};

// A square of side 1 around the origin at depth 0.5, facing up by its normals.
const MeshVertex kSquare[4] = {
    {-0.5f, -0.5f, 0.5f, 0, 1, 0, 0, 1},
    {-0.5f, 0.5f, 0.5f, 0, 1, 0, 0, 0},
    {0.5f, -0.5f, 0.5f, 0, 1, 0, 1, 1},
    {0.5f, 0.5f, 0.5f, 0, 1, 0, 1, 0},
};

void SetShadeFromDiffuse(IDirect3DDevice8* d) {
  d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
}

// Assembles one of this program's shader resources; the error text, empty on success.
std::string AssembleResource(int resource, Ref<ID3DXBuffer>& tokens) {
  Ref<ID3DXBuffer> errors;
  const HRESULT hr = D3DXAssembleShaderFromResource(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resource), 0, nullptr,
                                                    &tokens.p, &errors.p);
  if (SUCCEEDED(hr) && tokens.p) return "";
  return "resource " + std::to_string(resource) + ": " + (errors.p ? Text(errors.p) : "no error text");
}

const DWORD* Tokens(const Ref<ID3DXBuffer>& buffer) { return static_cast<const DWORD*>(buffer.p->GetBufferPointer()); }

std::vector<std::uint32_t> DrawSquare(TestDevice& device, DWORD shader) {
  IDirect3DDevice8* d = device.get();
  d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  d->BeginScene();
  d->SetVertexShader(shader);
  const HRESULT hr = d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, kSquare, sizeof(MeshVertex));
  d->EndScene();
  if (FAILED(hr)) return {};
  return device.ReadBackBuffer();
}

TEST(AssembleShaderFromResource, RendererShadersBecomeDeviceShaders) {
  TestDevice device;
  ASSERT_NE(device.get(), nullptr) << device.error();
  struct Case {
    LPCSTR resource;
    DWORD version;
  };
  const Case cases[] = {{MAKEINTRESOURCEA(102), 0xFFFE0100},
                        {MAKEINTRESOURCEA(104), 0xFFFE0100},
                        {MAKEINTRESOURCEA(106), 0xFFFE0101},
                        {"FURBYNAME", 0xFFFE0101}};
  for (const Case& c : cases) {
    Ref<ID3DXBuffer> shader, errors;
    ASSERT_EQ(D3DXAssembleShaderFromResource(GetModuleHandleA(nullptr), c.resource, 0, nullptr, &shader.p, &errors.p),
              D3D_OK)
        << Text(errors.p);
    EXPECT_EQ(errors.p, nullptr);
    ASSERT_NE(shader.p, nullptr);
    const auto* tokens = static_cast<const DWORD*>(shader.p->GetBufferPointer());
    const DWORD count = shader.p->GetBufferSize() / sizeof(DWORD);
    ASSERT_GE(count, 2u);
    EXPECT_EQ(tokens[0], c.version);
    EXPECT_EQ(tokens[count - 1], 0x0000FFFFu);
    EXPECT_EQ(DeviceShader(device.get(), kMeshDeclaration, tokens).result(), D3D_OK);
  }
}

TEST(AssembleShaderFromResource, ReportsTheFailingLine) {
  struct Case {
    LPCSTR resource;
    const char* error;
  };
  const Case cases[] = {{MAKEINTRESOURCEA(200), "line 4: unknown register \"q9\"\n"},
                        {MAKEINTRESOURCEA(999), "shader resource #999 not found\n"},
                        {"NOSUCHSHADER", "shader resource NOSUCHSHADER not found\n"}};
  for (const Case& c : cases) {
    Ref<ID3DXBuffer> shader, errors;
    EXPECT_EQ(D3DXAssembleShaderFromResource(GetModuleHandleA(nullptr), c.resource, 0, nullptr, &shader.p, &errors.p),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(shader.p, nullptr);
    EXPECT_EQ(Text(errors.p), c.error);
  }
  // Without an error buffer the failure is only the result.
  Ref<ID3DXBuffer> shader;
  EXPECT_EQ(D3DXAssembleShaderFromResource(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(200), 0, nullptr, &shader.p,
                                           nullptr),
            D3DXERR_INVALIDDATA);
}

TEST(FurShader, ShellColourAndHeightComeFromItsConstants) {
  TestDevice device;
  IDirect3DDevice8* d = device.get();
  ASSERT_NE(d, nullptr) << device.error();
  Ref<ID3DXBuffer> tokens;
  ASSERT_EQ(AssembleResource(106, tokens), "");
  const DeviceShader shader(d, kMeshDeclaration, Tokens(tokens));
  ASSERT_EQ(shader.result(), D3D_OK);
  SetShadeFromDiffuse(d);

  // World moves the square 0.25 to the right (sent transposed); view x projection is the identity,
  // so the shell, lifted by 0.25, covers x -0.25..0.75, y -0.25..0.75: columns 24..56, rows 8..40.
  const D3DXMATRIX world = d3dx::MatrixTranspose(d3dx::MatrixTranslation(0.25f, 0, 0));
  const D3DXMATRIX viewProjection = d3dx::MatrixIdentity();
  d->SetVertexShaderConstant(0, &world, 4);
  d->SetVertexShaderConstant(4, &viewProjection, 4);
  const float shell[4] = {0.25f, 0.9f, 1.0f, 0.0f};
  const float ambient[4] = {0.2f, 0.1f, 0.0f, 1.0f};
  const float diffuse[4] = {0.4f, 0.3f, 0.2f, 1.0f};
  d->SetVertexShaderConstant(9, shell, 1);
  d->SetVertexShaderConstant(10, ambient, 1);
  d->SetVertexShaderConstant(11, diffuse, 1);
  // The shader owns c0-c11 only; whatever the registers after them hold must not show.
  const float stray[4] = {0, 5, 0, 0};
  for (UINT reg = 12; reg < 16; ++reg) d->SetVertexShaderConstant(reg, stray, 1);

  // Drawn at alpha 0.9 over black.
  struct Case {
    const char* what;
    float light[4];
    Rgb colour;
  };
  const Case cases[] = {
      {"lit from above", {0, -1, 0, 1}, {138, 92, 46}},
      {"lit from below", {0, 1, 0, 1}, {46, 23, 0}},
      {"lit from the side", {1, 0, 0, 1}, {46, 23, 0}},
  };
  for (const Case& c : cases) {
    d->SetVertexShaderConstant(8, c.light, 1);
    const std::vector<std::uint32_t> pixels = DrawSquare(device, shader.handle());
    for (const auto [x, y] : {std::pair{40, 12}, std::pair{50, 36}, std::pair{26, 20}})
      EXPECT_TRUE(NearColour(pixels, x, y, c.colour)) << c.what << ": " << ColourAt(pixels, x, y);
    for (const auto [x, y] : {std::pair{20, 20}, std::pair{40, 44}, std::pair{58, 20}, std::pair{40, 5}})
      EXPECT_TRUE(NearColour(pixels, x, y, {0, 0, 0})) << c.what << ": " << ColourAt(pixels, x, y);
  }
}

TEST(LitAndEnvMapShaders, ShadeWithTheirConstants) {
  TestDevice device;
  IDirect3DDevice8* d = device.get();
  ASSERT_NE(d, nullptr) << device.error();
  SetShadeFromDiffuse(d);

  struct Constant {
    UINT reg;
    float value[4];
  };
  // The square faces up by its normals; every case maps it to the screen unchanged (c0-c3 identity),
  // columns and rows 16..48, drawn with its alpha over black.
  struct Case {
    const char* what;
    int resource;
    std::vector<Constant> constants;
    Rgb colour;
  };
  const Case cases[] = {
      {"lit, light from above", 102, {{5, {0.1f, 0.2f, 0.3f, 0.5f}}, {6, {0, 1, 0, 0}}, {7, {0.4f, 0.4f, 0.4f, 0.5f}}},
       {128, 153, 179}},
      {"lit, light from below", 102, {{5, {0.1f, 0.2f, 0.3f, 0.5f}}, {6, {0, -1, 0, 0}}, {7, {0.4f, 0.4f, 0.4f, 0.5f}}},
       {13, 26, 38}},
      {"environment map, white", 104, {{4, {0, 0, -5, 1}}, {15, {1, 1, 1, 1}}}, {255, 255, 255}},
  };
  const D3DXMATRIX identity = d3dx::MatrixIdentity();
  for (const Case& c : cases) {
    Ref<ID3DXBuffer> tokens;
    ASSERT_EQ(AssembleResource(c.resource, tokens), "");
    const DeviceShader shader(d, kMeshDeclaration, Tokens(tokens));
    ASSERT_EQ(shader.result(), D3D_OK) << c.what;
    d->SetVertexShaderConstant(0, &identity, 4);
    for (const Constant& k : c.constants) d->SetVertexShaderConstant(k.reg, k.value, 1);
    const std::vector<std::uint32_t> pixels = DrawSquare(device, shader.handle());
    EXPECT_TRUE(NearColour(pixels, 32, 32, c.colour)) << c.what << ": " << ColourAt(pixels, 32, 32);
    EXPECT_TRUE(NearColour(pixels, 20, 44, c.colour)) << c.what << ": " << ColourAt(pixels, 20, 44);
    EXPECT_TRUE(NearColour(pixels, 10, 32, {0, 0, 0})) << c.what << ": " << ColourAt(pixels, 10, 32);
  }
}

TEST(AssembleShader, DefinedConstantsReachTheShaderThroughTheDeclaration) {
  TestDevice device;
  IDirect3DDevice8* d = device.get();
  ASSERT_NE(d, nullptr) << device.error();
  const char source[] =
      "vs.1.1\n"
      "def c20, 0.2, 0.4, 0.6, 1.0 ; the colour\n"
      "mov oPos, v0\n"
      "mov oD0, c20\n";
  Ref<ID3DXBuffer> constants, tokens, errors;
  ASSERT_EQ(D3DXAssembleShader(source, sizeof source - 1, 0, &constants.p, &tokens.p, &errors.p), D3D_OK)
      << Text(errors.p);
  ASSERT_EQ(constants.p->GetBufferSize(), 5 * sizeof(DWORD));

  std::vector<DWORD> declaration{D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(3, D3DVSDT_FLOAT3),
                                 D3DVSD_REG(7, D3DVSDT_FLOAT2)};
  const auto* fragment = static_cast<const DWORD*>(constants.p->GetBufferPointer());
  declaration.insert(declaration.end(), fragment, fragment + 5);
  declaration.push_back(D3DVSD_END());
  const DeviceShader shader(d, declaration.data(), Tokens(tokens));
  ASSERT_EQ(shader.result(), D3D_OK);
  SetShadeFromDiffuse(d);
  const std::vector<std::uint32_t> pixels = DrawSquare(device, shader.handle());
  EXPECT_TRUE(NearColour(pixels, 32, 32, {51, 102, 153})) << ColourAt(pixels, 32, 32);
  EXPECT_TRUE(NearColour(pixels, 5, 5, {0, 0, 0})) << ColourAt(pixels, 5, 5);

  // Errors come back as text; nothing else is handed out.
  const char broken[] = "vs.1.1\nmov oPos, v0\nadd r0, c1, c2\n";
  Ref<ID3DXBuffer> noConstants, noTokens, message;
  EXPECT_EQ(D3DXAssembleShader(broken, sizeof broken - 1, 0, &noConstants.p, &noTokens.p, &message.p),
            D3DXERR_INVALIDDATA);
  EXPECT_EQ(noConstants.p, nullptr);
  EXPECT_EQ(noTokens.p, nullptr);
  EXPECT_EQ(Text(message.p), "line 3: only one constant register can be read per instruction\n");
  EXPECT_EQ(D3DXAssembleShader(nullptr, 5, 0, nullptr, &noTokens.p, nullptr), D3DERR_INVALIDCALL);
}

}  // namespace
