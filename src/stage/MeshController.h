#pragma once
// A mesh surface streaming with the run speed while the run is played, which
// turns red, once per scene, when the run's true score reaches 150000.

#include "stage/TextureScroller.h"

namespace nt::game {

class MeshController : public TextureScroller {
 public:
  static constexpr std::string_view kTypeName = "MeshController";
  std::string_view typeName() const override { return kTypeName; }
  static constexpr float tiling = 5;
  static constexpr int kRedScore = 150000;
  static constexpr Color kRed{1, 0, 0, 1};
  bool atOnce = false;

  MeshController() : TextureScroller(false) {}
  void OnUpdate() override;
};

}  // namespace nt::game
