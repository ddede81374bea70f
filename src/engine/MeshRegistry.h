#pragma once
// The meshes a game registers with its engine at start, by their names, so
// a renderer can prepare them before their first draw and records can name
// them. Registering a name again replaces the mesh.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Mesh.h"

namespace nt {

class MeshRegistry {
 public:
  void Register(std::shared_ptr<Mesh> mesh);
  // Null when no mesh of that name is registered.
  std::shared_ptr<Mesh> Find(std::string_view name) const;
  const std::vector<std::shared_ptr<Mesh>>& all() const { return meshes_; }
  // Grows with every registration.
  uint32_t version() const { return version_; }

 private:
  std::vector<std::shared_ptr<Mesh>> meshes_;
  uint32_t version_ = 0;
};

}  // namespace nt
