/*
 * Renders a camera into a scaled buffer and blits that buffer to the screen from a second camera.
 * Initialize finds the first camera and makes the second; Setup builds the buffer and connects
 * them. Setup reads the screen size and _scale only when it runs, so later changes need another
 * call.
 */
#include "render/RenderTargetScaler.h"


#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace nt::game {

void RenderTargetScaler::OnCreate() { Setup(); }

void RenderTargetScaler::Setup() {
  if (_frameBuffer) _frameBuffer.reset();
  const Screen& screen = engine().screen();
  const int w = TruncToInt(static_cast<float>(screen.width()) * _scale);
  const int h = TruncToInt(static_cast<float>(screen.height()) * _scale);
  _frameBuffer = std::make_shared<RenderTexture>("Frame Buffer", w, h, 24, PixelFormat::RGBA8);
  _frameBuffer->mipmaps = false;
  _frameBuffer->filterMode = FilterMode::Bilinear;
  if (_camera) _camera->targetTexture = _frameBuffer;

  // On a repeated Setup the old blit is detached while its handle is still held; otherwise the
  // camera would go on copying the previous buffer too.
  if (_commandBuffer) {
    if (_backBufferCamera) _backBufferCamera->RemoveCommandBuffer(CameraEvent::AfterEverything, _commandBuffer);
    _commandBuffer.reset();
  }
  _commandBuffer = std::make_shared<CommandBuffer>();
  _commandBuffer->name = "Blit to back buffer";
  _commandBuffer->AddBlit(_frameBuffer, nullptr);
  if (_backBufferCamera) _backBufferCamera->AddCommandBuffer(CameraEvent::AfterEverything, _commandBuffer);
}

void RenderTargetScaler::Initialize() {
  _camera = GetComponent<Camera>();
  GameObject* o = scene().CreateObject("Back Buffer Camera", &transform());
  _backBufferCamera = o->AddComponent<Camera>();
  _backBufferCamera->cullingMask = 0;
  _backBufferCamera->clearColor = false;
  // Drawn after the redirected camera, so the copy lands over everything.
  if (_camera) _backBufferCamera->depth = _camera->depth + 1;
}

}  // namespace nt::game
