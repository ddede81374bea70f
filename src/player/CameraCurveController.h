#pragma once
// Nudges the camera sideways against the raw device tilt. The nudge scales
// with the frame time, so it is a small, frame-rate dependent offset.

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace nt::game {

class CameraCurveController : public Component {
 public:
  static constexpr std::string_view kTypeName = "CameraCurveController";
  std::string_view typeName() const override { return kTypeName; }

  Camera* cam = nullptr;  // the camera on this object, taken at start
  Vec3 camPos{0, -0.2f, -14.7f};  // local position; x is rewritten every frame

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace nt::game
