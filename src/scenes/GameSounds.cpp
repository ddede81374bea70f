#include "scenes/GameSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace nt::game {

namespace {

constexpr int kRate = GameSounds::kSampleRate;
constexpr float kPi = 3.14159265f;
constexpr float kTau = 2.0f * kPi;
constexpr float kInvRate = 1.0f / static_cast<float>(kRate);

// The brightest partial any sound here makes.
constexpr float kBrightest = 10000.0f;

int Samples(float seconds) { return static_cast<int>(std::lround(seconds * static_cast<float>(kRate))); }
float Seconds(int samples) { return static_cast<float>(samples) / static_cast<float>(kRate); }
float MidiHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// xorshift32 with a fixed seed per sound: the same samples on every run.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
  // Uniform in [-1, 1).
  float Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(s_ >> 8) / 8388608.0f - 1.0f;
  }
  // Uniform in [0, 1).
  float Unit() { return 0.5f * (Next() + 1.0f); }

 private:
  uint32_t s_;
};

// A mono float buffer. A looping track wraps writes past its end round to
// its start, so a note that rings over the seam goes on at the beginning,
// exactly as it will sound when the clip loops.
class Track {
 public:
  Track(int samples, bool loop) : s_(static_cast<size_t>(samples), 0.0f), loop_(loop) {}
  int size() const { return static_cast<int>(s_.size()); }
  bool loop() const { return loop_; }
  void Add(int i, float v) {
    const int n = size();
    if (loop_) {
      i %= n;
      if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
      return;
    }
    s_[static_cast<size_t>(i)] += v;
  }
  float& operator[](int i) { return s_[static_cast<size_t>(i)]; }
  const std::vector<float>& data() const { return s_; }

 private:
  std::vector<float> s_;
  bool loop_;
};

// Linear attack, exponential decay (tau 0: none), and a linear release into
// the note's end so nothing stops on a non-zero sample. Next() gives one
// value per sample, from the note's first sample on.
class Env {
 public:
  Env(float dur, float attack, float tau, float release = 0.005f)
      : n_(Samples(dur)),
        attack_(attack > 0 ? std::max(1, Samples(attack)) : 0),
        release_(release > 0 ? std::max(1, Samples(release)) : 0),
        k_(tau > 0 ? std::exp(-kInvRate / tau) : 1.0f) {}
  float Next() {
    if (i_ >= n_) return 0;
    float e = decay_;
    if (i_ < attack_) e *= static_cast<float>(i_) / static_cast<float>(attack_);
    const int left = n_ - i_;
    if (left < release_) e *= static_cast<float>(left) / static_cast<float>(release_);
    decay_ *= k_;
    ++i_;
    return e;
  }

 private:
  int n_, attack_, release_;
  float k_;
  float decay_ = 1;
  int i_ = 0;
};

float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0;
}

// One sine cycle, read with linear interpolation: std::sin per sample would
// be most of the synthesis time.
class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i) v_[static_cast<size_t>(i)] = std::sin(kTau * static_cast<float>(i) / kSize);
  }
  // phase in [0, 1)
  float At(float phase) const {
    float x = phase * kSize;
    int i = static_cast<int>(x);
    float f = x - static_cast<float>(i);
    return v_[static_cast<size_t>(i)] + f * (v_[static_cast<size_t>(i) + 1] - v_[static_cast<size_t>(i)]);
  }

 private:
  std::array<float, kSize + 1> v_{};
};

const SineTable& Sines() {
  static const SineTable table;
  return table;
}

// Phase-accumulating oscillator; saw and square are band-limited (polyBLEP)
// so high notes do not alias at this low sample rate.
struct Osc {
  float phase = 0;

