#include "scenes/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace nt::game {
namespace {

// The run's clips are fields; the title's and the boot's are made on asking.
template <std::shared_ptr<AudioClip> GameSounds::*M>
std::shared_ptr<AudioClip> Field(GameSounds& g) {
  return g.*M;
}
template <std::shared_ptr<AudioClip> (GameSounds::*M)()>
std::shared_ptr<AudioClip> Asked(GameSounds& g) {
  return (g.*M)();
}

struct ClipCase {
  const char* field;
  std::shared_ptr<AudioClip> (*get)(GameSounds&);
  bool loop;
  float minSeconds;
  float maxSeconds;
};

const ClipCase kClips[] = {
    {"bgmInGame", Field<&GameSounds::bgmInGame>, true, 4.0f, 20.0f},
    {"seBreak", Field<&GameSounds::seBreak>, false, 0.1f, 1.0f},
    {"seWarp", Field<&GameSounds::seWarp>, true, 0.5f, 5.0f},
    {"seAction", Field<&GameSounds::seAction>, false, 0.05f, 1.0f},
    {"seAction2", Field<&GameSounds::seAction2>, false, 0.05f, 1.0f},
    {"seActionBoost", Field<&GameSounds::seActionBoost>, false, 0.1f, 1.5f},
    {"seTap", Field<&GameSounds::seTap>, false, 0.02f, 0.2f},
    {"seHit", Field<&GameSounds::seHit>, false, 0.1f, 1.5f},
    {"seHit2", Field<&GameSounds::seHit2>, false, 0.1f, 1.5f},
    {"seChangeColor", Field<&GameSounds::seChangeColor>, false, 0.3f, 3.0f},
    {"seVacuum", Field<&GameSounds::seVacuum>, false, 0.1f, 1.5f},
    {"seCharged", Field<&GameSounds::seCharged>, false, 0.3f, 2.0f},
    {"bgmTitle", Asked<&GameSounds::bgmTitle>, true, 4.0f, 20.0f},
    {"seTitleStart", Asked<&GameSounds::seTitleStart>, false, 0.3f, 3.0f},
    {"seTitleCharge", Asked<&GameSounds::seTitleCharge>, false, 0.3f, 3.0f},
    {"seBinaryBreak", Asked<&GameSounds::seBinaryBreak>, false, 0.05f, 1.0f},
    {"seTitleTap", Asked<&GameSounds::seTitleTap>, false, 0.02f, 0.2f},
    {"seTitleNoise", Asked<&GameSounds::seTitleNoise>, true, 0.5f, 5.0f},
    {"bgmBoot", Asked<&GameSounds::bgmBoot>, false, 5.0f, 6.0f},
    // Charged at pitch 0 to 2 over 1.33 s and held 1 s at 2: about 3.3 s of clip.
    {"seReviveCharge", Field<&GameSounds::seReviveCharge>, false, 3.3f, 6.0f},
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
  GameSounds& g = GameSounds::Get();
  for (const ClipCase& c : kClips) {
    SCOPED_TRACE(c.field);
    const std::shared_ptr<AudioClip> clip = c.get(g);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, c.field);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    EXPECT_GT(Rms(clip->samples()), 1000.0) << "too quiet to hear at the scene's volumes";
    int peak = 0;
    for (int16_t v : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_GT(peak, 16000);
  }
}

TEST(GameSoundsTest, OneShotsStartAndEndInSilence) {
  GameSounds& g = GameSounds::Get();
  for (const ClipCase& c : kClips) {
    if (c.loop) continue;
    SCOPED_TRACE(c.field);
    const std::shared_ptr<AudioClip> clip = c.get(g);
    const std::vector<int16_t>& s = clip->samples();
    // A sound that starts or stops on a loud sample clicks.
    EXPECT_LE(std::abs(s.front()), 330);
    EXPECT_LE(std::abs(s.back()), 330);
  }
}

TEST(GameSoundsTest, LoopsJoinWithoutAClick) {
  GameSounds& g = GameSounds::Get();
  for (const ClipCase& c : kClips) {
    if (!c.loop) continue;
    SCOPED_TRACE(c.field);
    const std::shared_ptr<AudioClip> clip = c.get(g);
    const std::vector<int16_t>& s = clip->samples();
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
  GameSounds& g = GameSounds::Get();
  // 126 bpm: 21000 samples a beat; 90 bpm: 29400. Four bars of four beats.
  EXPECT_EQ(g.bgmInGame->samples().size(), 16u * 21000u);
  EXPECT_EQ(g.bgmTitle()->samples().size(), 16u * 29400u);
}

// A clip knows its length before anything is made (a run without a device
// makes nothing), and what is made is that long, every time.
TEST(GameSoundsTest, SamplesAreMadeOnAskingTheSameEveryTimeForClipsOnePerProcess) {
  GameSounds fresh;
  GameSounds& shared = GameSounds::Get();
  for (const ClipCase& c : kClips) {
    SCOPED_TRACE(c.field);
    const std::shared_ptr<AudioClip> clip = c.get(fresh);
    EXPECT_FALSE(clip->holdsSamples());
    const size_t frames = clip->frames();
    EXPECT_EQ(clip->samples().size(), frames);
    EXPECT_EQ(clip->samples(), c.get(shared)->samples());
    clip->ReleaseSamples();
    EXPECT_FALSE(clip->holdsSamples()) << "a device's copy could not stand for ours";
    EXPECT_EQ(clip->samples(), c.get(shared)->samples());
  }
  EXPECT_EQ(&GameSounds::Get(), &shared);
  EXPECT_EQ(GameSounds::Get().seTap.get(), shared.seTap.get());
}

TEST(GameSoundsTest, ClipsSoundDifferent) {
  // A copy-paste slip would hand two fields the same sound.
  GameSounds& g = GameSounds::Get();
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (const ClipCase& c : kClips) clips.push_back(c.get(g));
  for (size_t i = 0; i < std::size(kClips); ++i) {
    for (size_t j = i + 1; j < std::size(kClips); ++j) {
      EXPECT_NE(clips[i]->samples(), clips[j]->samples())
          << kClips[i].field << " and " << kClips[j].field;
    }
  }
}

// A scene's sources hold the title's and the boot's clips: while one does,
// asking again gives the same clip; once none does, the clip is gone (a run
// does not carry it) and asking makes it again, sample for sample.
TEST(GameSoundsTest, TitleAndBootClipsLiveWhileHeldAndComeBackTheSame) {
  GameSounds& g = GameSounds::Get();
  for (auto get : {Asked<&GameSounds::bgmTitle>, Asked<&GameSounds::seTitleStart>, Asked<&GameSounds::seTitleCharge>,
                   Asked<&GameSounds::seBinaryBreak>, Asked<&GameSounds::seTitleTap>,
                   Asked<&GameSounds::seTitleNoise>, Asked<&GameSounds::bgmBoot>}) {
    std::shared_ptr<AudioClip> held = get(g);
    SCOPED_TRACE(held->name);
    EXPECT_EQ(get(g).get(), held.get());
    const std::vector<int16_t> samples = held->samples();
    std::weak_ptr<AudioClip> gone = held;
    held.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(get(g)->samples(), samples);
  }
}

}  // namespace
}  // namespace nt::game
