#pragma once
// A pause button and a play button that freeze the whole game: the time
// scale drops to 0, the master volume to 0, the run state to 1000 and a
// translucent curtain covers the run. Play puts them back; the master volume
// returns to the player's sound setting (a muted game stays muted).
//
// Only a run being played pauses, and play only resumes its own pause: an
// ended run is never set playing again, and the pause button is hidden
// whenever the run is over.

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace nt::game {

class PauseController : public Component {
 public:
  static constexpr std::string_view kTypeName = "PauseController";
  std::string_view typeName() const override { return kTypeName; }
  static constexpr int kPausedState = 1000;

  GameObject* buttonPlayObject = nullptr;   // scene
  Button* buttonPlay = nullptr;             // scene
  GameObject* buttonPauseObject = nullptr;  // scene
  Button* buttonPause = nullptr;            // scene
  GameObject* grayCurtain = nullptr;        // scene: translucent full-screen panel
  bool atOnce = false;

  void OnCreate() override;
  void OnUpdate() override;

  void PauseGame();
  void PlayGame();

 private:
  static void SetActive(GameObject* o, bool active) {
    if (o) o->SetActive(active);
  }
};

}  // namespace nt::game
