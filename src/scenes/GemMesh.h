#pragma once
// The cut gem the spawners fly at the sphere: a flat table on top, a sloping
// crown, a pointed pavilion below; flat shaded so each facet catches its own
// light. Sizes in local units.

#include <memory>

#include "engine/Mesh.h"

namespace nt::game {

struct GemSpec {
  float radius = 0.5f;          // girdle radius
  float crownHeight = 0.2f;     // girdle to table, along +y
  float tableRatio = 0.55f;     // table radius / girdle radius
  float pavilionDepth = 0.45f;  // girdle down to the point, along -y
  int facets = 8;
};

std::shared_ptr<Mesh> GemMesh(const GemSpec& shape);

}  // namespace nt::game
