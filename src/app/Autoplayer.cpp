#include "app/Autoplayer.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/UISystem.h"
#include "player/PlayerController.h"
#include "scenes/SceneBuilders.h"
#include "services/Dialog.h"
#include "spawn/GemManager.h"
#include "spawn/ObstacleManager.h"
#include "ui/CanvasManager.h"
#include "ui/PauseController.h"

namespace nt::app {

namespace {

// Its own stream: the game's draws stay what they are with or without it.
constexpr uint64_t kAutoplayStream = 0x6175746f706c6179ull;

// A frame time for the first frame (none has run yet) and after a stall.
float FrameTime(const Engine& engine) {
  const float dt = engine.time().unscaledDeltaTime;
  return dt > 0 ? std::min(dt, 0.25f) : 1.0f / 60;
}

using Phase = game::CanvasManager::Phase;

// How far along the tunnel a laser and the sphere touch: the laser's core
// (0.06 each side) and the sphere's sensor (0.1), and a little more.
constexpr float kLaserDepth = 0.18f;

}  // namespace

Autoplayer::Autoplayer(uint64_t seed) : random_(seed ^ kAutoplayStream) {}

void Autoplayer::SceneLoaded(Scene& scene) {
  gm_.Reset(scene.FindComponent<game::GameManager>());
  gems_.Reset(scene.FindComponent<game::GemManager>());
  lasers_.Reset(scene.FindComponent<game::ObstacleManager>());
  player_.Reset(scene.FindComponent<game::PlayerController>());
  canvas_.Reset(scene.FindComponent<game::CanvasManager>());
  dialog_.Reset(scene.FindComponent<game::Dialog>());
  runScene_ = scene.name() == game::kInGameScene && gm_.get();
  titleScene_ = scene.name() == game::kTitleScene;
  stepCount_ = 0;
  dialogWait_ = -1;
  idle_ = 0;
  startPressed_ = runCounted_ = offerDecided_ = resultsDecided_ = revivedSeen_ = false;
  lastState_ = 0;
  laserDepth_.fill(0);
  laserMissed_.fill(false);
  missChance_ = Between(missChanceLow, missChanceHigh);
}

void Autoplayer::Queue(std::string_view button, float waitLow, float waitHigh) {
  if (stepCount_ >= kMaxSteps) return;
  steps_[static_cast<size_t>(stepCount_++)] = {button, Between(waitLow, waitHigh), 3.0f};
}

bool Autoplayer::RunSteps(Engine& engine, float dt) {
  if (stepCount_ == 0) return false;
  Step& s = steps_[0];
  if (s.wait > 0) {
    s.wait -= dt;
    return true;
  }
  // Retried until it takes: a button can show a frame before it reacts.
  const bool pressed =
      engine.scene()->GetSystem<UISystem>().PressByName(s.button) == UISystem::PressResult::Pressed;
  s.patience -= dt;
  if (pressed || s.patience <= 0) {
    std::move(steps_.begin() + 1, steps_.begin() + stepCount_, steps_.begin());
    --stepCount_;
  }
  return true;
}

void Autoplayer::Tilt(Engine& engine, float x) {
  x = std::clamp(x, -1.0f, 1.0f);
  // A device held face up and tipped sideways: gravity shared between x and z.
  engine.input().SetAcceleration({x, 0, -std::sqrt(1 - x * x)});
}

bool Autoplayer::PersonActed(const Input& in) const {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    // F11 only changes how the demo is watched.
    if (static_cast<Key>(k) != Key::F11 && in.GetKeyDown(static_cast<Key>(k))) return true;
  }
  return in.pointerDownThisFrame() || in.touchCount() > 0 || in.stickTilt() != 0;
}

void Autoplayer::BeforeFrame(Engine& engine) {
  if (!playing_) return;
  if (watchForPerson_ && PersonActed(engine.input())) {
    playing_ = false;
    engine.input().SetAcceleration({0, 0, 0});
    engine.log().Info("Autoplay: the player took over");
    return;
  }
  Scene* scene = engine.scene();
  if (!scene) return;
  const size_t load = engine.sceneHistory().size();
  if (load != sceneLoad_) {
    sceneLoad_ = load;
    SceneLoaded(*scene);
  }
  const float dt = FrameTime(engine);

  // An open dialog is read and answered before anything else. A scene
  // without one may get one later (the notice that saves fail makes it).
  if (!dialog_.get()) {
    dialogSearch_ -= dt;
    if (dialogSearch_ <= 0) {
      dialogSearch_ = 1;
      dialog_.Reset(scene->FindComponent<game::Dialog>());
    }
  }
  if (game::Dialog* dialog = dialog_.get(); dialog && dialog->open()) {
    if (dialogWait_ < 0) dialogWait_ = Between(0.8f, 2.0f);
    dialogWait_ -= dt;
    if (dialogWait_ <= 0) {
      scene->GetSystem<UISystem>().PressByName(game::DialogBox::kButtonName);
      dialogWait_ = -1;
    }
    if (runScene_) Tilt(engine, 0);
    return;
  }
  dialogWait_ = -1;

  // A screen that has not moved on long after the last press is looked at
  // afresh (a press that found its button gone).
  idle_ = stepCount_ == 0 ? idle_ + dt : 0;
  if (idle_ > kRetrySeconds) {
    idle_ = 0;
    startPressed_ = offerDecided_ = resultsDecided_ = false;
  }
  if (titleScene_) {
    if (!startPressed_) {
      startPressed_ = true;
      Queue("buttonStart", 1.0f, 3.0f);
    }
    RunSteps(engine, dt);
    return;
  }
  if (game::GameManager* gm = gm_.get(); runScene_ && gm) PlayRun(engine, *gm, dt);
}

