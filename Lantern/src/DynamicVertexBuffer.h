// A dynamic vertex buffer that per-frame geometry streams through as a ring (see VertexRing).
#pragma once

#include <windows.h>

#include <d3d8.h>

#include <utility>

#include "ComRef.h"
#include "VertexRing.h"

namespace lantern {

// One locked range of a dynamic buffer. It unlocks the buffer when it goes, so that no path (an
// early return, an exception) leaves the buffer locked; unlock it explicitly before drawing.
class LockedVertices {
 public:
  LockedVertices() = default;
  ~LockedVertices() { Unlock(); }
  LockedVertices(LockedVertices&&) noexcept = default;
  LockedVertices& operator=(LockedVertices&& other) noexcept {
    if (this != &other) {
      Unlock();
      buffer_ = std::move(other.buffer_);
      data_ = other.data_;
      first_ = other.first_;
    }
    return *this;
  }

  void* Data() const { return data_; }
  UINT First() const { return first_; }  // index of the first vertex, for drawing
  explicit operator bool() const { return static_cast<bool>(buffer_); }

  HRESULT Unlock() {
    data_ = nullptr;
    if (!buffer_) return D3D_OK;
    const HRESULT hr = buffer_->Unlock();
    buffer_.Reset();
    return hr;
  }

 private:
  friend class DynamicVertexBuffer;
  ComRef<IDirect3DVertexBuffer8> buffer_;
  void* data_ = nullptr;
  UINT first_ = 0;
};

class DynamicVertexBuffer {
 public:
  // DYNAMIC | WRITEONLY in the default pool; no vertices means no buffer.
  HRESULT Create(IDirect3DDevice8* device, UINT vertices, UINT stride, DWORD fvf);

  IDirect3DVertexBuffer8* Get() const { return buffer_.Get(); }
  UINT Stride() const { return stride_; }
  const VertexRing& Ring() const { return ring_; }

  void MarkRestart() { ring_.MarkRestart(); }
  // Locks exactly n vertices from the ring's position into `locked`.
  HRESULT Lock(UINT n, LockedVertices& locked);

 private:
  ComRef<IDirect3DVertexBuffer8> buffer_;
  VertexRing ring_;
  UINT stride_ = 0;
};

}  // namespace lantern
