// regsvr32 registers and unregisters the server; the registry, the type library and the module's
// resources are what scripts and COM find.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

#include "NudgeTestSupport.h"

using namespace nudgetest;

namespace {

#define CLSID_TEXT L"{EF8A8A22-EF05-4C7D-BC34-9BBF1DBC86F1}"
#define LIBID_TEXT L"{22F17D1A-45C0-463A-A54B-A173A24DAC72}"
#define IID_TEXT L"{44A46EE2-CFE8-41A5-A959-4AFF91774FDA}"

std::optional<std::wstring> ClassesText(const std::wstring& key, const wchar_t* name = nullptr) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return std::nullopt;
  wchar_t buffer[1024] = {};
  DWORD size = sizeof buffer - sizeof(wchar_t);
  DWORD type = 0;
  const LONG status = RegQueryValueExW(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(handle);
  if (status != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
  return std::wstring(buffer);
}

bool ClassesKeyExists(const std::wstring& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

std::wstring Folded(std::wstring path) {
  for (wchar_t& c : path) c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
  return path;
}

std::wstring DllPathWide() {
  const std::string path = NudgeDllPath();
  return std::wstring(path.begin(), path.end());
}

DWORD Regsvr32(const char* options) {
  return RunProgram(std::string("regsvr32.exe ") + options + " \"" + NudgeDllPath() + "\"").exitCode;
}

struct ExpectedValue {
  const wchar_t* key;
  const wchar_t* name;
  const wchar_t* text;  // nullptr: the module's path
};

const ExpectedValue kRegistered[] = {
    {L"NudgeCom2.NudgeComand2", nullptr, L"NudgeComand2 Class"},
    {L"NudgeCom2.NudgeComand2\\CLSID", nullptr, CLSID_TEXT},
    {L"NudgeCom2.NudgeComand2\\CurVer", nullptr, L"NudgeCom2.NudgeComand2.1"},
    {L"NudgeCom2.NudgeComand2.1", nullptr, L"NudgeComand2 Class"},
    {L"NudgeCom2.NudgeComand2.1\\CLSID", nullptr, CLSID_TEXT},
    {L"CLSID\\" CLSID_TEXT, nullptr, L"NudgeComand2 Class"},
    {L"CLSID\\" CLSID_TEXT L"\\ProgID", nullptr, L"NudgeCom2.NudgeComand2.1"},
    {L"CLSID\\" CLSID_TEXT L"\\VersionIndependentProgID", nullptr, L"NudgeCom2.NudgeComand2"},
    {L"CLSID\\" CLSID_TEXT L"\\InprocServer32", nullptr, nullptr},
    {L"CLSID\\" CLSID_TEXT L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
    {L"CLSID\\" CLSID_TEXT L"\\TypeLib", nullptr, LIBID_TEXT},
    {L"TypeLib\\" LIBID_TEXT L"\\1.0", nullptr, L"NudgeCom2 1.0 Type Library"},
    {L"TypeLib\\" LIBID_TEXT L"\\1.0\\0\\win32", nullptr, nullptr},
    {L"Interface\\" IID_TEXT, nullptr, L"INudgeCommand2"},
};

const wchar_t* const kRemoved[] = {L"NudgeCom2.NudgeComand2", L"NudgeCom2.NudgeComand2.1", L"CLSID\\" CLSID_TEXT,
                                   L"TypeLib\\" LIBID_TEXT, L"Interface\\" IID_TEXT};

void ExpectRegistered() {
  for (const ExpectedValue& expected : kRegistered) {
    SCOPED_TRACE(testing::Message() << "key " << std::string(expected.key, expected.key + wcslen(expected.key)));
    const std::optional<std::wstring> value = ClassesText(expected.key, expected.name);
    ASSERT_TRUE(value.has_value());
    if (expected.text) EXPECT_EQ(*value, expected.text);
    else EXPECT_EQ(Folded(*value), Folded(DllPathWide()));
  }
  EXPECT_TRUE(ClassesKeyExists(L"CLSID\\" CLSID_TEXT L"\\Programmable"));
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(L"NudgeCom2.NudgeComand2", &clsid), S_OK);
  EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_NudgeCommand2));
}

TEST(RegistrationTest, Regsvr32WritesTheScriptAndUnregisteringRemovesIt) {
  ComApartment apartment;
  ASSERT_EQ(Regsvr32("/s"), 0u);
  ExpectRegistered();

  ASSERT_EQ(Regsvr32("/u /s"), 0u);
  for (const wchar_t* key : kRemoved) {
    EXPECT_FALSE(ClassesKeyExists(key)) << std::string(key, key + wcslen(key));
  }
  EXPECT_TRUE(ClassesKeyExists(L"CLSID"));
  CLSID clsid{};
  EXPECT_NE(CLSIDFromProgID(L"NudgeCom2.NudgeComand2", &clsid), S_OK);

  // Registered again, as the other tests of this build need it; twice in a row is no harm.
  ASSERT_EQ(Regsvr32("/s"), 0u);
  ASSERT_EQ(Regsvr32("/s"), 0u);
  ExpectRegistered();
}

// --- The type library carried by the module --------------------------------------------------------

struct MethodCase {
  const wchar_t* name;
  MEMBERID dispid;
  int slot;
  const wchar_t* help;
  std::vector<const wchar_t*> params;
  std::vector<VARTYPE> types;  // VT_BYREF marks a pointer to the type
  bool returnsValue;  // last parameter is [out, retval]
};

constexpr VARTYPE kOutText = VT_BSTR | VT_BYREF;
constexpr VARTYPE kOutNumber = VT_I4 | VT_BYREF;

const MethodCase kMethods[] = {
    {L"Execute", 1, 7, L"method Execute", {L"nId", L"bstrParam", L"nTimeOut", L"pbstrRetVal"},
     {VT_I4, VT_BSTR, VT_I4, kOutText}, true},
    {L"IsCommunicatorOn", 3, 8, L"method IsCommunicatorOn", {L"pnRetVal"}, {kOutNumber}, true},
    {L"SetAvailability", 4, 9, L"method SetAvailability", {L"nAvail", L"nTimeOut"}, {VT_I4, VT_I4}, false},
    {L"ExecuteBasic", 5, 10, L"method ExecuteBasic", {L"nId", L"bstrParam", L"nTimeOut", L"pbstrRetVal"},
     {VT_I4, VT_BSTR, VT_I4, kOutText}, true},
    {L"IsBrowserOnBasic", 6, 11, L"method IsBrowserOnBasic", {L"pnRetVal"}, {kOutNumber}, true},
    {L"ExecuteAdvanced", 7, 12, L"method ExecuteAdvanced", {L"nId", L"bstrParam", L"nTimeOut", L"pbstrRetVal"},
     {VT_I4, VT_BSTR, VT_I4, kOutText}, true},
    {L"IsBrowserOnAdvanced", 8, 13, L"method IsBrowserOnAdvanced", {L"pnRetVal"}, {kOutNumber}, true},
};

// A parameter's type, a pointer written as VT_BYREF on the type it points to.
VARTYPE ParamType(const TYPEDESC& type) {
  return type.vt == VT_PTR ? static_cast<VARTYPE>(type.lptdesc->vt | VT_BYREF) : type.vt;
}

class TypeLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadTypeLibEx(DllPathWide().c_str(), REGKIND_NONE, library_.out()), S_OK);
  }
  ComApartment apartment_;
  ComRef<ITypeLib> library_;
};

