#pragma once
// Turns the title's stage display with the device's tilt: by -1.5 degrees
// per g of x acceleration every frame (not scaled by the frame time), so it
// keeps turning while the device is tilted; a level device leaves it still.

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class TitleStageController : public SingletonComponent<TitleStageController> {
 public:
  static constexpr std::string_view kTypeName = "TitleStageController";

  GameObject* stageUI = nullptr;  // scene
  Vec3 rot{0, 0, 0};              // degrees; only z is driven

  void OnUpdate() override;
};

}  // namespace nt::game
