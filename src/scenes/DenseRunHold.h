#pragma once
// Holds a run at the densest play the stages reach, for measuring speed in
// a window (the "InGameDense" scene): stage 14's spawn distances (a gem
// every 1.5 units, an obstacle every 3.5) at the top speed of -38, every
// aura ring playing as after a best of stage 15, and stage 14 entered at
// once (one transition, about four seconds) and kept. The
// sphere is untouchable, so a steering script keeps it in play for as long
// as it is measured; everything else is the ordinary run scene.

#include "engine/Component.h"

namespace nt::game {

class DenseRunHold : public Component {
 public:
  static constexpr std::string_view kTypeName = "DenseRunHold";
  std::string_view typeName() const override { return kTypeName; }

  // Stage 14 begins at 200000 and stage 15 at 300000.
  int score = 250000;

  void OnUpdate() override;

 private:
  bool started_ = false;
};

}  // namespace nt::game
