#pragma once
// Flies a decorative ring towards the player at the run speed and, once it is
// behind the player (z < -15), puts it 30 units further ahead, so three rings
// 10 apart stream past endlessly and keep their spacing at any speed.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Rigidbody.h"

namespace nt::game {

class RingController : public Component {
 public:
  std::string_view typeName() const override { return "RingController"; }

  Rigidbody* rb = nullptr;  // found at start
  Vec3 vec{0, 0, 0};        // velocity; z follows the run speed
  Vec3 initPos{0, 0, 0};    // where a wrapping ring goes; z rewritten at each wrap
  float initPosZ = 30;      // the jump of a wrap: three ring spacings

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace nt::game
