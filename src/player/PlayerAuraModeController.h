#pragma once
// Keeps an aura object turning about its own axes at a constant rate.

#include "engine/Component.h"
#include "engine/Math.h"

namespace nt::game {

class PlayerAuraModeController : public Component {
 public:
  static constexpr std::string_view kTypeName = "PlayerAuraModeController";
  std::string_view typeName() const override { return kTypeName; }

  Vec3 speed{0, 0, 0};  // scene; degrees per second about own x, y, z

  void OnUpdate() override;
};

}  // namespace nt::game
