// End-to-end runs of the "InGameTest" scene, headless, with no input at all.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/GameManager.h"
#include "core/RunFixture.h"
#include "engine/Collider.h"
#include "platform/RecordingRenderer.h"
#include "engine/ParticleSystem.h"
#include "scenes/SceneBuilders.h"
#include "spawn/GemControllerTest.h"
#include "spawn/ObstacleControllerTest.h"

namespace nt::test {
namespace {

// Watches every gem and obstacle: one that crosses the player's depth within
// reach of the sensor and is still flying afterwards was missed.
class ContactAuditor : public Component {
 public:
  std::string_view typeName() const override { return "ContactAuditor"; }
  GameObject* catcher = nullptr;
  GameObject* sensor = nullptr;
  float catchReach = 0;
  float sensorReach = 0;
  int missedGems = 0;
  int missedObstacles = 0;
  int crossings = 0;

  void OnStart() override {
    scene().FindComponents(gems_);
    scene().FindComponents(obstacles_);
    lastGemZ_.assign(64, 99);
    lastObsZ_.assign(64, 99);
  }
  void OnUpdate() override {
    gems_.clear();
    obstacles_.clear();
    // Pooled objects may be inactive; search them all.
    for (const auto& o : scene().objects()) {
      if (auto* g = o->GetComponent<game::GemControllerTest>()) gems_.push_back(g);
      if (auto* b = o->GetComponent<game::ObstacleControllerTest>()) obstacles_.push_back(b);
    }
    Check(gems_, lastGemZ_, catcher, catchReach, missedGems);
    if (sensor->activeInHierarchy()) Check(obstacles_, lastObsZ_, sensor, sensorReach, missedObstacles);
  }

 private:
  template <class T>
  void Check(const std::vector<T*>& list, std::vector<float>& lastZ, GameObject* target, float reach, int& missed) {
    const Vec3 p = target->transform().position();
    for (size_t i = 0; i < list.size() && i < lastZ.size(); ++i) {
      GameObject& o = list[i]->gameObject();
      if (!o.activeInHierarchy()) {
        lastZ[i] = 99;
        continue;
      }
      Vec3 q = o.transform().position();
      if (lastZ[i] > p.z && q.z <= p.z) {
        ++crossings;
        float lateral = std::hypot(q.x - p.x, q.y - p.y);
        if (lateral < reach * 0.9f) ++missed;  // well inside: it should have touched
      }
      lastZ[i] = q.z;
    }
  }
  std::vector<Component*> unused_;
  std::vector<game::GemControllerTest*> gems_;
  std::vector<game::ObstacleControllerTest*> obstacles_;
  std::vector<float> lastGemZ_, lastObsZ_;
};

class InGameSceneTest : public RunFixture, public ::testing::WithParamInterface<float> {};

TEST_P(InGameSceneTest, WithoutInputARunBreaksGemsAndEndsOnALaser) {
  const float dt = GetParam();
  Load(game::kInGameScene);
  GameObject* catcher = scene().Find("PlayerGem");
  GameObject* sensor = scene().Find("PlayerObs");
  ASSERT_NE(catcher, nullptr);
  ASSERT_NE(sensor, nullptr);
  auto* auditor = scene().CreateObject("Auditor")->AddComponent<ContactAuditor>();
  auditor->catcher = catcher;
  auditor->sensor = sensor;
  auditor->catchReach = catcher->GetComponent<SphereCollider>()->worldShape().radius + 0.064f;
  auditor->sensorReach = sensor->GetComponent<SphereCollider>()->worldShape().radius + 0.06f;

  const int maxFrames = static_cast<int>(600 / dt);  // ten minutes of game time
  int frame = 0;
  while (frame < maxFrames && gm().gameState == 0) {
    Step(1, dt);
    ++frame;
  }
  EXPECT_EQ(gm().gameState, 1) << "no obstacle ended the run in ten minutes";
  EXPECT_GE(gm().addScoreTmp, 500);
  EXPECT_GT(gm().breakGemCnt, 4);
  EXPECT_GT(auditor->crossings, 0);
  EXPECT_EQ(auditor->missedGems, 0);
  EXPECT_EQ(auditor->missedObstacles, 0);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, InGameSceneTest, ::testing::Values(1.0f / 60.0f, 0.0667f));

TEST_F(RunFixture, SameSeedSameRun) {
  auto run = [&](uint64_t seed) {
    engine = std::make_unique<Engine>(seed);
    PrefsStore store;
    PrefsStore::SetActive(&store);
    platform::InstallHeadlessBackends(*engine);
    game::GameSession s;
    s.Install(*engine);
    engine->LoadScene(game::kInGameScene);
    for (int i = 0; i < 3000; ++i) engine->Step(1.0f / 60);
    auto* g = scene().FindComponent<game::GameManager>();
    auto result = std::make_tuple(g->addScoreTmp, g->breakGemCnt, g->gameState, s.runs().size());
    engine.reset();
    PrefsStore::SetActive(prefs.get());
    return result;
  };
  EXPECT_EQ(run(7), run(7));
}

// What the run scene puts on screen, as the headless recording renderer keeps it.
class InGameSceneDrawTest : public RunFixture {
 protected:
  using Records = platform::RecordingRenderer;
  // The first gem of the pool flying between the spawn depth and the sphere.
  static const Records::DrawRecord* GemInFlight(const Records& r) {
    for (const auto& d : r.draws()) {
      if (d.object == "Gem" && d.position.z < 15 && d.position.z > -13) return &d;
    }
    return nullptr;
  }
};

TEST_F(InGameSceneDrawTest, TheRunDrawsItsTunnelSphereGemsAndLabels) {
  Load(game::kInGameScene);
  const Records* r = nullptr;
  for (int frame = 0; frame < 240; ++frame) {
    Step();
    r = &Drawn();
    if (GemInFlight(*r)) break;
  }
  ASSERT_NE(GemInFlight(*r), nullptr) << "no gem flew within four seconds";
  EXPECT_EQ(GemInFlight(*r)->mesh, "NormalGem");

  // The world goes into the reduced-resolution target; the back buffer
  // camera only copies it to the screen.
  ASSERT_EQ(r->cameras().size(), 2u);
  const auto& main = r->cameras()[0];
  EXPECT_EQ(main.object, "Main Camera");
  EXPECT_EQ(main.target, "RenderTexture_InGame");
  const auto& back = r->cameras()[1];
  EXPECT_EQ(back.object, "Back Buffer Camera");
  EXPECT_FALSE(back.hasContent);
  ASSERT_EQ(back.blits.count, 1u);
  EXPECT_EQ(r->blits()[back.blits.first].source, "RenderTexture_InGame");
  EXPECT_EQ(r->blits()[back.blits.first].dest, "");
  EXPECT_TRUE(r->screenReached());

  // The tunnel in the shared stage material, with the stage colours it holds now.
  const auto* tunnel = r->FindDraw("Tunnel");
  ASSERT_NE(tunnel, nullptr);
  EXPECT_EQ(tunnel->camera, 0);
  EXPECT_EQ(tunnel->mesh, "Tunnel");
  EXPECT_EQ(tunnel->material, "StageMaterial");
  EXPECT_EQ(tunnel->shader, "Stage");
  EXPECT_EQ(tunnel->blend, RenderFrame::Blend::Off);
  ASSERT_NE(tunnel->Property("_SecondaryColor"), nullptr);
  EXPECT_EQ(tunnel->Property("_DissolveTex")->texture, "Dissolve1");

  const auto* sphere = r->FindDraw("playerSphere");
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->mesh, "Sphere");
  const auto* shell = r->FindDraw("playerSphereCover");
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->blend, RenderFrame::Blend::Additive);

