// What a test needs to play Lantern's client: a window to render into, a Trace callback that keeps
// the lines, and an init record pointing at both.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "lantern/Lantern.h"

namespace lantern::test {

class TestWindow {
 public:
  TestWindow(int clientWidth, int clientHeight);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND Handle() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// Every line given to the Trace callback since the last ClearTrace.
const std::vector<std::string>& TraceLines();
void ClearTrace();
bool Traced(const std::string& line);

// Record with the window, buffer sizes and the trace callback; other callbacks answer "nothing".
InitRecord MakeRecord(HWND window, Rect32* sizeRect);

}  // namespace lantern::test
