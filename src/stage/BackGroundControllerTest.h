#pragma once
// A background surface whose texture drifts with the run speed only (no
// steering), at the full rate unless backGroundSpeedReciprocal slows it.
// Only while the run is played; the offset wraps before it is written.

#include "stage/TextureScroller.h"

namespace nt::game {

class BackGroundControllerTest : public TextureScroller {
 public:
  static constexpr std::string_view kTypeName = "BackGroundControllerTest";
  std::string_view typeName() const override { return kTypeName; }
  float tilingY = 1;
  float backGroundSpeedReciprocal = 1;
  Vec2 vecSpeed{0, 0};  // the offset last written

  BackGroundControllerTest() : TextureScroller(false) {}
  void OnUpdate() override;
};

}  // namespace nt::game
