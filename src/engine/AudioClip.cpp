/*
 * Stores sound samples either directly or as a maker that produces them on demand. samples() fills
 * the buffer, ReleaseSamples() empties it again, and EditSamples() turns a made clip into one that
 * owns its data. Construction, assignment and editing each draw a new serial.
 */
#include "engine/AudioClip.h"

#include <utility>

namespace nt {

// Counts up from 1, so 0 is never handed out.
uint64_t AudioClip::NextSerial() {
  static uint64_t next = 0;
  return ++next;
}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name(std::move(name)), sampleRate(sampleRate), samples_(std::move(samples)), serial_(NextSerial()) {}

AudioClip::AudioClip(std::string name, int sampleRate, size_t frames, Maker make)
    : name(std::move(name)), sampleRate(sampleRate), make_(std::move(make)), frames_(frames), serial_(NextSerial()) {}

AudioClip AudioClip::Silent(std::string name, float seconds, int sampleRate) {
  // The fraction is cut off: 0.5 s at 22050 Hz gives 11025 frames, and zero or negative lengths
  // give an empty clip.
  size_t n = seconds > 0 ? static_cast<size_t>(seconds * static_cast<float>(sampleRate)) : 0;
  return AudioClip(std::move(name), sampleRate, std::vector<int16_t>(n, 0));
}

AudioClip::AudioClip(const AudioClip& o)
    : name(o.name),
      sampleRate(o.sampleRate),
      samples_(o.samples_),
      make_(o.make_),
      frames_(o.frames_),
      made_(o.made_),
      serial_(NextSerial()) {}

AudioClip::AudioClip(AudioClip&& o) noexcept
    : name(std::move(o.name)),
      sampleRate(o.sampleRate),
      samples_(std::move(o.samples_)),
      make_(std::move(o.make_)),
      frames_(o.frames_),
      made_(o.made_),
      serial_(NextSerial()) {}

AudioClip& AudioClip::operator=(const AudioClip& o) {
  // Copies into a temporary first, then moves it in.
  if (this != &o) *this = AudioClip(o);
  return *this;
}

AudioClip& AudioClip::operator=(AudioClip&& o) noexcept {
  name = std::move(o.name);
  sampleRate = o.sampleRate;
  samples_ = std::move(o.samples_);
  make_ = std::move(o.make_);
  frames_ = o.frames_;
  made_ = o.made_;
  serial_ = NextSerial();
  return *this;
}

const std::vector<int16_t>& AudioClip::samples() const {
  if (make_ && !made_) {
    samples_ = make_();
    made_ = true;
  }
  return samples_;
}

std::vector<int16_t>& AudioClip::EditSamples() {
  // The samples must be made before the maker is dropped, or they would be lost; frames() then
  // counts the vector itself.
  samples();
  make_ = nullptr;
  made_ = false;
  serial_ = NextSerial();
  return samples_;
}

void AudioClip::ReleaseSamples() const {
  // The serial stays as it is, because the maker gives the same samples again. Pointers into the
  // old buffer become invalid.
  if (!make_ || !made_) return;
  // swap, not clear: clear keeps the capacity.
  std::vector<int16_t>().swap(samples_);
  made_ = false;
}

}  // namespace nt
