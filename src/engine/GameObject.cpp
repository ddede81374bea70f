/*
 * Works out activity by walking the parents at each call, with nothing cached. SetActive and
 * HierarchyChanged report a subtree to the scene only when its whole chain is active. Switching
 * off sends no notice.
 */
#include "engine/GameObject.h"

#include "engine/Scene.h"

namespace nt {

GameObject::GameObject(Scene* scene, std::string name, bool prefab)
    : scene_(scene), name_(std::move(name)), prefab_(prefab), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject().active_) return false;
  }
  return !prefab_ && !destroyed_;
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  if (active && activeInHierarchy()) scene_->SubtreeActivated(*this);
}

void GameObject::HierarchyChanged() {
  if (activeInHierarchy()) scene_->SubtreeActivated(*this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c,
                                       std::unique_ptr<Component> (*cloner)(const Component&)) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->cloner_ = cloner;
  components_.push_back(std::move(c));
  // Owner and cloner are set first, so the scene receives a component already linked to its
  // object.
  if (!prefab_) scene_->ComponentAttached(*raw);
  return raw;
}

}  // namespace nt
