#pragma once
// Turns the camera-and-sphere rig around the tunnel axis by the run's
// steering amount; this turn is what steering looks like on screen.

#include "engine/Component.h"
#include "engine/Math.h"

namespace nt::game {

class CameraAndPlayerController : public Component {
 public:
  static constexpr std::string_view kTypeName = "CameraAndPlayerController";
  std::string_view typeName() const override { return kTypeName; }

  Vec3 axisZ{0, 0, 1};

  void OnUpdate() override;
};

}  // namespace nt::game
