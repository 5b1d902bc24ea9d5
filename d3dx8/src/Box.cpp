// D3DXCreateBox.
#include <cstring>

#include "Buffer.h"
#include "BoxGeometry.h"
#include "ComPtr.h"
#include "MeshAdjacency.h"
#include "d3dx8/d3dx8.h"

HRESULT WINAPI D3DXCreateBox(LPDIRECT3DDEVICE8 device, FLOAT width, FLOAT height, FLOAT depth, LPD3DXMESH* mesh,
                             LPD3DXBUFFER* adjacency) {
  if (!device || !mesh) return D3DERR_INVALIDCALL;
  *mesh = nullptr;
  if (adjacency) *adjacency = nullptr;
  if (!(width >= 0.0f && height >= 0.0f && depth >= 0.0f)) return D3DERR_INVALIDCALL;

  const d3dx::BoxGeometry box = d3dx::MakeBox(width, height, depth);
  d3dx::ComPtr<ID3DXMesh> created;
  HRESULT hr = D3DXCreateMeshFVF(DWORD(box.indices.size() / 3), DWORD(box.vertices.size()), D3DXMESH_MANAGED,
                                 D3DFVF_XYZ | D3DFVF_NORMAL, device, created.Out());
  if (FAILED(hr)) return hr;

  BYTE* bytes = nullptr;
  hr = created->LockVertexBuffer(0, &bytes);
  if (FAILED(hr)) return hr;
  std::memcpy(bytes, box.vertices.data(), sizeof box.vertices);
  created->UnlockVertexBuffer();
  hr = created->LockIndexBuffer(0, &bytes);
  if (FAILED(hr)) return hr;
  std::memcpy(bytes, box.indices.data(), sizeof box.indices);
  created->UnlockIndexBuffer();

  if (adjacency) {
    // Sides meet at the box edges, so every face has three neighbours.
    std::vector<d3dx::Vector3> positions;
    for (const auto& v : box.vertices) positions.push_back(v.position);
    const std::vector<std::uint32_t> indices(box.indices.begin(), box.indices.end());
    const std::vector<std::uint32_t> faces = d3dx::FaceAdjacency(positions, indices, 0.0f);
    *adjacency = d3dx::NewBuffer(faces.data(), faces.size() * sizeof(faces[0]));
    if (!*adjacency) return E_OUTOFMEMORY;
  }
  *mesh = created.Detach();
  return D3D_OK;
}
