#pragma once
// Redirects a camera into a buffer of a fraction of the screen's size and
// has a second camera, which draws nothing of the scene, copy that buffer
// onto the screen after everything else ("Blit to back buffer").
//
// Both cameras must be set before the creation step: by the scene, or by
// calling Initialize() first, which takes the camera on this object and makes
// the copying camera as a child.

#include <memory>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Texture.h"

namespace nt::game {

class RenderTargetScaler : public Component {
 public:
  static constexpr std::string_view kTypeName = "RenderTargetScaler";
  std::string_view typeName() const override { return kTypeName; }

  float _scale = 1;                // fraction of the screen size
  Camera* _camera = nullptr;       // the camera redirected
  Camera* _backBufferCamera = nullptr;
  std::shared_ptr<RenderTexture> _frameBuffer;
  std::shared_ptr<CommandBuffer> _commandBuffer;

  void OnCreate() override;

  void Setup();
  void Initialize();
};

}  // namespace nt::game