void Autoplayer::PlayRun(Engine& engine, game::GameManager& gm, float dt) {
  if (!runCounted_) {
    runCounted_ = true;
    ++summary_.runCount;
  }
  summary_.bestScore = std::max(summary_.bestScore, gm.addScoreTmp);
  summary_.highestStage = std::max(summary_.highestStage, gm.colorState);
  if (gm.reviveFlag && !revivedSeen_) {
    revivedSeen_ = true;
    ++summary_.revives;
  }
  if (lastState_ == 0 && gm.gameState != 0 && gm.gameState != game::PauseController::kPausedState) {
    engine.log().Info("Autoplay: run {} over at {} points in stage {}", summary_.runCount, gm.addScoreTmp,
                      gm.colorState);
  }
  lastState_ = gm.gameState;

  const game::CanvasManager* canvas = canvas_.get();
  const Phase phase = canvas ? canvas->phase() : Phase::Playing;
  if (gm.gameState == 0 && phase == Phase::Playing) {
    offerDecided_ = resultsDecided_ = false;
    stepCount_ = 0;
    idle_ = 0;
    Steer(engine, gm, dt);
    return;
  }
  Tilt(engine, 0);
  if (gm.gameState == game::PauseController::kPausedState) {
    // A window that lost the focus paused the run: resume once it is back.
    if (stepCount_ == 0 && engine.input().focused()) Queue("buttonPlay", 0.5f, 1.5f);
  } else if (phase == Phase::RunOver && !offerDecided_) {
    offerDecided_ = true;
    Queue(random_.Value() < reviveChance ? "buttonRevive" : "buttonReviveSkip", 0.6f, 2.5f);
  } else if ((phase == Phase::Results || phase == Phase::EndedByLife) && !resultsDecided_) {
    resultsDecided_ = true;
    stepCount_ = 0;
    if (phase == Phase::Results && random_.Value() < leaderboardChance) {
      Queue("buttonShowLeaderboard", 1.0f, 2.5f);
      Queue("buttonLeaderboardClose", 1.5f, 3.0f);
    }
    const bool home = phase == Phase::Results && random_.Value() < homeChance;
    Queue(home ? "buttonGoHome" : "grayCurtain", 1.0f, 2.5f);
  }
  RunSteps(engine, dt);
}

void Autoplayer::NoticeLasers() {
  const game::ObstacleManager* lasers = lasers_.get();
  if (!lasers) return;
  const size_t n = std::min(lasers->pool.pool.size(), laserDepth_.size());
  for (size_t i = 0; i < n; ++i) {
    const GameObject* o = lasers->pool.pool[i];
    const float z = o->activeInHierarchy() ? o->transform().position().z : -1e9f;
    // A laser placed anew (back at the spawn depth) is noticed, or not.
    if (z > laserDepth_[i] + 1) laserMissed_[i] = random_.Value() < missChance_;
    laserDepth_[i] = z;
  }
}

void Autoplayer::Steer(Engine& engine, game::GameManager& gm, float dt) {
  game::PlayerController* player = player_.get();
  if (!player) return;
  NoticeLasers();
  const Vec3 sphere = player->transform().position();
  const float sphereAngle = std::atan2(sphere.y, sphere.x);
  // The world moves at the run's speed; things ahead arrive in depth / speed.
  const float speed = std::max(-gm.playerSpeed, 0.5f);
  planner_.Clear();
  if (const game::GemManager* gems = gems_.get()) {
    for (const GameObject* o : gems->pool.pool) {
      if (!o->activeInHierarchy()) continue;
      const Vec3 p = o->transform().position();
      const float ahead = p.z - sphere.z;
      if (ahead >= -0.1f) planner_.Add(SteeringPlanner::Kind::Gem, std::atan2(p.y, p.x), ahead / speed);
    }
  }
  if (const game::ObstacleManager* lasers = lasers_.get()) {
    const size_t n = lasers->pool.pool.size();
    for (size_t i = 0; i < n; ++i) {
      const GameObject* o = lasers->pool.pool[i];
      if (!o->activeInHierarchy() || (i < laserMissed_.size() && laserMissed_[i])) continue;
      // A laser touches the sphere over a short depth, not at one instant:
      // clear of it from when it comes within reach until it has gone by.
      const Vec3 p = o->transform().position();
      const float ahead = p.z - sphere.z;
      if (ahead < -kLaserDepth) continue;
      const float angle = std::atan2(p.y, p.x);
      planner_.Add(SteeringPlanner::Kind::Laser, angle, (ahead - kLaserDepth) / speed);
      planner_.Add(SteeringPlanner::Kind::Laser, angle, (ahead + kLaserDepth) / speed);
    }
  }
  // Full tilt turns the sphere by (speed / 10 + 0.5) x handling half-turns a second.
  const float turnRate = (speed / 10 + 0.5f) * gm.playerHandling * kPi;
  Tilt(engine, planner_.Decide(sphereAngle, turnRate, dt, steering).tilt);
}

}  // namespace nt::app
