#pragma once
// A loaded scene: its objects, their components, and the per-scene systems
// (physics, routines, tweens). Builders fill a scene; the engine runs it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/SceneSystem.h"

namespace nt {

class Engine;
class PhysicsWorld;
class RoutineScheduler;
class TweenSystem;
class UISystem;

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  PhysicsWorld& physics() const { return *physics_; }
  RoutineScheduler& routines() const { return *routines_; }

  // A new active object, a root unless a parent is given.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // A template: never stepped, never found; Instantiate makes live copies.
  GameObject* CreatePrefab(std::string name, Transform* parent = nullptr);
  // Deep copy of an object (template or live) with its children and
  // components, at the original's local pose, as a root.
  GameObject* Instantiate(const GameObject& original);
  // Deep copy placed at a world pose, then made a child of parent (keeping
  // that world pose).
  GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);

  // Marks an object (and its subtree) or a component destroyed at once: it
  // gets no more calls and reads as gone. OnDestroyed runs at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);

  // First object with this name, active in the hierarchy (FindAny: also inactive).
  GameObject* Find(std::string_view name) const;
  GameObject* FindAny(std::string_view name) const;

  // First live component of type T on an object active in the hierarchy.
  template <class T>
  T* FindComponent() const;
  template <class T>
  void FindComponents(std::vector<T*>& out) const;
  // Every live component of type T, also on inactive objects, in creation order.
  template <class T>
  void FindComponentsIncludingInactive(std::vector<T*>& out) const;
  // Changes whenever a component joins or leaves the scene (never repeats
  // across scenes): lists of components made from it stay complete until it
  // changes, though their objects' active state may.
  uint64_t componentsVersion() const { return componentsVersion_; }

  // The scene's system of type T (a SceneSystem made with (Scene&)), made on
  // first use.
  template <class T>
  T& GetSystem();

  // Every live, non-template object, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // --- driven by the engine ---
  bool live() const { return live_; }
  bool iterating() const { return iterating_ > 0; }
  // After the builder: creation steps of every active object, then start steps.
  void Awaken();
  void RunPendingStarts();
  void SystemsBeforePhysics(float dt);
  void UpdateComponents();
  void SystemsAfterRoutines(float dt);
  // End of frame: OnDestroyed and removal of destroyed objects and components.
  void CollectDestroyed();
  // Unload: OnDestroyed for every component, then everything is freed.
  void DestroyAll();

  // --- called by GameObject ---
  void ComponentAttached(Component& c);
  void SubtreeActivated(GameObject& root);

 private:
  GameObject* NewObject(std::string name, Transform* parent, bool prefab);
  GameObject* CopyTree(const GameObject& original, Transform* parent);
  void CreateComponent(Component& c);
  void StartComponent(Component& c);
  void MarkDestroyed(Component& c);
  void MarkDestroyed(GameObject& o);
  void FinalDestroy(Component& c);

  Engine* engine_;
  std::string name_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::vector<std::pair<const void*, std::unique_ptr<SceneSystem>>> systems_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> prefabs_;
  std::vector<Component*> components_;     // live components, creation order
  std::vector<Component*> pendingStart_;   // created, not yet started
  bool live_ = false;
  bool pendingDestroy_ = false;
  int iterating_ = 0;
  bool suspendCreation_ = false;
  uint64_t componentsVersion_ = 0;
  void ComponentsChanged();
};

template <class T>
T& Scene::GetSystem() {
  static const char key = 0;  // one address per system type
  for (auto& [k, sys] : systems_) {
    if (k == &key) return static_cast<T&>(*sys);
  }
  systems_.emplace_back(&key, std::make_unique<T>(*this));
  return static_cast<T&>(*systems_.back().second);
}

template <class T>
T* Scene::FindComponent() const {
  for (Component* c : components_) {
    if (c->destroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c)) {
      if (c->gameObject().activeInHierarchy()) return t;
    }
  }
  return nullptr;
}

template <class T>
void Scene::FindComponents(std::vector<T*>& out) const {
  for (Component* c : components_) {
    if (c->destroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c)) {
      if (c->gameObject().activeInHierarchy()) out.push_back(t);
    }
  }
}

template <class T>
void Scene::FindComponentsIncludingInactive(std::vector<T*>& out) const {
  for (Component* c : components_) {
    if (c->destroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
}

}  // namespace nt
