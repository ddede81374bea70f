#pragma once
// Flies a decorative ring towards the player at the run speed and, once it is
// behind the player (z < -15), puts it 30 units further ahead, so three rings
// 10 apart stream past endlessly and keep their spacing at any speed.

#include <array>
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"

namespace nt::game {

class RingController : public Component {
 public:
  std::string_view typeName() const override { return "RingController"; }

  Rigidbody* rb = nullptr;  // found at start
  Vec3 vec{0, 0, 0};        // velocity; z follows the run speed
  Vec3 initPos{0, 0, 0};    // where a wrapping ring goes; z rewritten at each wrap
  float initPosZ = 30;      // the jump of a wrap: three ring spacings

  // Fewer segments while the ring is far and small on screen: a software
  // rasteriser pays for every triangle about as much as for a few hundred
  // of its pixels. Each mesh is drawn from its distance to the camera on
  // (the last that applies); with none, the ring keeps the mesh it has.
  struct Detail {
    std::shared_ptr<Mesh> mesh;
    float fromDistance = 0;
  };
  std::array<Detail, 3> details{};  // scene
  Transform* camera = nullptr;      // scene
  MeshFilter* filter = nullptr;     // found at start

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace nt::game
