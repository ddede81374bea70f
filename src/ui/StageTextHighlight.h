#pragma once
// Pulses the alpha of a world-space label at full strength.

#include "ui/AlphaPulser.h"

namespace nt::game {

class StageTextHighlight : public AlphaPulser {
 public:
  static constexpr std::string_view kTypeName = "StageTextHighlight";
  std::string_view typeName() const override { return kTypeName; }

  StageTextHighlight() : AlphaPulser(1) {}
};

}  // namespace nt::game
