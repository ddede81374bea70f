#pragma once
// Pulses the alpha of a screen-space label at full strength.

#include "ui/AlphaPulser.h"

namespace nt::game {

class TextHighlight : public AlphaPulser {
 public:
  static constexpr std::string_view kTypeName = "TextHighlight";
  std::string_view typeName() const override { return kTypeName; }

  TextHighlight() : AlphaPulser(1) {}
};

}  // namespace nt::game
