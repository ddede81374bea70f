#pragma once
// Freezes a part of the scene while `pausing` is true: the awake rigid bodies
// of this object and its active descendants go to sleep with their motion
// saved, and their enabled components are switched off. Turning `pausing`
// false restores exactly what the last pause froze; what was already asleep
// or off stays so. Objects in ignoreObjects are left alone.

#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRef.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "ui/BodyVelocity.h"

namespace nt::game {

class Pausable : public Component {
 public:
  static constexpr std::string_view kTypeName = "Pausable";
  std::string_view typeName() const override { return kTypeName; }

  bool pausing = false;                     // set from outside
  std::vector<GameObject*> ignoreObjects;   // scene; may be empty
  bool prevPausing = false;
  std::vector<BodyVelocity> bodyVelocities;  // one per frozen body, same order
  // Held by reference: what is destroyed while frozen is skipped on resume.
  std::vector<ComponentRef<Rigidbody>> pausingBodies;
  std::vector<ComponentRef<Component>> pausingComponents;

  void OnUpdate() override;

  void Pause();
  void Resume();

 private:
  bool Ignored(const GameObject& o) const;
};

}  // namespace nt::game
