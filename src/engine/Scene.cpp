/*
 * Runs the life of objects and components from creation to freeing. Attached components join
 * components_ in order; once the scene is live and their object active, they get OnCreate and a
 * place in pendingStart_, then OnStart, and from then on OnUpdate. Destroying only sets flags, and
 * CollectDestroyed later makes the final calls and frees the memory, so the raw pointers in both
 * lists stay valid in between. suspendCreation_ holds OnCreate back while a tree is still being
 * built.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/PhysicsWorld.h"
#include "engine/Routine.h"

namespace nt {

namespace {
// Incremented before use, so no scene ever has version 0: a cache that starts at 0 reads as stale.
std::atomic<uint64_t> g_componentsVersion{0};

// RAII guard: the engine asserts that nothing restructures a scene's
// component list while it is being walked.
struct IterGuard {
  int& n;
  explicit IterGuard(int& c) : n(c) { ++n; }
  ~IterGuard() { --n; }
};
}  // namespace

Scene::Scene(Engine& engine, std::string name)
    : engine_(&engine),
      name_(std::move(name)),
      physics_(std::make_unique<PhysicsWorld>()),
      routines_(std::make_unique<RoutineScheduler>()) {
  components_.reserve(256);
  pendingStart_.reserve(256);
  ComponentsChanged();
}

void Scene::ComponentsChanged() { componentsVersion_ = ++g_componentsVersion; }

Scene::~Scene() { DestroyAll(); }

GameObject* Scene::NewObject(std::string name, Transform* parent, bool prefab) {
  auto obj = std::make_unique<GameObject>(this, std::move(name), prefab);
  GameObject* raw = obj.get();
  (prefab ? prefabs_ : objects_).push_back(std::move(obj));
  if (parent) {
    assert(parent->gameObject().isPrefab() == prefab && "templates and live objects do not mix");
    // The previous value is restored, not false: CopyTree comes through here with creation already
    // suspended, and must stay so until its whole tree is built.
    bool was = suspendCreation_;
    suspendCreation_ = true;
    raw->transform().SetParent(parent, false);
    suspendCreation_ = was;
  }
  return raw;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, false);
}

GameObject* Scene::CreatePrefab(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, true);
}

// Copies the parent before its children, so each child has a transform to hang on. The result is a
// live object even when the original is a template. Both callers suspend creation first, so no
// OnCreate sees half a tree.
GameObject* Scene::CopyTree(const GameObject& original, Transform* parent) {
  GameObject* copy = NewObject(original.name(), parent, false);
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->active_ = original.active_;
  copy->transform_.SetLocalPosition(original.transform_.localPosition());
  copy->transform_.SetLocalRotation(original.transform_.localRotation());
  copy->transform_.SetLocalScale(original.transform_.localScale());
  for (const auto& c : original.components_) {
    // Components without a cloner are left out of the copy.
    if (c->destroyed() || !c->cloner_) continue;
    std::unique_ptr<Component> clone = c->cloner_(*c);
    if (clone) copy->AttachComponent(std::move(clone), c->cloner_);
  }
  for (Transform* child : original.transform_.children()) {
    CopyTree(child->gameObject(), &copy->transform_);
  }
  return copy;
}

GameObject* Scene::Instantiate(const GameObject& original) {
  bool was = suspendCreation_;
  suspendCreation_ = true;
  GameObject* copy = CopyTree(original, nullptr);
  suspendCreation_ = was;
  if (copy->activeInHierarchy()) SubtreeActivated(*copy);
  return copy;
}

GameObject* Scene::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
  bool was = suspendCreation_;
  suspendCreation_ = true;
  GameObject* copy = CopyTree(original, nullptr);
  copy->transform_.SetPosition(position);
  copy->transform_.SetRotation(rotation);
  if (parent) copy->transform_.SetParent(parent, true);
  // Pose and parent are final before creation resumes, so OnCreate sees the copy in place.
  // Activity is tested after parenting because an inactive parent keeps the copy uncreated.
  suspendCreation_ = was;
  if (copy->activeInHierarchy()) SubtreeActivated(*copy);
  return copy;
}

// OnAttach runs even before the scene is live. A component refused creation here gets it later
// from Awaken or SubtreeActivated.
void Scene::ComponentAttached(Component& c) {
  components_.push_back(&c);
  ComponentsChanged();
  if (!c.attached_) {
    c.attached_ = true;
    c.OnAttach();
  }
  if (live_ && !suspendCreation_ && c.gameObject().activeInHierarchy()) CreateComponent(c);
}

void Scene::CreateComponent(Component& c) {
  if (c.created_ || c.destroyed_) return;
  // Set before OnCreate, so an activation from inside that call cannot create the component twice.
  // Queueing first also puts it ahead of components its OnCreate adds.
  c.created_ = true;
  pendingStart_.push_back(&c);
  c.OnCreate();
}

void Scene::SubtreeActivated(GameObject& root) {
  if (!live_ || suspendCreation_ || root.isPrefab()) return;
  // Only the object's own flag is tested, so the caller must know that its ancestors are active.
  // An inactive child ends the walk for its whole branch.
  if (!root.activeSelf() || root.destroyed()) return;
  // Index loops: a creation step may add components or objects.
  for (size_t i = 0; i < root.components_.size(); ++i) {
    CreateComponent(*root.components_[i]);
  }
  const auto& kids = root.transform().children();
  for (size_t i = 0; i < kids.size(); ++i) {
    SubtreeActivated(kids[i]->gameObject());
  }
}

void Scene::Awaken() {
  // Must come first: a component that OnCreate attaches to an object already passed by the loop is
  // then created by ComponentAttached instead of being missed.
  live_ = true;
  // Creation steps first, for every active object, in creation order...
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (!o.activeInHierarchy()) continue;
    for (size_t k = 0; k < o.components_.size(); ++k) CreateComponent(*o.components_[k]);
  }
  // ...then the start steps, before the first frame.
  RunPendingStarts();
}

void Scene::StartComponent(Component& c) {
  c.started_ = true;
  c.OnStart();
}

void Scene::RunPendingStarts() {
  // A start step may create objects whose components join the list; they
  // start in this pass if they are active.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (c->destroyed_ || c->started_) {
      // Slots are nulled and erased after the loop, so indices hold while OnStart appends. With
      // [A, B] and B disabled, A starts and adds an active C: [null, B, C]. C starts too, and [B]
      // remains for the next call.
      pendingStart_[i] = nullptr;
      continue;
    }
    if (!c->isActiveAndEnabled()) continue;
    pendingStart_[i] = nullptr;
    StartComponent(*c);
  }
  std::erase(pendingStart_, nullptr);
}

void Scene::SystemsBeforePhysics(float dt) {
  // By index, since a hook may add a system through GetSystem; the new one still gets its hook in
  // this pass.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->BeforePhysics(dt);
}

void Scene::SystemsAfterRoutines(float dt) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->AfterRoutines(dt);
}

void Scene::UpdateComponents() {
  IterGuard guard(iterating_);
  // Components that join during the pass wait for their start step next frame.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // Flags are read on reaching each component, so one destroyed or disabled earlier in the pass
    // is skipped in the same frame.
    if (c->destroyed_ || !c->started_ || !c->enabled_) continue;
    if (!c->gameObject().activeInHierarchy()) continue;
    c->OnUpdate();
  }
}

void Scene::MarkDestroyed(Component& c) {
  if (c.destroyed_) return;
  c.destroyed_ = true;
  *c.alive_ = false;
  pendingDestroy_ = true;
}

void Scene::MarkDestroyed(GameObject& o) {
  if (o.destroyed_) return;
  o.destroyed_ = true;
  pendingDestroy_ = true;
  // Components are flagged one by one because CollectDestroyed goes by their own flags, not their
  // object's.
  for (auto& c : o.components_) MarkDestroyed(*c);
  for (Transform* child : o.transform().children()) MarkDestroyed(child->gameObject());
}

void Scene::Destroy(GameObject* object) {
  if (object && !object->isPrefab()) MarkDestroyed(*object);
}

void Scene::Destroy(Component* component) {
  if (component && !component->gameObject().isPrefab()) MarkDestroyed(*component);
}

void Scene::FinalDestroy(Component& c) {
  // Once only: attached_ doubles as "not finished yet".
  if (!c.attached_) return;
  // Cleared before the calls, so a repeated visit does nothing. OnDestroyed answers OnCreate: a
  // component that was never created gets OnDetach alone.
  c.attached_ = false;
  if (c.created_) c.OnDestroyed();
  c.OnDetach();
}

void Scene::CollectDestroyed() {
  if (!pendingDestroy_) return;
  assert(!iterating() && "scene changed while being iterated");
  // Destroyed calls first. A call may destroy more, also components already
  // passed over, so repeat until quiet: nothing is freed unfinished.
  while (pendingDestroy_) {
    // Cleared before the walk so that marks made during it ask for another round. With [A, B], if
    // B's OnDestroyed destroys A, the second round finishes A and skips B.
    pendingDestroy_ = false;
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i];
      if (c->destroyed_) FinalDestroy(*c);
    }
  }
  // Raw pointers must leave components_ and pendingStart_ before the owners below free what they
  // point to.
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  ComponentsChanged();
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
  for (auto& o : objects_) {
    auto& comps = o->components_;
    std::erase_if(comps, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
  }
  // Detach destroyed objects from surviving parents, then free them.
  for (auto& o : objects_) {
    if (!o->destroyed_) continue;
    Transform* p = o->transform().parent();
    // Only the top of a destroyed branch needs detaching, or its surviving parent would keep a
    // dangling child; the rest is freed with it.
    if (p && !p->gameObject().destroyed_) o->transform().DetachFromParent();
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

void Scene::DestroyAll() {
  assert(!iterating() && "scene unloaded while being iterated");
  // Everything is marked before the first OnDestroyed, so each of these calls finds the other
  // components already gone, whatever the order.
  for (size_t i = 0; i < components_.size(); ++i) MarkDestroyed(*components_[i]);
  for (size_t i = 0; i < components_.size(); ++i) FinalDestroy(*components_[i]);
  components_.clear();
  ComponentsChanged();
  pendingStart_.clear();
  routines_->Clear();
  // Children before parents do not matter: objects are freed together.
  objects_.clear();
  prefabs_.clear();
  systems_.clear();
  live_ = false;
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o->name() == name && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

GameObject* Scene::FindAny(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o->name() == name && !o->destroyed()) return o.get();
  }
  return nullptr;
}

}  // namespace nt
