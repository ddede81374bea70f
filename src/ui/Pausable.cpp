/*
 * Acts only when pausing changes: OnUpdate compares it with prevPausing and calls Pause or Resume
 * once per change. Pause rebuilds the lists of what it froze, and Resume works from those lists
 * alone.
 */
#include "ui/Pausable.h"

#include <algorithm>

namespace nt::game {

void Pausable::OnUpdate() {
  if (pausing == prevPausing) return;
  if (pausing) {
    Pause();
  } else {
    Resume();
  }
  prevPausing = pausing;
}

bool Pausable::Ignored(const GameObject& o) const {
  return std::find(ignoreObjects.begin(), ignoreObjects.end(), &o) != ignoreObjects.end();
}

void Pausable::Pause() {
  std::vector<Rigidbody*> bodies;
  gameObject().GetComponentsInChildren<Rigidbody>(bodies);
  pausingBodies.clear();
  for (Rigidbody* b : bodies) {
    // Bodies already asleep are left out, because Resume would wake every body on the list.
    if (!b->IsSleeping() && !Ignored(b->gameObject())) pausingBodies.push_back(b);
  }
  bodyVelocities.resize(pausingBodies.size());
  for (size_t i = 0; i < pausingBodies.size(); ++i) {
    Rigidbody* b = pausingBodies[i].get();
    // Read before Sleep, so that the motion saved is that of the moving body.
    bodyVelocities[i] = BodyVelocity(*b);
    b->Sleep();
  }

  std::vector<Component*> components;
  gameObject().GetComponentsInChildren<Component>(components);
  pausingComponents.clear();
  for (Component* c : components) {
    // Leaves itself enabled, so that its own OnUpdate can still see pausing turn false.
    if (c->enabled() && c != this && !Ignored(c->gameObject())) pausingComponents.push_back(c);
  }
  for (auto& c : pausingComponents) c->SetEnabled(false);
}

void Pausable::Resume() {
  for (size_t i = 0; i < pausingBodies.size() && i < bodyVelocities.size(); ++i) {
    Rigidbody* b = pausingBodies[i].get();
    // A skipped body still uses up its index, which keeps the later velocities matched to their
    // bodies.
    if (!b) continue;
    b->WakeUp();
    b->SetVelocity(bodyVelocities[i].velocity);
    b->SetAngularVelocity(bodyVelocities[i].angularVeloccity);
  }
  for (auto& c : pausingComponents) {
    if (Component* live = c.get()) live->SetEnabled(true);
  }
}

}  // namespace nt::game
