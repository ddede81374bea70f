#pragma once
// Base of everything drawn in 3D. A renderer shares its material with every
// renderer given the same one; material() makes this renderer its own copy on
// first access and returns that copy from then on (sharedMaterial() keeps
// returning what was assigned until the copy exists).

#include <memory>

#include "engine/Component.h"
#include "engine/Material.h"

namespace nt {

class Renderer : public Component {
 public:
  Renderer() = default;
  // A copy of a renderer (for object templates) keeps the shared material but
  // not an own copy, so every clone makes its own on first access.
  Renderer(const Renderer& o);

  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy, made from the shared material on first use.
  Material& material();
  bool hasOwnMaterial() const { return own_; }

  int sortingOrder = 0;

 private:
  std::shared_ptr<Material> material_;
  bool own_ = false;
};

class MeshRenderer : public Renderer {
 public:
  static constexpr std::string_view kTypeName = "MeshRenderer";
  std::string_view typeName() const override { return kTypeName; }
};

}  // namespace nt
