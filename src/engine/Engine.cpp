/*
 * Runs the frame loop and decides when one scene may replace another. Step advances the clock,
 * takes the scene through its phases in a fixed order, runs the hooks and audio, and then applies
 * a waiting load. The in-frame, loading and dispatching states tell whether scene code may still
 * be running; while one is set, LoadScene only records the name, and Step, the load loop or the
 * last event scope to close picks it up.
 */
#include "engine/Engine.h"

#include <cassert>

#include "engine/AudioBackend.h"
#include "engine/EngineServices.h"
#include "engine/Log.h"
#include "engine/PhysicsWorld.h"
#include "engine/RenderBackend.h"
#include "engine/RenderFrame.h"
#include "engine/RenderFrameBuilder.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace nt {

namespace {
Engine* g_current = nullptr;
// Any other seed gives PCG32 another increment, hence a separate stream.
constexpr uint64_t kEffectsStream = 0x9e3779b97f4a7c15ULL;
}  // namespace

Engine::Engine(uint64_t seed)
    : random_(seed),
      effectsRandom_(seed ^ kEffectsStream),
      frame_(std::make_unique<RenderFrame>()),
      frameBuilder_(std::make_unique<RenderFrameBuilder>()),
      services_(std::make_unique<EngineServices>()) {
  MakeCurrent();
}

Engine::~Engine() {
  // Code run by the teardown below can then find this engine through Current().
  MakeCurrent();
  // Shutting down: a load asked for by a destroyed call is never applied.
  loading_ = true;
  if (scene_) scene_->DestroyAll();
  scene_.reset();
  if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }
void Engine::MakeCurrent() { g_current = this; }

Log& Engine::log() const { return GlobalLog(); }

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::vector<std::string> Engine::sceneNames() const {
  std::vector<std::string> names;
  for (const auto& [name, b] : builders_) names.push_back(name);
  return names;
}

void Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    log().Error("Scene \"{}\" is not registered; load ignored", name);
    return;
  }
  if (inFrame_ || loading_ || dispatching_ > 0) {
    // There is one slot, so a later request replaces an earlier one and only the last name is
    // loaded.
    pendingScene_ = std::string(name);
  } else {
    ApplySceneLoad(std::string(name));
  }
}

void Engine::ApplySceneLoad(const std::string& first) {
  // A destroyed, creation or start call may ask for another scene. The scene
  // those calls run in must not be unloaded under them, so such a request
  // waits until this load has finished and is applied right after it.
  MakeCurrent();
  loading_ = true;
  std::string name = first;
  for (;;) {
    if (scene_) {
      assert(!scene_->iterating() && "scene load applied while the scene is iterated");
      scene_->DestroyAll();
      scene_.reset();
    }
    // The lookup result is used unchecked because LoadScene has already refused unknown names and
    // builders are never removed.
    auto it = builders_.find(name);
    // The scene is installed before its builder runs, so scene() already returns the new one
    // during building and awakening.
    scene_ = std::make_unique<Scene>(*this, name);
    history_.push_back(name);
    it->second(*scene_);
    scene_->Awaken();
    if (pendingScene_.empty()) break;
    name = std::move(pendingScene_);
    // A moved-from string has no guaranteed content; clearing it makes the empty() tests reliable.
    pendingScene_.clear();
  }
  loading_ = false;
}

Engine::EventScope::~EventScope() {
  // The count drops first, so with nested scopes only the outermost gets past this line. Inside a
  // frame or a load, the request is left for Step or the load loop.
  if (--engine_.dispatching_ > 0 || engine_.inFrame_ || engine_.loading_) return;
  if (engine_.pendingScene_.empty()) return;
  std::string name = std::move(engine_.pendingScene_);
  engine_.pendingScene_.clear();
  engine_.ApplySceneLoad(name);
}

const RenderFrame& Engine::DescribeFrame() {
  MakeCurrent();
  frameBuilder_->Build(scene_.get(), screen_, shaders_, meshes_, *frame_);
  frame_->frameCount = time_.frameCount;
  return *frame_;
}

void Engine::Render() {
  RenderBackend* backend = services_->Get<RenderBackend>();
  if (!backend) return;
  backend->Render(DescribeFrame());
}

void Engine::AddFrameEndHook(std::function<void(Engine&)> hook) { frameEndHooks_.push_back(std::move(hook)); }

void Engine::Step(float unscaledDeltaTime) {
  MakeCurrent();
  if (unscaledDeltaTime < 0) unscaledDeltaTime = 0;
  time_.unscaledDeltaTime = unscaledDeltaTime;
  // Only scaled time follows timeScale: a 0.02 s frame at 0.5 moves the scene by 0.01 s, and at 0
  // the scene's time stands still while unscaled time runs on.
  time_.deltaTime = unscaledDeltaTime * time_.timeScale;
  time_.unscaledTime += unscaledDeltaTime;
  time_.time += time_.deltaTime;

  input_.BeginFrame(unscaledDeltaTime);
  inFrame_ = true;
  if (scene_) {
    Scene& s = *scene_;
    s.RunPendingStarts();
    s.SystemsBeforePhysics(time_.deltaTime);
    s.physics().Step(time_.deltaTime);
    s.UpdateComponents();
    s.routines().Step(time_.deltaTime, time_.frameCount);
    s.SystemsAfterRoutines(time_.deltaTime);
    s.CollectDestroyed();
  }
  // The hooks run after destroyed objects are collected but while the frame still counts as open,
  // so a load requested by a hook waits too.
  for (auto& hook : frameEndHooks_) hook(*this);
  inFrame_ = false;
  // Sound runs on real time: a paused game still finishes its sounds.
  if (auto* audio = services_->Get<AudioBackend>()) audio->Update(unscaledDeltaTime);

  // Advancing the count before a pending load matters to StartRoutine, which subtracts one between
  // frames: after frame 7 the count is 8, and a routine started during the load is stamped 7.
  ++time_.frameCount;
  input_.EndFrame();
  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    ApplySceneLoad(name);
  }
}

}  // namespace nt
