#pragma once
// A button that loads a scene when pressed: the title's way into a run
// until the title's own start sequence takes that place.

#include <string>

#include "engine/Button.h"
#include "engine/Component.h"

namespace nt::game {

class SceneLoadButton : public Component {
 public:
  static constexpr std::string_view kTypeName = "SceneLoadButton";
  std::string_view typeName() const override { return kTypeName; }

  Button* button = nullptr;
  std::string sceneName;

  void OnStart() override;
};

}  // namespace nt::game
