#pragma once
// The centre score's stage-change flash: the label swells (font size plus up
// to 50) and turns towards the stage colour while its glow lights up, over
// pi / 4 seconds. When the run ends or pauses a running flash is cut off, and
// while the run is not played the label is white unless a new high score
// holds it in its own colour.

#include <memory>

#include "engine/Graphic.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/SingletonComponent.h"
#include "stage/ScoreFlash.h"

namespace nt::game {

class ScoreCenterAnimater : public SingletonComponent<ScoreCenterAnimater>, public ScoreFlash {
 public:
  static constexpr std::string_view kTypeName = "ScoreCenterAnimater";

  Text* text = nullptr;                   // the label on this object, taken at start
  std::shared_ptr<Material> textMaterial;  // scene: the label's glow material
  float t = 0;                            // phase, 0..pi
  bool animateFlag = false;
  Color textColor{1, 1, 1, 0.6f};
  Color textFirstColor{1, 1, 1, 0.6f};
  Color textHighlightColor{1, 1, 1, 0.6f};
  Color textGlowColor{1, 1, 1, 0};
  Color zeroColor{0, 0, 0, 0};
  Color textColorWhite{1, 1, 1, 1};
  int defaultFontSize = 74;
  // Scene: the new-high-score glow's flag; while it is set the ended run's
  // label keeps the high-score colour. Null reads as clear.
  const bool* highlightFlag = nullptr;

  void OnStart() override;
  void OnUpdate() override;

  void AnimationScoreText(const Color& color) override;
};

}  // namespace nt::game
