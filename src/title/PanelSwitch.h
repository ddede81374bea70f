#pragma once
// A button that swaps two panels of a menu: hides one, shows the other.

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace nt::game {

class PanelSwitch : public Component {
 public:
  static constexpr std::string_view kTypeName = "PanelSwitch";
  std::string_view typeName() const override { return kTypeName; }

  Button* button = nullptr;
  GameObject* hide = nullptr;
  GameObject* show = nullptr;

  void Configure(Button* b, GameObject* hidePanel, GameObject* showPanel) {
    button = b;
    hide = hidePanel;
    show = showPanel;
  }
  void OnStart() override;
};

}  // namespace nt::game
