#pragma once
// The boot scene's loading label: fades in and out once every π seconds.

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Math.h"

namespace nt::game {

class InitializingTextAnimater : public Component {
 public:
  static constexpr std::string_view kTypeName = "InitializingTextAnimater";
  std::string_view typeName() const override { return kTypeName; }

  Text* text = nullptr;
  Color color{0, 1, 1, 1};
  float t = 0;
  float animationSpeed = 1;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace nt::game
