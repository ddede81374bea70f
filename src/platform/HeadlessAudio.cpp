/*
 * Simulates playback by advancing a position for each live voice. Play adds a voice and a record,
 * Update moves the clock and removes voices that ran out, and the other calls look voices up by
 * id. Time passes only through Update, so without it a voice ends only by Stop.
 */
#include "platform/HeadlessAudio.h"

#include <algorithm>

#include "engine/AudioClip.h"

namespace nt::platform {

HeadlessAudio::HeadlessAudio() {
  voices_.reserve(64);
  records_.reserve(kMaxRecords);
}

HeadlessAudio::Voice* HeadlessAudio::Find(uint32_t id) {
  for (auto& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

const HeadlessAudio::Voice* HeadlessAudio::Find(uint32_t id) const {
  for (const auto& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

// Ids count up from 1, which leaves 0 to mean that nothing was played.
uint32_t HeadlessAudio::Play(const VoiceRequest& r) {
  if (!r.clip) return 0;
  uint32_t id = nextId_++;
  voices_.push_back({id, r.clip->length(), 0, r.volume, r.pitch, r.loop});
  // At 4096 records the oldest 1024 go, leaving 3072 before the new one is added.
  if (records_.size() == kMaxRecords) {
    // Drop the oldest quarter in one move: no reallocation, rare shifting.
    records_.erase(records_.begin(), records_.begin() + kMaxRecords / 4);
    dropped_ += kMaxRecords / 4;
  }
  records_.push_back({r.label ? r.label : "", r.clip->name, r.volume, r.pitch, r.oneShot, r.loop, time_});
  return id;
}

void HeadlessAudio::Stop(uint32_t voice) {
  std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

bool HeadlessAudio::IsPlaying(uint32_t voice) const { return Find(voice) != nullptr; }

void HeadlessAudio::SetVolume(uint32_t voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = volume;
}

void HeadlessAudio::SetPitch(uint32_t voice, float pitch) {
  if (Voice* v = Find(voice)) v->pitch = pitch;
}

float HeadlessAudio::voicePitch(uint32_t voice) const {
  const Voice* v = Find(voice);
  return v ? v->pitch : -1.0f;
}

float HeadlessAudio::voiceVolume(uint32_t voice) const {
  const Voice* v = Find(voice);
  return v ? v->volume : -1.0f;
}

int HeadlessAudio::liveVoices() const { return static_cast<int>(voices_.size()); }

void HeadlessAudio::Update(float dt) {
  time_ += dt;
  for (auto& v : voices_) {
    // A pitch of p plays p seconds of the clip per second.
    v.position += dt * std::max(v.pitch, 0.0f);
    // Keeps the overshoot: a 2 s loop reaching 2.2 goes on from 0.2. A loop of zero length is left
    // alone, as subtracting 0 would never end.
    if (v.loop && v.length > 0) {
      while (v.position >= v.length) v.position -= v.length;
    }
  }
  // Runs after the advance, so a voice that reaches its end in this step is already gone for
  // IsPlaying.
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.length; });
}

}  // namespace nt::platform
