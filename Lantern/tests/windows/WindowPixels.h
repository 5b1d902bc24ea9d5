// What reached a window, read back through GDI as 0x00RRGGBB.
#pragma once

#include <windows.h>

namespace lantern::test {

DWORD WindowPixel(HWND window, int x, int y);

// The picture may reach the window a little after Present returns (Direct3D finishes on its own
// thread): waits up to two seconds for the pixel to show `want` and returns what it showed last.
DWORD AwaitWindowPixel(HWND window, int x, int y, DWORD want);

}  // namespace lantern::test
