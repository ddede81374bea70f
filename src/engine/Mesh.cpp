/*
 * Rebuilds vertex normals by summing the normals of the triangles around each vertex.
 */
#include "engine/Mesh.h"

namespace nt {

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Left unnormalised: its length is twice the triangle's area, so larger triangles weigh more.
    Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    float len = glm::length(n);
    n = len > 0 ? n / len : Vec3(0, 1, 0);
  }
  MarkChanged();
}

}  // namespace nt