  // The HUD: the centre score shows the run's score, the corner buttons their captions.
  char score[16];
  std::snprintf(score, sizeof score, "%d", gm().score);
  EXPECT_NE(r->FindText(score), nullptr) << score;
  EXPECT_NE(r->FindText("RESTART"), nullptr);
  EXPECT_NE(r->FindText("TITLE"), nullptr);
  EXPECT_EQ(r->FindText("HOME"), nullptr) << "the results' button shows only at the end";
}

TEST_F(InGameSceneDrawTest, TheCurtainOpensOverTheFirstSecond) {
  Load(game::kInGameScene);
  Step();
  auto curtainAlpha = [&]() -> float {
    for (const auto& u : Drawn().ui()) {
      if (u.object == "Curtain") return u.color.w;
    }
    return 0;  // fully open: not drawn at all
  };
  EXPECT_GT(curtainAlpha(), 0.9f);
  // Its canvas is the topmost: drawn after every other element.
  EXPECT_EQ(Drawn().ui().back().object, "Curtain");
  Step(30);
  EXPECT_NEAR(curtainAlpha(), 0.5f, 0.05f);
  Step(40);
  EXPECT_EQ(curtainAlpha(), 0.0f);
}

// Where every gem and obstacle is, frame by frame, while the run is played.
struct Flight {
  std::vector<Vec3> positions;
  int breakGemCnt = 0;
  int score = 0;
};

TEST_F(RunFixture, ParticlesNeverMoveTheGemsOrTheLasers) {
  // Twice the particles (a purely visual setting) draw more from the effects'
  // randomness; the same seed and input must meet the same gems and lasers.
  auto run = [&](float emissionScale) {
    engine = std::make_unique<Engine>(7);
    PrefsStore store;
    PrefsStore::SetActive(&store);
    platform::InstallHeadlessBackends(*engine);
    game::GameSession s;
    s.Install(*engine);
    engine->LoadScene(game::kInGameScene);
    std::vector<ParticleSystem*> systems;
    scene().FindComponents(systems);
    EXPECT_FALSE(systems.empty());
    Flight f;
    for (int i = 0; i < 2400; ++i) {
      for (ParticleSystem* ps : systems) {
        // Scaled every frame: the game rewrites some rates as it plays.
        ps->emission.rateOverTime *= emissionScale;
        if (emissionScale != 1 && i % 10 == 0) ps->Emit(3);
      }
      engine->input().SetAcceleration({(i / 120) % 2 ? 0.3f : -0.3f, 0, -0.95f});
      engine->Step(1.0f / 60);
      for (ParticleSystem* ps : systems) ps->emission.rateOverTime /= emissionScale;
      auto* gm = scene().FindComponent<game::GameManager>();
      if (gm->gameState != 0) break;
      for (const auto& o : scene().objects()) {
        const bool flying = o->GetComponent<game::GemControllerTest>() || o->GetComponent<game::ObstacleControllerTest>();
        if (flying && o->activeInHierarchy()) f.positions.push_back(o->transform().position());
      }
      f.breakGemCnt = gm->breakGemCnt;
      f.score = gm->addScoreTmp;
    }
    engine.reset();
    PrefsStore::SetActive(prefs.get());
    return f;
  };
  const Flight plain = run(1);
  const Flight busy = run(2);
  ASSERT_GT(plain.breakGemCnt, 0);
  EXPECT_EQ(plain.breakGemCnt, busy.breakGemCnt);
  EXPECT_EQ(plain.score, busy.score);
  ASSERT_EQ(plain.positions.size(), busy.positions.size());
  EXPECT_TRUE(plain.positions == busy.positions);
}

}  // namespace
}  // namespace nt::test