  void Advance(float hz) {
    // Every tone here is below the sample rate: one wrap at most.
    phase += hz * kInvRate;
    if (phase >= 1.0f) phase -= 1.0f;
  }
  float Sine(float hz) {
    float v = Sines().At(phase);
    Advance(hz);
    return v;
  }
  float Tri(float hz) {
    float v = phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    Advance(hz);
    return v;
  }
  float Saw(float hz) {
    float dt = hz * kInvRate;
    float v = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
    Advance(hz);
    return v;
  }
  float Square(float hz, float duty = 0.5f) {
    float dt = hz * kInvRate;
    float v = phase < duty ? 1.0f : -1.0f;
    v += PolyBlep(phase, dt);
    float t2 = phase - duty;
    if (t2 < 0) t2 += 1.0f;
    v -= PolyBlep(t2, dt);
    Advance(hz);
    return v;
  }
};

// State-variable filter (trapezoidal, stable at any cutoff).
class Svf {
 public:
  Svf(float hz = 1000, float q = 0.707f) { Set(hz, q); }
  void Set(float hz, float q) {
    float g = std::tan(kPi * std::clamp(hz, 10.0f, 0.45f * static_cast<float>(kRate)) / static_cast<float>(kRate));
    k_ = 1.0f / q;
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  void Process(float v0) {
    float v3 = v0 - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    low = v2;
    band = v1;
    high = v0 - k_ * v1 - v2;
  }
  float low = 0, band = 0, high = 0;

 private:
  float k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

class OnePole {
 public:
  explicit OnePole(float hz) : a_(1.0f - std::exp(-kTau * hz / static_cast<float>(kRate))) {}
  float Low(float x) { return y_ += a_ * (x - y_); }
  float High(float x) { return x - Low(x); }

 private:
  float a_;
  float y_ = 0;
};

// Runs a filter chain over a loop's source twice and keeps the second pass:
// the filters' state at the seam is then what the loop itself leaves there.
template <class Step>
void FilterRound(Track& out, const std::vector<float>& src, Step&& step) {
  const int n = out.size();
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < n; ++i) {
      float y = step(i, src[static_cast<size_t>(i)]);
      if (pass == 1) out[i] += y;
    }
  }
}

std::vector<int16_t> Finish(const Track& t, float peak) {
  const std::vector<float>& s = t.data();
  float max = 0;
  for (float v : s) max = std::max(max, std::fabs(v));
  const float scale = max > 0 ? peak * 32767.0f / max : 0.0f;
  std::vector<int16_t> out(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    long v = std::lround(s[i] * scale);
    out[i] = static_cast<int16_t>(std::clamp(v, -32767L, 32767L));
  }
  return out;
}

// A clip that knows its length from the start and makes its samples when a
// device first asks for them (see engine/AudioClip.h).
template <class Make>
std::shared_ptr<AudioClip> Clip(const char* name, float dur, Make make) {
  return std::make_shared<AudioClip>(name, kRate, static_cast<size_t>(Samples(dur)), [dur, make] { return make(dur); });
}

// ---------------------------------------------------------------- drums

void Kick(Track& t, int start, float gain) {
  const float dur = 0.32f;
  Osc o;
  Env env(dur, 0.001f, 0.11f);
  for (int i = 0, n = Samples(dur); i < n; ++i) {
    float s = Seconds(i);
    float hz = 48.0f + 110.0f * std::exp(-s / 0.035f);
    t.Add(start + i, gain * env.Next() * std::tanh(1.5f * o.Sine(hz)));
  }
}

void Hat(Track& t, int start, Noise& rng, float gain) {
  const float dur = 0.06f;
  OnePole hp(6000);
  Env env(dur, 0.0005f, 0.018f);
  for (int i = 0, n = Samples(dur); i < n; ++i) {
    t.Add(start + i, gain * env.Next() * hp.High(rng.Next()));
  }
}

void Clap(Track& t, int start, Noise& rng, float gain) {
  const float dur = 0.22f;
  Svf bp(1300, 1.2f);
  Osc body;
  Env noise(dur, 0.001f, 0.06f), tone(dur, 0.001f, 0.035f);
  for (int i = 0, n = Samples(dur); i < n; ++i) {
    bp.Process(rng.Next());
    float v = bp.band * noise.Next() + 0.5f * body.Sine(190) * tone.Next();
    t.Add(start + i, gain * v);
  }
}

