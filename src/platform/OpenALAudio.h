#pragma once
// The audio backend of windowed runs: OpenAL Soft with a fixed pool of AL
// sources as voices. It answers like the headless backend: a voice counts as
// playing from Play until the Update that finds it finished (or Stop), loops
// play until stopped, and ids are never reused. When the pool is full, the
// oldest one-shot is cut to make room; a main voice (a source's Play) is never
// cut for another sound.

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/AudioBackend.h"

namespace nt::platform {

class OpenALAudio final : public AudioBackend {
 public:
  static constexpr int kMaxVoices = 32;

  // Opens the default output device. Returns null, with one log line, when
  // no device or context can be had: the caller keeps the headless backend
  // and the game runs silent.
  static std::unique_ptr<OpenALAudio> Open();
  ~OpenALAudio() override;
  OpenALAudio(const OpenALAudio&) = delete;
  OpenALAudio& operator=(const OpenALAudio&) = delete;

  uint32_t Play(const VoiceRequest& request) override;
  void Stop(uint32_t voice) override;
  bool IsPlaying(uint32_t voice) const override;
  void SetVolume(uint32_t voice, float volume) override;
  void SetPitch(uint32_t voice, float pitch) override;
  void SetMasterVolume(float volume) override;
  float masterVolume() const override { return master_; }
  void Update(float unscaledDeltaTime) override;

  int voiceCapacity() const { return voiceCount_; }
  int liveVoices() const;
  // Clips uploaded to the device so far (one buffer each).
  size_t cachedBuffers() const { return buffers_.size(); }

 private:
  struct Voice {
    uint32_t id = 0;  // 0: free
    ALuint source = 0;
    uint64_t order = 0;  // start order, for stealing the oldest one-shot
    bool oneShot = false;
    bool loop = false;
    // Nothing reaches the device (an empty clip, or the device refused it);
    // the voice still keeps the headless timing: a one-shot ends at the next
    // Update, a loop plays until stopped.
    bool silent = false;
  };
  struct Buffer {
    const void* clip = nullptr;
    ALuint buffer = 0;
    const void* data = nullptr;  // to notice a different clip at a reused address
    size_t samples = 0;
    int sampleRate = 0;
  };

  OpenALAudio(ALCdevice* device, ALCcontext* context);
  void MakeCurrent() const;
  Voice* Find(uint32_t id);
  const Voice* Find(uint32_t id) const;
  Voice* TakeVoice();
  void Release(Voice& v);
  bool Finished(const Voice& v) const;
  ALuint BufferFor(const AudioClip& clip);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::array<Voice, kMaxVoices> voices_{};
  int voiceCount_ = 0;
  std::vector<Buffer> buffers_;
  uint32_t nextId_ = 1;
  uint64_t nextOrder_ = 1;
  float master_ = 1;
  bool canDetectDisconnect_ = false;
  bool disconnectLogged_ = false;
  bool fullLogged_ = false;
  bool errorLogged_ = false;
};

}  // namespace nt::platform
