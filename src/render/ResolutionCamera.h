#pragma once
// Draws the camera on this object at most 540 lines high. Its start step
// sets RESOLUTION to (scaled height, scaled width), in that order: on a
// 1920 x 1080 screen the target is 540 wide and 960 high, stretched over
// the screen.

#include "render/ReducedResolutionCamera.h"

namespace nt::game {

class ResolutionCamera : public ReducedResolutionCamera {
 public:
  static constexpr std::string_view kTypeName = "ResolutionCamera";
  std::string_view typeName() const override { return kTypeName; }

  ResolutionCamera() : ReducedResolutionCamera({540, 960}) {}

  float screenRate = 0;
  int width = 0;
  int height = 0;

  void OnStart() override;

 protected:
  int depthBits() const override { return 24; }
};

}  // namespace nt::game
