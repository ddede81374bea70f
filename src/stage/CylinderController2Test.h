#pragma once
// A cylinder whose texture streams along at twice CylinderController2's rate
// while the run is played; written before it wraps at -1..1.

#include "stage/TextureScroller.h"

namespace nt::game {

class CylinderController2Test : public TextureScroller {
 public:
  static constexpr std::string_view kTypeName = "CylinderController2Test";
  std::string_view typeName() const override { return kTypeName; }

  CylinderController2Test() : TextureScroller(false) {}
  void OnUpdate() override;
};

}  // namespace nt::game
