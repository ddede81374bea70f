#pragma once
// The one revive of a run. When a run ends for the first time the revive
// button (with its draining countdown bar) and the skip button show for 8
// seconds of game time; the bar is orange for 4 seconds and turns red over
// the next 4. A press of the revive button first asks whether a rewarded
// video is ready (the connection test); if so the bar refills green in 1.33
// seconds while the charge sound rises, holds for 1 second, and the run goes
// on where it ended: same score and stage, the tunnel cleared, the sphere
// re-formed, the speed climbing back. Running out or skipping shows the
// final results.
//
// Once the charge has started the offer is decided: another press of either
// button does nothing (a skip would show the results under a run about to
// resume).

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Math.h"

namespace nt::game {

class ReviveController : public Component {
 public:
  static constexpr std::string_view kTypeName = "ReviveController";
  std::string_view typeName() const override { return kTypeName; }

  static constexpr float kOfferSeconds = 8;
  static constexpr float kChargeRate = 0.75f;  // fill per second: 1.33 s to full
  static constexpr float kHoldSeconds = 1;

  Button* buttonRevive = nullptr;        // scene
  GameObject* buttonReviveObject = nullptr;  // scene
  Image* buttonReviveBar = nullptr;      // scene: filled image
  Image* buttonReviveBar2 = nullptr;     // scene: copies the first's fill and colour
  float t = 0;                           // seconds of the offer
  Color colorBar{1, 0.75f, 0, 0.75f};    // green rewritten by the countdown
  bool reviveAnimation = false;          // the charge is playing
  float reviveAnimationVal = 0;          // charge, 0..1
  Color colorBar_revived{0, 1, 0, 0.75f};
  float waitRevive = 0;                  // seconds held after the charge
  AudioSource* SECharge = nullptr;       // scene: pitch follows the charge
  AudioSource* SECharged = nullptr;      // scene: once when charged
  Button* buttonReviveSkip = nullptr;        // scene
  GameObject* buttonReviveSkipObject = nullptr;  // scene
  bool reviveSkip = false;

  void OnStart() override;
  void OnUpdate() override;

  // Revive button handler.
  void ReviveBefore();
  // Skip button handler.
  void ReviveSkip();
  // Grants the revive; the run is reset by the next grant step.
  void Revive();
  // Resets the run for its continuation.
  void ReviveInit();

 private:
  void ShowButtons(bool shown);
  void PaintBars(float fill, const Color& c);
  bool chargeStarted() const { return reviveAnimation || reviveAnimationVal > 0; }
};

}  // namespace nt::game
