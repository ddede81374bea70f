// The three pause mechanisms and the desktop keys around them.

#include <gtest/gtest.h>

#include "core/EncryptedPrefs.h"
#include "core/GameManager.h"
#include "core/PlayerSamples.h"
#include "core/PrefsKeys.h"
#include "core/RunFixture.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Rigidbody.h"
#include "engine/UISystem.h"
#include "scenes/SceneBuilders.h"
#include "ui/Pausable.h"
#include "ui/PauseController.h"
#include "ui/PauseGameManager.h"

namespace nt::test {
namespace {

using game::GameManager;
using game::PauseController;
using game::PauseGameManager;

// --- PauseGameManager: the run logic parked in state 3 --------------------------

class PauseGameManagerTest : public RunFixture {
 protected:
  void SetUp() override {
    LoadNew("Run", [this](Scene& s) {
      GameObject* o = s.CreateObject("GameManager");
      o->AddComponent<GameManager>();
      o->AddComponent<game::PlayerSamples>();
      GameObject* b = s.CreateObject("buttonPauseGame");
      b->AddComponent<Image>();
      b->AddComponent<Button>();
      pause = b->AddComponent<PauseGameManager>();
    });
    Step(3);
  }
  void Press() { ASSERT_TRUE(pause->buttonPauseGame->Press()); }
  PauseGameManager* pause = nullptr;
};

TEST_F(PauseGameManagerTest, ResumeRestoresTheSpeedOfThePauseExactly) {
  ASSERT_EQ(pause->imagePauseGame, pause->GetComponent<Image>());
  gm().playerSpeed = -12.345f;
  Press();
  EXPECT_EQ(gm().gameState, 0);  // takes effect in the next frame
  Step();
  EXPECT_EQ(gm().gameState, 3);
  EXPECT_EQ(pause->lastPlayerSpeed, -12.345f);
  EXPECT_EQ(pause->imagePauseGame->color, pause->pauseColor);
  Step(30);
  EXPECT_EQ(gm().gameState, 3);
  EXPECT_EQ(gm().playerSpeed, 0);  // the run state holds a parked run still
  gm().playerSpeed = -3;           // whatever happens meanwhile
  Press();
  Press();  // a resume is pending: ignored
  EXPECT_TRUE(pause->restartFlag);
  EXPECT_FALSE(pause->pauseFlag);
  Step();
  EXPECT_EQ(gm().gameState, 0);
  EXPECT_EQ(gm().playerSpeed, -12.345f);
  EXPECT_EQ(pause->imagePauseGame->color, pause->normalColor);
  Step(10);
  EXPECT_EQ(gm().playerSpeed, -12.345f);  // no ramp from 0: the run goes on as it was
  EXPECT_FALSE(pause->pauseFlag);
}

TEST_F(PauseGameManagerTest, AnEndedRunIsNeverParkedOrResumed) {
  gm().gameState = 1;
  Press();
  EXPECT_FALSE(pause->pauseFlag);
  Step();
  EXPECT_EQ(gm().gameState, 1);

  // The run ends between a press and the frame that would park it.
  gm().gameState = 0;
  Press();
  gm().gameState = 1;
  Step();
  EXPECT_EQ(gm().gameState, 1);
  EXPECT_FALSE(pause->pauseFlag);
  Press();
  Step(2);
  EXPECT_EQ(gm().gameState, 1);
}

// --- PauseController in the run scene ---------------------------------------------

class PauseControllerTest : public RunFixture {
 protected:
  void SetUp() override {
    Load(game::kInGameScene);
    pause = scene().FindComponent<PauseController>();
    ASSERT_NE(pause, nullptr);
    Step(61);  // the opening fade is over
  }
  bool Press(const char* name) {
    return scene().GetSystem<UISystem>().PressByName(name) == UISystem::PressResult::Pressed;
  }
  void TapKey(Key k) {
    engine->input().SetKey(k, true);
    Step();
    engine->input().SetKey(k, false);
    Step();
  }
  bool Shown(GameObject* o) { return o->activeInHierarchy(); }
  PauseController* pause = nullptr;
};

TEST_F(PauseControllerTest, PauseFreezesTimeAndSoundAndPlayBringsThemBack) {
  ASSERT_TRUE(Shown(pause->buttonPauseObject));  // the scene shows it from the start
  EXPECT_FALSE(Shown(pause->buttonPlayObject));
  EXPECT_FALSE(Shown(pause->grayCurtain));
  ASSERT_TRUE(Press("buttonPause"));
  EXPECT_EQ(engine->time().timeScale, 0);
  EXPECT_EQ(audio().masterVolume(), 0);
  EXPECT_EQ(gm().gameState, PauseController::kPausedState);
  EXPECT_TRUE(Shown(pause->grayCurtain));
  EXPECT_TRUE(Shown(pause->buttonPlayObject));
  EXPECT_FALSE(Shown(pause->buttonPauseObject));

  const double gameTime = engine->time().time;
  const int score = gm().addScoreTmp;
  Step(120);
  EXPECT_EQ(engine->time().time, gameTime);
  EXPECT_EQ(gm().addScoreTmp, score);
  EXPECT_EQ(gm().gameState, PauseController::kPausedState);

  ASSERT_TRUE(Press("buttonPlay"));
  EXPECT_EQ(engine->time().timeScale, 1);
  EXPECT_EQ(audio().masterVolume(), 1);
  EXPECT_EQ(gm().gameState, 0);
  EXPECT_FALSE(Shown(pause->grayCurtain));
  EXPECT_FALSE(Shown(pause->buttonPlayObject));
  EXPECT_TRUE(Shown(pause->buttonPauseObject));
  Step();
  EXPECT_GT(engine->time().time, gameTime);
  EXPECT_EQ(gm().playerSpeed, gm().minPlayerSpeed);  // the run resumes at its slowest
}

TEST_F(PauseControllerTest, PlayReturnsToThePlayersSoundSetting) {
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn);
    game::EncryptedPrefs::SaveBool(game::ENCRYPTED_PLAYER_SETTING_VOLUME_KEY, soundOn);
    AudioListener::SetVolume(soundOn ? 1.0f : 0.0f);  // as the title applies it
    ASSERT_TRUE(Press("buttonPause"));
    EXPECT_EQ(audio().masterVolume(), 0);
    Step(5);
    ASSERT_TRUE(Press("buttonPlay"));
    EXPECT_EQ(audio().masterVolume(), soundOn ? 1 : 0);  // a muted game stays muted
    Step();
  }
}

