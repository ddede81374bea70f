#pragma once
// The in-game input component: tilt steering, the keyboard speed aid, the
// fastest-speed clamp, the opening fade, and the restart, title, go-home and
// gray-curtain buttons, which fade the scene out and load the next one.

#include "core/FadeCurtain.h"
#include "core/RunSounds.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/InterfaceRef.h"
#include "engine/Math.h"

namespace nt::game {

class GameController : public Component {
 public:
  static constexpr std::string_view kTypeName = "GameController";
  std::string_view typeName() const override { return kTypeName; }

  float playerSpeedAccBase = 0;  // scene: per second
  static inline float playerSpeedAcc = 0;
  Vec3 deviceAcc{0, 0, 0};  // x after the dead zone
  bool restartFlag = false;
  bool startFlag = true;
  bool goTitleFlag = false;

  Button* buttonInGameRestart = nullptr;  // scene
  Button* buttonInGameTitle = nullptr;    // scene
  Button* buttonGrayCurtain = nullptr;    // scene
  Button* buttonGoHome = nullptr;         // scene

  void OnStart() override;
  void OnUpdate() override;

  void UserInterfaceGyro();
  void UserInterfaceTapInGameRestart();
  void UserInterfaceTapInGameTitle();
  void UserInterfaceGrayButton();

 private:
  void SetRestartAndTitleEnabled(bool enabled);
  void PlayTap();

  InterfaceRef<RunSounds> sounds_;
  InterfaceRef<FadeCurtain> curtain_;
};

}  // namespace nt::game
