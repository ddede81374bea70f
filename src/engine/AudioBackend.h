#pragma once
// What the engine asks of an audio device. A voice is one playing sound; a
// source owns one main voice (play restarts it) and any number of one-shots
// that overlap it. Voice ids are never reused within a backend's life.

#include <cstdint>

namespace nt {

class AudioClip;

struct VoiceRequest {
  const AudioClip* clip = nullptr;
  float volume = 1;  // source volume times the one-shot's scale
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;
  const char* label = "";  // the source's object name, for logs and records
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Returns a voice id (never 0), or 0 if nothing could play.
  virtual uint32_t Play(const VoiceRequest& request) = 0;
  virtual void Stop(uint32_t voice) = 0;
  virtual bool IsPlaying(uint32_t voice) const = 0;
  virtual void SetVolume(uint32_t voice, float volume) = 0;
  virtual void SetPitch(uint32_t voice, float pitch) = 0;
  virtual void SetMasterVolume(float volume) = 0;
  virtual float masterVolume() const = 0;
  // Advances playback by real (unscaled) time; called once per frame.
  virtual void Update(float unscaledDeltaTime) = 0;
  // A clip a scene is about to play: a backend that must ready it (make
  // its samples, upload them) does so now rather than at its first play.
  virtual void Prepare(const AudioClip&) {}
};

}  // namespace nt
