#pragma once
// The progress display of a running download: two text lines and the progress value in the window,
// and one waiting window message handled per received chunk so the window stays alive.
#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <string>

namespace steward {

// What the display writes into; the updater window is one.
class ProgressView {
 public:
  virtual void SetProgressLine(int line, const std::string& text) = 0;
  virtual void SetProgressValue(int value) = 0;
  virtual HWND DialogWindow() const = 0;  // for the dialog handling of pumped messages; may be null

 protected:
  ~ProgressView() = default;
};

// First character of HKCU "Control Panel\International" "sThousand"; "," when it cannot be read, NUL
// when the value is empty (numbers are then written without grouping).
char ReadThousandsSeparator();

class DownloadProgress {
 public:
  DownloadProgress(ProgressView* view, char separator) : view_(view), separator_(separator) {}

  // A new archive: its expected size; its bytes already present are set with SetPresent.
  void Start(std::int32_t expected);
  void SetPresent(std::int32_t present) { present_ = present; }
  std::int32_t Expected() const { return expected_; }
  std::int32_t Present() const { return present_; }

  // The client's progress hook: updates the view, pumps one message, answers "go on".
  int OnChunk(std::int32_t received);

 private:
  ProgressView* view_;
  char separator_;
  std::int32_t expected_ = 0;
  std::int32_t present_ = 0;
  DWORD startMs_ = 0;
};

}  // namespace steward
