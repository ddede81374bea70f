#pragma once
// The title's level panel: the stored level, the points still needed, a
// progress bar and the score-up amount, with buttons to add 1000 points,
// reset the level and go back to the title's main panel.

#include "core/PrefsKeys.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"

namespace nt::game {

class ConfigManager : public Component {
 public:
  static constexpr std::string_view kTypeName = "ConfigManager";
  std::string_view typeName() const override { return kTypeName; }

  static constexpr const char* PLAYER_LEVEL_KEY = ::nt::game::PLAYER_LEVEL_KEY;
  static constexpr const char* PLAYER_EXP_KEY = ::nt::game::PLAYER_EXP_KEY;

  Button* buttonTitle = nullptr;        // scene
  GameObject* titleCanvas = nullptr;    // scene
  int playerLevel = 1;
  int playerExp = 0;
  int levelUpExp = 0;
  Text* playerLevelNumText = nullptr;   // scene
  Image* playerExpImage = nullptr;      // scene
  Text* NextExpPointText = nullptr;     // scene
  Text* scoreUpAmountNum = nullptr;     // scene
  Button* buttonAddExp = nullptr;       // scene
  Button* buttonResetPlayerLevel = nullptr;  // scene

  void OnStart() override;
  void FixUI();
  void SavePlayerLevel();
  void ChangeTitleUI();
  void AddExp();
  void ResetPlayerLevel();
};

}  // namespace nt::game
