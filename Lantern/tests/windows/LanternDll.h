// Lantern.dll loaded the way the client loads it, with its exports looked up by name.
#pragma once

#include <windows.h>

#include "lantern/Lantern.h"

namespace lantern::test {

#define LANTERN_EXPORT(name) decltype(&::name) name = Resolve<decltype(&::name)>(#name)

class LanternDll {
 public:
  LanternDll() : module_(LoadLibraryA("Lantern.dll")) {}
  ~LanternDll() {
    if (module_) FreeLibrary(module_);
  }
  LanternDll(const LanternDll&) = delete;
  LanternDll& operator=(const LanternDll&) = delete;

  HMODULE Module() const { return module_; }

  template <typename F>
  F Resolve(const char* name) const {
    return module_ ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name))) : nullptr;
  }

 private:
  HMODULE module_;

 public:
  LANTERN_EXPORT(CheckSupport);
  LANTERN_EXPORT(Init);
  LANTERN_EXPORT(Exit);
  LANTERN_EXPORT(CalcViewTransform);
  LANTERN_EXPORT(SetCulling);
  LANTERN_EXPORT(SetView);
  LANTERN_EXPORT(SetViewTransform);
  LANTERN_EXPORT(SetProjection);
  LANTERN_EXPORT(Transform);
  LANTERN_EXPORT(Project);
  LANTERN_EXPORT(GetTransZ);
  LANTERN_EXPORT(BBoxClippedSize);
  LANTERN_EXPORT(LoadTexture);
  LANTERN_EXPORT(LoadTextureMem);
  LANTERN_EXPORT(UnloadTexture);
  LANTERN_EXPORT(ProcessTexture);
  LANTERN_EXPORT(PatchTexture);
  LANTERN_EXPORT(CreateColTexture);
  LANTERN_EXPORT(GetViewRay);
  LANTERN_EXPORT(Render);
  LANTERN_EXPORT(SetSize);
  LANTERN_EXPORT(IsBBoxVisible);
  LANTERN_EXPORT(TransProject);
  LANTERN_EXPORT(DelChunk);
  LANTERN_EXPORT(DelGroup);
  LANTERN_EXPORT(GetView);
  LANTERN_EXPORT(GetProjection);
  LANTERN_EXPORT(DelText);
  LANTERN_EXPORT(DelSprite);
  LANTERN_EXPORT(Signal);
  LANTERN_EXPORT(RenderCloth);
  LANTERN_EXPORT(Transition);
  LANTERN_EXPORT(GetViewTransform);
  LANTERN_EXPORT(DelSubPart);
  LANTERN_EXPORT(GetLighting);
  LANTERN_EXPORT(SetLighting);
};

#undef LANTERN_EXPORT

}  // namespace lantern::test
