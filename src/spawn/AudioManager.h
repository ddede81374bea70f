#pragma once
// The run's music and sound effects. Break and vacuum sounds rise in pitch
// with the speed; the warp loop is re-pitched every frame.

#include "core/RunSounds.h"
#include "engine/AudioSource.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class AudioManager : public SingletonComponent<AudioManager>, public RunSounds {
 public:
  static constexpr std::string_view kTypeName = "AudioManager";

  AudioSource* BGMInGame = nullptr;
  AudioSource* SEBreak = nullptr;
  AudioSource* SEWarp = nullptr;
  AudioSource* SEAction = nullptr;
  AudioSource* SEAction2 = nullptr;
  AudioSource* SEActionBoost = nullptr;
  AudioSource* SETap = nullptr;
  AudioSource* SEHit = nullptr;
  AudioSource* SEHit2 = nullptr;
  AudioSource* SEChangeColor = nullptr;
  AudioSource* SEVacuum = nullptr;
  AudioSource* SECharged = nullptr;

  void OnStart() override;

  void PlayOneShotSEBreak();
  void PlayOneShotSEVacuum();
  void UpdatePitchSEWarp() override;
  void UpdateVolumeSEWarp(float volume) override;
  void PlayOneShotSEHit();
  void PlayOneShotSEAction();
  void PlayOneShotSEActionBoost();
  void PlaySETap() override;
  void PlaySEChangeColor();

  // Pitch of the break and vacuum sounds: 1 at -5 or slower, up to 1.35 from -30.
  static float BreakPitch(float playerSpeed);
  // Pitch of the warp loop, unclamped: 0.25 at 0, 0.5 at -5, 1 at -15.
  static float WarpPitch(float playerSpeed);
};

}  // namespace nt::game
