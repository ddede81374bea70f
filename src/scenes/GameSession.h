#pragma once
// What the game adds around the engine for a whole session: its scenes, the
// observers that follow runs across scene loads, and its report sections.

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace nt {
class Engine;
}

namespace nt::game {

inline constexpr std::string_view kBootScene = "Boot";

class GameSession {
 public:
  // Registers every scene builder and the per-frame observers.
  void Install(Engine& engine);
  // Adds the game's fields to the headless report at exit.
  void WriteReport(Engine& engine, nlohmann::json& report) const;
};

}  // namespace nt::game
