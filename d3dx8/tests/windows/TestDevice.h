// A real Direct3D 8 device on a small window of its own, and the back buffer read back before Present.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3dx8/d3dx8.h"

namespace d3dx_test {

constexpr UINT kSize = 64;

class TestDevice {
 public:
  TestDevice();
  TestDevice(const TestDevice&) = delete;
  TestDevice& operator=(const TestDevice&) = delete;
  ~TestDevice();

  // Null when the device could not be made; the reason is in error().
  IDirect3DDevice8* get() const { return device_; }
  const char* error() const { return error_; }

  // The back buffer as 0xAARRGGBB, row by row (kSize x kSize); empty when it cannot be read.
  std::vector<std::uint32_t> ReadBackBuffer() const;

 private:
  HWND window_ = nullptr;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  const char* error_ = "";
};

struct Rgb {
  int r, g, b;
};

// The colour at (x, y) is within `tolerance` of `expected` in every channel.
bool NearColour(const std::vector<std::uint32_t>& pixels, int x, int y, Rgb expected, int tolerance = 2);
// Text of the colour at (x, y) for failure messages.
std::string ColourAt(const std::vector<std::uint32_t>& pixels, int x, int y);

}  // namespace d3dx_test