// ---------------------------------------------------------------- voices

void BassNote(Track& t, int start, int length, float hz, float gain) {
  const float dur = Seconds(length);
  Osc a, b;
  Svf lp;
  Env env(dur, 0.003f, 0.3f, 0.01f);
  for (int i = 0; i < length; ++i) {
    float s = Seconds(i);
    lp.Set(250.0f + 1100.0f * std::exp(-s / 0.07f), 1.4f);
    lp.Process(0.6f * a.Saw(hz) + 0.6f * b.Saw(hz * 1.006f));
    t.Add(start + i, gain * env.Next() * lp.low);
  }
}

void ArpNote(Track& t, int start, float hz, float gain) {
  const float dur = 0.18f;
  Osc o;
  OnePole lp(3200);
  Env env(dur, 0.002f, 0.07f);
  for (int i = 0, n = Samples(dur); i < n; ++i) {
    t.Add(start + i, gain * env.Next() * lp.Low(o.Square(hz, 0.3f)));
  }
}

void PadNote(Track& t, int start, float dur, float hz, float gain, float attack, float release, bool soft) {
  Osc a, b, c;
  OnePole lp(soft ? 900.0f : 1300.0f);
  Env env(dur, attack, 0, release);
  for (int i = 0, n = Samples(dur); i < n; ++i) {
    float v = soft ? 0.7f * a.Tri(hz * 0.996f) + 0.7f * b.Tri(hz * 1.004f) + 0.4f * c.Sine(hz * 2.0f)
                   : 0.5f * a.Saw(hz * 0.996f) + 0.5f * b.Saw(hz * 1.004f);
    t.Add(start + i, gain * env.Next() * lp.Low(v));
  }
}

void SineBell(Track& t, int start, float dur, float hz, float gain, float tau) {
  // Inharmonic partials make it ring like struck metal rather than a beep.
  static constexpr float kRatio[] = {1.0f, 2.01f, 3.0f, 4.17f};
  static constexpr float kGain[] = {1.0f, 0.5f, 0.3f, 0.2f};
  static constexpr float kTauScale[] = {1.0f, 0.6f, 0.35f, 0.2f};
  for (size_t p = 0; p < std::size(kRatio); ++p) {
    if (hz * kRatio[p] > kBrightest) break;  // glassy, not piercing
    Osc o;
    Env env(dur, 0.002f, tau * kTauScale[p], 0.02f);
    for (int i = 0, n = Samples(dur); i < n; ++i) {
      t.Add(start + i, gain * kGain[p] * env.Next() * o.Sine(hz * kRatio[p]));
    }
  }
}

// ---------------------------------------------------------------- music

constexpr int kInGameBeat = kRate * 60 / 126;  // 126 bpm: a whole number of samples per beat
constexpr int kTitleBeat = kRate * 60 / 90;    // 90 bpm

// A piece of music (four bars of four beats) as a clip, like Clip.
std::shared_ptr<AudioClip> Piece(const char* name, int beat, std::vector<int16_t> (*make)()) {
  return std::make_shared<AudioClip>(name, kRate, static_cast<size_t>(16 * beat), make);
}

