// The module as COM loads it: class object, aggregation rule and DllCanUnloadNow.
#include <gtest/gtest.h>

#include "NudgeTestSupport.h"

using namespace nudgetest;

namespace {

using GetClassObjectFn = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
using CanUnloadNowFn = HRESULT(WINAPI*)();

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryA(NudgeDllPath().c_str());
    ASSERT_NE(module_, nullptr);
    getClassObject_ = reinterpret_cast<GetClassObjectFn>(GetProcAddress(module_, "DllGetClassObject"));
    canUnloadNow_ = reinterpret_cast<CanUnloadNowFn>(GetProcAddress(module_, "DllCanUnloadNow"));
    ASSERT_NE(getClassObject_, nullptr);
    ASSERT_NE(canUnloadNow_, nullptr);
    ASSERT_EQ(getClassObject_(CLSID_NudgeCommand2, IID_IClassFactory, factory_.outVoid()), S_OK);
  }
  void TearDown() override {
    factory_.Reset();
    if (module_) FreeLibrary(module_);
  }

  ComApartment apartment_;
  HMODULE module_ = nullptr;
  GetClassObjectFn getClassObject_ = nullptr;
  CanUnloadNowFn canUnloadNow_ = nullptr;
  ComRef<IClassFactory> factory_;
};

TEST_F(ServerTest, UnloadsOnlyWithoutObjectsOrLocks) {
  EXPECT_EQ(canUnloadNow_(), S_FALSE);  // the class object itself is held
  ComRef<INudgeCommand2> object;
  ASSERT_EQ(factory_->CreateInstance(nullptr, IID_INudgeCommand2, object.outVoid()), S_OK);
  factory_.Reset();
  EXPECT_EQ(canUnloadNow_(), S_FALSE);
  object.Reset();
  EXPECT_EQ(canUnloadNow_(), S_OK);

  ASSERT_EQ(getClassObject_(CLSID_NudgeCommand2, IID_IClassFactory, factory_.outVoid()), S_OK);
  EXPECT_EQ(factory_->LockServer(TRUE), S_OK);
  factory_.Reset();
  EXPECT_EQ(canUnloadNow_(), S_FALSE);
  ASSERT_EQ(getClassObject_(CLSID_NudgeCommand2, IID_IClassFactory, factory_.outVoid()), S_OK);
  EXPECT_EQ(factory_->LockServer(FALSE), S_OK);
  factory_.Reset();
  EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(ServerTest, OtherClassesAreNotServed) {
  ComRef<IClassFactory> other;
  EXPECT_EQ(getClassObject_(IID_INudgeCommand2, IID_IClassFactory, other.outVoid()), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_FALSE(other);
}

// An outer object that aggregates the NudgeCom2 object and counts its own references.
class Outer final : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown)) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  ULONG references = 1;
};

TEST_F(ServerTest, AggregationOnlyWhenTheOuterObjectAsksForIUnknown) {
  Outer outer;
  ComRef<INudgeCommand2> refused;
  EXPECT_EQ(factory_->CreateInstance(&outer, IID_INudgeCommand2, refused.outVoid()), CLASS_E_NOAGGREGATION);
  EXPECT_FALSE(refused);

  ComRef<IUnknown> inner;
  ASSERT_EQ(factory_->CreateInstance(&outer, IID_IUnknown, inner.outVoid()), S_OK);
  ASSERT_TRUE(inner);
  INudgeCommand2* nudge = nullptr;
  ASSERT_EQ(inner->QueryInterface(IID_INudgeCommand2, reinterpret_cast<void**>(&nudge)), S_OK);
  EXPECT_EQ(outer.references, 2u);  // the inner object's interfaces count on the outer object

  IUnknown* identity = nullptr;
  ASSERT_EQ(nudge->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
  identity->Release();

  LONG on = -1;
  EXPECT_EQ(nudge->IsBrowserOnBasic(&on), S_OK);
  nudge->Release();
  EXPECT_EQ(outer.references, 1u);
  inner.Reset();
  factory_.Reset();
  EXPECT_EQ(canUnloadNow_(), S_OK);
}

}  // namespace