TEST_F(PauseControllerTest, AnEndedRunStaysEnded) {
  // A pause first: the run state's first change was ours, so the button's
  // once-only hiding has been spent.
  ASSERT_TRUE(Press("buttonPause"));
  Step();
  ASSERT_TRUE(Press("buttonPlay"));
  Step();
  ASSERT_TRUE(pause->atOnce);
  ASSERT_TRUE(Shown(pause->buttonPauseObject));

  gm().gameState = 1;  // a laser ends the run
  Step();
  EXPECT_FALSE(Shown(pause->buttonPauseObject));
  EXPECT_FALSE(Press("buttonPause"));
  pause->PauseGame();  // also when called from elsewhere
  EXPECT_EQ(gm().gameState, 1);
  EXPECT_EQ(engine->time().timeScale, 1);
  pause->PlayGame();
  EXPECT_EQ(gm().gameState, 1);
  Step();
  EXPECT_FALSE(Shown(pause->buttonPauseObject));
}

TEST_F(PauseControllerTest, APauseThatOutlivesItsRunResumesTimeButNotTheRun) {
  ASSERT_TRUE(Press("buttonPause"));
  gm().gameState = 1;  // something else ends the run while it is paused
  ASSERT_TRUE(Press("buttonPlay"));
  EXPECT_EQ(gm().gameState, 1);
  EXPECT_EQ(engine->time().timeScale, 1);
  EXPECT_FALSE(Shown(pause->grayCurtain));
  EXPECT_FALSE(Shown(pause->buttonPauseObject));
}

TEST_F(PauseControllerTest, DesktopKeysPauseAndResume) {
  // P and a gamepad's Start toggle; Escape (B, a phone's back) and Enter or
  // Space (A) press the pause button, then the play button.
  for (Key k : {Key::P, Key::Pause, Key::Escape, Key::Space, Key::Enter}) {
    SCOPED_TRACE(KeyName(k));
    TapKey(k);
    EXPECT_EQ(gm().gameState, PauseController::kPausedState);
    EXPECT_EQ(engine->time().timeScale, 0);
    TapKey(k);
    EXPECT_EQ(gm().gameState, 0);
    EXPECT_EQ(engine->time().timeScale, 1);
  }
}

TEST_F(PauseControllerTest, LosingTheWindowFocusPausesARunBeingPlayed) {
  engine->input().SetFocused(false);
  Step();
  EXPECT_EQ(gm().gameState, PauseController::kPausedState);
  engine->input().SetFocused(true);
  Step(10);
  EXPECT_EQ(gm().gameState, PauseController::kPausedState);  // the player resumes, not the window
  TapKey(Key::P);
  EXPECT_EQ(gm().gameState, 0);

  engine->input().SetReportFocusLoss(false);  // --no-focus-pause
  engine->input().SetFocused(false);
  Step();
  EXPECT_EQ(gm().gameState, 0);
  engine->input().SetFocused(true);
  engine->input().SetReportFocusLoss(true);

  gm().gameState = 1;
  engine->input().SetFocused(false);
  Step();
  TapKey(Key::P);
  EXPECT_EQ(gm().gameState, 1);
  EXPECT_EQ(engine->time().timeScale, 1);
}

