#pragma once
// Triangle mesh data made in code. The front end uploads it on first draw and
// again when `version` changes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace nt {

class Mesh {
 public:
  explicit Mesh(std::string name = {}) : name(std::move(name)) {}

  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;      // optional, per vertex
  std::vector<uint32_t> indices;  // triangles

  // Call after changing the arrays.
  void MarkChanged() { ++version_; }
  uint32_t version() const { return version_; }
  // Computes flat-ish smooth normals from the triangles.
  void RecalculateNormals();

 private:
  uint32_t version_ = 1;
};

}  // namespace nt
