#pragma once
// The NudgeCommand2 object: INudgeCommand2 (dual) with IDispatch answered from the module's type
// library. It can be aggregated; its own IUnknown then stays apart from the outer object's.
#include <windows.h>

#include "NudgeCom2.h"

namespace nudgecom2 {

class NudgeCommand final : public INudgeCommand2 {
 public:
  // A new object for `outer` (or none), answering `iid`. The class factory decides who may aggregate.
  static HRESULT Create(IUnknown* outer, REFIID iid, void** object);

  // IUnknown, delegating to the controlling unknown.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

  // INudgeCommand2
  HRESULT STDMETHODCALLTYPE Execute(LONG nId, BSTR bstrParam, LONG nTimeOut, BSTR* pbstrRetVal) override;
  HRESULT STDMETHODCALLTYPE IsCommunicatorOn(LONG* pnRetVal) override;
  HRESULT STDMETHODCALLTYPE SetAvailability(LONG nAvail, LONG nTimeOut) override;
  HRESULT STDMETHODCALLTYPE ExecuteBasic(LONG nId, BSTR bstrParam, LONG nTimeOut, BSTR* pbstrRetVal) override;
  HRESULT STDMETHODCALLTYPE IsBrowserOnBasic(LONG* pnRetVal) override;
  HRESULT STDMETHODCALLTYPE ExecuteAdvanced(LONG nId, BSTR bstrParam, LONG nTimeOut, BSTR* pbstrRetVal) override;
  HRESULT STDMETHODCALLTYPE IsBrowserOnAdvanced(LONG* pnRetVal) override;

 private:
  // The object's own IUnknown: the identity it gives an aggregating outer object.
  class Inner final : public IUnknown {
   public:
    explicit Inner(NudgeCommand& self) : self_(self) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

   private:
    NudgeCommand& self_;
  };

  explicit NudgeCommand(IUnknown* outer);
  ~NudgeCommand();
  NudgeCommand(const NudgeCommand&) = delete;
  NudgeCommand& operator=(const NudgeCommand&) = delete;

  // The interface description from the module's type library, loaded on first use.
  HRESULT InterfaceInfo(ITypeInfo** info);

  Inner inner_{*this};
  IUnknown* controlling_;
  LONG references_ = 1;
  ITypeInfo* dispatchInfo_ = nullptr;   // what GetTypeInfo hands out
  ITypeInfo* interfaceInfo_ = nullptr;  // the vtable description that DispInvoke calls through
};

}  // namespace nudgecom2
