#pragma once
// Tints a set of images while a button is held: PushDown (pointer down)
// asks for pushedColor, which the next frame applies; PushUp (pointer up)
// puts standardColor back at once, also over a push not yet applied. The
// scene binds the two to the held button's pointer events.

#include <vector>

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Math.h"

namespace nt::game {

class EventShowLeaderboard : public Component {
 public:
  static constexpr std::string_view kTypeName = "EventShowLeaderboard";
  std::string_view typeName() const override { return kTypeName; }

  bool push = false;
  Color standardColor{0, 1, 1, 0.8f};
  Color pushedColor{0, 1, 1, 0.5f};
  std::vector<Image*> images;  // scene

  void OnUpdate() override;

  void PushDown() { push = true; }
  void PushUp();

 private:
  void Tint(const Color& c);
};

}  // namespace nt::game
