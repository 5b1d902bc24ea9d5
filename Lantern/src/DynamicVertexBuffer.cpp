#include "DynamicVertexBuffer.h"

#include <limits>

namespace lantern {

HRESULT DynamicVertexBuffer::Create(IDirect3DDevice8* device, UINT vertices, UINT stride, DWORD fvf) {
  buffer_.Reset();
  ring_ = VertexRing(0);
  stride_ = stride;
  if (vertices == 0) return D3D_OK;
  // A count whose byte size does not fit 32 bits would wrap round to a small buffer.
  if (vertices > std::numeric_limits<UINT>::max() / stride) return E_INVALIDARG;
  const HRESULT hr = device->CreateVertexBuffer(vertices * stride, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, fvf,
                                                D3DPOOL_DEFAULT, buffer_.Put());
  if (SUCCEEDED(hr)) ring_ = VertexRing(vertices);
  return hr;
}

HRESULT DynamicVertexBuffer::Lock(UINT n, LockedVertices& locked) {
  locked.Unlock();
  const auto range = ring_.Plan(n);
  if (!buffer_ || !range) return D3DERR_INVALIDCALL;
  BYTE* bytes = nullptr;
  const HRESULT hr = buffer_->Lock(range->start * stride_, range->count * stride_, &bytes, range->lockFlags);
  if (FAILED(hr)) return hr;
  ring_.Commit(*range);
  buffer_->AddRef();
  locked.buffer_.Reset(buffer_.Get());
  locked.data_ = bytes;
  locked.first_ = range->start;
  return hr;
}

}  // namespace lantern
