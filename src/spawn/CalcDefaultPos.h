#pragma once
// The ring of obstacle spawn positions around the tunnel axis at the spawn
// depth, computed once before the first frame. The obstacle spawner picks one
// of the first eight, so div should be at least 8; the angular step is fixed
// at 45 degrees whatever div is.

#include <vector>

#include "engine/Math.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class CalcDefaultPos : public SingletonComponent<CalcDefaultPos> {
 public:
  static constexpr std::string_view kTypeName = "CalcDefaultPos";

  int div = 8;           // number of ring positions
  float radius = 0.41f;  // distance from the tunnel axis, world units
  std::vector<Vec3> pos;  // the ring, index 0 at the top, clockwise looking along +z

  void OnStart() override;
};

}  // namespace nt::game
