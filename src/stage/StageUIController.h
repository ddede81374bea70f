#pragma once
// Tints the time panel from the timer's alert colour while fewer than ten
// seconds remain.

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Math.h"

namespace nt::game {

class StageUIController : public Component {
 public:
  static constexpr std::string_view kTypeName = "StageUIController";
  std::string_view typeName() const override { return kTypeName; }
  static constexpr float kPanelAlpha = 0.39215687f;  // 100 / 255 on top of the alert

  Image* TimePanel = nullptr;  // scene
  Color TimePanelColor{0, 0, 0, 0};

  void OnUpdate() override;
};

}  // namespace nt::game
