#pragma once
// What the engine asks of a renderer: draw one described frame. The window's
// backend draws it with the GPU; the headless one records it. Called on the
// main thread after a frame's step; the frame's pointers are valid only
// during the call.

namespace nt {

class RenderFrame;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Render(const RenderFrame& frame) = 0;
};

}  // namespace nt
