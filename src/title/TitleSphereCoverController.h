#pragma once
// On the title sphere's cover: a physical contact with an object tagged
// "Binary" writes "HIT!" to the debug log, and does nothing else.

#include "engine/Component.h"

namespace nt::game {

class TitleSphereCoverController : public Component {
 public:
  static constexpr std::string_view kTypeName = "TitleSphereCoverController";
  std::string_view typeName() const override { return kTypeName; }

  void OnCollision(const Collision& collision) override;
};

}  // namespace nt::game
