#pragma once
// What the game adds around the engine for a whole session: its scenes, the
// observers that follow runs across scene loads, and its report sections.

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/GameManager.h"
#include "engine/ComponentRef.h"
#include "stage/QuadColorController.h"
#include "ui/CanvasManager.h"

namespace nt {
class Engine;
}

namespace nt::game {

inline constexpr std::string_view kBootScene = "Boot";

class GameSession {
 public:
  // One run's end: gameState left 0 for 1 or 2.
  struct RunEnd {
    int64_t endFrame = 0;
    int score = 0;  // addScoreTmp
    int colorState = 0;
    int breakGemCnt = 0;
    bool revived = false;
    bool newBest = false;  // the results stored a new best for it
  };

  // Registers the game's shaders and meshes, every scene builder and the
  // per-frame observers: runs that end, stage entries, and a data folder that
  // stops taking saves (a dialog, once, in the first scene the player stays in).
  // The stored sound switch on the master volume (after the backends and the
  // preference store are installed; Install applies it when they already are).
  void ApplySoundSetting(Engine& engine) const;
  void Install(Engine& engine);
  // Adds the game's fields to the headless report at exit.
  void WriteReport(Engine& engine, nlohmann::json& report) const;

  // One colour-stage entry of a run scene.
  struct StageEntry {
    int64_t frame = 0;
    int stage = 0;
    int pattern = 0;  // the transition it started
  };

  const std::vector<RunEnd>& runs() const { return runs_; }
  // The run scene's game state (0 played, 1 or 2 over, 1000 paused) and its
  // interface's phase, as of the last frame; -1 and Playing without a run.
  int runState() const;
  CanvasManager::Phase hudPhase() const;
  const std::vector<StageEntry>& stages() const { return stages_; }

 private:
  void ObserveFrame(Engine& engine);
  // Tells the player, once a session, that progress cannot be saved.
  void NoticeSaveProblem(Engine& engine);

  std::vector<RunEnd> runs_;
  std::vector<StageEntry> stages_;
  bool saveNoticeShown_ = false;
  ComponentRef<GameManager> watched_;
  ComponentRef<QuadColorController> watchedStage_;  // the scene's first stage surface
  ComponentRef<CanvasManager> watchedCanvas_;
  bool runOfThisScene_ = false;  // runs_.back() ended in the watched scene
  int lastStage_ = 0;
  size_t watchedLoad_ = 0;  // scenes loaded when watched_ was looked up
  int lastState_ = 0;
};

}  // namespace nt::game
