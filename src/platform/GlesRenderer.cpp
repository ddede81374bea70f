#include "platform/GlesRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/MeshFilter.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Shaders.h"
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "platform/UiRenderer.h"

namespace nt::platform {

namespace {

const int kSecondaryColor = PropertyId("_SecondaryColor");
const int kSeparationPattern = PropertyId("_SeparationPattern");
const int kSeparationPosition = PropertyId("_SeparationPosition");
const int kThreshold = PropertyId("_Threshold");
const int kDissolveTex = PropertyId("_DissolveTex");
const int kTintColor = PropertyId("_TintColor");

// The stage surfaces fade into the dark between these distances from the
// camera: the far tunnel melts away instead of ending in a visible rim.
constexpr float kStageFadeStart = 18;
constexpr float kStageFadeEnd = 50;

constexpr int kBlendOff = 0, kBlendAlpha = 1, kBlendAdd = 2;

float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Colour components above 1 count as 1 (some lasers and labels hold 255).
Vec4 Clamped(const Color& c) { return {Unit(c.r), Unit(c.g), Unit(c.b), Unit(c.a)}; }

Vec4 ColorOr(const Material& m, int id, const Color& fallback) {
  return Clamped(m.HasProperty(id) ? m.GetColor(id) : fallback);
}

void Uniform(GLint loc, const Vec4& v) {
  if (loc >= 0) glUniform4f(loc, v.x, v.y, v.z, v.w);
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
  particleDot_ = MakeDot();
  ui_ = std::make_unique<UiRenderer>();
  ui_->Init();
  cameras_.reserve(8);
  meshRenderers_.reserve(256);
  lineRenderers_.reserve(64);
  particleSystems_.reserve(32);
  particleBatches_.reserve(64);
  items_.reserve(256);
  vertices_.reserve(4096);
  indices_.reserve(6144);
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
  shaders_.Release();
  initialised_ = false;
}

GlesRenderer::ShaderKind GlesRenderer::Classify(const Material* m) {
  if (!m) return ShaderKind::UnlitColor;
  const std::string& s = m->shader;
  if (s == shaders::kStage) return ShaderKind::Stage;
  if (s == shaders::kTitleBackground) return ShaderKind::TitleBackground;
  if (s == shaders::kUnlitTexture) return ShaderKind::UnlitTexture;
  if (s == shaders::kAdditiveTint) return ShaderKind::AdditiveTint;
  if (s == shaders::kParticlesAdditive) return ShaderKind::Particles;
  if (s == shaders::kLineAdditive) return ShaderKind::Line;
  return ShaderKind::UnlitColor;
}

const GlProgram& GlesRenderer::ProgramFor(ShaderKind kind, const Material* m) const {
  // The stage shaders come as a sweep and a dissolve program.
  const bool dissolve = m && m->GetFloat(kSeparationPattern) >= 0.5f;
  switch (kind) {
    case ShaderKind::UnlitTexture: return shaders_.unlitTexture;
    case ShaderKind::Stage: return dissolve ? shaders_.stageDissolve : shaders_.stageSweep;
    case ShaderKind::TitleBackground: return dissolve ? shaders_.titleDissolve : shaders_.titleSweep;
    case ShaderKind::AdditiveTint: return shaders_.additiveTint;
    // A mesh with a particle material draws its texture additively.
    case ShaderKind::Particles: return shaders_.unlitTexture;
    default: return shaders_.unlitColor;
  }
}

void GlesRenderer::UseProgram(const GlProgram& p) {
  if (currentProgram_ == p.id) return;
  glUseProgram(p.id);
  currentProgram_ = p.id;
}

void GlesRenderer::SetBlend(int mode) {
  if (blend_ == mode) return;
  blend_ = mode;
  if (mode == kBlendOff) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  if (mode == kBlendAdd) {
    glBlendFunc(GL_ONE, GL_ONE);
  } else {
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void GlesRenderer::SetDepth(bool test, bool write) {
  const int code = (test ? 1 : 0) | (write ? 2 : 0);
  if (depth_ == code) return;
  depth_ = code;
  if (test) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlesRenderer::Render(Engine& engine, GLuint screenFbo, int screenWidth, int screenHeight) {
  stats_ = Stats{};
  screenFbo_ = screenFbo;
  screenWidth_ = std::max(screenWidth, 1);
  screenHeight_ = std::max(screenHeight, 1);
  screenCovered_ = false;
  currentProgram_ = 0;
  blend_ = depth_ = -1;
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);

  Scene* scene = engine.scene();
  if (scene) {
    Gather(*scene);
    for (Camera* c : cameras_) DrawCamera(*c);
  }

  if (!screenCovered_) {
    // Nothing drew to the screen: show the last camera's target, or black.
    std::shared_ptr<RenderTexture> last;
    for (auto it = cameras_.rbegin(); it != cameras_.rend() && !last; ++it) last = (*it)->targetTexture;
    const GlTarget* t = last ? cache_->Target(last) : nullptr;
    if (t) {
      Blit(*t, last->filterMode != FilterMode::Point, screenFbo_, screenWidth_, screenHeight_);
      stats_.fallbackBlit = true;
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
      glViewport(0, 0, screenWidth_, screenHeight_);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    screenCovered_ = true;
  }

  if (scene && ui_) {
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glViewport(0, 0, screenWidth_, screenHeight_);
    SetDepth(false, false);
    SetBlend(kBlendAlpha);
    currentProgram_ = 0;
    stats_.uiElements = ui_->Render(*scene, shaders_, *cache_, stream_, screenWidth_, screenHeight_);
    currentProgram_ = 0;
  }

  glBindVertexArray(0);
  if (++frame_ % 300 == 0) cache_->Sweep();
}

void GlesRenderer::Gather(Scene& scene) {
  cameras_.clear();
  meshRenderers_.clear();
  lineRenderers_.clear();
  particleSystems_.clear();
  items_.clear();

  scene.FindComponents<Camera>(cameras_);
  std::erase_if(cameras_, [](Camera* c) { return !c->enabled(); });
  // Lower depth first; equal depths keep creation order. An insertion sort:
  // a few cameras, and std::stable_sort would allocate.
  for (size_t i = 1; i < cameras_.size(); ++i) {
    for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) std::swap(cameras_[j], cameras_[j - 1]);
  }
  stats_.cameras = static_cast<int>(cameras_.size());

  scene.FindComponents<MeshRenderer>(meshRenderers_);
  scene.FindComponents<LineRenderer>(lineRenderers_);
  scene.FindComponents<ParticleSystem>(particleSystems_);

  int order = 0;
  for (MeshRenderer* r : meshRenderers_) {
    if (!r->enabled()) continue;
    const MeshFilter* f = r->gameObject().GetComponent<MeshFilter>();
    if (!f || !f->mesh || f->mesh->indices.empty()) continue;
    const Material* m = r->sharedMaterial().get();
    Item it;
    it.renderer = r;
    it.material = m;
    it.mesh = &f->mesh;
    it.model = r->transform().localToWorldMatrix();
    const int layer = r->gameObject().layer();
    it.layerBit = layer >= 0 && layer < 32 ? (1u << layer) : 0u;
    it.additive = m && m->additive ? 1 : 0;
    it.queue = m ? m->renderQueue : 2000;
    it.order = order++;
    it.kind = Classify(m);
    items_.push_back(it);
  }
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.additive != b.additive) return a.additive < b.additive;
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.order < b.order;
  });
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

void GlesRenderer::DrawCamera(Camera& camera) {
  const GlTarget* target = camera.targetTexture ? cache_->Target(camera.targetTexture) : nullptr;
  const uint32_t mask = camera.cullingMask;
  bool anything = false;
  if (mask) {
    for (const Item& it : items_) anything |= (it.layerBit & mask) != 0;
    for (const LineRenderer* l : lineRenderers_) {
      const int layer = l->gameObject().layer();
      anything |= l->enabled() && layer >= 0 && layer < 32 && ((1u << layer) & mask);
    }
    for (const ParticleSystem* p : particleSystems_) {
      const int layer = p->gameObject().layer();
      anything |= p->enabled() && p->particleCount() > 0 && layer >= 0 && layer < 32 && ((1u << layer) & mask);
    }
  }

  if (camera.clearColor || anything) {
    if (target) {
      glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
      glViewport(0, 0, target->width, target->height);
    } else {
      BindScreen(camera.clearColor);
    }
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (camera.clearColor) {
      const Vec4 bg = Clamped(camera.backgroundColor);
      glClearColor(bg.x, bg.y, bg.z, 1.0f);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    glDepthMask(GL_TRUE);
    depth_ = -1;
    glClear(bits);
  }

  if (anything) {
    // Stage surfaces fade into the camera's background, as a grey.
    const Vec4 bg = Clamped(camera.backgroundColor);
    fogGrey_ = std::max(bg.x, std::max(bg.y, bg.z));
    const Mat4 viewProj = camera.projectionMatrix() * camera.viewMatrix();
    const Vec3 camPos = camera.transform().position();
    for (const Item& it : items_) {
      if (it.layerBit & mask) DrawItem(it, viewProj, camPos);
    }
    DrawLines(camera, viewProj, mask);
    DrawParticles(camera, viewProj, mask);
  }

  for (const auto& buffer : camera.commandBuffers()) {
    if (!buffer) continue;
    for (const CommandBuffer::Blit& b : buffer->blits()) {
      const std::shared_ptr<RenderTexture>& src = b.source ? b.source : camera.targetTexture;
      const std::shared_ptr<RenderTexture>& dst = b.dest ? b.dest : camera.targetTexture;
      if (!src || src == dst) continue;
      const GlTarget* s = cache_->Target(src);
      if (!s) continue;
      const bool bilinear = src->filterMode != FilterMode::Point;
      if (dst) {
        const GlTarget* d = cache_->Target(dst);
        if (d) Blit(*s, bilinear, d->fbo, d->width, d->height);
      } else {
        screenCovered_ = true;
        Blit(*s, bilinear, screenFbo_, screenWidth_, screenHeight_);
      }
    }
  }
}

void GlesRenderer::DrawItem(const Item& item, const Mat4& viewProj, const Vec3& camPos) {
  const GlMesh* mesh = cache_->Mesh(*item.mesh);
  if (!mesh || mesh->indexCount == 0) return;
  const Material* m = item.material;
  const GlProgram& p = ProgramFor(item.kind, m);
  UseProgram(p);

  const Mat4 mvp = viewProj * item.model;
  glUniformMatrix4fv(p.uMvp, 1, GL_FALSE, &mvp[0][0]);
  if (p.uModel >= 0) glUniformMatrix4fv(p.uModel, 1, GL_FALSE, &item.model[0][0]);
  if (p.uCamPos >= 0) glUniform3f(p.uCamPos, camPos.x, camPos.y, camPos.z);
  const Vec2 scale = m ? m->mainTextureScale() : Vec2(1, 1);
  const Vec2 offset = m ? m->mainTextureOffset() : Vec2(0, 0);
  Uniform(p.uMainSt, {scale.x, scale.y, offset.x, offset.y});

  static const Color kWhite{1, 1, 1, 1};
  const Vec4 color = m ? ColorOr(*m, Material::kColor, kWhite) : Vec4(1);
  Uniform(p.uColor, color);

  bool opaque = false;
  switch (item.kind) {
    case ShaderKind::Stage:
    case ShaderKind::TitleBackground: {
      Uniform(p.uColor2, ColorOr(*m, kSecondaryColor, m->GetColor(Material::kColor)));
      Uniform(p.uParams, {0, m->GetFloat(kSeparationPosition), m->GetFloat(kThreshold), 0});
      Uniform(p.uFade, {kStageFadeStart, kStageFadeEnd, fogGrey_, 0});
      glActiveTexture(GL_TEXTURE0 + kUnitDissolve);
      const GLuint dissolve = cache_->Texture(m->GetTexture(kDissolveTex));
      glBindTexture(GL_TEXTURE_2D, dissolve ? dissolve : cache_->white());
      opaque = !m->additive;
      break;
    }
    case ShaderKind::AdditiveTint:
      Uniform(p.uColor2, ColorOr(*m, kTintColor, Color{0.5f, 0.5f, 0.5f, 0.5f}));
      break;
    default:
      opaque = !item.additive && color.w >= 1.0f && item.kind == ShaderKind::UnlitColor && item.queue < 3000;
      break;
  }
  glActiveTexture(GL_TEXTURE0 + kUnitMain);
  const GLuint main = m ? cache_->Texture(m->mainTexture()) : 0;
  glBindTexture(GL_TEXTURE_2D, main ? main : cache_->white());

  // Additive: light adds up, tested against depth but never hiding anything.
  const bool additive = item.additive || item.kind == ShaderKind::AdditiveTint || item.kind == ShaderKind::Particles;
  if (additive) {
    SetBlend(kBlendAdd);
    SetDepth(true, false);
  } else {
    SetBlend(opaque ? kBlendOff : kBlendAlpha);
    SetDepth(true, item.queue < 3000);
  }
  glBindVertexArray(mesh->vao);
  glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
}

void GlesRenderer::DrawLines(const Camera& camera, const Mat4& viewProj, uint32_t mask) {
  vertices_.clear();
  indices_.clear();
  const Vec3 camPos = camera.transform().position();
  const Vec3 camUp = camera.transform().up();
  for (const LineRenderer* l : lineRenderers_) {
    const int layer = l->gameObject().layer();
    if (!l->enabled() || layer < 0 || layer >= 32 || !((1u << layer) & mask)) continue;
    Vec3 a = l->GetPosition(0), b = l->GetPosition(1);
    if (!l->useWorldSpace) {
      const Mat4 m = l->transform().localToWorldMatrix();
      a = Vec3(m * Vec4(a, 1));
      b = Vec3(m * Vec4(b, 1));
    }
    Vec4 ca = Clamped(l->startColor), cb = Clamped(l->endColor);
    if (const Material* mat = l->sharedMaterial().get(); mat && mat->HasProperty(Material::kColor)) {
      const Vec4 tint = Clamped(mat->color());
      ca *= tint;
      cb *= tint;
    }
    // Each end turns its width towards the camera.
    const Vec3 along = b - a;
    auto side = [&](const Vec3& p, float width) {
      Vec3 s = glm::cross(along, p - camPos);
      float len = glm::length(s);
      s = len > 1e-6f ? s / len : camUp;
      return s * (width * 0.5f);
    };
    const Vec3 sa = side(a, l->startWidth), sb = side(b, l->endWidth);
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    auto put = [&](const Vec3& p, float v, const Vec4& c) {
      vertices_.push_back(GlVertex{p.x, p.y, p.z, 0, 0, 0, 0, v, c.x, c.y, c.z, c.w});
    };
    put(a - sa, 0, ca);
    put(a + sa, 1, ca);
    put(b - sb, 0, cb);
    put(b + sb, 1, cb);
    indices_.insert(indices_.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
    ++stats_.lines;
  }
  if (indices_.empty()) return;
  UseProgram(shaders_.line);
  glUniformMatrix4fv(shaders_.line.uMvp, 1, GL_FALSE, &viewProj[0][0]);
  SetBlend(kBlendAdd);
  SetDepth(true, false);
  stream_.Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
}

void GlesRenderer::DrawParticles(const Camera& camera, const Mat4& viewProj, uint32_t mask) {
  vertices_.clear();
  indices_.clear();
  particleBatches_.clear();
  const Vec3 right = camera.transform().right(), up = camera.transform().up();
  const Vec3 forward = camera.transform().forward();
  const Vec3 camPos = camera.transform().position();
  const GLuint dot = cache_->Texture(particleDot_);

  // Starts (or continues) the run of the stream drawn with this texture.
  auto useTexture = [&](GLuint texture) {
    if (!particleBatches_.empty() && particleBatches_.back().firstIndex == indices_.size()) particleBatches_.pop_back();
    if (!particleBatches_.empty() && particleBatches_.back().texture == texture) return;
    particleBatches_.push_back({texture, indices_.size()});
  };
  // The fragment program writes alpha times this: 0 adds the light (with
  // premultiplied blending, alpha 0 is additive), 1 blends ordinarily. So
  // additive and alpha-blended systems share one blend state and one draw.
  auto put = [&](const Vec3& q, float u, float v, const Vec4& c, float keep) {
    vertices_.push_back(GlVertex{q.x, q.y, q.z, keep, 0, 0, u, v, c.x, c.y, c.z, c.w});
  };
  auto quad = [&](uint32_t base) {
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };
  std::array<TrailPoint, ParticleSystem::kMaxTrailPoints + 2> trail;

  for (const ParticleSystem* ps : particleSystems_) {
    const int layer = ps->gameObject().layer();
    if (!ps->enabled() || ps->particleCount() == 0 || layer < 0 || layer >= 32 || !((1u << layer) & mask)) continue;
    const size_t count = static_cast<size_t>(ps->particleCount());
    if (particleScratch_.size() < count) particleScratch_.resize(count);
    const int n = ps->GetParticles(std::span<Particle>(particleScratch_.data(), count));

    const Material* m = ps->renderer.material.get();
    const GLuint own = m ? cache_->Texture(m->mainTexture()) : 0;
    const GLuint texture = own ? own : dot;
    const float keep = m && !m->additive ? 1.0f : 0.0f;
    const Vec4 tint = m && m->HasProperty(Material::kColor) ? Clamped(m->color()) : Vec4(1);
    // The material's offset and scale apply to its own texture only.
    const Vec2 uvScale = own ? m->mainTextureScale() : Vec2(1, 1);
    const Vec2 uvOffset = own ? m->mainTextureOffset() : Vec2(0, 0);
    const bool stretched = ps->renderer.renderMode == ParticleRenderMode::Stretched;
    const float lengthScale = std::isfinite(ps->renderer.lengthScale) ? std::max(ps->renderer.lengthScale, 0.0f) : 0.0f;
    const float moveScale = ps->velocityOverLifetime.enabled ? ps->velocityOverLifetime.speedModifier : 1.0f;

    if (ps->trails.enabled) {
      // Ribbons across the soft dot's middle row: bright core, soft edges,
      // fading out towards where the particle was a trail lifetime ago.
      useTexture(dot);
      const float reach = ps->trails.lifetime;
      const float widthScale = std::isfinite(ps->trails.widthScale) ? std::max(ps->trails.widthScale, 0.0f) : 0.0f;
      for (int i = 0; i < n; ++i) {
        const Particle& p = particleScratch_[static_cast<size_t>(i)];
        const Vec4 c = Clamped(p.color) * tint;
        const float w = p.size * widthScale * 0.5f;
        if (c.w <= 0 || !(w > 0)) continue;
        const int k = ps->GetTrail(i, trail);
        if (k < 2) continue;
        const uint32_t base = static_cast<uint32_t>(vertices_.size());
        Vec3 side = up * w;
        for (int j = 0; j < k; ++j) {
          const TrailPoint& t = trail[static_cast<size_t>(j)];
          const Vec3 along = trail[static_cast<size_t>(std::max(j - 1, 0))].position -
                             trail[static_cast<size_t>(std::min(j + 1, k - 1))].position;
          const Vec3 s = glm::cross(along, t.position - camPos);
          const float len = glm::length(s);
          if (len > 1e-9f) side = s * (w / len);  // else keep the neighbour's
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

    useTexture(texture);
    for (int i = 0; i < n; ++i) {
      const Particle& p = particleScratch_[static_cast<size_t>(i)];
      const Vec4 c = Clamped(p.color) * tint;
      if (c.w <= 0 || !(p.size > 0)) continue;
      const float h = p.size * 0.5f;
      // Corners: head left, head right and tail right, tail left (u across,
      // v along, 1 at the head); a billboard's head is its top.
      Vec3 head = p.position + up * h, tail = p.position - up * h, across = right * h;
      if (stretched) {
        // The streak reaches back to where the particle was lengthScale
        // seconds ago, capped at both ends by half the size. Its width lies
        // across the motion as the camera sees it, so it never turns edge-on.
        const Vec3 v = p.velocity * moveScale;
        Vec3 toP = p.position - camPos;
        const float dist = glm::length(toP);
        toP = dist > 1e-6f ? toP / dist : forward;
        const Vec3 seen = v - toP * glm::dot(v, toP);
        const float seenSpeed = glm::length(seen);
        if (seenSpeed > 1e-5f) {
          const Vec3 dir = seen / seenSpeed;
          head = p.position + dir * h;
          tail = p.position - v * lengthScale - dir * h;
          across = glm::cross(dir, toP) * h;
        }
      }
      const uint32_t base = static_cast<uint32_t>(vertices_.size());
      put(head - across, uvOffset.x, uvOffset.y + uvScale.y, c, keep);
      put(head + across, uvOffset.x + uvScale.x, uvOffset.y + uvScale.y, c, keep);
      put(tail + across, uvOffset.x + uvScale.x, uvOffset.y, c, keep);
      put(tail - across, uvOffset.x, uvOffset.y, c, keep);
      quad(base);
      ++stats_.particles;
    }
  }
  if (indices_.empty()) return;
  UseProgram(shaders_.particles);
  glUniformMatrix4fv(shaders_.particles.uMvp, 1, GL_FALSE, &viewProj[0][0]);
  SetBlend(kBlendAlpha);
  SetDepth(true, false);
  stream_.Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
  glActiveTexture(GL_TEXTURE0 + kUnitMain);
  for (size_t b = 0; b < particleBatches_.size(); ++b) {
    const size_t first = particleBatches_[b].firstIndex;
    const size_t last = b + 1 < particleBatches_.size() ? particleBatches_[b + 1].firstIndex : indices_.size();
    if (last <= first) continue;
    glBindTexture(GL_TEXTURE_2D, particleBatches_[b].texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(last - first), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(uint32_t)));
    ++stats_.drawCalls;
  }
}

void GlesRenderer::Blit(const GlTarget& source, bool bilinear, GLuint destFbo, int width, int height) {
  ++stats_.blits;
  ++stats_.drawCalls;
  if (framebufferBlit_) {
    // The driver's own copy: a plain memory copy at 1:1 and its fastest
    // scaling path otherwise (much cheaper than a textured pass on llvmpipe).
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destFbo);
    glBlitFramebuffer(0, 0, source.width, source.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      bilinear ? GL_LINEAR : GL_NEAREST);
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
  glBindFramebuffer(GL_FRAMEBUFFER, destFbo);
  glViewport(0, 0, width, height);
  SetBlend(kBlendOff);
  SetDepth(false, false);
  UseProgram(shaders_.blit);
  glActiveTexture(GL_TEXTURE0 + kUnitMain);
  glBindTexture(GL_TEXTURE_2D, source.color);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace nt::platform
