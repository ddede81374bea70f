#pragma once
// The sounds the run state and the input component ask for: the warp loop
// follows the speed (pitch) and the opening fade (volume), and the in-game
// buttons tap. The run's sound component implements it; callers find it
// through the scene and play nothing when the scene has none.

namespace nt::game {

class RunSounds {
 public:
  virtual ~RunSounds() = default;
  // Re-pitches the warp loop to the run's current speed.
  virtual void UpdatePitchSEWarp() = 0;
  virtual void UpdateVolumeSEWarp(float volume) = 0;
  virtual void PlaySETap() = 0;
};

}  // namespace nt::game
