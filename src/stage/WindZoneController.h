#pragma once
// Turns the wind source with the steering: it blows back along the tunnel
// (180 degrees) when the sphere runs straight and swings sideways as it turns.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/WindZone.h"

namespace nt::game {

class WindZoneController : public Component {
 public:
  static constexpr std::string_view kTypeName = "WindZoneController";
  std::string_view typeName() const override { return kTypeName; }
  static constexpr Vec3 kAxis{0, 1, 0};

  WindZone* wz = nullptr;  // taken at start

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace nt::game
