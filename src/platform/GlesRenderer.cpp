#include "platform/GlesRenderer.h"

#include <algorithm>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRegistry.h"
#include "engine/ShaderRegistry.h"
#include "engine/Texture.h"
#include "platform/UiRenderer.h"

namespace nt::platform {

namespace {

// Appends first..end-1 to `order` with those of equal key together, each
// group where its first member stood: for stretches whose draws may go in
// any order.
template <typename KeyOf>
void AppendGrouped(uint32_t first, uint32_t end, const KeyOf& keyOf, std::vector<uint32_t>& order) {
  const size_t start = order.size();
  for (uint32_t k = first; k < end; ++k) {
    const auto key = keyOf(k);
    bool placed = false;
    for (size_t j = start; j < order.size() && !placed; ++j) placed = keyOf(order[j]) == key;
    if (placed) continue;
    for (uint32_t q = k; q < end; ++q) {
      if (keyOf(q) == key) order.push_back(q);
    }
  }
}

const int kTintColor = PropertyId("_TintColor");

using Blend = RenderFrame::Blend;

float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Colour components above 1 count as 1 (some lasers and labels hold 255).
Vec4 Clamped(const Color& c) { return {Unit(c.r), Unit(c.g), Unit(c.b), Unit(c.a)}; }
Vec4 Clamped(const Vec4& c) { return {Unit(c.x), Unit(c.y), Unit(c.z), Unit(c.w)}; }

Vec4 ColorOr(const Material& m, int id, const Color& fallback) {
  return Clamped(m.HasProperty(id) ? m.GetColor(id) : fallback);
}

void Uniform(GLint loc, const Vec4& v) {
  if (loc >= 0) glUniform4f(loc, v.x, v.y, v.z, v.w);
}

// The octagon around the unit circle, in the square's coordinates.
constexpr float kTan22 = 0.41421356f;
constexpr Vec2 kOctagon[8] = {{1, kTan22},   {kTan22, 1},   {-kTan22, 1}, {-1, kTan22},
                              {-1, -kTan22}, {-kTan22, -1}, {kTan22, -1}, {1, -kTan22}};

// A line is the soft dot's middle row, (1 - r^2)^2 across it. Drawn at 15/16
// of its width, it sheds the same light as a smoothstep from its core to
// its edges would, and is within 0.03 of it everywhere across.
constexpr float kLineWidthAsDot = 0.9375f;

// How far out (in the dot's radius) the soft dot still changes a pixel. A
// contribution under half a level of an 8-bit target rounds away, so past
// this radius, and for a dot too faint anywhere, nothing is left to draw.
// `peak` is the most the dot adds to any channel, at its centre.
float SeenRadius(float peak) {
  constexpr float kUnseen = 0.4f / 255.0f;
  if (!(peak > kUnseen)) return 0;
  return std::sqrt(1.0f - std::sqrt(kUnseen / peak));
}

// Whether a sprite of these half extents (world units) at `at` covers more
// than about 40 x 40 pixels of the camera's viewport: past that, the pixels
// an octagon saves outweigh its four more triangles.
bool LargeOnScreen(const RenderFrame::CameraPass& pass, const Vec3& at, float halfWidth, float halfLength) {
  const Mat4& vp = pass.viewProjection;
  const float w = vp[0][3] * at.x + vp[1][3] * at.y + vp[2][3] * at.z + vp[3][3];
  if (!(w > 1e-4f)) return false;
  // The projection's vertical scale: the length of the matrix's second row.
  const float yScale = std::sqrt(vp[0][1] * vp[0][1] + vp[1][1] * vp[1][1] + vp[2][1] * vp[2][1]);
  const float pixels = yScale / w * 0.5f * static_cast<float>(pass.viewportHeight);
  return 4.0f * halfWidth * halfLength * pixels * pixels > 1600.0f;
}

std::shared_ptr<Texture> MakeDot() {
  constexpr int N = 32;
  auto t = std::make_shared<Texture>("ParticleDot", N, N);
  std::vector<uint8_t> px(N * N * 4);
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      float dx = (x + 0.5f) / N * 2 - 1, dy = (y + 0.5f) / N * 2 - 1;
      float r2 = dx * dx + dy * dy;
      float v = r2 < 1 ? (1 - r2) * (1 - r2) : 0;
      auto b = static_cast<uint8_t>(std::lround(v * 255));
      uint8_t* p = &px[static_cast<size_t>((y * N + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = b;
    }
  }
  t->SetPixels(std::move(px));
  t->wrapMode = WrapMode::Clamp;
  t->mipmaps = false;
  return t;
}

}  // namespace

GlesRenderer::GlesRenderer() = default;

GlesRenderer::~GlesRenderer() {
  // The owner releases while the context is current; nothing GL here.
}

bool GlesRenderer::Init(std::string* error) {
  if (!shaders_.Build(error)) return false;
  cache_ = std::make_unique<GpuCache>();
  stream_.Create();
  glGenVertexArrays(1, &emptyVao_);
  particleDot_ = Texture::MadeBy(MakeDot);
  ui_ = std::make_unique<UiRenderer>();
  ui_->Init();
  custom_.reserve(8);
  particleBatches_.reserve(64);
  particleOrder_.reserve(64);
  drawOrder_.reserve(256);
  drawKeys_.reserve(256);
  vertices_.reserve(4096);
  indices_.reserve(6144);
  unlitAsParticles_ = false;
  initialised_ = true;
  return true;
}

void GlesRenderer::Release() {
  if (!initialised_) return;
  if (ui_) ui_->Release();
  ui_.reset();
  stream_.Release();
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  emptyVao_ = 0;
  if (cache_) cache_->ReleaseAll();
  cache_.reset();
  for (CustomProgram& c : custom_) DeletePrograms(c);
  custom_.clear();
  shaders_.Release();
  preparedShaders_ = nullptr;
  preparedMeshes_ = nullptr;
  initialised_ = false;
}

void GlesRenderer::SetScreen(GLuint screenFbo, int screenWidth, int screenHeight) {
  screenFbo_ = screenFbo;
  screenWidth_ = std::max(screenWidth, 1);
  screenHeight_ = std::max(screenHeight, 1);
}

bool GlesRenderer::SameText(const CustomProgram& c, const ShaderSource& source) {
  if (c.name != source.name || c.fragment != source.fragment || c.vertex != source.vertex ||
      c.define != source.variantDefine || c.plainDefine != source.plainDefine ||
      c.propertyNames.size() != source.properties.size()) {
    return false;
  }
  for (size_t i = 0; i < c.propertyNames.size(); ++i) {
    if (c.propertyNames[i] != source.properties[i].name) return false;
  }
  return true;
}

void GlesRenderer::DeletePrograms(CustomProgram& c) {
  // Slots share programs where a form is missing: each goes once.
  for (int i = 0; i < 3; ++i) {
    const GLuint id = c.programs[i].id;
    bool seen = false;
    for (int j = 0; j < i; ++j) seen |= c.programs[j].id == id;
    if (id && !seen) glDeleteProgram(id);
  }
  for (GlProgram& p : c.programs) p = GlProgram{};
  currentProgram_ = 0;
}

const GlesRenderer::CustomProgram* GlesRenderer::Custom(const ShaderSource& source) {
  for (const CustomProgram& c : custom_) {
    if (c.serial == source.serial) return &c;
  }
  // Another engine (or a repeated registration) may bring the same text:
  // its programs are those already built.
  for (CustomProgram& c : custom_) {
    if (SameText(c, source)) {
      c.serial = source.serial;
      return &c;
    }
  }
  CustomProgram c;
  c.serial = source.serial;
  c.name = source.name;
  c.fragment = source.fragment;
  c.vertex = source.vertex;
  c.define = source.variantDefine;
  c.plainDefine = source.plainDefine;
  for (const ShaderSource::Property& p : source.properties) c.propertyNames.push_back(p.name);
  // Programs: the variants (one without a switch), then the plain form.
  const int variants = source.variantDefine.empty() ? 1 : 2;
  const bool plain = !source.plainDefine.empty();
  const int programs = variants + (plain ? 1 : 0);
  std::string error;
  for (int v = 0; v < programs && !c.failed; ++v) {
    const bool isPlain = v == variants;
    std::string defines, label = source.name;
    if (!source.variantDefine.empty()) {
      defines += "#define " + source.variantDefine + " " + (isPlain ? "0" : std::to_string(v)) + "\n";
      if (!isPlain) label += " (" + source.variantDefine + " " + std::to_string(v) + ")";
    }
    if (plain) {
      defines += "#define " + source.plainDefine + (isPlain ? " 1\n" : " 0\n");
      if (isPlain) label += " (" + source.plainDefine + ")";
    }
    if (!GlShaders::MakeMeshProgram(c.programs[v], label, source.fragment, source.vertex, defines, &error)) {
      // Drawn as Unlit/Color from now on; said once.
      GlobalLog().Error("Shader {} does not compile: {}", source.name, error);
      c.failed = true;
    }
  }
  if (c.failed) {
    // Built one by one, none shared yet.
    for (GlProgram& p : c.programs) {
      if (p.id) glDeleteProgram(p.id);
      p = GlProgram{};
    }
  } else {
    // Locations per program: a variant that does not use a property has -1.
    GLint unit = kUnitFirstProperty;
    for (const ShaderSource::Property& p : source.properties) {
      c.units.push_back(p.kind == ShaderSource::Property::Kind::Texture ? unit++ : -1);
    }
    for (int v = 0; v < programs; ++v) {
      glUseProgram(c.programs[v].id);
      for (size_t i = 0; i < source.properties.size(); ++i) {
        const GLint loc = glGetUniformLocation(c.programs[v].id, source.properties[i].name.c_str());
        c.locations[v].push_back(loc);
        if (loc >= 0 && c.units[i] >= 0) glUniform1i(loc, c.units[i]);
      }
    }
    glUseProgram(0);
    currentProgram_ = 0;
    // Slots 0 and 1 are the variants, 2 the plain form; missing ones stand in
    // for each other.
    if (plain && variants == 1) {
      c.programs[2] = c.programs[1];
      c.locations[2] = c.locations[1];
    }
    if (variants == 1) {
      c.programs[1] = c.programs[0];
      c.locations[1] = c.locations[0];
    }
    if (!plain) {
      c.programs[2] = c.programs[0];
      c.locations[2] = c.locations[0];
    }
  }
  custom_.push_back(std::move(c));
  return &custom_.back();
}

void GlesRenderer::Prepare(const RenderFrame& frame) {
  // Programs are built and meshes uploaded before the frame draws, not in
  // the middle of the first draw that needs them. Programs only for the
  // registered shaders the scene names, as it starts: each holds the
  // driver's compiled forms (0.4 to 1 MB on llvmpipe), and the title's are
  // no use in a run. A shader drawn without being named (a material changed
  // in play) is built when first drawn.
  if (frame.shaders && (frame.shaders != preparedShaders_ || frame.shaders->version() != shadersVersion_ ||
                        (frame.sceneShaders && frame.sceneShadersVersion != sceneShadersVersion_))) {
    preparedShaders_ = frame.shaders;
    shadersVersion_ = frame.shaders->version();
    if (frame.sceneShaders) {
      sceneShadersVersion_ = frame.sceneShadersVersion;
      const std::vector<const ShaderSource*>& named = *frame.sceneShaders;
      std::erase_if(custom_, [&](CustomProgram& c) {
        const bool keep = std::any_of(named.begin(), named.end(), [&](const ShaderSource* s) {
          return s->serial == c.serial || SameText(c, *s);
        });
        if (!keep) DeletePrograms(c);
        return !keep;
      });
      for (const ShaderSource* s : named) Custom(*s);
    } else {
      for (const auto& s : frame.shaders->all()) Custom(*s);
    }
  }
  if (frame.meshes && (frame.meshes != preparedMeshes_ || frame.meshes->version() != meshesVersion_)) {
    preparedMeshes_ = frame.meshes;
    meshesVersion_ = frame.meshes->version();
    for (const auto& m : frame.meshes->all()) cache_->Mesh(m);
  }
}

void GlesRenderer::UseProgram(const GlProgram& p) {
  // A built-in left for its first use is linked into `p` itself, so the
  // caller's uniform locations are its own.
  const GLuint id = p.id ? p.id : shaders_.Ready(p).id;
  if (currentProgram_ == id) return;
  glUseProgram(id);
  currentProgram_ = id;
  ++stats_.programChanges;
}

void GlesRenderer::SetBlend(Blend mode) {
  const int code = static_cast<int>(mode);
  if (blend_ == code) return;
  blend_ = code;
  if (mode == Blend::Off) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  if (mode == Blend::Additive) {
    glBlendFunc(GL_ONE, GL_ONE);
  } else {
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void GlesRenderer::SetDepth(bool test, bool write, bool always) {
  const int code = (test ? 1 : 0) | (write ? 2 : 0) | (always ? 4 : 0);
  if (depth_ == code) return;
  depth_ = code;
  if (test) {
    // Always passing still writes (a disabled test would not).
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(always ? GL_ALWAYS : GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlesRenderer::SetCull(bool back) {
  const int code = back ? 1 : 0;
  if (cull_ == code) return;
  cull_ = code;
  if (back) {
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
  }
}

void GlesRenderer::Render(const RenderFrame& frame) {
  stats_ = Stats{};
  if (!initialised_) return;
  screenCovered_ = false;
  currentProgram_ = 0;
  blend_ = depth_ = -1;
  cull_ = 0;
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Counter-clockwise in the engine's left-handed world (z forward) is
  // clockwise on the screen.
  glFrontFace(GL_CW);
  glDisable(GL_SCISSOR_TEST);

  Prepare(frame);
  if (ui_) ui_->FindCovers(frame);
  hasCover_ = ui_ && ui_->LargestCover(static_cast<float>(screenWidth_), static_cast<float>(screenHeight_), cover_);
  stats_.cameras = static_cast<int>(frame.cameras.size());
  for (const RenderFrame::CameraPass& pass : frame.cameras) DrawCamera(frame, pass);

  if (!screenCovered_) {
    // Nothing drew to the screen: show the fallback target, or black.
    const GlTarget* t = frame.fallback ? cache_->Target(*frame.fallback) : nullptr;
    if (t) {
      Blit(*t, screenFbo_, screenWidth_, screenHeight_);
      stats_.fallbackBlit = true;
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
      glViewport(0, 0, screenWidth_, screenHeight_);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    screenCovered_ = true;
  }

  if (!frame.ui.empty() && ui_) {
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glViewport(0, 0, screenWidth_, screenHeight_);
    SetDepth(false, false);
    SetBlend(Blend::Alpha);
    SetCull(false);
    currentProgram_ = 0;
    stats_.uiElements = ui_->Render(frame, shaders_, *cache_, stream_, screenWidth_, screenHeight_);
    stats_.uiDraws = ui_->draws();
    stats_.drawCalls += stats_.uiDraws;
    currentProgram_ = 0;
  }

  glBindVertexArray(0);
  if (++frame_ % 300 == 0) cache_->Sweep();
  LetCompilerGo();
}

void GlesRenderer::LetCompilerGo() {
  if (GlShaders::Links() != linksSeen_) {
    linksSeen_ = GlShaders::Links();
    lastLinkFrame_ = frame_;
    holdsCompiler_ = true;
    return;
  }
  if (!holdsCompiler_ || frame_ - lastLinkFrame_ < kCompilerIdleFrames) return;
  linksSeen_ = GlShaders::Links();
  holdsCompiler_ = false;
  // A later link takes it again (about 10 ms on Mesa).
  glReleaseShaderCompiler();
#if defined(__GLIBC__)
  // What the compiler held lies among live blocks: without a trim the heap
  // keeps those pages.
  malloc_trim(0);
#endif
}

void GlesRenderer::BindScreen(bool willCoverAll) {
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  glViewport(0, 0, screenWidth_, screenHeight_);
  if (!screenCovered_ && !willCoverAll) {
    // Last frame's picture must not show through a camera that keeps what
    // was drawn before it.
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    depth_ = -1;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  screenCovered_ = true;
}

bool GlesRenderer::LayCover(const RenderFrame& frame, const RenderFrame::CameraPass& pass, const GlTarget& target) {
  if (!hasCover_ || !target.depth) return false;
  const bool shown = std::any_of(frame.blits.begin(), frame.blits.end(), [&](const RenderFrame::Blit& b) {
    return !b.dest && b.source && b.source->get() == pass.target->get();
  });
  if (!shown) return false;
  // The target is stretched over the screen with filtering: a pixel next
  // to the rectangle reads one inside it, so the cover stops a pixel short.
  const float sx = static_cast<float>(target.width) / static_cast<float>(std::max(screenWidth_, 1));
  const float sy = static_cast<float>(target.height) / static_cast<float>(std::max(screenHeight_, 1));
  const int x0 = static_cast<int>(std::ceil(cover_[0] * sx)) + 1, x1 = static_cast<int>(std::floor(cover_[2] * sx)) - 1;
  const int y0 = static_cast<int>(std::ceil(cover_[1] * sy)) + 1, y1 = static_cast<int>(std::floor(cover_[3] * sy)) - 1;
  // A small one saves less than the depth test it makes every draw pay.
  if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) * 20 < target.width * target.height) return false;
  coverScissor_[0] = x0, coverScissor_[1] = y0, coverScissor_[2] = x1 - x0, coverScissor_[3] = y1 - y0;
  return true;
}

void GlesRenderer::DrawCamera(const RenderFrame& frame, const RenderFrame::CameraPass& pass) {
  const GlTarget* target = pass.target ? cache_->Target(*pass.target) : nullptr;
  if (pass.clearColor || pass.hasContent) {
    if (target) {
      glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
      // The viewport is in the target's declared pixels; the GL target may be
      // drawn smaller (the cache's target scale).
      const RenderTexture& declared = **pass.target;
      const float sx = static_cast<float>(target->width) / static_cast<float>(std::max(declared.width(), 1));
      const float sy = static_cast<float>(target->height) / static_cast<float>(std::max(declared.height(), 1));
      auto px = [](int v, float scale) { return static_cast<GLint>(std::lround(static_cast<float>(v) * scale)); };
      glViewport(px(pass.viewportX, sx), px(pass.viewportY, sy), px(pass.viewportWidth, sx),
                 px(pass.viewportHeight, sy));
      passHalfPixels_ = Vec2(px(pass.viewportWidth, sx), px(pass.viewportHeight, sy)) * 0.5f;
    } else {
      BindScreen(pass.clearColor);
      passHalfPixels_ = Vec2(screenWidth_, screenHeight_) * 0.5f;
    }
    GLbitfield bits = pass.clearDepth ? GL_DEPTH_BUFFER_BIT : 0;
    if (pass.clearColor) {
      glClearColor(pass.background.x, pass.background.y, pass.background.z, 1.0f);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    glDepthMask(GL_TRUE);
    depth_ = -1;
    passCovered_ = pass.hasContent && target && LayCover(frame, pass, *target);
    // A covered pass tests every draw against the depth, its backdrop's too:
    // the depth starts cleared.
    if (passCovered_) bits |= GL_DEPTH_BUFFER_BIT;
    if (bits) glClear(bits);
    if (passCovered_) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(coverScissor_[0], coverScissor_[1], coverScissor_[2], coverScissor_[3]);
      glClearDepthf(0);
      glClear(GL_DEPTH_BUFFER_BIT);
      glClearDepthf(1);
      glDisable(GL_SCISSOR_TEST);
    }
  }

  if (pass.hasContent) {
    OrderDraws(frame, pass);
    for (const uint32_t i : drawOrder_) DrawItem(frame.draws[i], pass);
    DrawLines(frame, pass);
    DrawParticles(frame, pass);
  }
  passCovered_ = false;

  for (uint32_t i = pass.blits.first; i < pass.blits.end(); ++i) {
    const RenderFrame::Blit& b = frame.blits[i];
    const GlTarget* s = cache_->Target(*b.source);
    if (!s) continue;
    if (b.dest) {
      const GlTarget* d = cache_->Target(*b.dest);
      if (d) Blit(*s, d->fbo, d->width, d->height);
    } else {
      screenCovered_ = true;
      Blit(*s, screenFbo_, screenWidth_, screenHeight_);
    }
  }
}

void GlesRenderer::BindProperties(const CustomProgram& program, int variant, const ShaderSource& source,
                                  const Material* m) {
  using Kind = ShaderSource::Property::Kind;
  const std::vector<GLint>& locations = program.locations[variant];
  for (size_t i = 0; i < source.properties.size(); ++i) {
    const GLint loc = locations[i];
    if (loc < 0) continue;
    const ShaderSource::Property& p = source.properties[i];
    const bool has = m && m->HasProperty(p.id);
    switch (p.kind) {
      case Kind::Color:
        Uniform(loc, has ? Clamped(m->GetColor(p.id)) : Clamped(p.defaultValue));
        break;
      case Kind::Vector:
        Uniform(loc, has ? m->GetVector(p.id) : p.defaultValue);
        break;
      case Kind::Float:
        glUniform1f(loc, has ? m->GetFloat(p.id) : p.defaultValue.x);
        break;
      case Kind::Texture: {
        glActiveTexture(GL_TEXTURE0 + program.units[i]);
        const GLuint t = has ? cache_->Texture(m->GetTexture(p.id)) : 0;
        glBindTexture(GL_TEXTURE_2D, t ? t : cache_->white());
        break;
      }
    }
  }
}

const GlProgram& GlesRenderer::ProgramOf(const RenderFrame::Draw& d, const CustomProgram** customOut) {
  const Material* m = d.material;
  const CustomProgram* custom = d.shader ? Custom(*d.shader) : nullptr;
  if (custom && custom->failed) custom = nullptr;
  *customOut = custom;
  if (custom) return custom->programs[d.variant == 1 || d.variant == 2 ? d.variant : 0];
  if (d.shader) return shaders_.unlitColor;
  switch (d.builtin) {
    case shaders::Builtin::UnlitTexture: return shaders_.unlitTexture;
    case shaders::Builtin::AdditiveTint:
      return m && m->mainTexture() ? shaders_.additiveTint : shaders_.additiveTintPlain;
    // A mesh with a particle material draws its texture additively.
    case shaders::Builtin::ParticlesAdditive: return shaders_.unlitTexture;
    default: return shaders_.unlitColor;
  }
}

void GlesRenderer::OrderDraws(const RenderFrame& frame, const RenderFrame::CameraPass& pass) {
  drawOrder_.clear();
  // Light added to an 8-bit target comes out the same in any order, and a
  // draw that writes no depth leaves the others' tests as they were: such a
  // stretch is drawn grouped, for fewer program and texture changes.
  auto free = [&](uint32_t i) { return frame.draws[i].blend == Blend::Additive && !frame.draws[i].depthWrite; };
  for (uint32_t s = pass.draws.first; s < pass.draws.end();) {
    if (!free(s)) {
      drawOrder_.push_back(s++);
      continue;
    }
    uint32_t end = s + 1;
    while (end < pass.draws.end() && free(end)) ++end;
    drawKeys_.clear();
    for (uint32_t k = s; k < end; ++k) {
      const RenderFrame::Draw& d = frame.draws[k];
      const CustomProgram* custom = nullptr;
      const uint64_t program = ProgramOf(d, &custom).id;
      const uint64_t texture = d.material ? cache_->Texture(d.material->mainTexture()) : 0;
      drawKeys_.push_back(program << 32 | texture);
    }
    AppendGrouped(s, end, [&](uint32_t i) { return drawKeys_[i - s]; }, drawOrder_);
    s = end;
  }
}

void GlesRenderer::DrawItem(const RenderFrame::Draw& d, const RenderFrame::CameraPass& pass) {
  const Vec3& camPos = pass.position;
  const GlMesh* mesh = cache_->Mesh(*d.mesh);
  if (!mesh || mesh->indexCount == 0) return;
  const Material* m = d.material;
  const CustomProgram* custom = nullptr;
  const GlProgram* p = &ProgramOf(d, &custom);
  const int variant = d.variant == 1 || d.variant == 2 ? d.variant : 0;
  UseProgram(*p);
  if (p == &shaders_.unlitTexture && unlitAsParticles_) {
    glUniform4f(p->uParams, 0, 0, 0, 0);
    unlitAsParticles_ = false;
  }

  const Mat4 mvp = pass.viewProjection * d.model;
  glUniformMatrix4fv(p->uMvp, 1, GL_FALSE, &mvp[0][0]);
  if (p->uModel >= 0) glUniformMatrix4fv(p->uModel, 1, GL_FALSE, &d.model[0][0]);
  if (p->uCamPos >= 0) glUniform3f(p->uCamPos, camPos.x, camPos.y, camPos.z);
  Uniform(p->uBackground, pass.background);
  if (p->uHalfViewport >= 0) glUniform2f(p->uHalfViewport, passHalfPixels_.x, passHalfPixels_.y);
  const Vec2 scale = m ? m->mainTextureScale() : Vec2(1, 1);
  const Vec2 offset = m ? m->mainTextureOffset() : Vec2(0, 0);
  Uniform(p->uMainSt, {scale.x, scale.y, offset.x, offset.y});
  Uniform(p->uColor, d.color);
  if (custom) {
    BindProperties(*custom, variant, *d.shader, m);
  } else if (!d.shader && d.builtin == shaders::Builtin::AdditiveTint && m) {
    Uniform(p->uColor2, ColorOr(*m, kTintColor, Color{0.5f, 0.5f, 0.5f, 0.5f}));
  }
  glActiveTexture(GL_TEXTURE0 + kUnitMain);
  const GLuint main = m ? cache_->Texture(m->mainTexture()) : 0;
  glBindTexture(GL_TEXTURE_2D, main ? main : cache_->white());

  SetBlend(d.blend);
  SetDepth(true, d.depthWrite, d.depthAlways && !passCovered_);
  SetCull(d.cullBackFaces);
  glBindVertexArray(mesh->vao);
  glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
}

void GlesRenderer::DrawLines(const RenderFrame& frame, const RenderFrame::CameraPass& pass) {
  vertices_.clear();
  indices_.clear();
  const Vec3 camPos = pass.position;
  const Vec3 camUp = pass.up;
  for (uint32_t i = pass.lines.first; i < pass.lines.end(); ++i) {
    const RenderFrame::Line& l = frame.lines[i];
    const Vec3 a = l.a, b = l.b;
    // Each end turns its width towards the camera. A strip is the soft
    // dot's middle row across, as a trail is: it draws with the particles'
    // program, one link (about 0.6 MB on llvmpipe) fewer.
    const Vec3 along = b - a;
    auto side = [&](const Vec3& p, float width) {
      Vec3 s = glm::cross(along, p - camPos);
      float len = glm::length(s);
      s = len > 1e-6f ? s / len : camUp;
      return s * (width * (0.5f * kLineWidthAsDot));
    };
    const Vec3 sa = side(a, l.widthA), sb = side(b, l.widthB);
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    auto put = [&](const Vec3& p, float v, const Vec4& c) {
      vertices_.push_back(GlVertex{p.x, p.y, p.z, 0, 0, 0, 0.5f, v, c.x, c.y, c.z, c.w});
    };
    put(a - sa, 0, l.colorA);
    put(a + sa, 1, l.colorA);
    put(b - sb, 0, l.colorB);
    put(b + sb, 1, l.colorB);
    indices_.insert(indices_.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
    ++stats_.lines;
  }
  if (indices_.empty()) return;
  UseProgram(shaders_.particlesDot);
  glUniformMatrix4fv(shaders_.particlesDot.uMvp, 1, GL_FALSE, &pass.viewProjection[0][0]);
  SetBlend(Blend::Additive);
  SetDepth(true, false);
  SetCull(false);
  stream_.Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
}

void GlesRenderer::DrawParticles(const RenderFrame& frame, const RenderFrame::CameraPass& pass) {
  vertices_.clear();
  indices_.clear();
  particleBatches_.clear();
  const Vec3 right = pass.right, up = pass.up;
  const Vec3 forward = pass.forward;
  const Vec3 camPos = pass.position;
  const GLuint dot = cache_->Texture(particleDot_);

  // Starts (or continues) the run of the stream drawn with this texture and
  // kind of blending.
  auto useTexture = [&](GLuint texture, bool additive) {
    if (!particleBatches_.empty() && particleBatches_.back().firstIndex == indices_.size()) particleBatches_.pop_back();
    if (!particleBatches_.empty() && particleBatches_.back().texture == texture &&
        particleBatches_.back().additive == additive) {
      return;
    }
    particleBatches_.push_back({texture, additive, indices_.size()});
  };
  // The fragment program writes alpha times this: 0 adds the light (with
  // premultiplied blending, alpha 0 is additive), 1 blends ordinarily. So
  // both kinds share one program; a run of additive systems alone is drawn
  // with plain adding, which llvmpipe blends for less.
  auto put = [&](const Vec3& q, float u, float v, const Vec4& c, float keep) {
    vertices_.push_back(GlVertex{q.x, q.y, q.z, keep, 0, 0, u, v, c.x, c.y, c.z, c.w});
  };
  auto quad = [&](uint32_t base) {
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };

  // Light added to an 8-bit target comes out the same in any order (each
  // draw adds whole levels, and depth is only tested), so within a stretch
  // of additive systems those with one texture are drawn together: fewer
  // draws and texture changes.
  auto textureOf = [&](const RenderFrame::Particles& ps) {
    const GLuint own = ps.material ? cache_->Texture(ps.material->mainTexture()) : 0;
    return own ? own : dot;
  };
  particleOrder_.clear();
  for (uint32_t s = pass.particles.first; s < pass.particles.end();) {
    uint32_t end = s + 1;
    if (frame.particleSystems[s].keep == 0) {
      while (end < pass.particles.end() && frame.particleSystems[end].keep == 0) ++end;
    }
    AppendGrouped(s, end, [&](uint32_t i) { return textureOf(frame.particleSystems[i]); }, particleOrder_);
    s = end;
  }

  for (const uint32_t s : particleOrder_) {
    const RenderFrame::Particles& ps = frame.particleSystems[s];
    const Particle* particles = frame.particles.data() + ps.particles.first;
    const int n = static_cast<int>(ps.particles.count);
    const Material* m = ps.material;
    const GLuint own = m ? cache_->Texture(m->mainTexture()) : 0;
    const GLuint texture = own ? own : dot;
    const float keep = ps.keep;
    const Vec4 tint = ps.tint;
    // The material's offset and scale apply to its own texture only.
    const Vec2 uvScale = own ? m->mainTextureScale() : Vec2(1, 1);
    const Vec2 uvOffset = own ? m->mainTextureOffset() : Vec2(0, 0);

    if (ps.trails) {
      // Ribbons across the soft dot's middle row: bright core, soft edges,
      // fading out towards where the particle was a trail lifetime ago.
      useTexture(dot, keep == 0);
      const float reach = ps.trailLifetime;
      for (int i = 0; i < n; ++i) {
        const Particle& p = particles[i];
        const Vec4 c = Clamped(p.color) * tint;
        const float w = p.size * ps.trailWidthScale * 0.5f;
        if (c.w <= 0 || !(w > 0)) continue;
        const RenderFrame::Range range = frame.trails[ps.trailRanges.first + static_cast<uint32_t>(i)];
        const int k = static_cast<int>(range.count);
        if (k < 2) continue;
        const TrailPoint* trail = frame.trailPoints.data() + range.first;
        const uint32_t base = static_cast<uint32_t>(vertices_.size());
        Vec3 side = up * w;
        for (int j = 0; j < k; ++j) {
          const TrailPoint& t = trail[j];
          const Vec3 along = trail[std::max(j - 1, 0)].position - trail[std::min(j + 1, k - 1)].position;
          const Vec3 sd = glm::cross(along, t.position - camPos);
          const float len = glm::length(sd);
          if (len > 1e-9f) side = sd * (w / len);  // else keep the neighbour's
          Vec4 ct = c;
          ct.w *= 1.0f - std::clamp(t.behind / reach, 0.0f, 1.0f);
          put(t.position - side, 0, 0.5f, ct, keep);
          put(t.position + side, 1, 0.5f, ct, keep);
          if (j > 0) {
            const uint32_t a = base + static_cast<uint32_t>(j - 1) * 2;
            indices_.insert(indices_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
          }
        }
        ++stats_.trails;
      }
    }

    useTexture(texture, keep == 0);
    for (int i = 0; i < n; ++i) {
      const Particle& p = particles[i];
      const Vec4 c = Clamped(p.color) * tint;
      const float seen = own ? 1.0f : SeenRadius(c.w * std::max({c.x, c.y, c.z, keep}));
      if (c.w <= 0 || !(p.size > 0) || !(seen > 0)) continue;
      const float h = p.size * 0.5f;
      // Corners: head left, head right and tail right, tail left (u across,
      // v along, 1 at the head); a billboard's head is its top.
      Vec3 head = p.position + up * h, tail = p.position - up * h, across = right * h;
      if (ps.stretched) {
        // The streak reaches back to where the particle was lengthScale
        // seconds ago, capped at both ends by half the size. Its width lies
        // across the motion as the camera sees it, so it never turns edge-on.
        const Vec3 v = p.velocity * ps.moveScale;
        Vec3 toP = p.position - camPos;
        const float dist = glm::length(toP);
        toP = dist > 1e-6f ? toP / dist : forward;
        const Vec3 seen = v - toP * glm::dot(v, toP);
        const float seenSpeed = glm::length(seen);
        if (seenSpeed > 1e-5f) {
          const Vec3 dir = seen / seenSpeed;
          head = p.position + dir * h;
          tail = p.position - v * ps.lengthScale - dir * h;
          across = glm::cross(dir, toP) * h;
        }
      }
      const uint32_t base = static_cast<uint32_t>(vertices_.size());
      if (!own && LargeOnScreen(pass, p.position, glm::length(across), 0.5f * glm::length(head - tail))) {
        // The soft dot is round: a large one is drawn as the octagon around
        // the circle it shows, a sixth or more fewer pixels than the square.
        const Vec3 centre = (head + tail) * 0.5f, along = (head - tail) * 0.5f;
        for (const Vec2& o : kOctagon) {
          const Vec2 k = o * seen;
          put(centre + across * k.x + along * k.y, 0.5f + 0.5f * k.x, 0.5f + 0.5f * k.y, c, keep);
        }
        for (uint32_t k = 1; k < 7; ++k) indices_.insert(indices_.end(), {base, base + k, base + k + 1});
      } else {
        put(head - across, uvOffset.x, uvOffset.y + uvScale.y, c, keep);
        put(head + across, uvOffset.x + uvScale.x, uvOffset.y + uvScale.y, c, keep);
        put(tail + across, uvOffset.x + uvScale.x, uvOffset.y, c, keep);
        put(tail - across, uvOffset.x, uvOffset.y, c, keep);
        quad(base);
      }
      ++stats_.particles;
    }
  }
  if (indices_.empty()) return;
  SetDepth(true, false);
  SetCull(false);
  stream_.Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
  glActiveTexture(GL_TEXTURE0 + kUnitMain);
  bool placed[2] = {false, false};  // each program's uniforms set for this camera
  for (size_t b = 0; b < particleBatches_.size(); ++b) {
    const size_t first = particleBatches_[b].firstIndex;
    const size_t last = b + 1 < particleBatches_.size() ? particleBatches_[b + 1].firstIndex : indices_.size();
    if (last <= first) continue;
    // The soft dot is worked out in the shader rather than fetched.
    const GLuint texture = particleBatches_[b].texture;
    // Alpha 0 under premultiplied blending adds, so this is the same picture.
    SetBlend(particleBatches_[b].additive ? Blend::Additive : Blend::Alpha);
    const int which = texture == dot ? 1 : 0;
    const GlProgram& p = which ? shaders_.particlesDot : shaders_.unlitTexture;
    UseProgram(p);
    if (!placed[which]) {
      glUniformMatrix4fv(p.uMvp, 1, GL_FALSE, &pass.viewProjection[0][0]);
      if (!which) {
        // The unlit program in its particle form; every mesh draw sets its
        // own colour and texture placement, and the mesh form on its first
        // draw after this.
        glUniform4f(p.uColor, 1, 1, 1, 1);
        glUniform4f(p.uMainSt, 1, 1, 0, 0);
        glUniform4f(p.uParams, 1, 0, 0, 0);
        unlitAsParticles_ = true;
      }
      placed[which] = true;
    }
    if (texture != dot) glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(last - first), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(uint32_t)));
    ++stats_.drawCalls;
  }
}

void GlesRenderer::Blit(const GlTarget& source, GLuint destFbo, int width, int height) {
  ++stats_.blits;
  ++stats_.drawCalls;
  if (framebufferBlit_ && source.width == width && source.height == height) {
    // The driver's own copy: at 1:1 a plain memory copy.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destFbo);
    glBlitFramebuffer(0, 0, source.width, source.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, destFbo);
    if (!checkedBlit_) {
      checkedBlit_ = true;
      if (glGetError() == GL_NO_ERROR) return;
      // Some framebuffers (multisampled ones) refuse it: draw the copy.
      GlobalLog().Info("Framebuffer blits are refused here; copying with a textured pass");
      framebufferBlit_ = false;
    } else {
      return;
    }
  }
  // Scaled: one textured pass over the destination, which on a software
  // rasteriser costs less than the driver's scaled blit.
  glBindFramebuffer(GL_FRAMEBUFFER, destFbo);
  glViewport(0, 0, width, height);
  SetBlend(Blend::Off);
  SetDepth(false, false);
  SetCull(false);
  UseProgram(shaders_.blit);
  glActiveTexture(GL_TEXTURE0 + kUnitMain);
  glBindTexture(GL_TEXTURE_2D, source.color);
  // Filtered as the target asks (nearest unless it is bilinear).
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace nt::platform