TEST_F(TypeLibraryTest, NamesTheLibraryClassAndInterface) {
  Bstr name, help;
  ASSERT_EQ(library_->GetDocumentation(-1, name.out(), help.out(), nullptr, nullptr), S_OK);
  EXPECT_EQ(name.text(), L"NUDGECOM2Lib");
  EXPECT_EQ(help.text(), L"NudgeCom2 1.0 Type Library");
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(library_->GetLibAttr(&attributes), S_OK);
  EXPECT_TRUE(IsEqualGUID(attributes->guid, LIBID_NUDGECOM2Lib));
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  library_->ReleaseTLibAttr(attributes);

  ComRef<ITypeInfo> coclass;
  ASSERT_EQ(library_->GetTypeInfoOfGuid(CLSID_NudgeCommand2, coclass.out()), S_OK);
  ASSERT_EQ(coclass->GetDocumentation(MEMBERID_NIL, name.out(), help.out(), nullptr, nullptr), S_OK);
  EXPECT_EQ(name.text(), L"NudgeCommand2");
  EXPECT_EQ(help.text(), L"NudgeCommand2 Class");
  // Creatable, with the scripting interface as its default.
  TYPEATTR* classType = nullptr;
  ASSERT_EQ(coclass->GetTypeAttr(&classType), S_OK);
  EXPECT_EQ(classType->typekind, TKIND_COCLASS);
  EXPECT_TRUE(classType->wTypeFlags & TYPEFLAG_FCANCREATE);
  EXPECT_EQ(classType->cImplTypes, 1);
  coclass->ReleaseTypeAttr(classType);
  INT implFlags = 0;
  HREFTYPE implemented = 0;
  ComRef<ITypeInfo> defaultInterface;
  ASSERT_EQ(coclass->GetImplTypeFlags(0, &implFlags), S_OK);
  EXPECT_TRUE(implFlags & IMPLTYPEFLAG_FDEFAULT);
  ASSERT_EQ(coclass->GetRefTypeOfImplType(0, &implemented), S_OK);
  ASSERT_EQ(coclass->GetRefTypeInfo(implemented, defaultInterface.out()), S_OK);
  ASSERT_EQ(defaultInterface->GetDocumentation(MEMBERID_NIL, name.out(), nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(name.text(), L"INudgeCommand2");

  ComRef<ITypeInfo> dispatch;
  ASSERT_EQ(library_->GetTypeInfoOfGuid(IID_INudgeCommand2, dispatch.out()), S_OK);
  ASSERT_EQ(dispatch->GetDocumentation(MEMBERID_NIL, name.out(), help.out(), nullptr, nullptr), S_OK);
  EXPECT_EQ(name.text(), L"INudgeCommand2");
  EXPECT_EQ(help.text(), L"INudgeCommand2 Interface");
  // Dual: described as a dispatch interface and, behind it, as an OLE Automation vtable interface.
  TYPEATTR* type = nullptr;
  ASSERT_EQ(dispatch->GetTypeAttr(&type), S_OK);
  EXPECT_EQ(type->typekind, TKIND_DISPATCH);
  EXPECT_EQ(type->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE), TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE);
  dispatch->ReleaseTypeAttr(type);
  HREFTYPE reference = 0;
  ComRef<ITypeInfo> vtable;
  ASSERT_EQ(dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &reference), S_OK);
  ASSERT_EQ(dispatch->GetRefTypeInfo(reference, vtable.out()), S_OK);
  ASSERT_EQ(vtable->GetTypeAttr(&type), S_OK);
  EXPECT_EQ(type->typekind, TKIND_INTERFACE);
  EXPECT_EQ(type->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION), TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION);
  vtable->ReleaseTypeAttr(type);
}

