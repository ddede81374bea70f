#pragma once
// A sound: mono 16-bit samples made in code. Headless runs may use clips with
// a length but no samples.
//
// A clip either holds its samples for its life, or knows its length and how
// to make them: then it makes them when something first asks (a device about
// to play it), and a device that keeps its own copy lets ours go, since the
// same samples can be made again. A run without a device never makes them.
// The samples are made and let go on the main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nt {

class AudioClip {
 public:
  // Gives the same samples on every call.
  using Maker = std::function<std::vector<int16_t>()>;

  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);
  // A clip of `frames` samples made by `make` when first asked for them.
  AudioClip(std::string name, int sampleRate, size_t frames, Maker make);
  // A silent clip of a given length (headless, tests).
  static AudioClip Silent(std::string name, float seconds, int sampleRate = 22050);

  // A copy is another clip to a device's cache (it may be edited apart).
  AudioClip(const AudioClip& o);
  AudioClip(AudioClip&& o) noexcept;
  AudioClip& operator=(const AudioClip& o);
  AudioClip& operator=(AudioClip&& o) noexcept;

  std::string name;
  int sampleRate;

  size_t frames() const { return make_ ? frames_ : samples_.size(); }
  float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f; }

  // The samples, made now if the clip does not hold them.
  const std::vector<int16_t>& samples() const;
  // The samples to change in place; the clip holds them from now on and
  // counts as another clip to a device's cache.
  std::vector<int16_t>& EditSamples();
  // Whether the samples are in memory now.
  bool holdsSamples() const { return !make_ || made_; }
  // Lets the samples go if they can be made again; a no-op otherwise.
  void ReleaseSamples() const;

  // Different for every clip, copy and edit: what a device's cache keys on,
  // as an address may be reused by another clip.
  uint64_t serial() const { return serial_; }

 private:
  static uint64_t NextSerial();

  mutable std::vector<int16_t> samples_;
  Maker make_;
  size_t frames_ = 0;
  mutable bool made_ = false;
  uint64_t serial_;
};

}  // namespace nt
