#pragma once
// The live progress bar of a run: where the shown score stands between the
// thresholds of its stage and the next, with the two stages' swatches and
// labels. Labels of the thresholds from 100000 on stay "??" until the stored
// best (read once per scene) has reached them. A stage entry pulses the bar
// full for 0.15 s and fires its bursts.

#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/SingletonComponent.h"
#include "stage/ProgressPanel.h"

namespace nt::game {

class ProgressStatusManager_Realtime : public SingletonComponent<ProgressStatusManager_Realtime>,
                                       public ProgressPanel {
 public:
  static constexpr std::string_view kTypeName = "ProgressStatusManager_Realtime";
  static constexpr float kEffectHold = 0.15f;  // seconds the pulse holds the bar
  static constexpr int kCrazyScore = 500000;   // stored best that opens the top label

  int highScore = 0;
  std::vector<ParticleSystem*> ps;  // scene: bursts of a stage entry
  bool effect = false;
  float effectTime = 0;

  void OnStart() override { AtFirst(); }
  void OnUpdate() override;

  // Resets the bar and reads the stored best.
  void AtFirst();
  // The stage-entry pulse.
  void PlayEffect();
};

}  // namespace nt::game
