/*
 * Keeps meshes in a flat list, where a newcomer takes over the place of one with the same name.
 */
#include "engine/MeshRegistry.h"

namespace nt {

void MeshRegistry::Register(std::shared_ptr<Mesh> mesh) {
  if (!mesh) return;
  // Raised before the search so that replacements count too.
  ++version_;
  for (auto& m : meshes_) {
    if (m->name == mesh->name) {
      m = std::move(mesh);
      return;
    }
  }
  meshes_.push_back(std::move(mesh));
}

std::shared_ptr<Mesh> MeshRegistry::Find(std::string_view name) const {
  for (const auto& m : meshes_) {
    if (m->name == name) return m;
  }
  return nullptr;
}

}  // namespace nt
