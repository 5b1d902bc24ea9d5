#include "Mesh.h"

#include <new>

#include "VertexFormat.h"

namespace d3dx {
namespace {

struct BufferPlacement {
  DWORD usage;
  D3DPOOL pool;
};

// Pool and usage of one of the two buffers from the mesh options, given that buffer's own bits.
BufferPlacement Placement(DWORD options, DWORD systemMem, DWORD managed, DWORD writeOnly, DWORD dynamic,
                          DWORD softwareProcessing) {
  BufferPlacement p{0, D3DPOOL_DEFAULT};
  if (options & systemMem) p.pool = D3DPOOL_SYSTEMMEM;
  else if (options & managed) p.pool = D3DPOOL_MANAGED;
  if (options & writeOnly) p.usage |= D3DUSAGE_WRITEONLY;
  if (options & dynamic) p.usage |= D3DUSAGE_DYNAMIC;
  if (options & softwareProcessing) p.usage |= D3DUSAGE_SOFTWAREPROCESSING;
  if (options & D3DXMESH_DONOTCLIP) p.usage |= D3DUSAGE_DONOTCLIP;
  if (options & D3DXMESH_POINTS) p.usage |= D3DUSAGE_POINTS;
  if (options & D3DXMESH_RTPATCHES) p.usage |= D3DUSAGE_RTPATCHES;
  if (options & D3DXMESH_NPATCHES) p.usage |= D3DUSAGE_NPATCHES;
  return p;
}

}  // namespace

HRESULT Mesh::Create(IDirect3DDevice8* device, DWORD faces, DWORD vertices, DWORD options, DWORD fvf,
                     ID3DXMesh** mesh) {
  if (!mesh) return D3DERR_INVALIDCALL;
  *mesh = nullptr;
  const unsigned stride = VertexSize(fvf);
  const bool wideIndices = (options & D3DXMESH_32BIT) != 0;
  if (!device || faces == 0 || vertices == 0 || stride == 0) return D3DERR_INVALIDCALL;
  if (!wideIndices && vertices > 0xFFFF) return D3DERR_INVALIDCALL;
  if (faces > 0x7FFFFFFF / 3 / (wideIndices ? 4 : 2) || vertices > 0x7FFFFFFF / stride) return D3DERR_INVALIDCALL;

  ComPtr<Mesh> created;
  try {
    created = ComPtr<Mesh>(new Mesh());
    created->attributes_.assign(faces, 0);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  const BufferPlacement vb = Placement(options, D3DXMESH_VB_SYSTEMMEM, D3DXMESH_VB_MANAGED, D3DXMESH_VB_WRITEONLY,
                                       D3DXMESH_VB_DYNAMIC, D3DXMESH_VB_SOFTWAREPROCESSING);
  const BufferPlacement ib = Placement(options, D3DXMESH_IB_SYSTEMMEM, D3DXMESH_IB_MANAGED, D3DXMESH_IB_WRITEONLY,
                                       D3DXMESH_IB_DYNAMIC, D3DXMESH_IB_SOFTWAREPROCESSING);
  HRESULT hr = device->CreateVertexBuffer(vertices * stride, vb.usage, fvf, vb.pool, created->vertexBuffer_.Out());
  if (FAILED(hr)) return hr;
  hr = device->CreateIndexBuffer(faces * 3 * (wideIndices ? 4 : 2), ib.usage,
                                 wideIndices ? D3DFMT_INDEX32 : D3DFMT_INDEX16, ib.pool, created->indexBuffer_.Out());
  if (FAILED(hr)) return hr;
  device->AddRef();
  created->device_ = ComPtr<IDirect3DDevice8>(device);
  created->faces_ = faces;
  created->vertices_ = vertices;
  created->options_ = options;
  created->fvf_ = fvf;
  created->stride_ = stride;
  *mesh = created.Detach();
  return D3D_OK;
}

HRESULT Mesh::DrawSubset(DWORD attribId) {
  HRESULT hr = device_->SetVertexShader(fvf_);
  if (SUCCEEDED(hr)) hr = device_->SetStreamSource(0, vertexBuffer_.Get(), stride_);
  if (SUCCEEDED(hr)) hr = device_->SetIndices(indexBuffer_.Get(), 0);
  // One draw per run of consecutive faces in the subset.
  for (DWORD first = 0; SUCCEEDED(hr) && first < faces_;) {
    if (attributes_[first] != attribId) {
      ++first;
      continue;
    }
    DWORD end = first;
    while (end < faces_ && attributes_[end] == attribId) ++end;
    hr = device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, vertices_, first * 3, end - first);
    first = end;
  }
  return hr;
}

HRESULT Mesh::GetDevice(LPDIRECT3DDEVICE8* device) {
  if (!device) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *device = device_.Get();
  return D3D_OK;
}

HRESULT Mesh::GetVertexBuffer(LPDIRECT3DVERTEXBUFFER8* vertexBuffer) {
  if (!vertexBuffer) return D3DERR_INVALIDCALL;
  vertexBuffer_->AddRef();
  *vertexBuffer = vertexBuffer_.Get();
  return D3D_OK;
}

HRESULT Mesh::GetIndexBuffer(LPDIRECT3DINDEXBUFFER8* indexBuffer) {
  if (!indexBuffer) return D3DERR_INVALIDCALL;
  indexBuffer_->AddRef();
  *indexBuffer = indexBuffer_.Get();
  return D3D_OK;
}

HRESULT Mesh::LockVertexBuffer(DWORD flags, BYTE** data) {
  if (!data) return D3DERR_INVALIDCALL;
  return vertexBuffer_->Lock(0, 0, data, flags);
}

HRESULT Mesh::UnlockVertexBuffer() { return vertexBuffer_->Unlock(); }

HRESULT Mesh::LockIndexBuffer(DWORD flags, BYTE** data) {
  if (!data) return D3DERR_INVALIDCALL;
  return indexBuffer_->Lock(0, 0, data, flags);
}

HRESULT Mesh::UnlockIndexBuffer() { return indexBuffer_->Unlock(); }

HRESULT Mesh::LockAttributeBuffer(DWORD, DWORD** data) {
  if (!data) return D3DERR_INVALIDCALL;
  *data = attributes_.data();
  return D3D_OK;
}

HRESULT Mesh::UnlockAttributeBuffer() { return D3D_OK; }

}  // namespace d3dx

HRESULT WINAPI D3DXCreateMeshFVF(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf,
                                 LPDIRECT3DDEVICE8 device, LPD3DXMESH* mesh) {
  return d3dx::Mesh::Create(device, numFaces, numVertices, options, fvf, mesh);
}
