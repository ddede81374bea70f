#include "scenes/GemMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/MeshFactory.h"

namespace nt::game {

std::shared_ptr<Mesh> GemMesh(const GemSpec& shape) {
  const int facets = std::max(shape.facets, 3);
  auto m = std::make_shared<Mesh>("Gem");
  const float r = shape.radius, table = shape.radius * shape.tableRatio;
  const Vec3 tableCentre(0, shape.crownHeight, 0), point(0, -shape.pavilionDepth, 0);
  auto girdle = [&](int i) {
    const float a = static_cast<float>(i) / static_cast<float>(facets) * 2 * kPi;
    return Vec3(std::cos(a) * r, 0, std::sin(a) * r);
  };
  auto tableAt = [&](int i) {
    // The table's corners sit half a facet round, so the crown gets kites.
    const float a = (static_cast<float>(i) + 0.5f) / static_cast<float>(facets) * 2 * kPi;
    return Vec3(std::cos(a) * table, shape.crownHeight, std::sin(a) * table);
  };
  for (int i = 0; i < facets; ++i) {
    const Vec3 g0 = girdle(i), g1 = girdle(i + 1), t0 = tableAt(i - 1), t1 = tableAt(i);
    // Table: a fan around the centre.
    mesh::AddFlatTriangle(*m, tableCentre, tableAt(i), tableAt(i + 1), Vec3(0, 1, 0));
    // Crown: a triangle up from each girdle edge and one down from each table edge.
    const Vec3 outUp0 = glm::normalize((g0 + g1) * 0.5f) + Vec3(0, 1, 0);
    mesh::AddFlatTriangle(*m, g0, g1, t1, outUp0);
    const Vec3 outUp1 = glm::normalize(Vec3(g0.x, 0, g0.z)) + Vec3(0, 1, 0);
    mesh::AddFlatTriangle(*m, g0, t1, t0, outUp1);
    // Pavilion: down to the point.
    const Vec3 outDown = glm::normalize((g0 + g1) * 0.5f) - Vec3(0, 0.5f, 0);
    mesh::AddFlatTriangle(*m, g0, g1, point, outDown);
  }
  m->MarkChanged();
  return m;
}

}  // namespace nt::game
