#pragma once
// The same as CylinderController: the texture turns with the steering in
// every game state, written before it wraps.

#include "stage/TextureScroller.h"

namespace nt::game {

class CylinderControllerTest : public TextureScroller {
 public:
  static constexpr std::string_view kTypeName = "CylinderControllerTest";
  std::string_view typeName() const override { return kTypeName; }

  CylinderControllerTest() : TextureScroller(false) {}
  void OnUpdate() override;
};

}  // namespace nt::game
