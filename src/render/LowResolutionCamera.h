#pragma once
// Draws the camera on this object into a fixed 750 x 1334 target (times the
// weight), made without a depth buffer (setting -1), stretched over the
// screen.

#include "render/ReducedResolutionCamera.h"

namespace nt::game {

class LowResolutionCamera : public ReducedResolutionCamera {
 public:
  static constexpr std::string_view kTypeName = "LowResolutionCamera";
  std::string_view typeName() const override { return kTypeName; }

  LowResolutionCamera() : ReducedResolutionCamera({750, 1334}) {}

  void OnStart() override { SetResolution(_resolutionWeight); }

 protected:
  int depthBits() const override { return -1; }
};

}  // namespace nt::game
