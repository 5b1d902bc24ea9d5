#include "TestClient.h"

#include <algorithm>

namespace lantern::test {
namespace {

constexpr char kWindowClass[] = "LanternTestClient";

std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}

void __stdcall CollectTrace(const char* text) { Lines().emplace_back(text); }
std::uint32_t __stdcall NoTexture(std::uint32_t, std::uint32_t*, std::int32_t) { return 0; }
std::int32_t __stdcall NoPoints(std::uint32_t) { return 0; }
std::int32_t __stdcall NoPoint(std::uint32_t, std::int32_t, Vec3*) { return 0; }
std::uint32_t __stdcall NoFlags(std::uint32_t) { return 0; }
std::int32_t __stdcall NoMesh(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t*, void*) { return 0; }
std::int32_t __stdcall NoPartValue(std::uint32_t, float*) { return 0; }

ATOM RegisterTestClass() {
  static const ATOM atom = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    return RegisterClassA(&wc);
  }();
  return atom;
}

}  // namespace

TestWindow::TestWindow(int clientWidth, int clientHeight) {
  RegisterTestClass();
  RECT rect{0, 0, clientWidth, clientHeight};
  AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
  hwnd_ = CreateWindowA(kWindowClass, "Lantern test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, rect.right - rect.left,
                        rect.bottom - rect.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

TestWindow::~TestWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
}

const std::vector<std::string>& TraceLines() { return Lines(); }
void ClearTrace() { Lines().clear(); }
bool Traced(const std::string& line) { return std::find(Lines().begin(), Lines().end(), line) != Lines().end(); }

InitRecord MakeRecord(HWND window, Rect32* sizeRect) {
  InitRecord record{};
  record.Window = window;
  record.PosTexBufferVertices = 1000;
  record.LitBufferVertices = 1000;
  record.ResolveTexture = NoTexture;
  record.SizeRect = sizeRect;
  record.Trace = CollectTrace;
  record.SidePointCount = NoPoints;
  record.SidePoint = NoPoint;
  record.SideFlags = NoFlags;
  record.MeshQuery = NoMesh;
  record.PartQuery = NoPartValue;
  return record;
}

}  // namespace lantern::test
