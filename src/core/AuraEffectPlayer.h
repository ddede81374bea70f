#pragma once
// What the run state asks of the player's aura rings: play the ring of one
// colour stage (0 = the first stage reached). The player's controller
// implements it; the run state finds it through the scene.

namespace nt::game {

class AuraEffectPlayer {
 public:
  virtual ~AuraEffectPlayer() = default;
  // An index without a ring plays nothing.
  virtual void PlayPlayerAuraEffect(int i) = 0;
};

}  // namespace nt::game
