#pragma once
// Draws a described frame (RenderFrame) with OpenGL ES 3.0 (any GPU, or
// Mesa's llvmpipe):
//   1. cameras in order: each that draws clears its target (a render
//      texture, or the screen) and draws its draws, then its lines
//      (additive), then its particles and their trails in one stream, each
//      system with its material's texture and blending;
//   2. after each camera its blits, each a copy to the destination: the
//      driver's framebuffer copy at 1:1, a textured pass when scaling
//      (nearest texels unless the source asks for bilinear);
//   3. if nothing reached the screen, the frame's fallback target is
//      stretched over it, so a scene that forgot its blit still shows;
//   4. the UI at the screen's own resolution.
// Built-in shaders are compiled at Init; a game's registered shaders on
// first sight (their programs are kept by text, so every engine registering
// the same shader shares them). GL copies of meshes and textures are made on
// first use, registered meshes as soon as they are registered. A frame
// allocates nothing once every list has reached its working size.

#include "platform/GlApi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/RenderBackend.h"
#include "engine/RenderFrame.h"
#include "platform/GlShaders.h"
#include "platform/GpuCache.h"

namespace nt {
class Material;
class MeshRegistry;
class ShaderRegistry;
class Texture;
struct ShaderSource;
}  // namespace nt

namespace nt::platform {

class UiRenderer;

class GlesRenderer : public RenderBackend {
 public:
  GlesRenderer();
  ~GlesRenderer() override;
  GlesRenderer(const GlesRenderer&) = delete;
  GlesRenderer& operator=(const GlesRenderer&) = delete;

  // Needs a current GLES 3 context. False (with *error) when a built-in
  // program does not compile.
  bool Init(std::string* error);
  // Frees every GL object; the context must still be current. Later frames
  // draw nothing.
  void Release();

  // The framebuffer frames draw into (0: the window's) and its size; the
  // owner sets it, with the context current, before each frame.
  void SetScreen(GLuint screenFbo, int screenWidth, int screenHeight);
  void Render(const RenderFrame& frame) override;

  struct Stats {
    int cameras = 0;
    int drawCalls = 0;
    int blits = 0;
    int particles = 0;
    int trails = 0;  // particle trail ribbons
    int lines = 0;
    int uiElements = 0;
    int uiDraws = 0;  // also in drawCalls
    int programChanges = 0;  // in the cameras' passes
    bool fallbackBlit = false;
  };
  const Stats& stats() const { return stats_; }
  GpuCache& cache() { return *cache_; }
  // Registered shaders whose programs are built now, for tests.
  size_t builtShaders() const { return custom_.size(); }
  // Frames without a new program before the shader compiler is let go.
  static constexpr int kCompilerIdleFrames = 120;
  // Whether the driver's shader compiler is still held (a program was
  // linked less than kCompilerIdleFrames frames ago).
  bool holdsCompiler() const { return holdsCompiler_; }

 private:
  // The programs of one registered shader (its variants and its plain form)
  // and the uniform locations of its properties.
  struct CustomProgram {
    uint64_t serial = 0;
    std::string name, fragment, vertex, define, plainDefine;
    std::vector<std::string> propertyNames;
    GlProgram programs[3];
    std::vector<GLint> locations[3];  // per program, per property
    std::vector<GLint> units;      // per property: its texture unit, or -1
    bool failed = false;
  };

  void Prepare(const RenderFrame& frame);
  const CustomProgram* Custom(const ShaderSource& source);
  static bool SameText(const CustomProgram& c, const ShaderSource& source);
  void DeletePrograms(CustomProgram& c);
  void DrawCamera(const RenderFrame& frame, const RenderFrame::CameraPass& pass);
  void BindScreen(bool willCoverAll);
  // Lays the nearest depth where the interface's largest opaque rectangle
  // will hide a pass's target on the screen, so the pass shades nothing
  // there; false where that cannot be known (a target not stretched over
  // the whole screen this frame, one without depth, no such rectangle).
  bool LayCover(const RenderFrame& frame, const RenderFrame::CameraPass& pass, const GlTarget& target);
  void DrawItem(const RenderFrame::Draw& draw, const RenderFrame::CameraPass& pass);
  // The program a draw uses (and the custom shader's, if it has one).
  const GlProgram& ProgramOf(const RenderFrame::Draw& draw, const CustomProgram** custom);
  // The pass's draws in the order drawn: as the frame has them, but in a
  // stretch of additive draws that write no depth, those with one program
  // and texture together.
  void OrderDraws(const RenderFrame& frame, const RenderFrame::CameraPass& pass);
  void BindProperties(const CustomProgram& program, int variant, const ShaderSource& source, const Material* m);
  void DrawLines(const RenderFrame& frame, const RenderFrame::CameraPass& pass);
  void DrawParticles(const RenderFrame& frame, const RenderFrame::CameraPass& pass);
  void Blit(const GlTarget& source, GLuint destFbo, int width, int height);
  void UseProgram(const GlProgram& p);
  void SetBlend(RenderFrame::Blend mode);
  void SetDepth(bool test, bool write, bool always = false);
  void SetCull(bool back);
  void LetCompilerGo();

  GlShaders shaders_;
  std::unique_ptr<GpuCache> cache_;
  std::unique_ptr<UiRenderer> ui_;
  GlStream stream_;
  GLuint emptyVao_ = 0;
  std::shared_ptr<nt::Texture> particleDot_;
  std::vector<CustomProgram> custom_;

  // The registries last prepared (compiled, uploaded), and their versions.
  const ShaderRegistry* preparedShaders_ = nullptr;
  const MeshRegistry* preparedMeshes_ = nullptr;
  uint32_t shadersVersion_ = 0, meshesVersion_ = 0;
  uint64_t sceneShadersVersion_ = 0;

  // Per frame.
  GLuint screenFbo_ = 0;
  int screenWidth_ = 1, screenHeight_ = 1;
  bool screenCovered_ = false;
  float cover_[4] = {};     // the interface's largest opaque rectangle, screen pixels
  bool hasCover_ = false;
  bool passCovered_ = false;  // the pass being drawn has its cover laid
  Vec2 passHalfPixels_{1, 1};  // half the pass's viewport, in the GL target's pixels
  GLint coverScissor_[4] = {};  // where, in its target's pixels
  GLuint currentProgram_ = 0;
  int blend_ = -1;
  int depth_ = -1;
  int cull_ = 0;
  int frame_ = 0;
  Stats stats_;
  unsigned linksSeen_ = 0;
  int lastLinkFrame_ = 0;
  bool holdsCompiler_ = false;
  bool unlitAsParticles_ = false;  // the unlit program's uniforms last set for particles

  // Runs of the particle stream that share a texture: one upload, one draw
  // each, in the order the systems come.
  struct ParticleBatch {
    GLuint texture;
    bool additive;  // every system in it adds light: a cheaper blend
    size_t firstIndex;
  };
  std::vector<ParticleBatch> particleBatches_;
  std::vector<uint32_t> particleOrder_;  // the pass's systems as drawn
  std::vector<uint32_t> drawOrder_;      // the pass's draws as drawn
  std::vector<uint64_t> drawKeys_;       // their program and texture
  std::vector<GlVertex> vertices_;
  std::vector<uint32_t> indices_;
  bool initialised_ = false;
  bool framebufferBlit_ = true;
  bool checkedBlit_ = false;
};

}  // namespace nt::platform
