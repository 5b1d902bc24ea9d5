#pragma once
// Answers the modal dialogs of one thread the way a user would: waits until a dialog shows, notes its
// title and texts, and when its title is the one the next plan expects, clicks the planned buttons
// (BM_CLICK) in order. Any other dialog is noted and cancelled, so a test sees it came and never hangs.
#include <windows.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace caraveltest {

struct SeenDialog {
  std::string title;
  std::string message;  // control 1010, or the message box text
  std::string author;   // control 1012, when present
  bool authorInfoEnabled = false;
  HICON icon = nullptr;  // what its icon control shows
  bool owned = false;    // whether it has an owner window
};

class DialogAnswerer {
 public:
  // Watches the dialogs owned by `thread` (the calling thread by default).
  explicit DialogAnswerer(DWORD thread = GetCurrentThreadId());
  ~DialogAnswerer();
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;

  // The next dialog, when titled `title`, is answered by clicking these controls in turn.
  void Plan(std::string title, std::vector<int> clicks);
  std::vector<SeenDialog> Seen();

 private:
  void Watch();
  HWND FindShownDialog() const;

  DWORD thread_;
  std::mutex mutex_;
  struct Answer {
    std::string title;
    std::vector<int> clicks;
  };
  std::deque<Answer> plans_;
  std::vector<SeenDialog> seen_;
  std::atomic<bool> stop_{false};
  std::thread watcher_;
};

}  // namespace caraveltest
