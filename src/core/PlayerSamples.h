#pragma once
// The table of player archetypes. Its creation step fills the table instead
// of registering the singleton, so Instance finds it by search on first use.

#include <array>

#include "core/PlayerParameter.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class PlayerSamples : public SingletonComponent<PlayerSamples> {
 public:
  static constexpr std::string_view kTypeName = "PlayerSamples";

  std::array<PlayerParameter, 5> Players{};

  void OnCreate() override;
};

}  // namespace nt::game
