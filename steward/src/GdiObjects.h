#pragma once
// Owners of GDI objects and memory device contexts.
#include <winsock2.h>
#include <windows.h>

namespace steward {

template <typename T>
class GdiObject {
 public:
  explicit GdiObject(T h = nullptr) : h_(h) {}
  ~GdiObject() { Reset(); }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  T get() const { return h_; }
  T release() {
    T h = h_;
    h_ = nullptr;
    return h;
  }
  void Reset(T h = nullptr) {
    if (h_) DeleteObject(h_);
    h_ = h;
  }

 private:
  T h_;
};

// A memory DC with one bitmap selected into it for its whole life.
class MemoryCanvas {
 public:
  MemoryCanvas() = default;
  ~MemoryCanvas() { Reset(); }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;
  bool Attach(HBITMAP bitmap) {
    Reset();
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) {
      DeleteObject(bitmap);
      return false;
    }
    bitmap_ = bitmap;
    old_ = SelectObject(dc_, bitmap_);
    return true;
  }
  void Reset() {
    if (dc_) {
      SelectObject(dc_, old_);
      DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
  }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace steward
