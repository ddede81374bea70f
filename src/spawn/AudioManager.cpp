/*
 * Plays the run's sounds through audio sources held as plain pointers; a source left null is
 * skipped silently. OnStart begins the music and the warp sound, and later calls retune the warp
 * or trigger effects. The pitch helpers depend only on the run speed, which is negative and falls
 * as the player gets faster.
 */
#include "spawn/AudioManager.h"

#include "core/GameManager.h"
#include "engine/Math.h"

namespace nt::game {

namespace {
// Without a game manager the speed counts as 0, which gives the warp sound a pitch of 0.25.
float RunSpeed() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->playerSpeed : 0.0f;
}
void OneShot(AudioSource* s) {
  if (s) s->PlayOneShot(1.0f);
}
void Play(AudioSource* s) {
  if (s) s->Play();
}
}  // namespace

float AudioManager::BreakPitch(float playerSpeed) {
  // At speed -15, t is (-1 + 3) * 0.2 = 0.4, so the pitch is 1 + 0.35 * 0.4 = 1.14.
  float t = (-1 - playerSpeed * 0.2f) * 0.2f;
  return Lerp(1.0f, 1.35f, t);
}

float AudioManager::WarpPitch(float playerSpeed) { return ((playerSpeed * -0.2f - 1) * 0.5f + 1) * 0.5f; }

void AudioManager::OnStart() {
  Play(BGMInGame);
  Play(SEWarp);
}

void AudioManager::PlayOneShotSEBreak() {
  if (!SEBreak) return;
  SEBreak->SetPitch(BreakPitch(RunSpeed()));
  SEBreak->PlayOneShot(1.0f);
}

void AudioManager::PlayOneShotSEVacuum() {
  if (!SEVacuum) return;
  SEVacuum->SetPitch(BreakPitch(RunSpeed()));
  SEVacuum->PlayOneShot(1.0f);
}

void AudioManager::UpdatePitchSEWarp() {
  if (SEWarp) SEWarp->SetPitch(WarpPitch(RunSpeed()));
}

void AudioManager::UpdateVolumeSEWarp(float volume) {
  if (SEWarp) SEWarp->SetVolume(volume);
}

void AudioManager::PlayOneShotSEHit() {
  OneShot(SEHit);
  OneShot(SEHit2);
}

void AudioManager::PlayOneShotSEAction() {
  OneShot(SEAction);
  OneShot(SEAction2);
}

void AudioManager::PlayOneShotSEActionBoost() { OneShot(SEActionBoost); }

void AudioManager::PlaySETap() { Play(SETap); }

void AudioManager::PlaySEChangeColor() {
  Play(SECharged);
  Play(SEChangeColor);
}

}  // namespace nt::game
