/*
 * Holds an object's own state and owns its components, with templates below the class to add and
 * find them. AddComponent builds a component, pairs it with a clone function for its type and
 * passes both to AttachComponent, which takes ownership. Lookups use dynamic_cast, so a base class
 * or interface matches too, and they skip components marked destroyed. Component.h is included
 * after the class because the template bodies need the full type, which is only forward declared
 * above.
 */
#pragma once
// A scene object: name, tag, layer, active flag, a transform and components.
// Objects belong to their scene and are created through it.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Transform.h"

namespace nt {

class Component;
class Scene;

class GameObject {
 public:
  GameObject(Scene* scene, std::string name, bool prefab);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // Templates (prefabs) are never stepped; copies of them are.
  bool isPrefab() const { return prefab_; }
  bool destroyed() const { return destroyed_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  // This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Called by Transform when the parent changes.
  void HierarchyChanged();

 private:
  friend class Scene;
  Component* AttachComponent(std::unique_ptr<Component> c,
                             std::unique_ptr<Component> (*cloner)(const Component&));

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool prefab_ = false;
  bool destroyed_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace nt

#include "engine/Component.h"

namespace nt {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  // The lambda captures nothing, so the unary plus turns it into a plain function pointer that
  // still knows T. A component can then be copied through a base reference; a type without a copy
  // constructor yields null instead.
  auto cloner = +[](const Component& c) -> std::unique_ptr<Component> {
    if constexpr (std::is_copy_constructible_v<T>) {
      return std::make_unique<T>(static_cast<const T&>(c));
    } else {
      return nullptr;
    }
  };
  return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...), cloner));
}

template <class T>
T* GameObject::GetComponent() const {
  // The first match in list order wins when several components fit T.
  for (const auto& c : components_) {
    if (c->destroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // A prefab never counts as active in the hierarchy, so the prefab_ test is what lets templates
  // be searched without includeInactive. Each child repeats the check, which prunes inactive
  // branches.
  if (!includeInactive && !activeInHierarchy() && !prefab_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children()) {
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  // Matches are appended and out is never cleared, so a caller reusing a vector must empty it
  // first. One object can contribute several matches.
  if (!includeInactive && !activeInHierarchy() && !prefab_) return;
  for (const auto& c : components_) {
    if (c->destroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  for (Transform* child : transform_.children()) {
    child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
}

}  // namespace nt
