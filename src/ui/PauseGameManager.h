#pragma once
// A pause toggle that parks the run logic only: the run state sits in
// gameState 3 while engine time, physics and animations go on, and the speed
// the run had when the pause began is put back on resume. A press takes
// effect in the frame after it; presses after the run ended are ignored.

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Math.h"

namespace nt::game {

class PauseGameManager : public Component {
 public:
  static constexpr std::string_view kTypeName = "PauseGameManager";
  std::string_view typeName() const override { return kTypeName; }

  Button* buttonPauseGame = nullptr;  // on this object, taken at creation
  Image* imagePauseGame = nullptr;    // on this object, taken at creation
  bool pauseFlag = false;             // a pause is requested or holding
  bool restartFlag = false;           // a resume is requested, not yet carried out
  bool atOnce = false;                // the speed is saved for this pause
  Color pauseColor{0, 0, 0, 0.5f};
  Color normalColor{0, 0, 0, 0};
  float lastPlayerSpeed = 0;

  void OnCreate() override;
  void OnUpdate() override;

  void UserInterfaceTapPauseGame();
};

}  // namespace nt::game
