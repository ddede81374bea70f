/*
 * Checks how sounds follow the game, first the two pitch formulas as plain functions of speed,
 * then the manager inside a loaded run. The fixture loads the in-game scene and counts plays by
 * label from the audio records, while the number of live voices shows whether repeated sounds
 * overlap or restart.
 */
#include <gtest/gtest.h>

#include "core/RunFixture.h"
#include "scenes/SceneBuilders.h"
#include "spawn/AudioManager.h"

namespace nt::test {
namespace {

using game::AudioManager;

TEST(AudioManagerPitch, BreakAndVacuum) {
  // Speeds are negative. The pitch stays at 1 down to -5, then gains 0.07 for each 5 units, so -20
  // gives 1 + 3 * 0.07 = 1.21, and it stops at 1.35 from -30 on.
  const std::pair<float, float> cases[] = {{0, 1},     {-5, 1},     {-10, 1.07f}, {-15, 1.14f},
                                           {-20, 1.21f}, {-25, 1.28f}, {-30, 1.35f}, {-38, 1.35f}};
  for (auto [speed, pitch] : cases) EXPECT_NEAR(AudioManager::BreakPitch(speed), pitch, 1e-5) << speed;
}

TEST(AudioManagerPitch, Warp) {
  // The points lie on 0.25 + 0.05 * |speed|: -15 gives 0.25 + 0.75 = 1.0.
  const std::pair<float, float> cases[] = {{0, 0.25f}, {-5, 0.5f}, {-15, 1.0f}, {-25, 1.5f}, {-30, 1.75f}};
  for (auto [speed, pitch] : cases) EXPECT_NEAR(AudioManager::WarpPitch(speed), pitch, 1e-6) << speed;
}

class AudioManagerTest : public RunFixture {
 protected:
  void SetUp() override {
    Load(game::kInGameScene);
    am = AudioManager::Instance();
  }
  int Played(const std::string& label) {
    int n = 0;
    for (const auto& r : audio().records()) n += r.label == label;
    return n;
  }
  AudioManager* am = nullptr;
};

TEST_F(AudioManagerTest, MusicAndWarpStartBeforeTheFirstFrameAndTheWarpStartsLow) {
  EXPECT_EQ(Played("BGMInGame"), 1);
  EXPECT_EQ(Played("SEWarp"), 1);
  EXPECT_TRUE(am->SEWarp->isPlaying());
  Step();
  // The run ramps from 0 in its first frame: the warp's pitch at speed 0.
  EXPECT_NEAR(am->SEWarp->pitch(), 0.5f, 1e-6);  // after the first frame the floor holds -5
}

TEST_F(AudioManagerTest, BreakSoundsOverlapWhileAChangeRestarts) {
  Step();
  am->PlayOneShotSEBreak();
  am->PlayOneShotSEBreak();
  EXPECT_EQ(Played("SEBreak"), 2);
  // Taken after the two break sounds, so the difference below comes from the stage sounds alone.
  // Each call plays two of them, and piling up would add four voices instead of two.
  int live = audio().liveVoices();
  am->PlaySEChangeColor();
  am->PlaySEChangeColor();
  // Two one-shots overlap; the stage sounds restart rather than pile up.
  EXPECT_EQ(audio().liveVoices(), live + 2);
  EXPECT_EQ(Played("SEChangeColor"), 2);
  EXPECT_EQ(Played("SECharged"), 2);
}

TEST_F(AudioManagerTest, HitPlaysBothLayers) {
  am->PlayOneShotSEHit();
  EXPECT_EQ(Played("SEHit"), 1);
  EXPECT_EQ(Played("SEHit2"), 1);
}

}  // namespace
}  // namespace nt::test
