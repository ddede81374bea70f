/*
 * Gives a renderer its own material once a caller asks to change it; own_ records whether
 * material_ is already that private one.
 */
#include "engine/Renderer.h"

namespace nt {

Renderer::Renderer(const Renderer& o) : Component(o), sortingOrder(o.sortingOrder), material_(o.material_) {}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  own_ = false;
}

Material& Renderer::material() {
  if (!material_) {
    // A fresh default is already private, so the copy below is skipped.
    material_ = std::make_shared<Material>("Unlit/Color", "Default");
    own_ = true;
  }
  if (!own_) {
    material_ = std::make_shared<Material>(*material_);
    own_ = true;
  }
  return *material_;
}

}  // namespace nt
