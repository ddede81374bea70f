#pragma once
// Describes the loaded scene as a RenderFrame: which cameras draw what,
// with which material and blend state, which lines, particles, blits and UI
// elements reach the picture. The scene's drawable components are searched
// only when its set of components changes; each frame keeps those whose
// objects are active. The lists are kept, so a frame allocates nothing once
// they have grown to the scene's size.

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/RenderFrame.h"

namespace nt {

class Camera;
class Canvas;
class GameObject;
class LineRenderer;
class MeshRegistry;
class MeshRenderer;
class ParticleSystem;
class Scene;
class Screen;
class ShaderRegistry;

class RenderFrameBuilder {
 public:
  RenderFrameBuilder();

  // `scene` may be null (nothing loaded): the frame then only clears the screen.
  void Build(const Scene* scene, const Screen& screen, const ShaderRegistry& shaders, const MeshRegistry& meshes,
             RenderFrame& out);

 private:
  struct Item {
    RenderFrame::Draw draw;
    uint32_t layerBit;
    int additive;  // the material's flag: additive materials sort after the rest
    int order;
  };

  void NoteSceneShaders(const ShaderRegistry& shaders);
  void GatherDraws(const ShaderRegistry& shaders);
  void DescribeCamera(const Camera& camera, RenderFrame& out);
  void DescribeParticles(const ParticleSystem& ps, RenderFrame& out);
  void DescribeUi(const GameObject& object, const Canvas& canvas, float scale, RenderFrame& out);

  void Collect(const Scene& scene);

  // Every drawable component of the scene, active or not, as of componentsVersion_.
  uint64_t componentsVersion_ = 0;
  std::vector<Camera*> allCameras_;
  std::vector<MeshRenderer*> allMeshRenderers_;
  std::vector<LineRenderer*> allLineRenderers_;
  std::vector<ParticleSystem*> allParticleSystems_;
  std::vector<Canvas*> allCanvases_;
  // The registered shaders those mesh renderers name, as of the versions below.
  std::vector<const ShaderSource*> sceneShaders_, shadersScratch_;
  uint64_t sceneShadersVersion_;
  uint64_t shadersComponentsVersion_ = 0;
  const ShaderRegistry* shadersRegistry_ = nullptr;
  uint32_t shadersRegistryVersion_ = 0;
  // This frame's: on objects active in the hierarchy.
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<LineRenderer*> lineRenderers_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<Canvas*> canvases_;
  std::vector<Item> items_;
};

}  // namespace nt
