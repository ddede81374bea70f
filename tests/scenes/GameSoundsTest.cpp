#include "scenes/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace nt::game {
namespace {

struct ClipCase {
  const char* field;
  std::shared_ptr<AudioClip> GameSounds::*member;
  bool loop;
  float minSeconds;
  float maxSeconds;
};

const ClipCase kClips[] = {
    {"bgmInGame", &GameSounds::bgmInGame, true, 4.0f, 20.0f},
    {"seBreak", &GameSounds::seBreak, false, 0.1f, 1.0f},
    {"seWarp", &GameSounds::seWarp, true, 0.5f, 5.0f},
    {"seAction", &GameSounds::seAction, false, 0.05f, 1.0f},
    {"seAction2", &GameSounds::seAction2, false, 0.05f, 1.0f},
    {"seActionBoost", &GameSounds::seActionBoost, false, 0.1f, 1.5f},
    {"seTap", &GameSounds::seTap, false, 0.02f, 0.2f},
    {"seHit", &GameSounds::seHit, false, 0.1f, 1.5f},
    {"seHit2", &GameSounds::seHit2, false, 0.1f, 1.5f},
    {"seChangeColor", &GameSounds::seChangeColor, false, 0.3f, 3.0f},
    {"seVacuum", &GameSounds::seVacuum, false, 0.1f, 1.5f},
    {"seCharged", &GameSounds::seCharged, false, 0.3f, 2.0f},
    {"bgmTitle", &GameSounds::bgmTitle, true, 4.0f, 20.0f},
    {"seTitleStart", &GameSounds::seTitleStart, false, 0.3f, 3.0f},
    {"seTitleCharge", &GameSounds::seTitleCharge, false, 0.3f, 3.0f},
    {"seBinaryBreak", &GameSounds::seBinaryBreak, false, 0.05f, 1.0f},
    {"seTitleTap", &GameSounds::seTitleTap, false, 0.02f, 0.2f},
    {"seTitleNoise", &GameSounds::seTitleNoise, true, 0.5f, 5.0f},
    {"bgmBoot", &GameSounds::bgmBoot, false, 5.0f, 6.0f},
    // Charged at pitch 0 to 2 over 1.33 s and held 1 s at 2: about 3.3 s of clip.
    {"seReviveCharge", &GameSounds::seReviveCharge, false, 3.3f, 6.0f},
};

double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// The step between neighbouring samples that only one step in a thousand
// exceeds: the sound's own sharpest moves, which a seam may match but not beat.
int SharpStep(const std::vector<int16_t>& s) {
  std::vector<int> steps;
  steps.reserve(s.size());
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
  auto k = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000);
  std::nth_element(steps.begin(), k, steps.end());
  return *k;
}

// Second difference at i, reading the clip as a loop.
int Bend(const std::vector<int16_t>& s, long i) {
  const long n = static_cast<long>(s.size());
  auto at = [&](long k) { return static_cast<int>(s[static_cast<size_t>(((k % n) + n) % n)]); };
  return std::abs(at(i + 1) - 2 * at(i) + at(i - 1));
}

TEST(GameSoundsTest, EveryClipIsAudibleUnclippedAndOfItsLength) {
  const GameSounds& g = GameSounds::Get();
  for (const ClipCase& c : kClips) {
    SCOPED_TRACE(c.field);
    const std::shared_ptr<AudioClip>& clip = g.*c.member;
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, c.field);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    EXPECT_GT(Rms(clip->samples), 1000.0) << "too quiet to hear at the scene's volumes";
    int peak = 0;
    for (int16_t v : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_GT(peak, 16000);
  }
}

TEST(GameSoundsTest, OneShotsStartAndEndInSilence) {
  const GameSounds& g = GameSounds::Get();
  for (const ClipCase& c : kClips) {
    if (c.loop) continue;
    SCOPED_TRACE(c.field);
    const std::vector<int16_t>& s = (g.*c.member)->samples;
    // A sound that starts or stops on a loud sample clicks.
    EXPECT_LE(std::abs(s.front()), 330);
    EXPECT_LE(std::abs(s.back()), 330);
  }
}

TEST(GameSoundsTest, LoopsJoinWithoutAClick) {
  const GameSounds& g = GameSounds::Get();
  for (const ClipCase& c : kClips) {
    if (!c.loop) continue;
    SCOPED_TRACE(c.field);
    const std::vector<int16_t>& s = (g.*c.member)->samples;
    int seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, SharpStep(s));
    // Nor does it bend the wave more sharply than the samples right around it.
    int seamBend = std::max(Bend(s, 0), Bend(s, static_cast<long>(s.size()) - 1));
    int localBend = 0;
    for (long i = 2; i < 64; ++i) {
      localBend = std::max({localBend, Bend(s, i), Bend(s, static_cast<long>(s.size()) - i)});
    }
    EXPECT_LE(seamBend, localBend);
  }
}

TEST(GameSoundsTest, MusicLoopsLastWholeBars) {
  const GameSounds& g = GameSounds::Get();
  // 126 bpm: 21000 samples a beat; 90 bpm: 29400. Four bars of four beats.
  EXPECT_EQ(g.bgmInGame->samples.size(), 16u * 21000u);
  EXPECT_EQ(g.bgmTitle->samples.size(), 16u * 29400u);
}

TEST(GameSoundsTest, SynthesisIsDeterministicAndMadeOncePerProcess) {
  GameSounds fresh;
  const GameSounds& shared = GameSounds::Get();
  for (const ClipCase& c : kClips) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ((fresh.*c.member)->samples, (shared.*c.member)->samples);
  }
  EXPECT_EQ(&GameSounds::Get(), &shared);
  EXPECT_EQ(GameSounds::Get().seTap.get(), shared.seTap.get());
}

TEST(GameSoundsTest, ClipsSoundDifferent) {
  // A copy-paste slip would hand two fields the same sound.
  const GameSounds& g = GameSounds::Get();
  for (size_t i = 0; i < std::size(kClips); ++i) {
    for (size_t j = i + 1; j < std::size(kClips); ++j) {
      EXPECT_NE((g.*kClips[i].member)->samples, (g.*kClips[j].member)->samples)
          << kClips[i].field << " and " << kClips[j].field;
    }
  }
}

}  // namespace
}  // namespace nt::game
