#pragma once
// A background surface: its texture follows the steering sideways (half of it)
// and drifts with the run speed, slowed by backGroundSpeedReciprocal. Only
// while the run is played; both offsets wrap before they are written.

#include "stage/TextureScroller.h"

namespace nt::game {

class BackGroundController : public TextureScroller {
 public:
  static constexpr std::string_view kTypeName = "BackGroundController";
  std::string_view typeName() const override { return kTypeName; }
  float tilingY = 1;
  float backGroundSpeedReciprocal = 600;
  Vec2 vecSpeed{0, 0};  // the offset last written

  BackGroundController() : TextureScroller(false) {}
  void OnUpdate() override;
};

}  // namespace nt::game
