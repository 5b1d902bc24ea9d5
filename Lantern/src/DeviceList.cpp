#include "DeviceList.h"

#include "DeviceChoice.h"
#include "DisplayModes.h"
#include "Results.h"

namespace lantern {
namespace {

constexpr DWORD kHardwareTransformAndLight = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
constexpr DWORD kPureDeviceCap = D3DDEVCAPS_PUREDEVICE;
constexpr DWORD kCanRenderWindowed = D3DCAPS2_CANRENDERWINDOWED;

struct FormatChoice {
  D3DFORMAT format;
  DWORD behaviour;
  D3DFORMAT depthFormat;
};

// Behaviour flags to try for this device, best first; software only when nothing else passes.
DWORD ChooseBehaviour(const D3DCAPS8& caps) {
  if (caps.DevCaps & kHardwareTransformAndLight) {
    if ((caps.DevCaps & kPureDeviceCap) &&
        AcceptDeviceCaps(caps, behaviour::kHardwareVertexProcessing | behaviour::kPureDevice) == 0) {
      return behaviour::kHardwareVertexProcessing | behaviour::kPureDevice;
    }
    for (DWORD b : {behaviour::kHardwareVertexProcessing, behaviour::kMixedVertexProcessing}) {
      if (AcceptDeviceCaps(caps, b) == 0) return b;
    }
  }
  if (AcceptDeviceCaps(caps, behaviour::kSoftwareVertexProcessing) == 0) return behaviour::kSoftwareVertexProcessing;
  return 0;
}

}  // namespace

HRESULT AcceptDeviceCaps(const D3DCAPS8& caps, DWORD behaviourFlags) {
  const bool hardwareVertices =
      (behaviourFlags & (behaviour::kHardwareVertexProcessing | behaviour::kMixedVertexProcessing)) != 0;
  if (hardwareVertices && ((caps.VertexShaderVersion >> 8) & 0xFF) < 1) return result::kCapsRefused;
  if (caps.MaxTextureBlendStages < 2) return result::kCapsRefused;
  if (!(caps.SrcBlendCaps & D3DPBLENDCAPS_SRCALPHA) || !(caps.SrcBlendCaps & D3DPBLENDCAPS_ZERO)) {
    return result::kCapsRefused;
  }
  if (!(caps.DestBlendCaps & D3DPBLENDCAPS_INVSRCALPHA) || !(caps.DestBlendCaps & D3DPBLENDCAPS_ONE)) {
    return result::kCapsRefused;
  }
  return 0;
}

D3DFORMAT PickDepthFormat(IDirect3D8* d3d, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                          const DepthRequirements& depth) {
  for (std::uint32_t candidate : DepthFormatCandidates(depth.minDepthBits, depth.minStencilBits)) {
    const auto format = static_cast<D3DFORMAT>(candidate);
    if (FAILED(d3d->CheckDeviceFormat(adapter, type, adapterFormat, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                      format))) {
      continue;
    }
    if (FAILED(d3d->CheckDepthStencilMatch(adapter, type, adapterFormat, adapterFormat, format))) continue;
    return format;
  }
  return D3DFMT_UNKNOWN;
}

void DeviceList::Clear() {
  adapters_.clear();
  chosen_ = 0;
  lastUnkept_ = {};
}

const char* DeviceList::ChosenDescription() const {
  return adapters_.empty() ? lastUnkept_.Description : ChosenAdapter().identifier.Description;
}

HRESULT DeviceList::Enumerate(IDirect3D8* d3d, const DepthRequirements& depth) {
  const UINT adapterCount = d3d->GetAdapterCount();
  for (UINT ordinal = 0; ordinal < adapterCount && adapters_.size() < kMaxAdapters; ++ordinal) {
    AdapterRecord adapter;
    adapter.ordinal = ordinal;
    d3d->GetAdapterIdentifier(ordinal, D3DENUM_NO_WHQL_LEVEL, &adapter.identifier);
    d3d->GetAdapterDisplayMode(ordinal, &adapter.desktop);

    ModeCollector collector(adapter.desktop.Format);
    const UINT modeCount = d3d->GetAdapterModeCount(ordinal);
    for (UINT i = 0; i < modeCount; ++i) {
      D3DDISPLAYMODE mode{};
      if (SUCCEEDED(d3d->EnumAdapterModes(ordinal, i, &mode))) collector.Offer({mode.Width, mode.Height, mode.Format});
    }
    const std::vector<DisplayMode> modes = collector.SortedModes();

    DeviceRecord device;
    d3d->GetDeviceCaps(ordinal, D3DDEVTYPE_HAL, &device.caps);
    const bool deviceRendersWindowed = (device.caps.Caps2 & kCanRenderWindowed) != 0;

    std::vector<FormatChoice> accepted;
    bool desktopFormatPassed = false;
    const auto& formats = collector.Formats();
    for (std::size_t i = 0; i < formats.size(); ++i) {
      const auto format = static_cast<D3DFORMAT>(formats[i]);
      if (FAILED(d3d->CheckDeviceType(ordinal, D3DDEVTYPE_HAL, format, format, FALSE))) continue;
      const DWORD behaviourFlags = ChooseBehaviour(device.caps);
      if (behaviourFlags == 0) continue;
      D3DFORMAT depthFormat = D3DFMT_UNKNOWN;
      if (depth.useDepthBuffer) {
        depthFormat = PickDepthFormat(d3d, ordinal, D3DDEVTYPE_HAL, format, depth);
        if (depthFormat == D3DFMT_UNKNOWN) continue;
      }
      accepted.push_back({format, behaviourFlags, depthFormat});
      if (i == 0) desktopFormatPassed = true;
    }

    std::vector<DisplayMode> listed;
    for (const DisplayMode& mode : modes) {
      for (const FormatChoice& choice : accepted) {
        if (choice.format != static_cast<D3DFORMAT>(mode.format) || device.modes.size() == kMaxModesPerDevice) continue;
        device.modes.push_back({mode.width, mode.height, choice.format, choice.behaviour, choice.depthFormat});
        listed.push_back(mode);
      }
    }
    device.currentMode = CurrentModeIndex(listed);
    if (desktopFormatPassed && deviceRendersWindowed) device.canRenderWindowed = device.windowed = true;
    if (device.modes.empty()) {
      lastUnkept_ = adapter.identifier;
      continue;
    }
    adapter.devices.push_back(std::move(device));
    adapters_.push_back(std::move(adapter));
  }

  if (adapters_.empty()) return result::kNoUsableDevice;
  for (std::size_t a = 0; a < adapters_.size(); ++a) {
    for (std::size_t d = 0; d < adapters_[a].devices.size(); ++d) {
      if (adapters_[a].devices[d].windowed) {
        chosen_ = a;
        adapters_[a].currentDevice = d;
        return 0;
      }
    }
  }
  return result::kNoWindowedDevice;
}

}  // namespace lantern
