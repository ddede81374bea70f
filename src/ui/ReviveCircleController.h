#pragma once
// The ring that spins around the revive button: speed degrees per frame,
// times acc while the revive charge runs (the run state's
// animateReviveButton).

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"

namespace nt::game {

class ReviveCircleController : public Component {
 public:
  static constexpr std::string_view kTypeName = "ReviveCircleController";
  std::string_view typeName() const override { return kTypeName; }

  Image* circle = nullptr;                 // own, taken before the first frame
  RectTransform* circleTransform = nullptr;  // own, taken before the first frame
  Vec3 rot{0, 0, 0};
  float speed = 0;  // scene: degrees per frame
  float acc = 1;    // scene: multiplier while charging

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace nt::game
