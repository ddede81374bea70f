#pragma once
// The centre score's orange glow after a new high score: while highlightFlag
// is set the glow's alpha rises from 0 to 0.4 and back every pi /
// highlightSpeed seconds; while it is clear the glow is written off every
// frame. The glow material is shared across scenes, so its first glow comes
// back when this component goes.

#include <memory>

#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class TextHighlightScoreCenter : public SingletonComponent<TextHighlightScoreCenter> {
 public:
  static constexpr std::string_view kTypeName = "TextHighlightScoreCenter";

  std::shared_ptr<Material> material;  // scene: the centre label's glow material
  float t = 0;                         // phase, 0..pi
  bool highlightFlag = false;
  Color color{1, 0.5f, 0, 0};
  float highlightSpeed = 1;            // phase per second

  void OnStart() override;
  void OnUpdate() override { Highlight(); }
  void OnDestroyed() override;

  void Highlight();

 private:
  Color firstGlow_{0, 0, 0, 0};
  bool saved_ = false;
};

}  // namespace nt::game
