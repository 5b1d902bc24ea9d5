#pragma once
// The updater's window: frameless, cut to the shape of its face bitmap, with two status lines, the
// progress animation and a Cancel area. Dragged by any point outside the Cancel area.
#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "DownloadProgress.h"
#include "GdiObjects.h"

namespace steward {

struct SkinWindowActions {
  std::function<void()> start;   // at the first tick of the start timer
  std::function<void()> cancel;  // the user confirmed Cancel
};

class SkinWindow : public ProgressView {
 public:
  SkinWindow(HINSTANCE module, SkinWindowActions actions);
  ~SkinWindow();
  SkinWindow(const SkinWindow&) = delete;
  SkinWindow& operator=(const SkinWindow&) = delete;

  // As Steward's main window: a modal dialog; returns when it ends.
  INT_PTR RunModal();
  // Shown without a message loop of its own (tests, tools); null when it cannot be created.
  HWND CreateModeless();
  HWND Handle() const { return hwnd_; }

  // Replaces the first text line only; a progress line below it stays.
  void SetStatus(UINT stringId);
  void SetProgressLine(int line, const std::string& text) override;
  void SetProgressValue(int value) override;
  HWND DialogWindow() const override { return hwnd_; }
  int ProgressValue() const { return value_; }

  // Dialogs of the run.
  static INT_PTR ShowProblem(HINSTANCE module, HWND owner, const std::string& problemText);  // IDOK: try again
  static void ShowOldVersionWarning(HINSTANCE module, HWND owner);
  static void ShowAbout(HINSTANCE module, HWND owner);

 private:
  static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  INT_PTR OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  bool LoadArtwork();
  void Initialise();
  void Paint(HDC dc);
  void DrawProgress(HDC dc);
  void DrawTextBox(HDC dc);
  void DrawCancel(HDC dc);
  void DrawPiece(HDC dc, int x);
  bool InCancelArea(POINT clientPoint) const;
  void Cancel();

  HINSTANCE module_;
  SkinWindowActions actions_;
  HWND hwnd_ = nullptr;
  MemoryCanvas face_;
  MemoryCanvas logo_;
  GdiObject<HRGN> region_;  // until the window owns it
  std::string lines_[2];
  int value_ = 0;
  bool secondFrame_ = false;
  HICON bigIcon_ = nullptr, smallIcon_ = nullptr;
  HCURSOR hand_ = nullptr, arrow_ = nullptr;
  UINT_PTR timer_ = 0;
};

// The window region of a 32-bit top-down picture: every pixel that is not magenta, as one-pixel-high
// runs, combined in batches.
HRGN RegionFromPixels(const std::uint32_t* pixels, int width, int height);

}  // namespace steward
