#include "TargetMenu.h"

#include "Module.h"

namespace nudgecom2 {
namespace {

constexpr UINT kChooseBasic = 0x8000;
constexpr UINT kChooseAdvanced = 0x8001;

class MenuHandle {
 public:
  explicit MenuHandle(HMENU menu) : menu_(menu) {}
  MenuHandle(const MenuHandle&) = delete;
  MenuHandle& operator=(const MenuHandle&) = delete;
  ~MenuHandle() {
    if (menu_) DestroyMenu(menu_);
  }
  HMENU get() const { return menu_; }

 private:
  HMENU menu_;
};

class OwnerWindow {
 public:
  OwnerWindow()
      : window_(CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                ThisModule(), nullptr)) {}
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  ~OwnerWindow() {
    if (window_) DestroyWindow(window_);
  }
  HWND get() const { return window_; }

 private:
  HWND window_;
};

}  // namespace

HWND ChooseTarget(HWND basic, HWND advanced) {
  MenuHandle menu(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(kTargetMenuId)));
  if (!menu.get()) return nullptr;
  HMENU popup = GetSubMenu(menu.get(), 0);
  if (!popup) return nullptr;
  POINT cursor{};
  GetCursorPos(&cursor);
  // A menu can only be tracked for a window of the calling thread; the client's windows live in
  // another process, so a hidden window of ours owns the menu.
  OwnerWindow owner;
  if (!owner.get()) return nullptr;
  // Without being the foreground window, the owner would not see the click beside the menu that
  // dismisses it.
  SetForegroundWindow(owner.get());
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                       cursor.x, cursor.y, 0, owner.get(), nullptr));
  PostMessageW(owner.get(), WM_NULL, 0, 0);
  switch (chosen) {
    case kChooseBasic: return basic;
    case kChooseAdvanced: return advanced;
    default: return nullptr;
  }
}

}  // namespace nudgecom2
