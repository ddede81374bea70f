#pragma once
// The game's music and sound effects, synthesised in code (the same samples
// every time): 44100 Hz mono, 16-bit.
//
// 44.1 kHz because the devices play at 44.1 or 48 kHz: a clip at half that
// rate, stretched by the mixer's resampler, leaves mirror images of its
// bright partials at 15 to 19 kHz. Nothing here is made brighter than
// 10 kHz, so the extra rate only keeps the images away.
//
// Loops (bgmInGame, seWarp, bgmTitle, seTitleNoise) are rendered round a
// circle, so their last sample runs on into their first without a click; the
// rest start and end in silence.
//
// A clip knows its length from the start and makes its samples only when a
// device is about to play it (a scene's sources ready their clips as the
// scene starts); the device keeps its own copy, so ours is let go once it is
// uploaded. A run without a sound device makes none (1.65 MB for the run's
// clips), and a device that appears later has them made then.
//
// The run's clips live for the process: a run starts again often and must
// not wait for its music, which stays on the device. The title's and the
// boot's live while something holds them (a scene's sources): a run does not
// carry the title's music, and a title built again with a device makes its
// sounds again as it starts (70 ms).

#include <memory>

#include "engine/AudioClip.h"

namespace nt::game {

class GameSounds {
 public:
  static GameSounds& Get();
  // The run's clips (made on asking); Get() keeps one of these for the process.
  GameSounds();

  // --- the run ---
  std::shared_ptr<AudioClip> bgmInGame;      // loop: driving synth, 4 bars at 126 bpm
  std::shared_ptr<AudioClip> seBreak;        // bright sparkle of a shattering gem
  std::shared_ptr<AudioClip> seWarp;         // loop: rushing air, re-pitched with the speed
  std::shared_ptr<AudioClip> seAction;       // zap, first layer
  std::shared_ptr<AudioClip> seAction2;      // whoosh, second layer
  std::shared_ptr<AudioClip> seActionBoost;  // rising boosted zap
  std::shared_ptr<AudioClip> seTap;          // short click of a button
  std::shared_ptr<AudioClip> seHit;          // low thud of an obstacle hit
  std::shared_ptr<AudioClip> seHit2;         // crunchy noise burst layered on the thud
  std::shared_ptr<AudioClip> seChangeColor;  // chime of a new colour stage
  std::shared_ptr<AudioClip> seVacuum;       // whoosh that sucks a broken gem in
  std::shared_ptr<AudioClip> seCharged;      // rising charge before the stage chime
  // --- the revive ---
  // A steady tone 3.5 s long: the revive raises its pitch from 0 to 2 while
  // it charges, so it sounds as a rise and does not run out during the hold.
  std::shared_ptr<AudioClip> seReviveCharge;

  // --- the title (made on asking, see above) ---
  std::shared_ptr<AudioClip> bgmTitle();       // loop: calm pads and arpeggio, 4 bars at 90 bpm
  std::shared_ptr<AudioClip> seTitleStart();   // power-up of the start button
  std::shared_ptr<AudioClip> seTitleCharge();  // long rising charge
  std::shared_ptr<AudioClip> seBinaryBreak();  // digital crunch of a particle striking the sphere
  std::shared_ptr<AudioClip> seTitleTap();     // soft click of the title's buttons
  std::shared_ptr<AudioClip> seTitleNoise();   // loop: electric buzz under the logo's glow
  // --- the boot (likewise) ---
  // A soft chord that swells in with the loading label's pulse and fades
  // into the title's music, 5.2 s.
  std::shared_ptr<AudioClip> bgmBoot();

  static constexpr int kSampleRate = 44100;

 private:
  // Scene builders run on the main thread only: no lock.
  std::weak_ptr<AudioClip> bgmTitle_, seTitleStart_, seTitleCharge_, seBinaryBreak_, seTitleTap_, seTitleNoise_,
      bgmBoot_;
};

}  // namespace nt::game
