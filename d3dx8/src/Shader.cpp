// D3DXAssembleShader and D3DXAssembleShaderFromResource.
#include <string>
#include <string_view>

#include "Buffer.h"
#include "ComPtr.h"
#include "d3dx8/ShaderAssembler.h"
#include "d3dx8/d3dx8.h"

namespace {

// Hands the error text out as a zero-terminated string.
HRESULT Fail(const std::string& text, LPD3DXBUFFER* errors) {
  if (errors) *errors = d3dx::NewBuffer(text.c_str(), text.size() + 1);
  return D3DXERR_INVALIDDATA;
}

std::string ResourceName(LPCSTR resource) {
  if (IS_INTRESOURCE(resource)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(resource));
  return resource;
}

}  // namespace

HRESULT WINAPI D3DXAssembleShader(LPCVOID source, UINT sourceLength, DWORD, LPD3DXBUFFER* constants,
                                  LPD3DXBUFFER* shader, LPD3DXBUFFER* errors) {
  if (constants) *constants = nullptr;
  if (shader) *shader = nullptr;
  if (errors) *errors = nullptr;
  if (!source && sourceLength) return D3DERR_INVALIDCALL;

  const d3dx::AssembledShader assembled =
      d3dx::AssembleVertexShader(std::string_view(static_cast<const char*>(source), sourceLength));
  if (!assembled.ok()) return Fail(assembled.errors, errors);

  d3dx::ComPtr<ID3DXBuffer> tokens, declaration;
  if (shader) {
    tokens = d3dx::ComPtr<ID3DXBuffer>(
        d3dx::NewBuffer(assembled.tokens.data(), assembled.tokens.size() * sizeof(assembled.tokens[0])));
    if (!tokens) return E_OUTOFMEMORY;
  }
  if (constants) {
    declaration = d3dx::ComPtr<ID3DXBuffer>(
        d3dx::NewBuffer(assembled.constants.data(), assembled.constants.size() * sizeof(assembled.constants[0])));
    if (!declaration) return E_OUTOFMEMORY;
  }
  if (shader) *shader = tokens.Detach();
  if (constants) *constants = declaration.Detach();
  return D3D_OK;
}

HRESULT WINAPI D3DXAssembleShaderFromResource(HMODULE module, LPCSTR resource, DWORD flags, LPD3DXBUFFER* constants,
                                              LPD3DXBUFFER* shader, LPD3DXBUFFER* errors) {
  if (constants) *constants = nullptr;
  if (shader) *shader = nullptr;
  if (errors) *errors = nullptr;
  if (!resource) return D3DERR_INVALIDCALL;

  HRSRC found = FindResourceA(module, resource, MAKEINTRESOURCEA(10));  // RCDATA
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* text = loaded ? LockResource(loaded) : nullptr;
  if (!text) return Fail("shader resource " + ResourceName(resource) + " not found\n", errors);
  return D3DXAssembleShader(text, SizeofResource(module, found), flags, constants, shader, errors);
}
