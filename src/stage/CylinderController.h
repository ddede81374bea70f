#pragma once
// A cylinder whose texture turns with the steering, in every game state. The
// offset is written before it wraps, so a value past 2 shows for one frame.

#include "stage/TextureScroller.h"

namespace nt::game {

class CylinderController : public TextureScroller {
 public:
  static constexpr std::string_view kTypeName = "CylinderController";
  std::string_view typeName() const override { return kTypeName; }

  CylinderController() : TextureScroller(false) {}
  void OnUpdate() override;
};

}  // namespace nt::game
