#pragma once
// Draws an engine's scene with OpenGL ES 3.0 (any GPU, or Mesa's llvmpipe):
//   1. cameras by depth: each clears its target (a render texture, or the
//      screen) and draws the renderers whose layer is in its culling mask:
//      ordinary materials by render queue, then additive ones (depth test,
//      no depth write, adding light), then lines (additive), then particles
//      and their trails in one stream, each system with its material's
//      texture and blending (see ParticleSystem::RendererModule);
//   2. after each camera its command-buffer blits: one framebuffer copy each
//      (scaled to the destination), nearest filtering unless the source
//      texture asks for bilinear;
//   3. if nothing reached the screen, the last camera's target is stretched
//      over it, so a scene that forgot its blit still shows;
//   4. the UI canvases at the screen's own resolution.
// GL copies of meshes and textures are made on first use; a frame allocates
// nothing once every list has reached its working size.

#include "platform/GlApi.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "platform/GlShaders.h"
#include "platform/GpuCache.h"

namespace nt {
class Camera;
class Engine;
class LineRenderer;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Scene;
class Texture;
struct Particle;
}  // namespace nt

namespace nt::platform {

class UiRenderer;

class GlesRenderer {
 public:
  GlesRenderer();
  ~GlesRenderer();
  GlesRenderer(const GlesRenderer&) = delete;
  GlesRenderer& operator=(const GlesRenderer&) = delete;

  // Needs a current GLES 3 context. False (with *error) when a program does
  // not compile.
  bool Init(std::string* error);
  // Frees every GL object; the context must still be current.
  void Release();

  // Draws the engine's scene into the screen framebuffer (0: the window's).
  void Render(Engine& engine, GLuint screenFbo, int screenWidth, int screenHeight);

  struct Stats {
    int cameras = 0;
    int drawCalls = 0;
    int blits = 0;
    int particles = 0;
    int trails = 0;  // particle trail ribbons
    int lines = 0;
    int uiElements = 0;
    bool fallbackBlit = false;
  };
  const Stats& stats() const { return stats_; }
  GpuCache& cache() { return *cache_; }

 private:
  enum class ShaderKind { UnlitColor, UnlitTexture, Stage, TitleBackground, AdditiveTint, Particles, Line };
  struct Item {
    const MeshRenderer* renderer;
    const Material* material;
    const std::shared_ptr<nt::Mesh>* mesh;
    Mat4 model;
    uint32_t layerBit;
    int additive;
    int queue;
    int order;
    ShaderKind kind;
  };

  void Gather(Scene& scene);
  void DrawCamera(Camera& camera);
  void BindScreen(bool willCoverAll);
  void DrawItem(const Item& item, const Mat4& viewProj, const Vec3& camPos);
  void DrawLines(const Camera& camera, const Mat4& viewProj, uint32_t mask);
  void DrawParticles(const Camera& camera, const Mat4& viewProj, uint32_t mask);
  void Blit(const GlTarget& source, bool bilinear, GLuint destFbo, int width, int height);
  void UseProgram(const GlProgram& p);
  void SetBlend(int mode);  // 0 off, 1 premultiplied alpha, 2 additive
  void SetDepth(bool test, bool write);
  static ShaderKind Classify(const Material* m);
  const GlProgram& ProgramFor(ShaderKind kind, const Material* m) const;

  GlShaders shaders_;
  std::unique_ptr<GpuCache> cache_;
  std::unique_ptr<UiRenderer> ui_;
  GlStream stream_;
  GLuint emptyVao_ = 0;
  std::shared_ptr<nt::Texture> particleDot_;

  // Per frame.
  GLuint screenFbo_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
  bool screenCovered_ = false;
  GLuint currentProgram_ = 0;
  int blend_ = -1;
  int depth_ = -1;
  int frame_ = 0;
  Stats stats_;

  // Reused lists.
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<LineRenderer*> lineRenderers_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<Item> items_;
  std::vector<Particle> particleScratch_;
  // Runs of the particle stream that share a texture: one upload, one draw
  // each, in the order the systems come.
  struct ParticleBatch {
    GLuint texture;
    size_t firstIndex;
  };
  std::vector<ParticleBatch> particleBatches_;
  std::vector<GlVertex> vertices_;
  std::vector<uint32_t> indices_;
  bool initialised_ = false;
  bool framebufferBlit_ = true;
  bool checkedBlit_ = false;
};

}  // namespace nt::platform
