#pragma once
// A ring that spins around a results button: stdSpeed degrees per frame at
// rest, accSpeed for half a second after a press. The press is a flag of
// CanvasManager that the button's handler sets and this animation clears.
// GoHomeAnimater and ShowLeaderboardAnimater differ only in their flag.

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Math.h"

namespace nt::game {

class CanvasManager;

class ButtonRingAnimater : public Component {
 public:
  Image* circle = nullptr;  // own, taken before the first frame
  bool playAnimation = false;
  float stdSpeed = 0;       // scene: degrees per frame at rest
  float accSpeed = 0;       // scene: degrees per frame after a press
  float t = 0;              // seconds of the fast spin
  Vec3 axisZ{0, 0, 1};

  void OnStart() override;
  void OnUpdate() override;

 protected:
  virtual bool& PressFlag(CanvasManager& canvas) const = 0;
};

}  // namespace nt::game
