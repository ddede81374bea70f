#pragma once
// A cylinder whose texture streams along with the run speed while the run is
// played; written before it wraps at -1..1.

#include "stage/TextureScroller.h"

namespace nt::game {

class CylinderController2 : public TextureScroller {
 public:
  static constexpr std::string_view kTypeName = "CylinderController2";
  std::string_view typeName() const override { return kTypeName; }
  static constexpr float tiling = 2.5f;

  CylinderController2() : TextureScroller(false) {}
  void OnUpdate() override;
};

}  // namespace nt::game
