// DllRegisterServer and DllUnregisterServer: the class, its ProgIDs and the type library under
// HKEY_CLASSES_ROOT.
#include <windows.h>
#include <oleauto.h>
#include <olectl.h>

#include <cwchar>

#include "Module.h"
#include "NudgeCom2.h"

namespace nudgecom2 {
namespace {

#define NUDGE_CLSID L"{EF8A8A22-EF05-4C7D-BC34-9BBF1DBC86F1}"
#define NUDGE_LIBID L"{22F17D1A-45C0-463A-A54B-A173A24DAC72}"
#define NUDGE_PROGID L"NudgeCom2.NudgeComand2.1"
#define NUDGE_INDEPENDENT_PROGID L"NudgeCom2.NudgeComand2"
#define NUDGE_DESCRIPTION L"NudgeComand2 Class"

enum class Data { Text, ModulePath, KeyOnly };

struct Entry {
  const wchar_t* key;
  const wchar_t* name;  // nullptr: the key's default value
  Data data;
  const wchar_t* text;
};

constexpr Entry kEntries[] = {
    {NUDGE_PROGID, nullptr, Data::Text, NUDGE_DESCRIPTION},
    {NUDGE_PROGID L"\\CLSID", nullptr, Data::Text, NUDGE_CLSID},
    {NUDGE_INDEPENDENT_PROGID, nullptr, Data::Text, NUDGE_DESCRIPTION},
    {NUDGE_INDEPENDENT_PROGID L"\\CLSID", nullptr, Data::Text, NUDGE_CLSID},
    {NUDGE_INDEPENDENT_PROGID L"\\CurVer", nullptr, Data::Text, NUDGE_PROGID},
    {L"CLSID\\" NUDGE_CLSID, nullptr, Data::Text, NUDGE_DESCRIPTION},
    {L"CLSID\\" NUDGE_CLSID L"\\ProgID", nullptr, Data::Text, NUDGE_PROGID},
    {L"CLSID\\" NUDGE_CLSID L"\\VersionIndependentProgID", nullptr, Data::Text, NUDGE_INDEPENDENT_PROGID},
    {L"CLSID\\" NUDGE_CLSID L"\\Programmable", nullptr, Data::KeyOnly, nullptr},
    {L"CLSID\\" NUDGE_CLSID L"\\InprocServer32", nullptr, Data::ModulePath, nullptr},
    {L"CLSID\\" NUDGE_CLSID L"\\InprocServer32", L"ThreadingModel", Data::Text, L"Apartment"},
    {L"CLSID\\" NUDGE_CLSID L"\\TypeLib", nullptr, Data::Text, NUDGE_LIBID},
};

// The trees the script owns; the shared CLSID key itself is never removed.
constexpr const wchar_t* kOwnedTrees[] = {NUDGE_PROGID, NUDGE_INDEPENDENT_PROGID, L"CLSID\\" NUDGE_CLSID};

LONG WriteEntry(const Entry& entry, const wchar_t* modulePath) {
  HKEY key = nullptr;
  LONG status = RegCreateKeyExW(HKEY_CLASSES_ROOT, entry.key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return status;
  if (entry.data != Data::KeyOnly) {
    const wchar_t* text = entry.data == Data::ModulePath ? modulePath : entry.text;
    const auto bytes = static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t));
    status = RegSetValueExW(key, entry.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes);
  }
  RegCloseKey(key);
  return status;
}

bool RemoveTree(const wchar_t* path) {
  const LONG status = RegDeleteTreeW(HKEY_CLASSES_ROOT, path);
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool RemoveOwnedTrees() {
  bool removed = true;
  for (const wchar_t* tree : kOwnedTrees) removed = RemoveTree(tree) && removed;
  return removed;
}

bool KeyExists(const wchar_t* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

HRESULT RegisterTypeLibrary(const wchar_t* modulePath) {
  ITypeLib* library = nullptr;
  HRESULT result = LoadTypeLibEx(modulePath, REGKIND_NONE, &library);
  if (FAILED(result)) return result;
  // Help files, were there any, would sit beside the module.
  wchar_t folder[MAX_PATH];
  std::wcscpy(folder, modulePath);
  if (wchar_t* slash = std::wcsrchr(folder, L'\\')) slash[1] = L'\0';
  result = RegisterTypeLib(library, const_cast<wchar_t*>(modulePath), folder);
  library->Release();
  return result;
}

}  // namespace
}  // namespace nudgecom2

STDAPI DllRegisterServer() {
  using namespace nudgecom2;
  wchar_t path[MAX_PATH];
  if (!ModulePath(path)) return SELFREG_E_CLASS;
  // A class key left by an earlier registration is replaced as a whole.
  RemoveTree(L"CLSID\\" NUDGE_CLSID);
  for (const Entry& entry : kEntries) {
    if (WriteEntry(entry, path) != ERROR_SUCCESS) {
      RemoveOwnedTrees();
      return SELFREG_E_CLASS;
    }
  }
  if (FAILED(RegisterTypeLibrary(path))) {
    RemoveOwnedTrees();
    return SELFREG_E_TYPELIB;
  }
  return S_OK;
}

STDAPI DllUnregisterServer() {
  using namespace nudgecom2;
  const bool classRemoved = RemoveOwnedTrees();
  const HRESULT result = UnRegisterTypeLib(LIBID_NUDGECOM2Lib, 1, 0, LOCALE_NEUTRAL, SYS_WIN32);
  // A library that was not registered is not an error; one that stays registered is.
  if (FAILED(result) && KeyExists(L"TypeLib\\" NUDGE_LIBID)) return SELFREG_E_TYPELIB;
  return classRemoved ? S_OK : SELFREG_E_CLASS;
}
