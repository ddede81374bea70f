#pragma once
// Plays the game by itself through the input a person uses: the tilt (the
// device acceleration, as an input script's "tilt" sets it) and presses of
// UI buttons through the UI system (as "press NAME" does). It writes no game
// field; it reads what the screen shows: the sphere's angle, the gems and
// lasers in flight, the interface's phase, an open dialog.
//
// From the title it presses START; in a run it steers with SteeringPlanner;
// at the revive offer it revives or skips; at the results it restarts, now
// and then after a look at the leaderboard, and now and then goes home and
// starts again. Its choices, its reaction times and its lapses of attention
// come from its own random stream, seeded from the session's seed, so a
// headless session replays exactly.
//
// In a window a person's key (other than F11), click, touch or stick takes
// the game back for the rest of the session. Nothing on the heap per frame.

#include <array>
#include <cstdint>
#include <string_view>

#include "app/SteeringPlanner.h"
#include "engine/ComponentRef.h"
#include "engine/Random.h"

namespace nt {
class Engine;
class Input;
class Scene;
}  // namespace nt

namespace nt::game {
class CanvasManager;
class Dialog;
class GameManager;
class GemManager;
class ObstacleManager;
class PlayerController;
}  // namespace nt::game

namespace nt::app {

class Autoplayer {
 public:
  explicit Autoplayer(uint64_t seed);

  // A window: watch for a person taking over.
  void SetWatchForPerson(bool watch) { watchForPerson_ = watch; }

  // Reads the loaded scene and gives this frame's input. Call before each
  // frame's step, inside an Engine::EventScope (a press may load a scene).
  void BeforeFrame(Engine& engine);

  struct Summary {
    int runCount = 0;      // runs started (a revived run is the same run)
    int bestScore = 0;     // the best run's points
    int highestStage = 0;  // the highest colour stage a run reached
    int revives = 0;       // revives taken
  };
  const Summary& summary() const { return summary_; }
  // False once a person has taken over.
  bool playing() const { return playing_; }

  // How it plays: the planner's settings, and how often its attention slips.
  SteeringPlanner::Settings steering;
  // Chance that a laser appearing in the tunnel goes unnoticed; each run
  // draws its own between these (some runs are sharper than others).
  float missChanceLow = 0.08f;
  float missChanceHigh = 0.25f;
  float reviveChance = 0.6f;       // at the offer: revive, else skip
  float leaderboardChance = 0.12f; // at the results: a look at the board first
  float homeChance = 0.15f;        // at the results: home, else restart

 private:
  static constexpr int kMaxSteps = 4;
  static constexpr int kLasers = 16;
  static constexpr float kRetrySeconds = 10;
  struct Step {
    std::string_view button;
    float wait = 0;      // seconds before the first try
    float patience = 0;  // seconds of tries before it is dropped
  };

  void SceneLoaded(Scene& scene);
  void PlayRun(Engine& engine, game::GameManager& gm, float dt);
  void Steer(Engine& engine, game::GameManager& gm, float dt);
  void NoticeLasers();
  void Queue(std::string_view button, float waitLow, float waitHigh);
  // Tries the first queued press; true while presses wait.
  bool RunSteps(Engine& engine, float dt);
  void Tilt(Engine& engine, float x);
  bool PersonActed(const Input& in) const;
  float Between(float low, float high) { return low + (high - low) * random_.Value(); }

  Random random_;
  SteeringPlanner planner_;
  Summary summary_;
  bool watchForPerson_ = false;
  bool playing_ = true;

  size_t sceneLoad_ = 0;
  ComponentRef<game::GameManager> gm_;
  ComponentRef<game::GemManager> gems_;
  ComponentRef<game::ObstacleManager> lasers_;
  ComponentRef<game::PlayerController> player_;
  ComponentRef<game::CanvasManager> canvas_;
  ComponentRef<game::Dialog> dialog_;
  bool runScene_ = false;
  bool titleScene_ = false;

  std::array<Step, kMaxSteps> steps_{};
  int stepCount_ = 0;
  float idle_ = 0;         // seconds with no press waiting
  float dialogWait_ = -1;  // seconds until an open dialog is answered; < 0: none seen
  bool startPressed_ = false;
  bool runCounted_ = false;
  bool offerDecided_ = false;
  bool resultsDecided_ = false;
  bool revivedSeen_ = false;
  int lastState_ = 0;
  float dialogSearch_ = 0;  // seconds until a scene without a dialog is searched again

  // Each laser of the pool, by slot: seen since it was last placed, and
  // whether this run's attention missed it.
  float missChance_ = 0;
  std::array<float, kLasers> laserDepth_{};
  std::array<bool, kLasers> laserMissed_{};
};

}  // namespace nt::app
