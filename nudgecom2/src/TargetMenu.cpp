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

}  // namespace

HWND ChooseTarget(HWND basic, HWND advanced) {
  MenuHandle menu(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(kTargetMenuId)));
  if (!menu.get()) return nullptr;
  HMENU popup = GetSubMenu(menu.get(), 0);
  if (!popup) return nullptr;
  POINT cursor{};
  GetCursorPos(&cursor);
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                       cursor.x, cursor.y, 0, advanced, nullptr));
  switch (chosen) {
    case kChooseBasic: return basic;
    case kChooseAdvanced: return advanced;
    default: return nullptr;
  }
}

}  // namespace nudgecom2
