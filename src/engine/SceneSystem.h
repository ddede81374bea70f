#pragma once
// A per-scene system (UI routing, tweens, particles, ...). Each system type
// exists at most once per scene, made on first use by Scene::GetSystem<T>(),
// and lives as long as the scene. The engine calls the hooks every frame:
//   BeforePhysics  after the start steps, before physics (input routing)
//   AfterRoutines  after the per-frame steps and routines (tweens, particles)

namespace nt {

class Scene;

class SceneSystem {
 public:
  explicit SceneSystem(Scene& scene) : scene_(&scene) {}
  SceneSystem(const SceneSystem&) = delete;
  SceneSystem& operator=(const SceneSystem&) = delete;
  virtual ~SceneSystem() = default;

  Scene& scene() const { return *scene_; }

  virtual void BeforePhysics(float /*deltaTime*/) {}
  virtual void AfterRoutines(float /*deltaTime*/) {}

 private:
  Scene* scene_;
};

}  // namespace nt
