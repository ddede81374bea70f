#pragma once
// The spinning ring around the go-home button of the results.

#include "ui/ButtonRingAnimater.h"

namespace nt::game {

class GoHomeAnimater : public ButtonRingAnimater {
 public:
  static constexpr std::string_view kTypeName = "GoHomeAnimater";
  std::string_view typeName() const override { return kTypeName; }

 protected:
  bool& PressFlag(CanvasManager& canvas) const override;
};

}  // namespace nt::game
