#pragma once
// A stage surface's texture streaming with the run speed while the run is
// played. It moves the shared material, so every surface with that material
// scrolls together; the cross offset stays at 0.4.

#include "stage/TextureScroller.h"

namespace nt::game {

class QuadController : public TextureScroller {
 public:
  static constexpr std::string_view kTypeName = "QuadController";
  std::string_view typeName() const override { return kTypeName; }
  static constexpr float tiling = 16;

  QuadController() : TextureScroller(true) {}
  void OnUpdate() override;
};

}  // namespace nt::game
