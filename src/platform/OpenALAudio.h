#pragma once
// The audio backend of windowed runs: OpenAL Soft with a fixed pool of AL
// sources as voices. It answers like the headless backend: a voice counts as
// playing from Play until the Update that finds it finished (or Stop), loops
// play until stopped, and ids are never reused. When the pool is full, the
// oldest one-shot is cut to make room; a main voice (a source's Play) is never
// cut for another sound.
//
// Devices come and go: a device that disconnects (ALC_EXT_disconnect) is let
// go with one log line, and so is a launch with no device at all; the game
// goes on silent, its voices keeping time, while the backend looks for a
// device again, a second after the loss and then at doubling intervals up to
// half a minute. A device found again takes the looping voices (music, the
// warp, the title's buzz) from their start; one-shots lost with the old
// device stay lost.
//
// The device keeps its own copy of every clip it is given, so a clip that
// can make its samples again lets ours go once uploaded; a new device gets
// them made again when it first plays them.

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/AudioBackend.h"

namespace nt::platform {

// Whether the text of an OpenAL Soft configuration file sets "drivers" (the
// backends to try): a player's choice the game then leaves alone.
bool AlsoftConfigNamesDrivers(std::string_view text);

class OpenALAudio final : public AudioBackend {
 public:
  static constexpr int kMaxVoices = 32;

  // Gives a device to use, or null when none can be had now. The default is
  // the system's default output device.
  using DeviceOpener = std::function<ALCdevice*()>;

  // Opens the default output device (or what `opener` gives). Without one it
  // says so in one log line and starts silent, looking for a device as it
  // goes (never null).
  static std::unique_ptr<OpenALAudio> Open(DeviceOpener opener = nullptr);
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
  // Uploads the clip now if a device is open, and lets our copy of its
  // samples go where they can be made again.
  void Prepare(const AudioClip& clip) override;

  int voiceCapacity() const { return voiceCount_; }
  bool hasDevice() const { return device_ != nullptr; }
  // Real seconds until the next look for a device (0 while it has one).
  float secondsToNextLook() const { return device_ ? 0.0f : retryIn_; }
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
    // What it plays, to take it up again on a new device.
    const AudioClip* clip = nullptr;
    float volume = 1;
    float pitch = 1;
    // Nothing reaches the device (an empty clip, or the device refused it);
    // the voice still keeps the headless timing: a one-shot ends at the next
    // Update, a loop plays until stopped.
    bool silent = false;
  };
  struct Buffer {
    const void* clip = nullptr;
    ALuint buffer = 0;
    uint64_t serial = 0;  // to notice a different clip at a reused address
    int sampleRate = 0;
  };

  explicit OpenALAudio(DeviceOpener opener);
  // Takes a device from the opener, with a context and the pool of sources.
  bool Connect();
  // Lets the device go: every voice goes on silent.
  void Disconnect();
  // Starts a voice's sound on its source (the voice stays silent if it
  // cannot).
  void Start(Voice& v);
  void MakeCurrent() const;
  Voice* Find(uint32_t id);
  const Voice* Find(uint32_t id) const;
  Voice* TakeVoice();
  void Release(Voice& v);
  bool Finished(const Voice& v) const;
  ALuint BufferFor(const AudioClip& clip);

  DeviceOpener opener_;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  float retryIn_ = 0;    // real seconds until the next look for a device
  float retryStep_ = 1;  // the wait after the next failed look, doubling
  std::array<Voice, kMaxVoices> voices_{};
  int voiceCount_ = 0;
  std::vector<Buffer> buffers_;
  uint32_t nextId_ = 1;
  uint64_t nextOrder_ = 1;
  float master_ = 1;
  bool canDetectDisconnect_ = false;
  bool fullLogged_ = false;
  bool errorLogged_ = false;
};

}  // namespace nt::platform
