/*
 * Keeps this object's camera drawing into a weighted off-screen target and a child camera copying
 * it to the screen, rebuilding the target and the copy when the weight changes.
 */
#include "render/ReducedResolutionCamera.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace nt::game {

void ReducedResolutionCamera::OnUpdate() {
  if (_currentResolutionWeight != _resolutionWeight) SetResolution(_resolutionWeight);
}

void ReducedResolutionCamera::SetResolution(float resolutionWeight) {
  // Setting both weights together keeps OnUpdate from rebuilding the target on the next frame.
  _resolutionWeight = _currentResolutionWeight = resolutionWeight;
  const int w = TruncToInt(RESOLUTION.x * resolutionWeight);
  const int h = TruncToInt(RESOLUTION.y * resolutionWeight);
  _renderTexture = std::make_shared<RenderTexture>("Reduced Resolution", w, h, depthBits(), PixelFormat::RGBA8);
  _renderTexture->mipmaps = false;
  _renderTexture->filterMode = FilterMode::Point;
  if (!_camera) _camera = GetComponent<Camera>();
  if (_camera) _camera->targetTexture = _renderTexture;
  if (!_subCamera) {
    GameObject* o = scene().CreateObject("SubCamera", &transform());
    _subCamera = o->AddComponent<Camera>();
    _subCamera->cullingMask = 0;
    _subCamera->clearColor = false;
    if (_camera) _subCamera->depth = _camera->depth + 1;
  }
  // The old copy command must come off first, or it would stay attached, holding the previous
  // target and blitting it as well.
  if (blit_) _subCamera->RemoveCommandBuffer(CameraEvent::AfterEverything, blit_);
  blit_ = std::make_shared<CommandBuffer>();
  blit_->AddBlit(_renderTexture, nullptr);
  _subCamera->AddCommandBuffer(CameraEvent::AfterEverything, blit_);
}

}  // namespace nt::game