std::vector<int16_t> MakeBgmInGame() {
  constexpr int kBeat = kInGameBeat;
  constexpr int kBar = 4 * kBeat;
  Track t(4 * kBar, true);
  Noise rng(0x5EED01);
  // Am - F - C - G, bass one octave under the roots.
  const int roots[4] = {45, 41, 48, 43};
  const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
  for (int beat = 0; beat < 16; ++beat) {
    Kick(t, beat * kBeat, 0.9f);
    Hat(t, beat * kBeat + kBeat / 2, rng, 0.22f);
    if (beat % 2 == 1) Clap(t, beat * kBeat, rng, 0.35f);
  }
  for (int bar = 0; bar < 4; ++bar) {
    for (int e = 0; e < 8; ++e) {
      // Root and octave in turn: the driving eighth-note bounce.
      float note = static_cast<float>(roots[bar] - 12 + (e % 2 ? 12 : 0));
      BassNote(t, bar * kBar + e * kBeat / 2, kBeat / 2, MidiHz(note), 0.55f);
    }
    static constexpr int kArp[16] = {0, 1, 2, 3, 2, 1, 0, 2, 0, 1, 2, 3, 2, 3, 1, 2};
    for (int s = 0; s < 16; ++s) {
      int k = kArp[s];
      int note = (k == 3 ? chords[bar][0] + 12 : chords[bar][k]) + 12;
      ArpNote(t, bar * kBar + s * kBeat / 4, MidiHz(static_cast<float>(note)), 0.14f);
    }
    for (int note : chords[bar]) {
      PadNote(t, bar * kBar, Seconds(kBar) + 0.15f, MidiHz(static_cast<float>(note)), 0.09f, 0.2f, 0.2f, false);
    }
  }
  return Finish(t, 0.7f);
}

std::vector<int16_t> MakeBgmTitle() {
  constexpr int kBeat = kTitleBeat;
  constexpr int kBar = 4 * kBeat;
  Track t(4 * kBar, true);
  // Am7 - Fmaj7 - Cmaj7 - G6, slow and open.
  const int roots[4] = {45, 41, 48, 43};
  const int chords[4][4] = {{57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 60, 64}, {55, 59, 62, 64}};
  for (int bar = 0; bar < 4; ++bar) {
    for (int note : chords[bar]) {
      // Each chord swells in and fades out over the next one's swell.
      PadNote(t, bar * kBar, Seconds(kBar) + 0.8f, MidiHz(static_cast<float>(note)), 0.08f, 0.8f, 0.9f, true);
    }
    // Sub bass under the whole bar.
    Osc sub;
    const float dur = Seconds(kBar) + 0.2f;
    const float hz = MidiHz(static_cast<float>(roots[bar] - 12));
    Env env(dur, 0.05f, 0, 0.3f);
    for (int i = 0, n = Samples(dur); i < n; ++i) {
      t.Add(bar * kBar + i, 0.3f * env.Next() * sub.Sine(hz));
    }
    // Eighth-note arpeggio with a one-second echo.
    static constexpr int kArp[8] = {0, 2, 1, 3, 2, 1, 3, 2};
    for (int e = 0; e < 8; ++e) {
      float arpHz = MidiHz(static_cast<float>(chords[bar][kArp[e]] + 12));
      for (int echo = 0; echo < 2; ++echo) {
        Osc o;
        const float g = echo ? 0.05f : 0.13f;
        const int start = bar * kBar + e * kBeat / 2 + echo * kRate;
        Env env(0.6f, 0.005f, 0.22f);
        for (int i = 0, n = Samples(0.6f); i < n; ++i) {
          t.Add(start + i, g * env.Next() * o.Sine(arpHz));
        }
      }
    }
    Kick(t, bar * kBar, 0.35f);
    Kick(t, bar * kBar + 2 * kBeat, 0.25f);
  }
  return Finish(t, 0.6f);
}

// ---------------------------------------------------------------- loops

std::vector<int16_t> MakeWarp(float dur) {
  Track t(Samples(dur), true);
  const int n = t.size();
  Noise rng(0x5EED02);
  std::vector<float> src(static_cast<size_t>(n));
  for (float& v : src) v = rng.Next();
  // Rushing air in the middle of the spectrum, above the music's bass and
  // drums: the loop is re-pitched with the speed (0.25 to 1.75), so its band
  // climbs from a low rumble to a bright rush as the run speeds up.
  Svf air, hiss;
  OnePole rumble(160);
  FilterRound(t, src, [&](int i, float x) {
    // Whole numbers of cycles per loop keep the modulation seamless.
    float ph = static_cast<float>(i) / static_cast<float>(n);
    air.Set(1800.0f + 600.0f * std::sin(kTau * 2.0f * ph), 0.9f);
    hiss.Set(4200.0f + 800.0f * std::sin(kTau * 3.0f * ph), 1.2f);
    air.Process(x);
    hiss.Process(x);
    float v = 0.9f * air.band + 0.35f * hiss.band + 0.6f * rumble.Low(x);
    return v * (0.8f + 0.2f * std::sin(kTau * 8.0f * ph));
  });
  return Finish(t, 0.95f);
}