TEST_F(PauseControllerTest, ArrowsSteerWhileARunIsPlayedAndMoveTheFocusOtherwise) {
  UISystem& ui = scene().GetSystem<UISystem>();
  EXPECT_FALSE(ui.arrowNavigation);
  TapKey(Key::Right);
  EXPECT_EQ(ui.focused(), nullptr);
  TapKey(Key::P);
  EXPECT_TRUE(ui.arrowNavigation);
  TapKey(Key::Down);
  ASSERT_NE(ui.focused(), nullptr);
  EXPECT_EQ(ui.focused(), pause->buttonPlay);  // the only button the pause curtain leaves
  TapKey(Key::P);
  EXPECT_FALSE(ui.arrowNavigation);
}

// --- Pausable -------------------------------------------------------------------

class PausableTest : public EngineFixture {};

TEST_F(PausableTest, FreezesAndRestoresExactlyWhatWasRunning) {
  game::Pausable* pausable = nullptr;
  Rigidbody *moving = nullptr, *asleep = nullptr, *ignoredBody = nullptr;
  RecordingComponent *active = nullptr, *off = nullptr;
  LoadNew("P", [&](Scene& s) {
    GameObject* root = s.CreateObject("group");
    pausable = root->AddComponent<game::Pausable>();
    moving = s.CreateObject("moving", &root->transform())->AddComponent<Rigidbody>();
    asleep = s.CreateObject("asleep", &root->transform())->AddComponent<Rigidbody>();
    GameObject* ignored = s.CreateObject("ignored", &root->transform());
    ignoredBody = ignored->AddComponent<Rigidbody>();
    pausable->ignoreObjects.push_back(ignored);
    active = Recorder(s, "active", &root->transform());
    off = Recorder(s, "off", &root->transform());
    off->SetEnabled(false);
  });
  moving->SetVelocity({0, 0, -3});
  moving->SetAngularVelocity({0, 0, 90});
  asleep->Sleep();
  ignoredBody->SetVelocity({1, 0, 0});
  Step();

  pausable->pausing = true;
  Step();
  EXPECT_TRUE(moving->IsSleeping());
  ASSERT_EQ(pausable->pausingBodies.size(), 1u);  // not the sleeping one, not the ignored one
  EXPECT_EQ(pausable->bodyVelocities[0].velocity, Vec3(0, 0, -3));
  EXPECT_EQ(pausable->bodyVelocities[0].angularVeloccity, Vec3(0, 0, 90));
  EXPECT_FALSE(active->enabled());
  EXPECT_TRUE(pausable->enabled());
  EXPECT_TRUE(ignoredBody->enabled());
  const Vec3 frozenAt = moving->transform().position();
  const Vec3 ignoredAt = ignoredBody->transform().position();
  const int updates = active->updates;
  Step(10);
  EXPECT_EQ(moving->transform().position(), frozenAt);
  EXPECT_NE(ignoredBody->transform().position(), ignoredAt);  // left running
  EXPECT_EQ(active->updates, updates);

  pausable->pausing = false;
  Step();
  EXPECT_FALSE(moving->IsSleeping());
  EXPECT_EQ(moving->velocity(), Vec3(0, 0, -3));
  EXPECT_EQ(moving->angularVelocity(), Vec3(0, 0, 90));
  EXPECT_TRUE(asleep->IsSleeping());  // asleep before the pause: left asleep
  EXPECT_TRUE(active->enabled());
  EXPECT_FALSE(off->enabled());  // off before the pause: left off
  Step();
  EXPECT_LT(moving->transform().position().z, frozenAt.z);
}

TEST_F(PausableTest, WhatWentWhileFrozenIsSkippedOnResume) {
  game::Pausable* pausable = nullptr;
  GameObject* doomed = nullptr;
  LoadNew("P", [&](Scene& s) {
    GameObject* root = s.CreateObject("group");
    pausable = root->AddComponent<game::Pausable>();
    doomed = s.CreateObject("doomed", &root->transform());
    doomed->AddComponent<Rigidbody>()->SetVelocity({0, 1, 0});
    Recorder(doomed, "doomed");
  });
  pausable->pausing = true;
  Step();
  ASSERT_EQ(pausable->pausingBodies.size(), 1u);
  scene().Destroy(doomed);
  Step();
  pausable->pausing = false;
  Step();  // nothing to touch, nothing touched
  EXPECT_FALSE(pausable->pausingBodies[0]);
}

}  // namespace
}  // namespace nt::test
