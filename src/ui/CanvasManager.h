#pragma once
// The in-game interface controller. While a run is played it shows the
// running score in the large centre label. When the run ends it turns the
// screen into the results in two phases: the run-over phase dims the run,
// shows the stored best and records and reports a new one (only when the
// connection test passes), while the revive is offered; the final phase
// (AtSecond) shows the leaderboard and go-home buttons and the restart hint
// and sends the result event. A revived run that ends shows both phases in
// the same frame. When the older life rules end the game it hides the label
// and tints the alert panel instead. It owns the leaderboard, go-home and
// reset-high-score handlers.

#include <string_view>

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
  // A best is only recorded for runs at the standard points per gem.
  static constexpr int kStandardScoreBreak = 100;

  int scoreNum = 0;
  Text* ScoreCenter = nullptr;      // scene
  Image* timeAlertPanel = nullptr;  // scene
  Color gameOverPanelColor{1, 0, 0, 0.25f};
  GameObject* buttonInGameRestart = nullptr;  // scene
  GameObject* buttonInGameTitle = nullptr;    // scene
  Button* buttonResetHighScore = nullptr;     // scene
  GameObject* buttonResetHighScoreObject = nullptr;  // scene
  bool atOnce = false;   // the run-over phase (or the life rules' ending) is shown
  bool atOnce2 = false;  // the final phase is shown
  Text* highScoreText = nullptr;  // scene: the stored best's caption
  Text* highScore = nullptr;      // scene: the stored best
  GameObject* grayCurtain = nullptr;  // scene
  GameObject* restartText = nullptr;  // scene
  Color highScoreCenterColor{1, 1, 1, 1};
  Button* buttonShowLeaderboard = nullptr;          // scene
  GameObject* buttonShowLeaderboardObject = nullptr;  // scene
  bool animationButtonShowLeaderboard = false;
  Button* buttonGoHome = nullptr;          // scene
  GameObject* buttonGoHomeObject = nullptr;  // scene
  bool animationButtonGoHome = false;

  // Where the HUD stands, for the session report.
  enum class Phase { Playing, RunOver, Results, EndedByLife };
  static std::string_view PhaseName(Phase p);

  void OnStart() override;
  void OnUpdate() override;

  // Puts the HUD into its playing state (before the first frame and after a revive).
  void AtFirst();
  // Shows the final results.
  void AtSecond();
  void ResetHighScore();
  void ShowLeaderboard();
  void GoHome();

  Phase phase() const { return phase_; }
  // This run-over phase stored a new best (cleared by a revive).
  bool newBest() const { return newBest_; }

 private:
  void SetActive(GameObject* o, bool active) {
    if (o) o->SetActive(active);
  }
  void RunOver();
  bool bound_ = false;
  Phase phase_ = Phase::Playing;
  bool newBest_ = false;
};

}  // namespace nt::game
