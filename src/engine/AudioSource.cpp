/*
 * Turns a component's clip and settings into voices on the engine's audio backend, which is looked
 * up on each call and may be absent. The source remembers one main voice and a ring of one-shot
 * voices by id, with 0 meaning none; later pitch changes and stops go through those ids. The
 * listener functions reach the same backend through the current engine.
 */
#include "engine/AudioSource.h"

#include <algorithm>

#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/GameObject.h"

namespace nt {

AudioBackend* AudioSource::backend() const { return engine().services().Get<AudioBackend>(); }

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (AudioBackend* b = backend()) {
    if (voice_) b->SetVolume(voice_, volume_);
  }
}

void AudioSource::SetPitch(float p) {
  pitch_ = p;
  if (AudioBackend* b = backend()) {
    if (voice_) b->SetPitch(voice_, pitch_);
    // Slots keep the ids of finished one-shots until they are overwritten, hence the check that
    // each still plays.
    for (uint32_t v : oneShots_) {
      if (v && b->IsPlaying(v)) b->SetPitch(v, pitch_);
    }
  }
}

void AudioSource::Play() {
  AudioBackend* b = backend();
  if (!b || !clip) return;
  // Stopped before its id is overwritten, as a looping voice could not be reached afterwards.
  if (voice_) b->Stop(voice_);
  voice_ = b->Play({clip.get(), volume_, pitch_, loop, false, gameObject().name().c_str()});
}

void AudioSource::PlayOneShot(const AudioClip* other, float volumeScale) {
  AudioBackend* b = backend();
  if (!b || !other) return;
  // A fixed ring of one-shot slots: the oldest one is forgotten (it plays on
  // to its end) when more overlap than the ring holds.
  uint32_t v = b->Play({other, volume_ * volumeScale, pitch_, false, true, gameObject().name().c_str()});
  oneShots_[static_cast<size_t>(nextOneShot_)] = v;
  // Slots run from 0 to 7 and wrap, so the ninth one-shot takes the first one's slot.
  nextOneShot_ = (nextOneShot_ + 1) % kMaxOneShots;
}

void AudioSource::Stop() {
  AudioBackend* b = backend();
  if (!b) return;
  if (voice_) b->Stop(voice_);
  voice_ = 0;
  // Reaches only the one-shots still in the ring; one pushed out earlier plays to its end.
  for (uint32_t& v : oneShots_) {
    if (v) b->Stop(v);
    v = 0;
  }
}

bool AudioSource::isPlaying() const {
  AudioBackend* b = backend();
  return b && voice_ && b->IsPlaying(voice_);
}

void AudioSource::OnStart() {
  // Readied with the scene, so a sound first played mid-run is not made then.
  if (clip) {
    if (AudioBackend* b = backend()) b->Prepare(*clip);
  }
  if (playOnAwake) Play();
}

// Without this a looping voice would outlive its source.
void AudioSource::OnDestroyed() { Stop(); }

void AudioListener::SetVolume(float volume) {
  if (Engine* e = Engine::Current()) {
    if (auto* b = e->services().Get<AudioBackend>()) b->SetMasterVolume(std::clamp(volume, 0.0f, 1.0f));
  }
}

float AudioListener::volume() {
  if (Engine* e = Engine::Current()) {
    if (auto* b = e->services().Get<AudioBackend>()) return b->masterVolume();
  }
  // Full volume is reported when there is no engine or backend.
  return 1.0f;
}

}  // namespace nt
