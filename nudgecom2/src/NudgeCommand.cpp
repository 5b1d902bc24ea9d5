#include "NudgeCommand.h"

#include <algorithm>
#include <new>

#include "ClientCommands.h"
#include "Module.h"

namespace nudgecom2 {
namespace {

// DISPIDs of the methods that take a text parameter, second of their three inputs.
constexpr DISPID kExecuteId = 1;
constexpr DISPID kExecuteBasicId = 5;
constexpr DISPID kExecuteAdvancedId = 7;

}  // namespace

HRESULT NudgeCommand::Create(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  auto* created = new (std::nothrow) NudgeCommand(outer);
  if (!created) return E_OUTOFMEMORY;
  const HRESULT result = created->inner_.QueryInterface(iid, object);
  created->inner_.Release();  // the caller's reference, if any, is the one QueryInterface added
  return result;
}

NudgeCommand::NudgeCommand(IUnknown* outer) : controlling_(outer ? outer : &inner_) { LockModule(); }

NudgeCommand::~NudgeCommand() {
  if (dispatchInfo_) dispatchInfo_->Release();
  if (interfaceInfo_) interfaceInfo_->Release();
  UnlockModule();
}

HRESULT NudgeCommand::Inner::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown)) {
    *object = static_cast<IUnknown*>(this);
  } else if (IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_INudgeCommand2)) {
    *object = static_cast<INudgeCommand2*>(&self_);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  static_cast<IUnknown*>(*object)->AddRef();
  return S_OK;
}

ULONG NudgeCommand::Inner::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&self_.references_)); }

ULONG NudgeCommand::Inner::Release() {
  const LONG left = InterlockedDecrement(&self_.references_);
  if (left == 0) delete &self_;
  return static_cast<ULONG>(left);
}

HRESULT NudgeCommand::QueryInterface(REFIID iid, void** object) { return controlling_->QueryInterface(iid, object); }
ULONG NudgeCommand::AddRef() { return controlling_->AddRef(); }
ULONG NudgeCommand::Release() { return controlling_->Release(); }

HRESULT NudgeCommand::InterfaceInfo(ITypeInfo** info) {
  if (!interfaceInfo_) {
    wchar_t path[MAX_PATH];
    if (!ModulePath(path)) return TYPE_E_CANTLOADLIBRARY;
    ITypeLib* library = nullptr;
    HRESULT result = LoadTypeLibEx(path, REGKIND_NONE, &library);
    if (FAILED(result)) return result;
    ITypeInfo* dispatch = nullptr;
    result = library->GetTypeInfoOfGuid(IID_INudgeCommand2, &dispatch);
    library->Release();
    if (FAILED(result)) return result;
    // A dual interface is described twice; the vtable half is reached through the dispatch half.
    HREFTYPE vtableRef = 0;
    ITypeInfo* vtable = nullptr;
    result = dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtableRef);
    if (SUCCEEDED(result)) result = dispatch->GetRefTypeInfo(vtableRef, &vtable);
    if (FAILED(result)) {
      dispatch->Release();
      return result;
    }
    dispatchInfo_ = dispatch;
    interfaceInfo_ = vtable;
  }
  if (info) *info = interfaceInfo_;
  return S_OK;
}

HRESULT NudgeCommand::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT NudgeCommand::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  const HRESULT result = InterfaceInfo(nullptr);
  if (FAILED(result)) return result;
  dispatchInfo_->AddRef();
  *info = dispatchInfo_;
  return S_OK;
}

HRESULT NudgeCommand::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  ITypeInfo* info = nullptr;
  const HRESULT result = InterfaceInfo(&info);
  if (FAILED(result)) return result;
  return DispGetIDsOfNames(info, names, count, ids);
}

HRESULT NudgeCommand::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* exception, UINT* argumentError) {
  if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  ITypeInfo* info = nullptr;
  const HRESULT loaded = InterfaceInfo(&info);
  if (FAILED(loaded)) return loaded;
  // Scripts write null for "no parameter"; the type library alone would refuse null for a BSTR.
  VARIANTARG arguments[3];
  DISPPARAMS withNullText;
  const bool executes = id == kExecuteId || id == kExecuteBasicId || id == kExecuteAdvancedId;
  if (executes && params && params->cArgs == 3 && params->cNamedArgs == 0 && V_VT(&params->rgvarg[1]) == VT_NULL) {
    std::copy(params->rgvarg, params->rgvarg + 3, arguments);
    V_VT(&arguments[1]) = VT_BSTR;
    V_BSTR(&arguments[1]) = nullptr;
    withNullText = *params;
    withNullText.rgvarg = arguments;
    params = &withNullText;
  }
  return DispInvoke(static_cast<INudgeCommand2*>(this), info, id, flags, params, result, exception, argumentError);
}

HRESULT NudgeCommand::Execute(LONG nId, BSTR bstrParam, LONG nTimeOut, BSTR* pbstrRetVal) {
  return ExecuteCommand(Target::Either, nId, bstrParam, nTimeOut, pbstrRetVal);
}

HRESULT NudgeCommand::ExecuteBasic(LONG nId, BSTR bstrParam, LONG nTimeOut, BSTR* pbstrRetVal) {
  return ExecuteCommand(Target::Basic, nId, bstrParam, nTimeOut, pbstrRetVal);
}

HRESULT NudgeCommand::ExecuteAdvanced(LONG nId, BSTR bstrParam, LONG nTimeOut, BSTR* pbstrRetVal) {
  return ExecuteCommand(Target::Advanced, nId, bstrParam, nTimeOut, pbstrRetVal);
}

HRESULT NudgeCommand::IsCommunicatorOn(LONG* pnRetVal) {
  return IsWindowOn(clientlink::ClientKind::Communicator, pnRetVal);
}

HRESULT NudgeCommand::IsBrowserOnBasic(LONG* pnRetVal) { return IsWindowOn(clientlink::ClientKind::Basic, pnRetVal); }

HRESULT NudgeCommand::IsBrowserOnAdvanced(LONG* pnRetVal) {
  return IsWindowOn(clientlink::ClientKind::Advanced, pnRetVal);
}

HRESULT NudgeCommand::SetAvailability(LONG nAvail, LONG nTimeOut) {
  return nudgecom2::SetAvailability(nAvail, nTimeOut);
}

}  // namespace nudgecom2
