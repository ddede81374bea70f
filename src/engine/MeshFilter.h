#pragma once
// Holds the mesh its object's renderer draws.

#include <memory>

#include "engine/Component.h"
#include "engine/Mesh.h"

namespace nt {

class MeshFilter : public Component {
 public:
  static constexpr std::string_view kTypeName = "MeshFilter";
  std::string_view typeName() const override { return kTypeName; }

  std::shared_ptr<Mesh> mesh;
};

}  // namespace nt
