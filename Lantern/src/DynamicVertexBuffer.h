// A dynamic vertex buffer that per-frame geometry streams through as a ring (see VertexRing).
#pragma once

#include <windows.h>

#include <d3d8.h>

#include "ComRef.h"
#include "VertexRing.h"

namespace lantern {

class DynamicVertexBuffer {
 public:
  // DYNAMIC | WRITEONLY in the default pool; no vertices means no buffer.
  HRESULT Create(IDirect3DDevice8* device, UINT vertices, UINT stride, DWORD fvf);

  IDirect3DVertexBuffer8* Get() const { return buffer_.Get(); }
  UINT Stride() const { return stride_; }
  const VertexRing& Ring() const { return ring_; }

  void MarkRestart() { ring_.MarkRestart(); }
  // Locks exactly n vertices; *first receives the index of the first. Unlock before drawing.
  HRESULT Lock(UINT n, void** data, UINT* first);
  HRESULT Unlock() { return buffer_ ? buffer_->Unlock() : D3DERR_INVALIDCALL; }

 private:
  ComRef<IDirect3DVertexBuffer8> buffer_;
  VertexRing ring_;
  UINT stride_ = 0;
};

}  // namespace lantern
