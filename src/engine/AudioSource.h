#pragma once
// A sound source on an object: a clip with volume, pitch and looping.
//   Play()          starts the clip from the beginning, replacing what this
//                   source was playing (its one-shots go on).
//   PlayOneShot(s)  plays the clip once more on top, at volume × s.
// Changes of volume and pitch apply to everything the source is playing.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/AudioClip.h"
#include "engine/Component.h"

namespace nt {

class AudioBackend;

class AudioSource : public Component {
 public:
  static constexpr std::string_view kTypeName = "AudioSource";
  std::string_view typeName() const override { return kTypeName; }
  static constexpr int kMaxOneShots = 8;

  AudioSource() = default;
  AudioSource(const AudioSource& o)
      : Component(o), clip(o.clip), loop(o.loop), playOnAwake(o.playOnAwake), volume_(o.volume_), pitch_(o.pitch_) {}

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;

  float volume() const { return volume_; }
  void SetVolume(float v);
  float pitch() const { return pitch_; }
  void SetPitch(float p);

  void Play();
  void PlayOneShot(float volumeScale = 1.0f) { PlayOneShot(clip.get(), volumeScale); }
  void PlayOneShot(const AudioClip* other, float volumeScale = 1.0f);
  void Stop();
  // The main voice (what Play started) is still sounding.
  bool isPlaying() const;

  void OnStart() override;
  void OnDestroyed() override;

 private:
  AudioBackend* backend() const;

  float volume_ = 1;
  float pitch_ = 1;
  uint32_t voice_ = 0;
  std::array<uint32_t, kMaxOneShots> oneShots_{};
  int nextOneShot_ = 0;
};

// The listener: the master volume of everything the game plays.
class AudioListener {
 public:
  static void SetVolume(float volume);
  static float volume();
};

}  // namespace nt
