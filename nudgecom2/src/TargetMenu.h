#pragma once
// The TARGET menu: with both client windows up, the user picks the one that gets the command.
#include <windows.h>

namespace nudgecom2 {

// Shows the menu at the cursor and returns the chosen window; nullptr when the menu was dismissed or
// could not be shown.
HWND ChooseTarget(HWND basic, HWND advanced);

}  // namespace nudgecom2
