#pragma once
// Taps after the run is over fire a set of bursts at the tapped point in the
// colour of the stage reached: a centre group, and from slot 8 to 11 a cross
// of four, crossEffectVal apart.

#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"

namespace nt::game {

class TapEffectController : public Component {
 public:
  static constexpr std::string_view kTypeName = "TapEffectController";
  std::string_view typeName() const override { return kTypeName; }
  static constexpr float kAlpha = 0.75f;

  std::vector<ParticleSystem*> tapEffect = std::vector<ParticleSystem*>(8, nullptr);  // scene
  Camera* _camera = nullptr;  // scene
  float crossEffectVal = 0.2f;
  Vec3 effectPos{0, 0, 0};
  Color effectCol{0, 1, 1, kAlpha};

  void OnUpdate() override;

  // The world point a tap at screen pixel `pointer` fires at.
  Vec3 TapPoint(const Vec2& pointer) const;
};

}  // namespace nt::game
