#pragma once
// Base of every component reached by type. One instance per type and scene:
//   T::Instance()    the registered component; if none (or it was destroyed,
//                    or belongs to another scene), the loaded scene is searched.
//                    A failed search logs "<TypeName>is nothing" and yields null.
//   CheckInstance()  run by the creation step: the first T registers; a later
//                    duplicate destroys itself (the component, not its object).
// T must declare `static constexpr std::string_view kTypeName`.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/ComponentRef.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace nt {

template <class T>
class SingletonComponent : public Component {
 public:
  static T* Instance() {
    Engine* engine = Engine::Current();
    Scene* loaded = engine ? engine->scene() : nullptr;
    T* t = instance_.get();
    if (t && &t->scene() != loaded) t = nullptr;
    if (!t) {
      t = loaded ? loaded->template FindComponent<T>() : nullptr;
      instance_.Reset(t);
      if (!t) GlobalLog().Warning(std::string(T::kTypeName) + "is nothing");
    }
    return t;
  }

  bool CheckInstance() {
    T* self = static_cast<T*>(this);
    T* current = instance_.get();
    if (current && &current->scene() != &scene()) current = nullptr;
    if (!current) {
      instance_.Reset(self);
      return true;
    }
    if (Instance() == self) return true;
    scene().Destroy(this);
    return false;
  }

  void OnCreate() override { CheckInstance(); }
  std::string_view typeName() const override { return T::kTypeName; }

 private:
  static inline ComponentRef<T> instance_;
};

}  // namespace nt
