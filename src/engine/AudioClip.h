#pragma once
// A sound: mono 16-bit samples made in code. Headless runs may use clips with
// a length but no samples.

#include <cstdint>
#include <string>
#include <vector>

namespace nt {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
      : name(std::move(name)), sampleRate(sampleRate), samples(std::move(samples)) {}
  // A silent clip of a given length (headless, tests).
  static AudioClip Silent(std::string name, float seconds, int sampleRate = 22050);

  std::string name;
  int sampleRate;
  std::vector<int16_t> samples;

  float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

}  // namespace nt
