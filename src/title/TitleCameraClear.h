#pragma once
// On the title camera: the two background planes lay the whole picture and
// its depth, so the camera clears nothing, unless the picture is wider than
// the back plane reaches (a very wide window), when it clears as usual.

#include "engine/Camera.h"
#include "engine/Component.h"

namespace nt::game {

class TitleCameraClear : public Component {
 public:
  static constexpr std::string_view kTypeName = "TitleCameraClear";
  std::string_view typeName() const override { return kTypeName; }

  float coveredAspect = 0;  // scene: the widest picture the planes cover

  void OnStart() override { Apply(); }
  void OnUpdate() override { Apply(); }

 private:
  void Apply() {
    if (auto* camera = GetComponent<Camera>()) camera->clearColor = camera->clearDepth = camera->aspect() > coveredAspect;
  }
};

}  // namespace nt::game
