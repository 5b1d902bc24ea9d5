#include "Module.h"

namespace nudgecom2 {
namespace {

HMODULE g_module = nullptr;
LONG g_inUse = 0;  // live objects (class factories included) plus LockServer locks

}  // namespace

HMODULE ThisModule() { return g_module; }
void SetThisModule(HMODULE module) { g_module = module; }

void LockModule() { InterlockedIncrement(&g_inUse); }
void UnlockModule() { InterlockedDecrement(&g_inUse); }
bool ModuleInUse() { return InterlockedCompareExchange(&g_inUse, 0, 0) != 0; }

bool ModulePath(wchar_t (&path)[MAX_PATH]) {
  const DWORD length = GetModuleFileNameW(g_module, path, MAX_PATH);
  return length > 0 && length < MAX_PATH;
}

}  // namespace nudgecom2
