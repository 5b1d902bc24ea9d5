// The library's own result codes beside the Direct3D ones.
#pragma once

#include <windows.h>

namespace lantern::result {

constexpr HRESULT kNoDirect3D = static_cast<HRESULT>(0x82000001);
constexpr HRESULT kNoUsableDevice = static_cast<HRESULT>(0x82000003);
constexpr HRESULT kNoWindowedDevice = static_cast<HRESULT>(0x82000004);
constexpr HRESULT kResizeFailed = static_cast<HRESULT>(0x8200000C);
constexpr HRESULT kCapsRefused = E_FAIL;

}  // namespace lantern::result
