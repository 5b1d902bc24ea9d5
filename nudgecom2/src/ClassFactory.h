#pragma once
// The class object of NudgeCommand2. It counts as a live object of the module while it exists, so the
// module stays loaded for whoever holds it.
#include <windows.h>
#include <unknwn.h>

namespace nudgecom2 {

class ClassFactory final : public IClassFactory {
 public:
  static HRESULT Create(REFIID iid, void** object);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

 private:
  ClassFactory();
  ~ClassFactory();
  ClassFactory(const ClassFactory&) = delete;
  ClassFactory& operator=(const ClassFactory&) = delete;

  LONG references_ = 1;
};

}  // namespace nudgecom2
