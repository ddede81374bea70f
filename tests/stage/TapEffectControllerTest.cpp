// Taps after a run fire bursts in the stage colour.

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ParticleSystem.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "stage/StageFixture.h"
#include "stage/TapEffectController.h"

namespace nt::test {
namespace {

using game::TapEffectController;

// Builds a one-camera scene with a chosen number of particle bursts, taps it at screen positions
// and checks when, where and in what colour the bursts go off. Make has to run first, since it
// fills the pointers the other helpers read. The tests then set gameState by hand, and Tap queues
// a press and its release before a single frame runs. The camera draws into a 960x540 texture
// while the screen is 1920x1080, so a tap has to be halved before it can become a world position.
class TapEffectTest : public StageFixture {
 protected:
  void Make(int bursts) {
    Build([&](Scene& s) {
      GameObject* cam = s.CreateObject("Main Camera");
      cam->transform().SetPosition({0, 0, -10});
      camera = cam->AddComponent<Camera>();
      // Drawn at a reduced size, as the game's cameras are.
      camera->targetTexture = std::make_shared<RenderTexture>("Target", 960, 540);
      tap = s.CreateObject("TapEffect")->AddComponent<TapEffectController>();
      tap->_camera = camera;
      tap->tapEffect.assign(static_cast<size_t>(bursts), nullptr);
      for (int i = 0; i < bursts; ++i) {
        auto* ps = s.CreateObject("burst")->AddComponent<ParticleSystem>();
        // No burst plays by itself, so live particles can only come from a tap.
        ps->main.playOnAwake = false;
        ps->main.loop = false;
        ps->emission.burstCount = 4;
        ps->emission.rateOverTime = 0;
        tap->tapEffect[static_cast<size_t>(i)] = ps;
      }
    });
    engine->screen().SetSize(1920, 1080);
  }
  void Tap(const Vec2& at) {
    engine->input().PointerDown(at);
    engine->input().PointerUp(at);
    Step();
  }
  Vec3 At(int i) const { return tap->tapEffect[static_cast<size_t>(i)]->transform().position(); }
  bool Fired(int i) const { return tap->tapEffect[static_cast<size_t>(i)]->particleCount() > 0; }

  Camera* camera = nullptr;
  TapEffectController* tap = nullptr;
};

TEST_F(TapEffectTest, TapsWhileThePlayIsOnOrPausedDoNothing) {
  Make(8);
  // State 1, used by the other tests, is the one in which taps do fire.
  for (int state : {0, 3, 1000, 2}) {
    gm().gameState = state;
    Tap({960, 540});
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(Fired(i)) << state;
  }
}

TEST_F(TapEffectTest, ATapAtTheScreenCentreFiresOnTheCameraAxisOneUnitAhead) {
  Make(8);
  gm().gameState = 1;
  Tap({960, 540});
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(Fired(i));
    EXPECT_NEAR(At(i).x, 0, 1e-4f);
    EXPECT_NEAR(At(i).y, 0, 1e-4f);
    // The camera stands at z -10, so one unit ahead is -9.
    EXPECT_NEAR(At(i).z, -9, 1e-4f);
  }
  // A tap in the top right corner of the screen lands in the picture's corner.
  Tap({1920, 1080});
  // The answer is in pixels of the camera's target texture, so its corner is (960, 540) and not
  // (1920, 1080).
  const Vec3 corner = camera->WorldToScreenPoint(At(0));
  EXPECT_NEAR(corner.x, 960, 0.5f);
  EXPECT_NEAR(corner.y, 540, 0.5f);
}

TEST_F(TapEffectTest, TwelveSlotsAddACrossAndFurtherSlotsFireAtTheCentre) {
  Make(14);
  tap->crossEffectVal = 0.3f;
  gm().gameState = 1;
  Tap({960, 540});
  const Vec3 p = At(0);
  const Vec3 want[] = {{p.x, p.y - 0.3f, p.z}, {p.x, p.y + 0.3f, p.z}, {p.x - 0.3f, p.y, p.z}, {p.x + 0.3f, p.y, p.z}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(ApproxEqual(At(8 + i), want[i], 1e-4f)) << 8 + i;
  // Slots 1 and 7 stand for the first eight, 12 and 13 for those past the cross.
  for (int i : {1, 7, 12, 13}) EXPECT_TRUE(ApproxEqual(At(i), p, 1e-5f)) << i;
  for (int i = 0; i < 14; ++i) EXPECT_TRUE(Fired(i)) << i;
}

TEST_F(TapEffectTest, BurstsTakeTheStageColourWithAlphaThreeQuartersAndRestartOnEveryTap) {
  Make(8);
  gm().gameState = 1;
  gm().colorStateColor = {1, 0.8f, 0.3f, 0.43f};  // mid-pulse
  Tap({100, 100});
  ParticleSystem* ps = tap->tapEffect[3];
  // The pulse's alpha of 0.43 is replaced, not scaled.
  EXPECT_EQ(ps->main.startColor, Color(1, 0.8f, 0.3f, 0.75f));
  EXPECT_EQ(tap->effectCol, Color(1, 0.8f, 0.3f, 0.75f));
  const int first = ps->particleCount();
  // The wait is short enough for the first burst to live on, so the count goes from 4 to 8.
  Step(2);
  Tap({200, 200});
  EXPECT_EQ(ps->particleCount(), 2 * first);  // a second burst on top of the first
}

}  // namespace
}  // namespace nt::test