std::vector<int16_t> MakeTitleNoise(float dur) {
  Track t(Samples(dur), true);
  const int n = t.size();
  Noise rng(0x5EED03);
  std::vector<float> src(static_cast<size_t>(n));
  Osc hum;
  hum.phase = 0.25f;  // the saw's reset away from the seam
  for (int i = 0; i < n; ++i) {
    // A 100 Hz buzz (100 whole cycles a loop) with sparse sparks on it.
    float spark = rng.Unit() < 0.003f ? 1.5f * rng.Next() : 0.0f;
    src[static_cast<size_t>(i)] = hum.Saw(100) + 0.3f * hum.phase * rng.Next() + spark;
  }
  Svf bp;
  bp.Set(1400, 0.8f);
  FilterRound(t, src, [&](int i, float x) {
    bp.Process(x);
    float ph = static_cast<float>(i) / static_cast<float>(n);
    return bp.band * (0.75f + 0.25f * std::sin(kTau * 5.0f * ph));
  });
  // Half volume is what the title opens it to: a buzz under the music.
  return Finish(t, 0.5f);
}

// ---------------------------------------------------------------- one-shots

std::vector<int16_t> MakeBreak(float dur) {
  Track t(Samples(dur), false);
  Noise rng(0x5EED04);
  for (int p = 0; p < 7; ++p) {
    float hz = 2400.0f + 4200.0f * rng.Unit();
    int start = Samples(0.006f * static_cast<float>(p) + 0.01f * rng.Unit());
    float tau = 0.05f + 0.1f * rng.Unit();
    float gain = 0.3f + 0.3f * rng.Unit();
    float len = dur - Seconds(start);
    Osc o;
    Env env(len, 0.001f, tau, 0.02f);
    for (int i = 0, n = Samples(len); i < n; ++i) t.Add(start + i, gain * env.Next() * o.Sine(hz));
  }
  SineBell(t, 0, dur, 3520, 0.35f, 0.18f);
  OnePole hp(4000);
  Env click(0.03f, 0.0005f, 0.006f);
  for (int i = 0, n = Samples(0.03f); i < n; ++i) t.Add(i, 0.5f * click.Next() * hp.High(rng.Next()));
  return Finish(t, 0.85f);
}

std::vector<int16_t> MakeVacuum(float dur) {
  Track t(Samples(dur), false);
  Noise rng(0x5EED05);
  Svf bp;
  for (int i = 0; i < t.size(); ++i) {
    float u = Seconds(i) / dur;
    bp.Set(300.0f * std::pow(10.0f, u), 2.5f);  // sucked upwards: 300 Hz to 3 kHz
    bp.Process(rng.Next());
    float swell = std::pow(std::sin(kPi * u), 1.5f);
    t[i] = swell * bp.band;
  }
  return Finish(t, 0.8f);
}

std::vector<int16_t> MakeAction(float dur) {
  Track t(Samples(dur), false);
  Osc o;
  OnePole lp(4000);
  Env env(dur, 0.001f, 0.08f);
  for (int i = 0; i < t.size(); ++i) {
    float hz = 180.0f + 720.0f * std::exp(-Seconds(i) / 0.05f);
    t[i] = env.Next() * lp.Low(o.Square(hz));
  }
  return Finish(t, 0.8f);
}

