#pragma once
// The module's own handle and its count of live objects and server locks (for DllCanUnloadNow).
#include <windows.h>

namespace nudgecom2 {

HMODULE ThisModule();
void SetThisModule(HMODULE module);

void LockModule();
void UnlockModule();
bool ModuleInUse();

// Full path of this DLL, as registered and as the type library is loaded from.
bool ModulePath(wchar_t (&path)[MAX_PATH]);

// Resource numbers of the module.
inline constexpr WORD kTargetMenuId = 201;

}  // namespace nudgecom2
