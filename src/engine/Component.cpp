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
Random& Component::effectsRandom() const { return engine().effectsRandom(); }

void Component::StartRoutine(Routine routine) {
  // Between frames (a start step at a scene load) the coming frame's time is
  // still ahead, so it counts towards the routine's first wait.
  const Engine& e = engine();
  int64_t frame = e.time().frameCount;
  if (!e.inFrame()) --frame;
  scene().routines().Start(std::move(routine), alive_, frame);
}

}  // namespace nt
