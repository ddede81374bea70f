#include "scenes/GameSession.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "scenes/SceneBuilders.h"

namespace nt::game {

void GameSession::Install(Engine& engine) {
  engine.RegisterScene(std::string(kBootScene), BuildBoot);
}

void GameSession::WriteReport(Engine& /*engine*/, nlohmann::json& /*report*/) const {}

}  // namespace nt::game
