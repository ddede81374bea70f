#pragma once
// The title's sphere: its core spins about its x axis and yaws with the
// device's tilt in whole degrees; a strike makes the core's tint flash from
// alpha 0.25 to 1 and back over pi / flushTime seconds (3.14 s).

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class TitlePlayerController : public SingletonComponent<TitlePlayerController> {
 public:
  static constexpr std::string_view kTypeName = "TitlePlayerController";

  GameObject* playerSphereCore = nullptr;  // scene
  float rotateSpeed = 0;                   // scene, degrees per second
  Vec3 rot{0, 0, 0};                       // degrees
  float rotateFront = 0;                   // degrees
  Material* playerSphereCoreMaterial = nullptr;  // this object's renderer's own material
  Color playerSphereCoreColor{0.5f, 0.3f, 0, 0.25f};
  float t = 0;  // flash phase, radians
  bool flushFlag = false;
  float flushTime = 1;  // flash phase per second

  void OnStart() override;
  void OnUpdate() override;

  void FlushPlayerSphereCore();
  void NonFlushPlayerSphereCore();
};

}  // namespace nt::game