std::vector<int16_t> MakeAction2(float dur) {
  Track t(Samples(dur), false);
  Noise rng(0x5EED06);
  Svf bp;
  Env env(dur, 0.005f, 0.09f);
  for (int i = 0; i < t.size(); ++i) {
    bp.Set(600.0f + 1900.0f * std::exp(-Seconds(i) / 0.08f), 1.5f);
    bp.Process(rng.Next());
    t[i] = env.Next() * bp.band;
  }
  return Finish(t, 0.8f);
}

std::vector<int16_t> MakeActionBoost(float dur) {
  Track t(Samples(dur), false);
  Noise rng(0x5EED07);
  Osc a, b;
  Svf bp(1500, 0.9f);
  Env env(dur, 0.005f, 0.3f, 0.03f);
  for (int i = 0; i < t.size(); ++i) {
    float s = Seconds(i);
    float hz = 200.0f * std::pow(8.0f, std::min(s, 0.5f) / 0.5f);
    bp.Process(rng.Next());
    float v = 0.6f * a.Saw(hz) + 0.3f * b.Square(hz * 1.5f) + 0.5f * bp.band * std::min(1.0f, s / 0.3f);
    t[i] = env.Next() * v;
  }
  return Finish(t, 0.8f);
}

std::vector<int16_t> MakeClick(float dur, float hz, float tau, float noiseGain, uint32_t seed) {
  Track t(Samples(dur), false);
  Noise rng(seed);
  Osc o, h;
  OnePole hp(3000);
  Env tone(dur, 0.0007f, tau), click(dur, 0.0003f, 0.002f);
  for (int i = 0; i < t.size(); ++i) {
    float v = o.Sine(hz) + 0.3f * h.Sine(hz * 2.0f);
    t[i] = tone.Next() * v + noiseGain * click.Next() * hp.High(rng.Next());
  }
  return Finish(t, 0.8f);
}

std::vector<int16_t> MakeHit(float dur) {
  Track t(Samples(dur), false);
  Osc o;
  Env env(dur, 0.001f, 0.16f, 0.02f);
  for (int i = 0; i < t.size(); ++i) {
    float hz = 38.0f + 90.0f * std::exp(-Seconds(i) / 0.06f);
    t[i] = env.Next() * std::tanh(2.5f * o.Sine(hz));
  }
  return Finish(t, 0.9f);
}

std::vector<int16_t> MakeHit2(float dur) {
  Track t(Samples(dur), false);
  Noise rng(0x5EED08);
  // Sample-and-hold at about 7 kHz and a few levels only: the crunch of
  // broken glass, rounded off above 3.5 kHz so it cracks without hissing.
  constexpr int kHold = kRate / 7350;
  Svf lp(3500, 0.8f), body(900, 1.4f);
  float held = 0;
  Env env(dur, 0.001f, 0.07f, 0.02f);
  for (int i = 0; i < t.size(); ++i) {
    if (i % kHold == 0) held = std::round(rng.Next() * 8.0f) / 8.0f;
    lp.Process(held);
    body.Process(held);
    t[i] = env.Next() * (lp.low + 0.8f * body.band);
  }
  return Finish(t, 0.8f);
}

std::vector<int16_t> MakeChangeColor(float dur) {
  Track t(Samples(dur), false);
  const float notes[] = {88, 92, 95, 100};  // E6 G#6 B6 E7
  for (size_t k = 0; k < std::size(notes); ++k) {
    int start = Samples(0.07f * static_cast<float>(k));
    SineBell(t, start, dur - Seconds(start), MidiHz(notes[k]), 0.4f, 0.5f);
  }
  return Finish(t, 0.85f);
}

