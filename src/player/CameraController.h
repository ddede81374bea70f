#pragma once
// The in-game camera: the field of view widens with speed, and shakes move
// shakeObject through the scene's tweens.

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class CameraController : public SingletonComponent<CameraController> {
 public:
  static constexpr std::string_view kTypeName = "CameraController";

  // The camera on this object; cleared when the component goes.
  static inline Camera* cam = nullptr;
  static inline float defaultFOV = 45;  // degrees at the slowest run speed
  static inline float weightFOV = 0.5f;  // degrees per unit of speed above the slowest
  GameObject* shakeObject = nullptr;     // scene

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroyed() override;

  void ShakeCamera(float shakeX, float shakeY, float time);
  void ShakeCameraShortTime();
  void ShakeCameraHardShortTime();
  void ShakeCameraSetTime(float shakeTime);

 private:
  bool ownsCam_ = false;  // only the controller that set cam clears it
};

}  // namespace nt::game
