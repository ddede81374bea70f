#pragma once
// Pulses the alpha of a world-space shadow label at half strength.

#include "ui/AlphaPulser.h"

namespace nt::game {

class StageTextHighlightShadow : public AlphaPulser {
 public:
  static constexpr std::string_view kTypeName = "StageTextHighlightShadow";
  std::string_view typeName() const override { return kTypeName; }

  StageTextHighlightShadow() : AlphaPulser(0.5f) {}
};

}  // namespace nt::game
