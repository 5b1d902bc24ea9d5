#include "WindowPixels.h"

namespace lantern::test {

DWORD WindowPixel(HWND window, int x, int y) {
  HDC windowDc = GetDC(window);
  HDC memoryDc = CreateCompatibleDC(windowDc);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 1;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memoryDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memoryDc, bitmap);
  BitBlt(memoryDc, 0, 0, 1, 1, windowDc, x, y, SRCCOPY);
  GdiFlush();
  const DWORD pixel = *static_cast<const DWORD*>(bits) & 0x00FFFFFF;
  SelectObject(memoryDc, old);
  DeleteObject(bitmap);
  DeleteDC(memoryDc);
  ReleaseDC(window, windowDc);
  return pixel;
}

DWORD AwaitWindowPixel(HWND window, int x, int y, DWORD want) {
  DWORD pixel = WindowPixel(window, x, y);
  for (int i = 0; i < 100 && pixel != want; ++i) {
    Sleep(20);
    pixel = WindowPixel(window, x, y);
  }
  return pixel;
}

}  // namespace lantern::test
