#pragma once
// A directional wind source: pushes the particles of every system whose
// external-forces module is enabled along this object's forward (+z) axis,
// windMain units per second squared, scaled by that module's multiplier.
// Turning the object turns the wind.

#include "engine/Component.h"
#include "engine/Math.h"

namespace nt {

class ParticleWorld;

class WindZone final : public Component {
 public:
  static constexpr std::string_view kTypeName = "WindZone";
  std::string_view typeName() const override { return kTypeName; }

  float windMain = 1;

  // World-space acceleration this zone gives.
  Vec3 force() const;

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  ParticleWorld* world_ = nullptr;
};

}  // namespace nt
