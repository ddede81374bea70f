#pragma once
// A label whose alpha rises and falls for ever: the phase turns at 2 per
// second and the alpha is |sin(phase)| times the member's factor, one
// rise-and-fall every pi / 2 seconds. The label takes addAlpha, whose colour
// components above 1 show as full.

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Math.h"

namespace nt::game {

class AlphaPulser : public Component {
 public:
  float theta = 0;
  nt::Text* Text = nullptr;  // scene
  Color addAlpha{255, 255, 255, 255};

  void OnUpdate() override;

 protected:
  explicit AlphaPulser(float alphaFactor) : alphaFactor_(alphaFactor) {}

 private:
  float alphaFactor_;
};

}  // namespace nt::game
