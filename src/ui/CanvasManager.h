#pragma once
// The in-game interface controller. While a run is played it shows the
// running score in the large centre label; when the older life rules end the
// game it hides the label and tints the alert panel. It also owns the
// reset-high-score and go-home handlers.
//
// The results' run-over and final phases (stored best, new-high-score
// record, leaderboard, analytics) are not part of this component yet: the
// results' services do not exist in this build. The in-game restart and
// title buttons stay available meanwhile.

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class CanvasManager : public SingletonComponent<CanvasManager> {
 public:
  static constexpr std::string_view kTypeName = "CanvasManager";
  // The centre label's home: the local position of its rectangle.
  static constexpr Vec3 kScoreCenterHome{2, 160, 0};

  int scoreNum = 0;
  Text* ScoreCenter = nullptr;      // scene
  Image* timeAlertPanel = nullptr;  // scene
  Color gameOverPanelColor{1, 0, 0, 0.25f};
  GameObject* buttonInGameRestart = nullptr;  // scene
  GameObject* buttonInGameTitle = nullptr;    // scene
  Button* buttonResetHighScore = nullptr;     // scene
  GameObject* buttonResetHighScoreObject = nullptr;  // scene
  bool atOnce = false;
  bool atOnce2 = false;
  Text* highScoreText = nullptr;  // scene
  Text* highScore = nullptr;      // scene
  GameObject* grayCurtain = nullptr;  // scene
  GameObject* restartText = nullptr;  // scene
  Color highScoreCenterColor{1, 1, 1, 1};
  Button* buttonShowLeaderboard = nullptr;          // scene
  GameObject* buttonShowLeaderboardObject = nullptr;  // scene
  bool animationButtonShowLeaderboard = false;
  Button* buttonGoHome = nullptr;          // scene
  GameObject* buttonGoHomeObject = nullptr;  // scene
  bool animationButtonGoHome = false;

  void OnStart() override;
  void OnUpdate() override;

  // Puts the HUD into its playing state.
  void AtFirst();
  void ResetHighScore();
  void GoHome();

 private:
  void SetActive(GameObject* o, bool active) {
    if (o) o->SetActive(active);
  }
  bool bound_ = false;
};

}  // namespace nt::game
