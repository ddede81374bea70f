#pragma once
// The spinning ring around the leaderboard button of the results.

#include "ui/ButtonRingAnimater.h"

namespace nt::game {

class ShowLeaderboardAnimater : public ButtonRingAnimater {
 public:
  static constexpr std::string_view kTypeName = "ShowLeaderboardAnimater";
  std::string_view typeName() const override { return kTypeName; }

 protected:
  bool& PressFlag(CanvasManager& canvas) const override;
};

}  // namespace nt::game
