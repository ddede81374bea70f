#pragma once
// A decoration cube flying towards the player at the run speed (times
// `speed`) from +cubeAppearPosZ to -cubeAppearPosZ, then back to the far end,
// mirrored at random across the tunnel axis, so a few cubes make a varied
// stream.

#include "engine/Component.h"
#include "engine/Math.h"

namespace nt::game {

class FarCubeController : public Component {
 public:
  static constexpr std::string_view kTypeName = "FarCubeController";
  std::string_view typeName() const override { return kTypeName; }

  float speed = 1;
  Vec3 pos{0, 0, 0};
  float cubeAppearPosZ = 0;  // scene: a positive distance

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace nt::game
