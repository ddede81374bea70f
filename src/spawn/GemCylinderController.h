#pragma once
// Spins its object about its own vertical axis by a fixed angle per frame
// (not per second: 60 degrees a second at the target of 60 frames).

#include "engine/Component.h"
#include "engine/Math.h"

namespace nt::game {

class GemCylinderController : public Component {
 public:
  std::string_view typeName() const override { return "GemCylinderController"; }

  Vec3 axisY{0, 1, 0};  // spin axis, in the object's own frame
  float speed = 1;      // degrees per frame

  void OnUpdate() override;
};

}  // namespace nt::game
