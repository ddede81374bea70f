#pragma once
// The full-screen black curtain of a scene: 1 closed (opaque), 0 open. A fade
// advances only when a caller steps it, one frame at a time, so a full fade
// takes one second of frame time.

#include "core/FadeCurtain.h"
#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class CurtainController : public SingletonComponent<CurtainController>, public FadeCurtain {
 public:
  static constexpr std::string_view kTypeName = "CurtainController";

  float curtainAlpha = 1;
  Color curtainColor{0, 0, 0, 1};
  Image* Curtain = nullptr;  // scene

  void OnStart() override;
  float CurtainAlpha() const override { return curtainAlpha; }
  void SetCurtainAlpha(float alpha) override { curtainAlpha = alpha; }
  void CloseCurtain() override;
  void OpenCurtain() override;

 private:
  void Apply();
};

}  // namespace nt::game
