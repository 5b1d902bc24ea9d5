#include "Buffer.h"

#include <cstring>
#include <new>
#include <vector>

#include "RefCounted.h"

namespace d3dx {
namespace {

class Buffer final : public RefCounted<ID3DXBuffer> {
 public:
  explicit Buffer(std::size_t size) : bytes_(size) {}
  LPVOID STDMETHODCALLTYPE GetBufferPointer() override { return bytes_.data(); }
  DWORD STDMETHODCALLTYPE GetBufferSize() override { return DWORD(bytes_.size()); }

 private:
  std::vector<BYTE> bytes_;
};

}  // namespace

ID3DXBuffer* NewBuffer(const void* data, std::size_t size) {
  try {
    auto* buffer = new Buffer(size);
    if (data && size) std::memcpy(buffer->GetBufferPointer(), data, size);
    return buffer;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace d3dx

HRESULT WINAPI D3DXCreateBuffer(DWORD numBytes, LPD3DXBUFFER* buffer) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = d3dx::NewBuffer(nullptr, numBytes);
  return *buffer ? D3D_OK : E_OUTOFMEMORY;
}
