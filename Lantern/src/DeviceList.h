// Adapters, their hardware device and its usable display modes, and the choice of the adapter and
// device that the renderer creates.
#pragma once

#include <windows.h>

#include <d3d8.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lantern {

struct DepthRequirements {
  bool useDepthBuffer = true;
  UINT minDepthBits = 16;
  UINT minStencilBits = 4;
};

struct ModeRecord {
  UINT width = 0;
  UINT height = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  DWORD behaviour = 0;
  D3DFORMAT depthFormat = D3DFMT_UNKNOWN;
};

struct DeviceRecord {
  D3DDEVTYPE type = D3DDEVTYPE_HAL;
  D3DCAPS8 caps{};
  const char* typeName = "HAL";
  bool canRenderWindowed = false;
  std::vector<ModeRecord> modes;
  std::size_t currentMode = 0;
  bool windowed = false;
  D3DMULTISAMPLE_TYPE multisample = D3DMULTISAMPLE_NONE;
};

struct AdapterRecord {
  UINT ordinal = 0;
  D3DADAPTER_IDENTIFIER8 identifier{};
  D3DDISPLAYMODE desktop{};
  std::vector<DeviceRecord> devices;
  std::size_t currentDevice = 0;
};

// 0 when the device may be created with these behaviour flags, else E_FAIL.
HRESULT AcceptDeviceCaps(const D3DCAPS8& caps, DWORD behaviour);

// First depth/stencil format meeting the requirements that the adapter accepts with this display
// format; D3DFMT_UNKNOWN when none.
D3DFORMAT PickDepthFormat(IDirect3D8* d3d, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                          const DepthRequirements& depth);

class DeviceList {
 public:
  static constexpr std::size_t kMaxAdapters = 10;
  static constexpr std::size_t kMaxModesPerDevice = 150;

  // Lists every adapter with a usable device and chooses the first one that renders windowed.
  // 0, or 0x82000003 (nothing usable), or 0x82000004 (nothing renders into a window).
  HRESULT Enumerate(IDirect3D8* d3d, const DepthRequirements& depth);
  void Clear();

  const std::vector<AdapterRecord>& Adapters() const { return adapters_; }
  std::size_t ChosenAdapterIndex() const { return chosen_; }
  const AdapterRecord& ChosenAdapter() const { return adapters_[chosen_]; }
  const DeviceRecord& ChosenDevice() const { return ChosenAdapter().devices[ChosenAdapter().currentDevice]; }
  const ModeRecord& ChosenMode() const { return ChosenDevice().modes[ChosenDevice().currentMode]; }
  // Description of the chosen adapter; when no adapter was kept, of the last one examined (its
  // record slot was never advanced past).
  const char* ChosenDescription() const;

 private:
  std::vector<AdapterRecord> adapters_;
  std::size_t chosen_ = 0;
  D3DADAPTER_IDENTIFIER8 lastUnkept_{};
};

}  // namespace lantern
