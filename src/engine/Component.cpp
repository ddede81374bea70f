#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace nt {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

const Time& Component::time() const { return engine().time(); }
Input& Component::input() const { return engine().input(); }
Log& Component::log() const { return engine().log(); }
Random& Component::random() const { return engine().random(); }

void Component::StartRoutine(Routine routine) {
  scene().routines().Start(std::move(routine), alive_, engine().time().frameCount);
}

}  // namespace nt
