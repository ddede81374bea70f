#pragma once
// Pulses the glow of a button label for ever: the glow's alpha rises from 0
// to 0.5 and back every pi / 4 seconds. The material is the label's own.

#include <memory>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"

namespace nt::game {

class ButtonTextGlowAnimater : public Component {
 public:
  static constexpr std::string_view kTypeName = "ButtonTextGlowAnimater";
  std::string_view typeName() const override { return kTypeName; }

  std::shared_ptr<Material> material;  // scene
  Color color{1, 1, 1, 0.5f};
  float t = 0;  // phase, 0..pi

  void OnUpdate() override;
};

}  // namespace nt::game
