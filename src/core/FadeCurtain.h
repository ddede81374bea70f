#pragma once
// The scene's fade curtain as the input component drives it: 1 closed
// (opaque), 0 open; each Close/Open call moves it by one frame's time. The
// interface's curtain component implements it.

namespace nt::game {

class FadeCurtain {
 public:
  virtual ~FadeCurtain() = default;
  virtual float CurtainAlpha() const = 0;
  virtual void SetCurtainAlpha(float alpha) = 0;
  virtual void CloseCurtain() = 0;
  virtual void OpenCurtain() = 0;
};

}  // namespace nt::game
