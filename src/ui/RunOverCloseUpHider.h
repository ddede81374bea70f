#pragma once
// Keeps what froze right in front of the lens out of the results. When a run
// ends the world stops where it is, and the laser block that hit the sphere
// rests half a unit before the camera, filling the middle of the screen over
// the revive offer and the results. While the run is over (states 1 and 2)
// this object's mesh and laser are not drawn once it is nearer than
// hideBelowZ; they come back when the run is played again (after a revive,
// or when the pool hands the object out anew). Only drawing changes: the
// object, its collider and its motion are left to the run's rules.

#include "engine/Component.h"
#include "engine/LineRenderer.h"
#include "engine/Renderer.h"

namespace nt::game {

class RunOverCloseUpHider : public Component {
 public:
  static constexpr std::string_view kTypeName = "RunOverCloseUpHider";
  std::string_view typeName() const override { return kTypeName; }

  float hideBelowZ = -11;  // scene: world z; the camera sits near -14.7

  void OnStart() override;
  void OnUpdate() override;

 private:
  MeshRenderer* mesh_ = nullptr;
  LineRenderer* laser_ = nullptr;
};

}  // namespace nt::game