// A tone that climbs three octaves while it swells, then lets go.
std::vector<int16_t> MakeRiser(float dur, float fromHz, bool soft) {
  Track t(Samples(dur), false);
  const float rise = dur - 0.1f;
  Osc a, b, lfo;
  Svf lp;
  Env release(dur, 0.01f, 0, 0.1f);
  for (int i = 0; i < t.size(); ++i) {
    float s = Seconds(i);
    float u = std::min(s / rise, 1.0f);
    float trem = soft ? 0.75f + 0.25f * lfo.Sine(6.0f + 18.0f * u) : 1.0f;
    float vib = 1.0f + 0.015f * std::sin(kTau * 12.0f * s);
    float hz = fromHz * std::pow(8.0f, u) * vib;
    float v = soft ? 0.7f * a.Tri(hz) + 0.3f * b.Sine(hz * 2.0f) : 0.6f * a.Saw(hz) + 0.4f * b.Square(hz * 0.5f);
    lp.Set(600.0f + 4400.0f * u, 0.9f);
    lp.Process(v);
    float env = trem * std::pow(u, 0.7f) * release.Next();
    t[i] = env * lp.low;
  }
  return Finish(t, 0.8f);
}

std::vector<int16_t> MakeTitleStart(float dur) {
  Track t(Samples(dur), false);
  Noise rng(0x5EED09);
  Osc a, b;
  Svf bp;
  Env sweep(0.45f, 0.01f, 0, 0.03f);
  for (int i = 0, n = Samples(0.45f); i < n; ++i) {
    float s = Seconds(i);
    float u = s / 0.45f;
    float hz = 110.0f * std::pow(8.0f, u);
    bp.Set(400.0f + 3000.0f * u, 1.2f);
    bp.Process(rng.Next());
    t.Add(i, sweep.Next() * u * (0.5f * a.Saw(hz) + 0.3f * b.Sine(hz) + 0.6f * bp.band));
  }
  const int hit = Samples(0.42f);
  for (float note : {81.0f, 85.0f, 88.0f}) SineBell(t, hit, dur - Seconds(hit), MidiHz(note), 0.4f, 0.35f);
  return Finish(t, 0.85f);
}

std::vector<int16_t> MakeBinaryBreak(float dur) {
  Track t(Samples(dur), false);
  Noise rng(0x5EED0A);
  static constexpr float kBits[] = {660, 880, 1320, 1760, 2640};
  for (int k = 0; k < 8; ++k) {
    float hz = kBits[static_cast<size_t>(rng.Unit() * 5.0f) % std::size(kBits)];
    int start = Samples(0.03f * static_cast<float>(k));
    Osc o;
    // Square bleeps with their harmonics above 6 kHz taken off.
    Svf lp(6000, 0.7f);
    Env env(0.05f, 0.001f, 0.015f);
    for (int i = 0, n = Samples(0.05f); i < n; ++i) {
      lp.Process(o.Square(hz));
      t.Add(start + i, 0.4f * env.Next() * lp.low);
    }
  }
  float held = 0;
  Env crunch(0.2f, 0.001f, 0.05f);
  // Held steps at 5.5 kHz, rounded off above 4.5 kHz: a crunch, not a hiss.
  Svf lp(4500, 0.7f);
  for (int i = 0, n = Samples(0.2f); i < n; ++i) {
    if (i % (kRate / 5500) == 0) held = std::round(rng.Next() * 4.0f) / 4.0f;
    lp.Process(held);
    t.Add(i, 0.4f * crunch.Next() * lp.low);
  }
  return Finish(t, 0.8f);
}

std::vector<int16_t> MakeBoot(float dur) {
  Track t(Samples(dur), false);
  // A minor, open and soft, swelling in over a second and a half.
  for (float note : {45.0f, 52.0f, 57.0f, 60.0f, 64.0f}) {
    PadNote(t, 0, dur, MidiHz(note), note < 50 ? 0.16f : 0.1f, 1.5f, 1.2f, true);
  }
  // Breathing with the loading label, whose alpha is sin t over pi seconds.
  for (int i = 0; i < t.size(); ++i) {
    t[i] *= 0.7f + 0.3f * std::fabs(std::sin(Seconds(i)));
  }
  // A soft ping at each of the label's brightest moments.
  for (float peak = kPi / 2; peak < dur - 1.0f; peak += kPi) {
    SineBell(t, Samples(peak), 1.0f, MidiHz(81), 0.12f, 0.5f);
  }
  return Finish(t, 0.7f);
}