TEST_F(TypeLibraryTest, MethodsHaveTheirDispidsSlotsParametersAndHelp) {
  ComRef<ITypeInfo> dispatch, vtable;
  ASSERT_EQ(library_->GetTypeInfoOfGuid(IID_INudgeCommand2, dispatch.out()), S_OK);
  HREFTYPE reference = 0;
  ASSERT_EQ(dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &reference), S_OK);
  ASSERT_EQ(dispatch->GetRefTypeInfo(reference, vtable.out()), S_OK);
  TYPEATTR* type = nullptr;
  ASSERT_EQ(vtable->GetTypeAttr(&type), S_OK);
  const UINT functions = type->cFuncs;
  vtable->ReleaseTypeAttr(type);
  ASSERT_EQ(functions, std::size(kMethods));

  for (UINT index = 0; index < functions; ++index) {
    const MethodCase& expected = kMethods[index];
    FUNCDESC* function = nullptr;
    ASSERT_EQ(vtable->GetFuncDesc(index, &function), S_OK);
    Bstr names[8];
    BSTR raw[8] = {};
    UINT count = 0;
    ASSERT_EQ(vtable->GetNames(function->memid, raw, 8, &count), S_OK);
    for (UINT i = 0; i < count; ++i) *names[i].out() = raw[i];
    Bstr help;
    ASSERT_EQ(vtable->GetDocumentation(function->memid, nullptr, help.out(), nullptr, nullptr), S_OK);

    EXPECT_EQ(names[0].text(), expected.name);
    EXPECT_EQ(function->memid, expected.dispid);
    EXPECT_EQ(function->oVft, static_cast<SHORT>(expected.slot * sizeof(void*)));
    EXPECT_EQ(help.text(), expected.help);
    EXPECT_EQ(function->elemdescFunc.tdesc.vt, VT_HRESULT);
    ASSERT_EQ(static_cast<std::size_t>(function->cParams), expected.params.size());
    ASSERT_EQ(count, expected.params.size() + 1);
    for (std::size_t p = 0; p < expected.params.size(); ++p) {
      const ELEMDESC& param = function->lprgelemdescParam[p];
      const bool result = expected.returnsValue && p + 1 == expected.params.size();
      EXPECT_EQ(names[p + 1].text(), expected.params[p]);
      EXPECT_EQ(ParamType(param.tdesc), expected.types[p]) << "parameter " << p;
      EXPECT_EQ(param.paramdesc.wParamFlags & (PARAMFLAG_FIN | PARAMFLAG_FOUT | PARAMFLAG_FRETVAL),
                result ? PARAMFLAG_FOUT | PARAMFLAG_FRETVAL : PARAMFLAG_FIN)
          << "parameter " << p;
    }
    vtable->ReleaseFuncDesc(function);
  }

  // Scripts reach the same members by name.
  for (const MethodCase& expected : kMethods) {
    LPOLESTR name = const_cast<LPOLESTR>(expected.name);
    MEMBERID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(&name, 1, &id), S_OK);
    EXPECT_EQ(id, expected.dispid);
  }
}

