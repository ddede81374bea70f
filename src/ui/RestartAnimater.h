#pragma once
// Makes the restart hint glide sideways while the run is over: its x swings
// from startPosX + distance to startPosX and back every pi / speed seconds;
// in any other state it stands where it is.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"

namespace nt::game {

class RestartAnimater : public Component {
 public:
  static constexpr std::string_view kTypeName = "RestartAnimater";
  std::string_view typeName() const override { return kTypeName; }

  RectTransform* rt = nullptr;  // own, taken before the first frame
  Vec3 position{1, 1, 1};       // y and z written as they are; x computed
  float t = 1;                  // phase, radians
  float speed = 1;              // phase per second
  float distance = 20;
  float startPosX = 80;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace nt::game
