#pragma once
// Base of every component. The engine drives a component through these calls:
//   OnCreate   once, when the component exists in a live, active object (at
//              scene load for active objects, else when the object first becomes
//              active). Other components of the scene may not have run theirs.
//   OnStart    once, before the first OnUpdate; every OnCreate of the scene
//              has run by then.
//   OnUpdate   once per frame while enabled and active in the hierarchy.
//   OnTriggerContact / OnCollision   at the start of an overlap, in the physics
//              step that precedes the frame's updates.
//   OnParticleCollision  when a particle of a system strikes this object.
//   OnDestroyed  once, when the component, its object or its scene goes.
// All calls happen on the main thread, one at a time.

#include <memory>
#include <string_view>

namespace nt {

class Collider;
class Engine;
class GameObject;
class Input;
class Log;
class Random;
class Scene;
class Transform;
struct Collision;
struct ParticleCollision;
struct Time;
class Routine;

class Component {
 public:
  Component() = default;
  // Copies (for object templates) keep the public fields and the enabled flag;
  // lifecycle state starts afresh.
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  bool started() const { return started_; }

  // Shortcuts to the engine's services.
  const Time& time() const;
  Input& input() const;
  Log& log() const;
  Random& random() const;         // draws that decide play
  Random& effectsRandom() const;  // draws that only change the look

  template <class T>
  T* GetComponent() const;

  // Starts a timed routine owned by this component; it stops when the
  // component is destroyed. It runs at once up to its first wait.
  void StartRoutine(Routine routine);

  // A short, stable type name for log lines ("GameManager").
  virtual std::string_view typeName() const { return "Component"; }

  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnTriggerContact(Collider& /*other*/) {}
  virtual void OnCollision(const Collision& /*collision*/) {}
  virtual void OnParticleCollision(const ParticleCollision& /*collision*/) {}
  virtual void OnDestroyed() {}

  // Liveness token shared with references (ComponentRef) so a destroyed
  // component is never handed out.
  std::weak_ptr<const bool> aliveToken() const { return alive_; }

 protected:
  // Engine-side registration (physics, rendering, audio), called when the
  // component joins a live scene object and when it finally goes. Game
  // components leave these alone.
  virtual void OnAttach() {}
  virtual void OnDetach() {}

 private:
  friend class GameObject;
  friend class Scene;
  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  GameObject* owner_ = nullptr;
  Cloner cloner_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool enabled_ = true;
  bool attached_ = false;
  bool created_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

}  // namespace nt

#include "engine/GameObject.h"

namespace nt {
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
}  // namespace nt
