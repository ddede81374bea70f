#pragma once
// The audio backend of headless runs and of machines without an audio
// device: plays nothing, keeps time for every voice (so is-playing answers
// as a device would) and records what was played, with volume and pitch.

#include <string>
#include <vector>

#include "engine/AudioBackend.h"

namespace nt::platform {

class HeadlessAudio final : public AudioBackend {
 public:
  struct Record {
    std::string label;  // the source's object name
    std::string clip;
    float volume;
    float pitch;
    bool oneShot;
    bool loop;
    double time;  // backend time at the start, seconds
  };

  HeadlessAudio();

  uint32_t Play(const VoiceRequest& request) override;
  void Stop(uint32_t voice) override;
  bool IsPlaying(uint32_t voice) const override;
  void SetVolume(uint32_t voice, float volume) override;
  void SetPitch(uint32_t voice, float pitch) override;
  void SetMasterVolume(float volume) override { master_ = volume; }
  float masterVolume() const override { return master_; }
  void Update(float unscaledDeltaTime) override;

  // The most recent plays, oldest first; at most kMaxRecords are kept so a
  // long headless run does not grow without end.
  static constexpr size_t kMaxRecords = 4096;
  const std::vector<Record>& records() const { return records_; }
  size_t droppedRecords() const { return dropped_; }
  void ClearRecords() { records_.clear(); }
  // Current pitch and volume of a live voice (for tests); -1 if gone.
  float voicePitch(uint32_t voice) const;
  float voiceVolume(uint32_t voice) const;
  int liveVoices() const;

 private:
  struct Voice {
    uint32_t id = 0;
    float length = 0;
    float position = 0;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
  };
  Voice* Find(uint32_t id);
  const Voice* Find(uint32_t id) const;

  std::vector<Voice> voices_;
  std::vector<Record> records_;
  size_t dropped_ = 0;
  uint32_t nextId_ = 1;
  float master_ = 1;
  double time_ = 0;
};

}  // namespace nt::platform
