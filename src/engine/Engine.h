#pragma once
// The engine: owns the clock, input, randomness and the loaded scene, and runs
// one frame at a time:
//   1. start steps of components that have not started yet, then the scene
//      systems' input routing (UI pointer events and clicks)
//   2. physics: integrate bodies, then report contacts (swept)
//   3. per-frame steps of active components
//   4. timed routines, then the scene systems (tweens, particles)
//   5. end of frame: destroyed objects go, then a pending scene load applies
// Rendering follows Step: Render() describes the loaded scene (RenderFrame)
// and hands it to the installed RenderBackend.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"
#include "engine/MeshRegistry.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/ShaderRegistry.h"
#include "engine/Time.h"

namespace nt {

class Log;
class Scene;
class EngineServices;
class RenderFrame;
class RenderFrameBuilder;

using SceneBuilder = std::function<void(Scene&)>;

class Engine {
 public:
  explicit Engine(uint64_t seed = 1);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The engine whose scene singletons are searched. The last constructed (or
  // stepped) engine is current.
  static Engine* Current();
  void MakeCurrent();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  // Two streams from the one seed. random() decides play (where gems and
  // lasers appear); effectsRandom() only changes the look (particles,
  // shakes), so a visual setting or an emission at another frame time never
  // moves what the player meets.
  Random& random() { return random_; }
  Random& effectsRandom() { return effectsRandom_; }
  Log& log() const;
  EngineServices& services() const { return *services_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  // The shaders and meshes the game registered at start.
  ShaderRegistry& shaders() { return shaders_; }
  const ShaderRegistry& shaders() const { return shaders_; }
  MeshRegistry& meshes() { return meshes_; }
  const MeshRegistry& meshes() const { return meshes_; }

  // --- scenes ---
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  std::vector<std::string> sceneNames() const;
  // Inside a frame the load is applied at the end of the frame; outside a
  // frame it is applied at once. Unknown names are logged and ignored.
  void LoadScene(std::string_view name);
  bool loadPending() const { return !pendingScene_.empty(); }
  Scene* scene() const { return scene_.get(); }
  // Names of the scenes loaded so far, in order.
  const std::vector<std::string>& sceneHistory() const { return history_; }

  // Input handed to components between frames (an input script's press, a
  // window's key that presses a button) runs inside an EventScope: a scene
  // load asked for by a handler waits until the scope ends instead of
  // unloading the scene under the handler.
  class EventScope {
   public:
    explicit EventScope(Engine& e) : engine_(e) { ++engine_.dispatching_; }
    ~EventScope();
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;

   private:
    Engine& engine_;
  };

  // --- frames ---
  // One frame with the given unscaled frame time, seconds.
  void Step(float unscaledDeltaTime);
  bool inFrame() const { return inFrame_; }
  // Called after every frame's per-frame work, before a pending scene load.
  void AddFrameEndHook(std::function<void(Engine&)> hook);

  // --- rendering ---
  // The loaded scene as a frame to draw (valid until the next call or a
  // scene change).
  const RenderFrame& DescribeFrame();
  // Describes the frame and hands it to the installed RenderBackend (none
  // installed: nothing happens).
  void Render();

 private:
  void ApplySceneLoad(const std::string& name);

  Time time_;
  Input input_;
  Random random_;
  Random effectsRandom_;
  Screen screen_;
  ShaderRegistry shaders_;
  MeshRegistry meshes_;
  std::unique_ptr<RenderFrame> frame_;
  std::unique_ptr<RenderFrameBuilder> frameBuilder_;
  std::unique_ptr<EngineServices> services_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::unique_ptr<Scene> scene_;
  std::string pendingScene_;
  std::vector<std::string> history_;
  std::vector<std::function<void(Engine&)>> frameEndHooks_;
  bool inFrame_ = false;
  bool loading_ = false;  // inside ApplySceneLoad: further loads wait for it
  int dispatching_ = 0;   // open EventScopes
};

}  // namespace nt
