// The in-process server's entry points, apart from registration.
#include <windows.h>
#include <unknwn.h>

#include "ClassFactory.h"
#include "Module.h"
#include "NudgeCom2.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    nudgecom2::SetThisModule(instance);
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

STDAPI DllCanUnloadNow() { return nudgecom2::ModuleInUse() ? S_FALSE : S_OK; }

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!IsEqualCLSID(clsid, CLSID_NudgeCommand2)) return CLASS_E_CLASSNOTAVAILABLE;
  return nudgecom2::ClassFactory::Create(iid, object);
}
