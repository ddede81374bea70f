#pragma once
// Marks the title's stage display; it has no state and no behaviour.

#include "engine/Component.h"

namespace nt::game {

class TitleStageUIController : public Component {
 public:
  static constexpr std::string_view kTypeName = "TitleStageUIController";
  std::string_view typeName() const override { return kTypeName; }
};

}  // namespace nt::game
