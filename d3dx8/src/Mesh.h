// The library's mesh: vertex and index buffers on the device, attributes in system memory.
#pragma once

#include <vector>

#include "ComPtr.h"
#include "RefCounted.h"
#include "d3dx8/d3dx8.h"

namespace d3dx {

class Mesh final : public RefCounted<ID3DXMesh> {
 public:
  static HRESULT Create(IDirect3DDevice8* device, DWORD faces, DWORD vertices, DWORD options, DWORD fvf,
                        ID3DXMesh** mesh);

  HRESULT STDMETHODCALLTYPE DrawSubset(DWORD attribId) override;
  DWORD STDMETHODCALLTYPE GetNumFaces() override { return faces_; }
  DWORD STDMETHODCALLTYPE GetNumVertices() override { return vertices_; }
  DWORD STDMETHODCALLTYPE GetFVF() override { return fvf_; }
  DWORD STDMETHODCALLTYPE GetOptions() override { return options_; }
  HRESULT STDMETHODCALLTYPE GetDevice(LPDIRECT3DDEVICE8* device) override;
  HRESULT STDMETHODCALLTYPE GetVertexBuffer(LPDIRECT3DVERTEXBUFFER8* vertexBuffer) override;
  HRESULT STDMETHODCALLTYPE GetIndexBuffer(LPDIRECT3DINDEXBUFFER8* indexBuffer) override;
  HRESULT STDMETHODCALLTYPE LockVertexBuffer(DWORD flags, BYTE** data) override;
  HRESULT STDMETHODCALLTYPE UnlockVertexBuffer() override;
  HRESULT STDMETHODCALLTYPE LockIndexBuffer(DWORD flags, BYTE** data) override;
  HRESULT STDMETHODCALLTYPE UnlockIndexBuffer() override;
  HRESULT STDMETHODCALLTYPE LockAttributeBuffer(DWORD flags, DWORD** data) override;
  HRESULT STDMETHODCALLTYPE UnlockAttributeBuffer() override;

 private:
  Mesh() = default;

  ComPtr<IDirect3DDevice8> device_;
  ComPtr<IDirect3DVertexBuffer8> vertexBuffer_;
  ComPtr<IDirect3DIndexBuffer8> indexBuffer_;
  std::vector<DWORD> attributes_;
  DWORD faces_ = 0, vertices_ = 0, options_ = 0, fvf_ = 0, stride_ = 0;
};

}  // namespace d3dx
