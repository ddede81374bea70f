#pragma once
// Creates the three decorative rings on the tunnel axis when the run scene
// starts (z = 15, 5 and -5); each ring's RingController streams it past.
//
// rings is shared by the whole class, with six slots of which 0, 2 and 4 hold
// the rings and 1, 3 and 5 stay empty. The objects belong to the scene, so the
// RingManager that filled the slots empties them when it is destroyed; a
// reloaded scene never sees the old scene's objects.

#include <array>

#include "engine/GameObject.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class RingManager : public SingletonComponent<RingManager> {
 public:
  static constexpr std::string_view kTypeName = "RingManager";
  static constexpr int kSlots = 6;

  GameObject* ring = nullptr;  // scene: the ring template
  static inline std::array<GameObject*, kSlots> rings{};

  void OnStart() override;
  void OnDestroyed() override;

 private:
  // The RingManager whose rings fill the slots; only it clears them.
  static inline const RingManager* filledBy_ = nullptr;
};

}  // namespace nt::game
