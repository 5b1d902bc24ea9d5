// Lantern demo host: plays the client for a few seconds and prints what the renderer answers. It links
// Lantern.dll by name, opens a window and fills the init record as the renderer tests do, checks
// support, starts the renderer with a printing trace callback, resizes, sets a camera over a small
// room and asks where things land and which furniture is in view. Exit code 0 when every answer is the
// one a working renderer gives.
#include <windows.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "TestClient.h"
#include "lantern/Lantern.h"

namespace {

constexpr int kStartWidth = 640;
constexpr int kStartHeight = 480;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

int g_failures = 0;
bool g_deviceTraced = false;

void Say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fflush(stdout);
}

void Expect(bool good, const char* what) {
  if (!good) {
    ++g_failures;
    Say("  UNEXPECTED: %s\n", what);
  }
}

void __stdcall PrintTrace(const char* text) {
  if (!text) return;
  if (std::strncmp(text, "I DX8 Device: ", 14) == 0) g_deviceTraced = true;
  std::string line(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  Say("  trace: %s\n", line.c_str());
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

void ResizeClientArea(HWND window, int width, int height) {
  RECT rect{0, 0, width, height};
  AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
  SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER);
  PumpMessages();
}

const char* SupportText(std::int32_t answer) {
  switch (answer) {
    case lantern::kSupported: return "supported";
    case lantern::kSupportedNamedCard: return "supported, a card known by name";
    case lantern::kUnsupported: return "not supported";
    default: return "unknown answer";
  }
}

void ShowProjection(const char* name, lantern::Vec3 point, const lantern::Vec3* wantWindow) {
  lantern::Vec3 window{};
  const std::int32_t ok = TransProject(&point, &window);
  Say("  %-28s (%7.1f, %6.1f, %7.1f) -> window (%6.1f, %6.1f) depth %.4f\n", name, point.x, point.y, point.z,
      window.x, window.y, window.z);
  Expect(ok == 1, "TransProject answers 1");
  if (wantWindow) {
    Expect(std::fabs(window.x - wantWindow->x) < 0.5f && std::fabs(window.y - wantWindow->y) < 0.5f,
           "the point looked at lands in the middle of the window");
  }
}

struct Furniture {
  const char* name;
  lantern::Box box;
  bool inView;
};

void ShowVisibility(const Furniture& item) {
  lantern::Box box = item.box;
  const bool visible = IsBBoxVisible(&box) == 1;
  Say("  %-28s box (%6.0f,%4.0f,%6.0f)-(%6.0f,%4.0f,%6.0f): %s\n", item.name, item.box.minX, item.box.minY,
      item.box.minZ, item.box.maxX, item.box.maxY, item.box.maxZ, visible ? "in view" : "not in view");
  Expect(visible == item.inView, item.inView ? "the box is in view" : "the box is out of view");
}

int Run() {
  Say("Lantern demo host\n");
  const std::int32_t support = CheckSupport();
  Say("CheckSupport() = %d (%s)\n", support, SupportText(support));
  Expect(support == lantern::kSupported || support == lantern::kSupportedNamedCard, "Direct3D 8 is usable");

  lantern::test::TestWindow window(kStartWidth, kStartHeight);
  if (!window.Handle()) {
    Say("could not open the host window\n");
    return 1;
  }
  Say("Window %dx%d opened\n", kStartWidth, kStartHeight);

  lantern::Rect32 sizeRect{-1, -1, -1, -1};
  lantern::InitRecord record = lantern::test::MakeRecord(window.Handle(), &sizeRect);
  record.Trace = PrintTrace;  // printed as it comes rather than collected

  Say("Init(window, trace callback):\n");
  const std::int32_t started = Init(&record);
  Say("Init() = %d\n", started);
  Expect(started == 1, "Init starts the renderer");
  Expect(g_deviceTraced, "Init traces the device it made");
  if (started != 1) return 1;

  ResizeClientArea(window.Handle(), kWidth, kHeight);
  const std::int32_t resized = SetSize(kWidth, kHeight);
  Say("Window enlarged; SetSize(%d, %d) = %d, size rectangle (%d, %d, %d, %d)\n", kWidth, kHeight, resized,
      sizeRect.left, sizeRect.top, sizeRect.right, sizeRect.bottom);
  Expect(resized == 1, "SetSize answers 1");

  // A room 600 units wide around the origin, seen from the door, slightly from above.
  const lantern::Vec3 eye{0, 160, 450};
  const lantern::Vec3 at{0, 60, 0};
  Expect(SetView(&eye, &at, 0) == 1, "SetView answers 1");
  Expect(SetProjection(0.8f, lantern::kKeepFloat, 5.0f, 3000.0f) == 1, "SetProjection answers 1");
  float fov = 0, aspect = 0, zNear = 0, zFar = 0;
  GetProjection(&fov, &aspect, &zNear, &zFar);
  Say("Camera at (%.0f, %.0f, %.0f) looking at (%.0f, %.0f, %.0f); projection fov %.2f, aspect %.3f, near %.0f, "
      "far %.0f\n",
      eye.x, eye.y, eye.z, at.x, at.y, at.z, fov, aspect, zNear, zFar);

  Say("Where points of the room land (TransProject):\n");
  const lantern::Vec3 middle{kWidth / 2.0f, kHeight / 2.0f, 0};
  ShowProjection("the point looked at", at, &middle);
  ShowProjection("left corner of the floor", {-300, 0, -300}, nullptr);
  ShowProjection("right corner of the floor", {300, 0, -300}, nullptr);
  ShowProjection("top of the lamp", {150, 180, -100}, nullptr);

  Say("Which furniture is in view (IsBBoxVisible):\n");
  const Furniture room[] = {
      {"sofa in the middle", {-80, 0, -40, 80, 60, 40}, true},
      {"rug on the floor (flat)", {-150, 0, -150, 150, 0, 150}, true},
      {"lamp by the wall", {130, 0, -120, 170, 180, -80}, true},
      {"coat stand behind the camera", {-20, 0, 520, 20, 170, 560}, false},
      {"cupboard in the next room", {-2400, 0, -100, -2200, 200, 0}, false},
      {"tree beyond the far plane", {-50, 0, -4000, 50, 300, -3900}, false},
  };
  for (const Furniture& item : room) ShowVisibility(item);

  const std::int32_t exited = Exit();
  Say("Exit() = %d\n", exited);
  Expect(exited == 1, "Exit answers 1");

  Say("%s\n", g_failures == 0 ? "Lantern answered as expected" : "Lantern gave unexpected answers");
  return g_failures == 0 ? 0 : 1;
}

}  // namespace

int main() { return Run(); }
