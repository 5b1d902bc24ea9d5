// Replaces one method of a COM interface for every object of that class while alive, so that a
// test can see or change what the library gets back from Direct3D. Indices follow the order of
// the interface's declaration, IUnknown's three methods first.
#pragma once

#include <windows.h>

namespace lantern::test {

class VtableHook {
 public:
  VtableHook(void* object, int index, void* replacement)
      : slot_(*reinterpret_cast<void***>(object) + index), original_(*slot_) {
    Write(replacement);
  }
  ~VtableHook() { Write(original_); }
  VtableHook(const VtableHook&) = delete;
  VtableHook& operator=(const VtableHook&) = delete;

  template <typename F>
  F Original() const {
    return reinterpret_cast<F>(original_);
  }

 private:
  void Write(void* value) {
    DWORD protection = 0;
    VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &protection);
    *slot_ = value;
    VirtualProtect(slot_, sizeof *slot_, protection, &protection);
    FlushInstructionCache(GetCurrentProcess(), slot_, sizeof *slot_);
  }

  void** slot_;
  void* original_;
};

// IDirect3DDevice8
constexpr int kTestCooperativeLevelSlot = 3;
constexpr int kResetSlot = 14;
constexpr int kSetLightSlot = 44;
// IDirect3DVertexBuffer8
constexpr int kVertexBufferLockSlot = 11;
constexpr int kVertexBufferUnlockSlot = 12;

}  // namespace lantern::test
