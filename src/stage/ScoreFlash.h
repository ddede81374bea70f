#pragma once
// What a stage entry asks of the centre score: one flash in the new stage's
// colour. The interface lives here so the stage layer never includes the
// interface layer; the centre score's animator implements it and the stage
// entry finds it through the scene.

#include "engine/Math.h"

namespace nt::game {

class ScoreFlash {
 public:
  virtual ~ScoreFlash() = default;
  // Starts one pulse of the centre score in `color` (a running pulse restarts).
  virtual void AnimationScoreText(const Color& color) = 0;
};

}  // namespace nt::game