std::vector<int16_t> MakeReviveCharge(float dur) {
  Track t(Samples(dur), false);
  Osc a, b, c;
  OnePole lp(1800);
  Env env(dur, 0.02f, 0, 0.15f);
  for (int i = 0; i < t.size(); ++i) {
    float s = Seconds(i);
    float vib = 1.0f + 0.005f * std::sin(kTau * 5.0f * s);
    float v = 0.5f * a.Saw(220.0f * vib) + 0.4f * b.Saw(221.5f * vib) + 0.5f * c.Sine(110.0f);
    t[i] = env.Next() * lp.Low(v);
  }
  return Finish(t, 0.75f);
}

}  // namespace

GameSounds::GameSounds()
    : bgmInGame(Piece("bgmInGame", kInGameBeat, MakeBgmInGame)),
      seBreak(Clip("seBreak", 0.5f, MakeBreak)),
      seWarp(Clip("seWarp", 2.0f, MakeWarp)),
      seAction(Clip("seAction", 0.25f, MakeAction)),
      seAction2(Clip("seAction2", 0.3f, MakeAction2)),
      seActionBoost(Clip("seActionBoost", 0.6f, MakeActionBoost)),
      seTap(Clip("seTap", 0.07f, [](float dur) { return MakeClick(dur, 1800, 0.012f, 0.3f, 0x5EED0B); })),
      seHit(Clip("seHit", 0.6f, MakeHit)),
      seHit2(Clip("seHit2", 0.45f, MakeHit2)),
      seChangeColor(Clip("seChangeColor", 1.4f, MakeChangeColor)),
      seVacuum(Clip("seVacuum", 0.55f, MakeVacuum)),
      seCharged(Clip("seCharged", 0.9f, [](float dur) { return MakeRiser(dur, 150, false); })),
      seReviveCharge(Clip("seReviveCharge", 3.5f, MakeReviveCharge)) {}

namespace {

template <class Make>
std::shared_ptr<AudioClip> Held(std::weak_ptr<AudioClip>& slot, Make&& make) {
  std::shared_ptr<AudioClip> clip = slot.lock();
  if (!clip) {
    clip = make();
    slot = clip;
  }
  return clip;
}

}  // namespace

std::shared_ptr<AudioClip> GameSounds::bgmTitle() {
  return Held(bgmTitle_, [] { return Piece("bgmTitle", kTitleBeat, MakeBgmTitle); });
}
std::shared_ptr<AudioClip> GameSounds::seTitleStart() {
  return Held(seTitleStart_, [] { return Clip("seTitleStart", 1.2f, MakeTitleStart); });
}
std::shared_ptr<AudioClip> GameSounds::seTitleCharge() {
  return Held(seTitleCharge_,
              [] { return Clip("seTitleCharge", 1.5f, [](float dur) { return MakeRiser(dur, 200, true); }); });
}
std::shared_ptr<AudioClip> GameSounds::seBinaryBreak() {
  return Held(seBinaryBreak_, [] { return Clip("seBinaryBreak", 0.3f, MakeBinaryBreak); });
}
std::shared_ptr<AudioClip> GameSounds::seTitleTap() {
  return Held(seTitleTap_, [] {
    return Clip("seTitleTap", 0.07f, [](float dur) { return MakeClick(dur, 1100, 0.01f, 0.15f, 0x5EED0C); });
  });
}
std::shared_ptr<AudioClip> GameSounds::seTitleNoise() {
  return Held(seTitleNoise_, [] { return Clip("seTitleNoise", 1.0f, MakeTitleNoise); });
}
std::shared_ptr<AudioClip> GameSounds::bgmBoot() {
  return Held(bgmBoot_, [] { return Clip("bgmBoot", 5.2f, MakeBoot); });
}

GameSounds& GameSounds::Get() {
  static GameSounds sounds;
  return sounds;
}

}  // namespace nt::game
