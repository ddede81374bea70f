#pragma once
// A line on the revive button that sweeps out and back once while the charge
// runs: its local position goes from standartPos to animatedPos and back by
// sin(t), t rising at speed per second up to pi; once per scene.

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Math.h"

namespace nt::game {

class ReviveLineAnimater : public Component {
 public:
  static constexpr std::string_view kTypeName = "ReviveLineAnimater";
  std::string_view typeName() const override { return kTypeName; }

  Vec3 standartPos{0, 90, 0};
  Vec3 animatedPos{0, 90, 0};
  float speed = 0;          // scene: radians of sweep per second
  Image* image = nullptr;   // own, taken before the first frame
  float t = 0;              // sweep angle
  bool animate = true;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace nt::game