// --- Resources ------------------------------------------------------------------------------------

std::wstring VersionString(const std::vector<BYTE>& info, const wchar_t* name) {
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(info.data(), path.c_str(), &value, &length)) return L"<missing>";
  return std::wstring(static_cast<const wchar_t*>(value));
}

TEST(ResourceTest, VersionProjectNameAndTargetMenu) {
  const std::wstring path = DllPathWide();
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001u);
  EXPECT_EQ(VersionString(info, L"FileDescription"), L"NudgeCom2 Module");
  EXPECT_EQ(VersionString(info, L"Comments"), L"Control Interface for vexel Client Software");
  EXPECT_EQ(VersionString(info, L"OLESelfRegister"), L"");

  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  wchar_t text[64] = {};
  EXPECT_EQ(LoadStringW(module, 100, text, 64), 9);
  EXPECT_STREQ(text, L"NudgeCom2");

  HMENU menu = LoadMenuW(module, MAKEINTRESOURCEW(201));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 1);
  GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
  EXPECT_STREQ(text, L"TARGET");
  HMENU popup = GetSubMenu(menu, 0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(GetMenuItemCount(popup), 2);
  const struct {
    const wchar_t* text;
    UINT id;
  } items[] = {{L"Basic", 0x8000}, {L"Advanced", 0x8001}};
  for (int i = 0; i < 2; ++i) {
    GetMenuStringW(popup, i, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, items[i].text);
    EXPECT_EQ(GetMenuItemID(popup, i), items[i].id);
  }
  DestroyMenu(menu);
  FreeLibrary(module);
}

}  // namespace
