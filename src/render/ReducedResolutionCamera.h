#pragma once
// What ResolutionCamera and LowResolutionCamera share: the camera on this
// object draws into a target of RESOLUTION x weight (first component the
// target's width, second its height) with hard pixels, and a child camera
// "SubCamera", which draws nothing of the scene, stretches it over the
// screen after everything else. A changed weight is applied at the next
// frame; the previous target and copy are let go.

#include <memory>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Texture.h"

namespace nt::game {

class ReducedResolutionCamera : public Component {
 public:
  Vec2 RESOLUTION{0, 0};
  float _resolutionWeight = 1;
  float _currentResolutionWeight = 1;
  std::shared_ptr<RenderTexture> _renderTexture;
  Camera* _camera = nullptr;
  Camera* _subCamera = nullptr;

  void OnUpdate() override;
  void SetResolution(float resolutionWeight);

 protected:
  explicit ReducedResolutionCamera(Vec2 resolution) : RESOLUTION(resolution) {}
  // The target's depth-buffer setting.
  virtual int depthBits() const = 0;

 private:
  std::shared_ptr<CommandBuffer> blit_;
};

}  // namespace nt::game
