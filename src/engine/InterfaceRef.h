#pragma once
// A component found through its scene by an interface it implements: the
// seam a lower layer declares and a higher layer's component derives from,
// so the lower one can call forward without knowing the class. The search
// (Scene::FindComponent<I>, a dynamic_cast per component) runs on first use
// and again only once the found component is destroyed or the scene is
// another, so a per-frame caller pays a pointer check. Empty when no live
// component of the scene implements I.

#include "engine/Component.h"
#include "engine/ComponentRef.h"
#include "engine/Scene.h"

namespace nt {

template <class I>
class InterfaceRef {
 public:
  I* Get(const Scene& scene) {
    if (Component* c = owner_.get(); c && &c->scene() == &scene) return found_;
    found_ = scene.FindComponent<I>();
    owner_.Reset(found_ ? dynamic_cast<Component*>(found_) : nullptr);
    return found_;
  }

 private:
  ComponentRef<Component> owner_;
  I* found_ = nullptr;
};

}  // namespace nt
