#pragma once
// The glow shell around the sphere: a gem break sets t to 0 and the shell
// pulses (0.2 → 0.25 → 0.2) and flashes orange over 1/7.5 s, then rests.

#include <memory>

#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class PlayerEffectController : public SingletonComponent<PlayerEffectController> {
 public:
  static constexpr std::string_view kTypeName = "PlayerEffectController";

  float t = 1;  // pulse progress; the pulse runs while t < 1
  Vec3 scale{1, 1, 1};
  std::shared_ptr<Material> material;  // the shell's shared material, taken at start
  Color objColor{1, 1, 1, 0.15f};

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace nt::game
