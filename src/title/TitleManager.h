#pragma once
// The controller of the title scene: the frame rate, the games-service
// sign-in, the backgrounds' random secondary colour, the start sequence
// (power button, backgrounds lighting, the flickering logo that lights, the
// fade, then the run scene) and the add-score button.
//
// The start sequence from the press: one frame of power-button delay, two
// seconds of backgrounds lighting, one second of steady logo, one second of
// fade: about four seconds in all.

#include <memory>
#include <string>

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Material.h"
#include "engine/Math.h"

namespace nt::game {

class TitleManager : public Component {
 public:
  static constexpr std::string_view kTypeName = "TitleManager";
  std::string_view typeName() const override { return kTypeName; }

  Button* buttonStart = nullptr;  // scene
  bool curtainCloseFlag = false;
  std::string IN_GAME = "InGameTest";
  Button* buttonAddScore = nullptr;  // scene
  Text* addScoreText = nullptr;      // scene
  int addScoreNum = 100;
  // The power button's three materials (scene; shared assets).
  std::shared_ptr<Material> powerButtonMaterial, powerButtonRimMaterial, powerButtonShadowMaterial;
  Color powerButtonColor{0.15f, 0.15f, 0.15f, 1};
  Color powerButtonColorAfter{0.5f, 0.5f, 1, 1};
  Color powerButtonRimColor{1, 1, 1, 0.5f};
  Color powerButtonRimColorAfter{0, 1, 1, 1};
  Color powerButtonShadowColor{1, 1, 1, 0.75f};
  Color powerButtonShadowColorAfter{0.25f, 0.25f, 1, 1};
  float powerButtonVal = 0;  // seconds; the backgrounds start when it reaches 0
  bool pushedPowerButton = false;
  std::shared_ptr<Material> titleLogoMaterial;  // scene: the logo's glowing text material
  Color titleLogoGlowColor{0.2f, 0.2f, 0.2f, 1};
  Color titleLogoGlowColorAfter{0.5f, 1, 1, 1};
  float titleLogoGlowOuter = 0.05f;
  float titleLogoGlowOuterAfter = 0.05f;
  float titleLogoVal = 0;  // seconds since the backgrounds finished; the fade starts at 1
  bool lightUpBackGround = false;
  bool flushTitleLogo = false;
  float flushTitleLogoTime = 0;
  Color flushTitleLogoGlowColor{0.5f, 1, 1, 0.35f};
  AudioSource* SENoise = nullptr;  // scene
  AudioSource* SETap = nullptr;    // scene

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroyed() override;

  // Handlers of the start and add-score buttons.
  void InGameScene();
  void AddScore();

  // The add-score cycle: 100, 500, 1000, 5000, 10000, then 100 again; any
  // other value goes to 100.
  static int NextAddScore(int current);

 private:
  void SetPowerButtonColors(const Color& body, const Color& rim, const Color& shadow);
  // The outside services' call points.
  void SignIn();
  void SendStartGame();
};

}  // namespace nt::game
