// Start-up with a fur shader that does not assemble: the assembler's message is shown in a box
// captioned "CarpetFurShader" and no device is left behind.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "LibraryState.h"
#include "Renderer.h"
#include "TestClient.h"

namespace lantern::test {
namespace {

BOOL CALLBACK CollectText(HWND child, LPARAM out) {
  char text[512] = {};
  GetWindowTextA(child, text, sizeof text);
  *reinterpret_cast<std::string*>(out) += text;
  return TRUE;
}

// Waits for the message box on another thread, reads it and presses its button.
class MessageBoxAnswerer {
 public:
  explicit MessageBoxAnswerer(const char* caption)
      : thread_([this, caption] {
          for (int i = 0; i < 1000 && !stop_; ++i) {
            if (HWND box = FindWindowA("#32770", caption)) {
              EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(&text_));
              PostMessageA(box, WM_COMMAND, IDOK, 0);
              return;
            }
            Sleep(10);
          }
        }) {}
  ~MessageBoxAnswerer() { Join(); }
  const std::string& Join() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return text_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::string text_;
  std::thread thread_;
};

TEST(ShaderFailure, BrokenFurShaderIsShownAndStartUpFails) {
  TestWindow window(320, 240);
  Rect32 size{};
  const InitRecord record = MakeRecord(window.Handle(), &size);
  ClearTrace();
  std::string shown;
  {
    MessageBoxAnswerer answerer("CarpetFurShader");
    EXPECT_EQ(::Init(&record), 0);
    shown = answerer.Join();
  }
  EXPECT_NE(shown.find("line 4: unknown register \"q9\""), std::string::npos) << shown;
  EXPECT_TRUE(Traced("F DX8 0x88760b59 1\n"));  // the assembler's result, as start-up returns it
  ASSERT_NE(CurrentRenderer(), nullptr);
  EXPECT_FALSE(CurrentRenderer()->HasDevice());
  EXPECT_EQ(::Exit(), 1);
}

}  // namespace
}  // namespace lantern::test
