#pragma once
// What the game adds around the engine for a whole session: its scenes, the
// observers that follow runs across scene loads, and its report sections.

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/GameManager.h"
#include "engine/ComponentRef.h"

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
  };

  // Registers every scene builder and the per-frame observers, and applies
  // the stored sound switch to the master volume (install the backends and
  // the preference store first).
  void Install(Engine& engine);
  // Adds the game's fields to the headless report at exit.
  void WriteReport(Engine& engine, nlohmann::json& report) const;

  const std::vector<RunEnd>& runs() const { return runs_; }

 private:
  void ObserveFrame(Engine& engine);

  std::vector<RunEnd> runs_;
  ComponentRef<GameManager> watched_;
  size_t watchedLoad_ = 0;  // scenes loaded when watched_ was looked up
  int lastState_ = 0;
};

}  // namespace nt::game
