#include "DialogAnswerer.h"

namespace caraveltest {
namespace {

std::string TextOf(HWND window) {
  char text[2048] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

struct Search {
  HWND found = nullptr;
};

BOOL CALLBACK TakeDialog(HWND window, LPARAM context) {
  char className[32] = {};
  GetClassNameA(window, className, sizeof className);
  if (std::string(className) == "#32770" && IsWindowVisible(window)) {
    reinterpret_cast<Search*>(context)->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK CollectStatic(HWND child, LPARAM context) {
  char className[32] = {};
  GetClassNameA(child, className, sizeof className);
  const LONG id = GetDlgCtrlID(child);
  auto* seen = reinterpret_cast<SeenDialog*>(context);
  if (lstrcmpiA(className, "Static") == 0 && !seen->icon && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
    seen->icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
  }
  if (lstrcmpiA(className, "Static") == 0 && seen->message.empty() && (id == 1010 || id == 0xFFFF || id == 100)) {
    seen->message = TextOf(child);
  }
  return TRUE;
}

}  // namespace

DialogAnswerer::DialogAnswerer(DWORD thread) : thread_(thread), watcher_([this] { Watch(); }) {}

DialogAnswerer::~DialogAnswerer() {
  stop_ = true;
  watcher_.join();
}

void DialogAnswerer::Plan(std::string title, std::vector<int> clicks) {
  std::lock_guard lock(mutex_);
  plans_.push_back({std::move(title), std::move(clicks)});
}

std::vector<SeenDialog> DialogAnswerer::Seen() {
  std::lock_guard lock(mutex_);
  return seen_;
}

HWND DialogAnswerer::FindShownDialog() const {
  Search search;
  EnumThreadWindows(thread_, TakeDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void DialogAnswerer::Watch() {
  while (!stop_) {
    HWND dialog = FindShownDialog();
    if (!dialog) {
      Sleep(20);
      continue;
    }
    Sleep(50);  // let the dialog finish its first paint, as a user's eye would
    SeenDialog seen;
    seen.title = TextOf(dialog);
    EnumChildWindows(dialog, CollectStatic, reinterpret_cast<LPARAM>(&seen));
    seen.owned = GetWindow(dialog, GW_OWNER) != nullptr;
    if (HWND author = GetDlgItem(dialog, 1012)) seen.author = TextOf(author);
    if (HWND info = GetDlgItem(dialog, 1007)) seen.authorInfoEnabled = IsWindowEnabled(info);
    std::vector<int> clicks;
    {
      std::lock_guard lock(mutex_);
      seen_.push_back(seen);
      if (!plans_.empty() && plans_.front().title == seen.title) {
        clicks = plans_.front().clicks;
        plans_.pop_front();
      }
    }
    if (clicks.empty()) clicks = {GetDlgItem(dialog, IDCANCEL) ? IDCANCEL : IDOK};
    for (int id : clicks) {
      if (HWND button = GetDlgItem(dialog, id)) SendMessageA(button, BM_CLICK, 0, 0);
    }
    for (int i = 0; i < 250 && IsWindow(dialog); ++i) Sleep(20);
  }
}

}  // namespace caraveltest
