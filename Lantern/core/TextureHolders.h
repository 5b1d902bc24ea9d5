// The one place where scene objects that keep texture handles make themselves known, so that
// replacing a texture everywhere (PatchTexture) reaches every list without knowing the lists.
#pragma once

#include <functional>
#include <vector>

namespace lantern {

class TextureHolders {
 public:
  // Called with each handle slot of one kind of scene object.
  using SlotVisitor = std::function<void(void*& slot)>;
  using Walker = std::function<void(const SlotVisitor&)>;

  // Each list of scene objects registers once; the walker visits every slot it holds.
  void Register(Walker walker) { walkers_.push_back(std::move(walker)); }

  // Every slot equal to `from` gets `to`; the number of slots changed.
  int Replace(const void* from, void* to) const {
    int changed = 0;
    for (const Walker& walk : walkers_)
      walk([&](void*& slot) {
        if (slot == from) slot = to, ++changed;
      });
    return changed;
  }

 private:
  std::vector<Walker> walkers_;
};

}  // namespace lantern
