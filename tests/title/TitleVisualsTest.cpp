// The title's moving pieces, each in a small scene of its own: the sphere's
// spin and flash, the strikes and their counter, the backgrounds' light-up,
// the stage display and the cover's contact line.

#include <gtest/gtest.h>

#include <cmath>

#include "core/EncryptedPrefs.h"
#include "core/PrefsKeys.h"
#include "core/RunFixture.h"
#include "engine/AudioSource.h"
#include "engine/Collider.h"
#include "engine/MeshFilter.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Rigidbody.h"
#include "engine/Shaders.h"
#include "engine/Transform.h"
#include "scenes/GameAssets.h"
#include "title/TitleBackGroundController.h"
#include "title/TitleBackGroundController2.h"
#include "title/TitleBreakCntController.h"
#include "title/TitleParticleController.h"
#include "title/TitlePlayerController.h"
#include "title/TitleSphereCoverController.h"
#include "title/TitleStageController.h"

namespace nt::test {
namespace {

using namespace game;

// Puts title components into small scenes, drives them with tilt, particles or fields set by hand,
// and checks the result after a known number of frames. Frames last 1/60 s unless a test says
// otherwise, so expected times are frame counts divided by 60. The strike tests follow one
// particle from its stream to the ball and on to the debris, the sound, the flash and the stored
// count. Pointers handed out by the scene lambdas are good only until the next scene is loaded.
const int kTint = PropertyId("_TintColor");

class TitleVisualsTest : public RunFixture {
 protected:
  // A sphere core with the player controller on its glow.
  TitlePlayerController* Sphere(Scene& s) {
    // The controller sits on the glow but turns the core, so the spin is read from one object and
    // the flash from the other.
    GameObject* core = s.CreateObject("core");
    GameObject* glow = s.CreateObject("glow");
    glow->AddComponent<MeshFilter>()->mesh = GameAssets::Get().sphereMesh;
    // Kept in the fixture so that a test can check that the flash leaves the shared material
    // alone.
    shared = GameAssets::Get().NewMaterial(nt::shaders::kAdditiveTint);
    glow->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    auto* p = glow->AddComponent<TitlePlayerController>();
    p->playerSphereCore = core;
    p->rotateSpeed = 90;
    return p;
  }
  std::shared_ptr<Material> shared;
};

TEST_F(TitleVisualsTest, TheCoreSpinsAndYawsByTheTiltInWholeDegrees) {
  TitlePlayerController* p = nullptr;
  LoadNew("s", [&](Scene& s) { p = Sphere(s); });
  struct Case {
    float accX;
    float yaw;
  };
  // 35 degrees per g, truncated towards zero.
  const Case cases[] = {{0, 0}, {0.01f, 0}, {0.1f, 3}, {-0.1f, -3}, {0.5f, 17}, {-1, -35}};
  for (const Case& c : cases) {
    engine->input().SetAcceleration({c.accX, 0, -1});
    Step();
    // -0.1 g gives -3.5 degrees and so -3; rounding down would give -4. The comparison is exact
    // because the yaw is a whole number.
    EXPECT_EQ(p->rot.y, c.yaw) << c.accX;
    const Vec3 e = p->playerSphereCore->transform().localEulerAngles();
    // Angles may be read back as 0 to 360, so both sides are brought into that range first: -35
    // becomes 325.
    EXPECT_NEAR(std::fmod(e.y + 360.0f, 360.0f), std::fmod(c.yaw + 360.0f, 360.0f), 0.01f) << c.accX;
  }
  // The spin wraps to 0 past a full turn.
  for (int i = 0; i < 4 * 60; ++i) Step();
  // The range includes 0 and leaves out 360.
  EXPECT_GE(p->rotateFront, 0);
  EXPECT_LT(p->rotateFront, 360);
}

TEST_F(TitleVisualsTest, AStrikeFlashesTheCoreFromQuarterToFullAndBackInPiSeconds) {
  TitlePlayerController* p = nullptr;
  LoadNew("s", [&](Scene& s) { p = Sphere(s); });
  Step();
  // Bound once and read throughout, so the controller has to keep writing to this same instance.
  Material& m = p->gameObject().GetComponent<MeshRenderer>()->material();
  EXPECT_FLOAT_EQ(m.GetColor(kTint).a, 0.25f);
  EXPECT_EQ(shared->GetColor(kTint).a, 0.5f) << "the flash writes the renderer's own copy";

  // Sets by hand the two fields that start a flash.
  p->flushFlag = true;
  p->t = 0;
  float peak = 0;
  int frames = 0;
  // A flash takes about 188 frames; the limit of 400 ends the loop if the flag is not cleared.
  while (p->flushFlag && frames < 400) {
    Step();
    ++frames;
    peak = std::max(peak, m.GetColor(kTint).a);
    // A strike half-way restarts the flash from alpha 0.25.
    if (frames == 60) {
      // The frame after t = 0 still shows 0.25, so the alpha is taken before t moves on.
      p->t = 0;
      Step();
      ++frames;
      EXPECT_FLOAT_EQ(m.GetColor(kTint).a, 0.25f);
    }
  }
  EXPECT_NEAR(peak, 1.0f, 0.01f);
  // The 60 frames before the restart and the restart's own frame are left out, so what remains is
  // one whole flash of pi seconds.
  EXPECT_NEAR((frames - 61) / 60.0f, kPi, 0.05f);
  Step();
  EXPECT_FLOAT_EQ(m.GetColor(kTint).a, 0.25f);
}

// Filled in by BuildStrike while the scene is being built; the pointers do not own what they point
// to.
struct StrikeScene {
  TitleParticleController* ctl = nullptr;
  ParticleSystem* stream = nullptr;
  ParticleSystem* debris = nullptr;
  TitleBreakCntController* count = nullptr;
  TitlePlayerController* player = nullptr;
  GameObject* target = nullptr;
};

// A stream aimed at a solid ball that carries `tag`.
void BuildStrike(Scene& s, StrikeScene* out, const char* tag) {
  GameObject* ball = s.CreateObject("ball");
  ball->SetTag(tag);
  // With a radius of 0.5 the near surface lies at z = 2.5, where the strike is expected.
  ball->transform().SetLocalPosition({0, 0, 3});
  ball->AddComponent<SphereCollider>()->radius = 0.5f;
  out->target = ball;
  GameObject* glow = s.CreateObject("glow");
  glow->AddComponent<MeshRenderer>()->SetSharedMaterial(GameAssets::Get().NewMaterial(nt::shaders::kAdditiveTint));
  out->player = glow->AddComponent<TitlePlayerController>();
  GameObject* label = s.CreateObject("label");
  auto* text = label->AddComponent<Text>();
  out->count = s.CreateObject("count")->AddComponent<TitleBreakCntController>();
  out->count->textBreakCnt = text;

  GameObject* o = s.CreateObject("stream");
  out->stream = o->AddComponent<ParticleSystem>();
  // At 5 units a second the digit covers the 2.5 units to the ball in about half a second, well
  // within its two-second life.
  out->stream->main.startSpeed = 5;
  out->stream->main.startLifetime = 2;
  out->stream->main.startSize = 0.1f;
  out->stream->main.maxParticles = 8;
  out->stream->main.simulationSpace = ParticleSimulationSpace::World;
  // No loop, no steady rate and a burst of one: a single digit flies, so at most one strike can be
  // counted.
  out->stream->main.loop = false;
  out->stream->main.duration = 0.1f;
  out->stream->emission.rateOverTime = 0;
  out->stream->emission.burstCount = 1;
  out->stream->shape.enabled = false;
  out->stream->collision.enabled = true;
  // The digit loses its whole life on contact, so it cannot bounce and strike again.
  out->stream->collision.lifetimeLoss = 1;
  // The controller learns of a hit through these messages.
  out->stream->collision.sendCollisionMessages = true;
  GameObject* d = s.CreateObject("debris");
  out->debris = d->AddComponent<ParticleSystem>();
  out->debris->main.playOnAwake = false;
  out->debris->main.simulationSpace = ParticleSimulationSpace::World;
  // Has to hold a full burst, since the test compares the live count with kDebrisPerStrike.
  out->debris->main.maxParticles = 256;
  out->debris->emission.rateOverTime = 0;
  // Sits on the stream's own object, next to the system whose particles collide.
  out->ctl = o->AddComponent<TitleParticleController>();
  out->ctl->debris = out->debris;
  GameObject* audioObject = s.CreateObject("SEBinaryBreak");
  out->ctl->SEBinaryBreak = audioObject->AddComponent<AudioSource>();
  // A silent clip is enough: the test finds the sound in the audio records by the clip's name.
  out->ctl->SEBinaryBreak->clip = std::make_shared<AudioClip>(AudioClip::Silent("seBinaryBreak", 0.3f));
}

TEST_F(TitleVisualsTest, AStrikeOnThePlayerBurstsDebrisFlashesCountsAndStoresAtOnce) {
  // Stored before the scene loads, because the counter picks up its starting value from there.
  EncryptedPrefs::SaveInt(ENCRYPTED_PLAYER_TITLE_BREAK_KEY, 41);
  StrikeScene k;
  LoadNew("s", [&](Scene& s) { BuildStrike(s, &k, "Player"); });
  Step();
  EXPECT_EQ(k.count->breakNum, 41);
  EXPECT_EQ(k.count->textBreakCnt->text(), "41");
  // Stops in the frame the count changes, so the checks below see the strike before the debris has
  // had time to fade.
  for (int i = 0; i < 60 && k.count->breakNum == 41; ++i) Step();
  EXPECT_EQ(k.count->breakNum, 42);
  EXPECT_EQ(k.count->textBreakCnt->text(), "42");
  // Read while the scene is still loaded, so the count cannot have waited for the scene's end to
  // be stored.
  EXPECT_EQ(EncryptedPrefs::LoadInt(ENCRYPTED_PLAYER_TITLE_BREAK_KEY, 0), 42);
  EXPECT_TRUE(k.player->flushFlag);
  EXPECT_EQ(k.debris->particleCount(), TitleParticleController::kDebrisPerStrike);
  // The burst goes off where the digit met the ball's surface.
  EXPECT_NEAR(k.ctl->pos.z, 2.5f, 0.05f);
  EXPECT_NEAR(k.debris->transform().position().z, 2.5f, 0.05f);
  int strikes = 0;
  for (const auto& r : audio().records()) strikes += r.clip == "seBinaryBreak";
  EXPECT_EQ(strikes, 1);
}

TEST_F(TitleVisualsTest, StrikesOnAnythingButThePlayerAreIgnored) {
  StrikeScene k;
  LoadNew("s", [&](Scene& s) { BuildStrike(s, &k, "Untagged"); });
  for (int i = 0; i < 60; ++i) Step();
  // One second has passed and the digit lives for two, so an empty stream means it hit the ball.
  // Without this check, a digit that missed would pass the test as well.
  EXPECT_EQ(k.stream->particleCount(), 0) << "the digit should have struck and died";
  EXPECT_EQ(k.count->breakNum, 0);
  EXPECT_EQ(k.debris->particleCount(), 0);
  EXPECT_FALSE(k.player->flushFlag);
}

TEST_F(TitleVisualsTest, AStoredCountAtTheTopOfTheRangeDoesNotWrap) {
  EncryptedPrefs::SaveInt(ENCRYPTED_PLAYER_TITLE_BREAK_KEY, std::numeric_limits<int>::max());
  TitleBreakCntController* c = nullptr;
  LoadNew("s", [&](Scene& s) { c = s.CreateObject("count")->AddComponent<TitleBreakCntController>(); });
  Step();
  // One more than the largest int would overflow, so the count has to stay where it is. No label
  // is assigned here, so the update also has to cope without one.
  c->UpdateBreakCnt();
  EXPECT_EQ(c->breakNum, std::numeric_limits<int>::max());
}

// Runs the same test on both background controllers. The base class depends on T, so the test
// reaches the fixture's members through this->.
template <class T>
class TitleBackGroundTest : public RunFixture {};
using BackGrounds = ::testing::Types<TitleBackGroundController, TitleBackGroundController2>;
TYPED_TEST_SUITE(TitleBackGroundTest, BackGrounds);

TYPED_TEST(TitleBackGroundTest, LightsUpInTwoSecondsBySweepOrByTheMaskOfItsPattern) {
  GameAssets& assets = GameAssets::Get();
  for (int pattern = 0; pattern < 6; ++pattern) {
    // A new material for each pattern, so that values left by one pass cannot satisfy the next.
    auto material = assets.NewMaterial(game::shaders::kTitleBackground);
    TypeParam* bg = nullptr;
    const std::string n = std::to_string(pattern);
    this->LoadNew("lit" + n, [&](Scene& s) {
      GameObject* o = s.CreateObject("plane");
      o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
      bg = o->AddComponent<TypeParam>();
      // The textures are shifted by one: slot p holds dissolveTextures[p + 1]. Pattern 0 sweeps
      // without a mask, so slot 0 is not looked at below.
      for (size_t p = 0; p < bg->dissolveTex.size(); ++p) bg->dissolveTex[p] = assets.dissolveTextures[p + 1];
      // Set before the first frame, in which the controller hands the colour to the material.
      bg->matSecondaryColor = {1, 0, 1, 1};
    });
    this->Step();
    EXPECT_EQ(material->GetColor("_SecondaryColor"), Color(1, 0, 1, 1));
    EXPECT_EQ(material->GetFloat("_SeparationPosition"), -15);
    bg->dissolvePattern = pattern;
    bg->changeColor = true;
    this->Step(60);
    // 60 frames are one second, half of the two-second light-up.
    EXPECT_NEAR(bg->t, 0.5f, 0.01f);
    if (pattern == 0) {
      EXPECT_EQ(material->GetFloat("_SeparationPattern"), 0);
      // Half-way through, the sweep has moved from -15 to 0.
      EXPECT_NEAR(material->GetFloat("_SeparationPosition"), 0, 0.3f);
    } else {
      EXPECT_EQ(material->GetFloat("_SeparationPattern"), 1);
      EXPECT_EQ(material->GetTexture("_DissolveTex"), bg->dissolveTex[static_cast<size_t>(pattern)]);
      EXPECT_NEAR(material->GetFloat("_Threshold"), 0.5f, 0.01f);
    }
    this->Step(61);
    // 121 frames are just over two seconds, so an exact 1 shows that t is capped.
    EXPECT_EQ(bg->t, 1.0f);
    // One full scroll every ten seconds.
    EXPECT_NEAR(bg->OffsetX, 122 * 0.1f / 60, 0.01f);
    EXPECT_EQ(material->mainTextureOffset().x, bg->OffsetX);
    // Leaving puts the shared material back unlit.
    this->LoadNew("left" + n, [](Scene&) {});
    // bg went with its scene; the material lives on because this test holds it.
    EXPECT_EQ(material->GetFloat("_SeparationPattern"), 0);
    EXPECT_EQ(material->GetFloat("_SeparationPosition"), -15);
    EXPECT_EQ(material->GetFloat("_Threshold"), 0);
    EXPECT_EQ(material->GetColor("_SecondaryColor"), Color(1, 0, 1, 1)) << "the secondary colour is not reset";
  }
}

TEST_F(TitleVisualsTest, TheStageDisplayTurnsEveryFrameWhileTiltedAndStaysStillWhenLevel) {
  GameObject* display = nullptr;
  LoadNew("s", [&](Scene& s) {
    display = s.CreateObject("stageUI");
    s.CreateObject("ctl")->AddComponent<TitleStageController>()->stageUI = display;
  });
  engine->input().SetAcceleration({0.005f, 0, -1});  // -0.0075 after scaling: level
  Step(10);
  EXPECT_NEAR(display->transform().localEulerAngles().z, 0, 1e-4f);
  // -1.5 degrees per g a frame, whatever the frame time.
  engine->input().SetAcceleration({0.5f, 0, -1});
  Step(10, 1.0f / 60);
  Step(10, 1.0f / 15);
  // Twenty frames at -0.75 degrees make -15, read back as 345. If the turn were scaled by frame
  // time, the second ten frames would turn four times as far as the first ten.
  EXPECT_NEAR(display->transform().localEulerAngles().z, 360 - 20 * 0.75f, 0.01f);
}

TEST_F(TitleVisualsTest, TheCoverWritesHitOnlyForBinaryBodies) {
  GameObject* binary = nullptr;
  GameObject* other = nullptr;
  LoadNew("s", [&](Scene& s) {
    GameObject* cover = s.CreateObject("cover");
    cover->AddComponent<SphereCollider>()->radius = 0.5f;
    // The cover stays in place, and contacts are made by moving the other bodies onto it.
    cover->AddComponent<Rigidbody>()->isKinematic = true;
    cover->AddComponent<TitleSphereCoverController>();
    binary = s.CreateObject("digit");
    binary->SetTag("Binary");
    binary->AddComponent<SphereCollider>()->radius = 0.1f;
    // Five units away, far beyond the 0.6 at which the two spheres touch, so the first frame has
    // no contact.
    binary->transform().SetLocalPosition({0, 5, 0});
    other = s.CreateObject("other");
    other->AddComponent<SphereCollider>()->radius = 0.1f;
    other->transform().SetLocalPosition({0, -5, 0});
  });
  Step();
  // Drops what was logged while the scene started, so that only the contacts below count.
  capture->Clear();
  other->transform().SetLocalPosition({0, 0, 0});
  Step();
  EXPECT_FALSE(capture->Contains("HIT!"));
  binary->transform().SetLocalPosition({0, 0.2f, 0});
  Step();
  int hits = 0;
  for (const auto& e : capture->entries()) hits += e.text == "HIT!";
  // The untagged body still overlaps the cover here, so exactly one line means that only the
  // tagged one was reported.
  EXPECT_EQ(hits, 1);
}

}  // namespace
}  // namespace nt::test
