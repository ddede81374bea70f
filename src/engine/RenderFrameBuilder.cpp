/*
 * Turns a scene into a RenderFrame, a flat list of what to draw that cameras, lines, particles and
 * UI share through index ranges. Build runs the steps in a fixed order: component lists are
 * refreshed first, then the shader set that depends on them, then one sorted list of mesh draws
 * that each camera filters by its layer mask. Canvases come after the cameras, since they fill
 * their own list and need no camera. The frame keeps pointers into components, materials, meshes
 * and the registries, so these must outlive its use.
 */
#include "engine/RenderFrameBuilder.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <span>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/LineRenderer.h"
#include "engine/Material.h"
#include "engine/MeshFilter.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ShaderRegistry.h"
#include "engine/Texture.h"
#include "engine/Transform.h"

namespace nt {

namespace {

// Numbers of the scene's shader sets, never repeated in the process: a
// renderer that outlives a builder (or sees another at the same address)
// never takes a new set for the one it built.
uint64_t NextSetVersion() {
  static std::atomic<uint64_t> next{0};
  // Counting up before returning makes 1 the first number, so 0 is never handed out.
  return ++next;
}

const int kGlowColor = PropertyId("_GlowColor");
const int kGlowOuter = PropertyId("_GlowOuter");

// NaN would pass through std::clamp, so non-finite values are caught first. Infinity therefore
// gives 0, not 1.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Colour components above 1 count as 1 (some lasers and labels hold 255).
Vec4 Clamped(const Color& c) { return {Unit(c.r), Unit(c.g), Unit(c.b), Unit(c.a)}; }

Vec4 Mul(const Color& a, const Color& b) {
  return {Unit(a.r) * Unit(b.r), Unit(a.g) * Unit(b.g), Unit(a.b) * Unit(b.b), Unit(a.a) * Unit(b.a)};
}

uint32_t LayerBit(const GameObject& o) {
  const int layer = o.layer();
  // Shifting by a negative amount or by 32 and more is undefined. Layers outside 0 to 31 get no
  // bit, so no camera mask matches them.
  return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

// The live components of `all` on objects active in the hierarchy, in order.
template <class T>
void KeepActive(const std::vector<T*>& all, std::vector<T*>& out) {
  out.clear();
  for (T* c : all) {
    if (!c->destroyed() && c->gameObject().activeInHierarchy()) out.push_back(c);
  }
}

// Lower depth first; equal depths keep their order. An insertion sort: a
// few elements, and std::stable_sort would allocate.
template <class T, class Less>
void StableSort(std::vector<T>& v, Less less) {
  for (size_t i = 1; i < v.size(); ++i) {
    // An element moves left only past strictly greater ones, which keeps equal ones in order:
    // depths 2, 1a, 1b become 1a, 2, 1b and then 1a, 1b, 2.
    for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
  }
}

}  // namespace

RenderFrameBuilder::RenderFrameBuilder() : sceneShadersVersion_(NextSetVersion()) {
  allCameras_.reserve(8);
  allMeshRenderers_.reserve(256);
  allLineRenderers_.reserve(64);
  allParticleSystems_.reserve(64);
  allCanvases_.reserve(16);
  cameras_.reserve(8);
  meshRenderers_.reserve(256);
  lineRenderers_.reserve(64);
  particleSystems_.reserve(64);
  canvases_.reserve(16);
  items_.reserve(256);
}

void RenderFrameBuilder::Build(const Scene* scene, const Screen& screen, const ShaderRegistry& shaders,
                               const MeshRegistry& meshes, RenderFrame& out) {
  out.Clear();
  // At least one pixel each way, so a screen of zero size still gives cameras a viewport that is
  // not empty.
  out.screenWidth = std::max(screen.width(), 1);
  out.screenHeight = std::max(screen.height(), 1);
  out.shaders = &shaders;
  out.meshes = &meshes;
  cameras_.clear();
  meshRenderers_.clear();
  lineRenderers_.clear();
  particleSystems_.clear();
  canvases_.clear();
  items_.clear();
  if (!scene) {
    // No scene names a shader.
    if (!sceneShaders_.empty()) {
      sceneShaders_.clear();
      // A new number only when the set really changed: frame after frame without a scene keeps the
      // same version.
      sceneShadersVersion_ = NextSetVersion();
    }
    // componentsVersion_ still holds the last scene's number, so if that scene returns, Collect
    // skips it. The zero here makes NoteSceneShaders rebuild the list that was emptied above.
    shadersComponentsVersion_ = 0;
    out.sceneShaders = &sceneShaders_;
    out.sceneShadersVersion = sceneShadersVersion_;
    return;
  }

  // Collect has to run before NoteSceneShaders, which reads both allMeshRenderers_ and
  // componentsVersion_.
  Collect(*scene);
  NoteSceneShaders(shaders);
  out.sceneShaders = &sceneShaders_;
  out.sceneShadersVersion = sceneShadersVersion_;
  KeepActive(allCameras_, cameras_);
  // Disabled cameras go here, because the search for a fallback below walks cameras_ as well. The
  // other component kinds are tested for enabled() where they are described.
  std::erase_if(cameras_, [](Camera* c) { return !c->enabled(); });
  StableSort(cameras_, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  KeepActive(allMeshRenderers_, meshRenderers_);
  KeepActive(allLineRenderers_, lineRenderers_);
  KeepActive(allParticleSystems_, particleSystems_);
  // Material state is worked out once per frame here; DescribeCamera only copies the items its
  // mask lets through.
  GatherDraws(shaders);

  for (const Camera* c : cameras_) DescribeCamera(*c, out);
  // DescribeCamera sets screenReached for a pass without a target that clears colour or has
  // content, and for a blit that ends on the screen.
  if (!out.screenReached) {
    // Nothing drew to the screen: it shows the last camera's target, or black.
    for (auto it = cameras_.rbegin(); it != cameras_.rend() && !out.fallback; ++it) {
      if ((*it)->targetTexture) out.fallback = &(*it)->targetTexture;
    }
  }

  KeepActive(allCanvases_, canvases_);
  StableSort(canvases_, [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (const Canvas* c : canvases_) {
    // The canvas's scale is handed down the whole tree, so nested elements use the same pixels per
    // canvas unit.
    if (c->enabled()) DescribeUi(c->gameObject(), *c, c->scaleFactor(), out);
  }
}

void RenderFrameBuilder::Collect(const Scene& scene) {
  // Versions never repeat across scenes, so a new scene always collects.
  if (scene.componentsVersion() == componentsVersion_) return;
  componentsVersion_ = scene.componentsVersion();
  allCameras_.clear();
  allMeshRenderers_.clear();
  allLineRenderers_.clear();
  allParticleSystems_.clear();
  allCanvases_.clear();
  // Inactive objects are listed too, since KeepActive tests activity every frame and switching an
  // object on then needs no new search.
  scene.FindComponentsIncludingInactive(allCameras_);
  scene.FindComponentsIncludingInactive(allMeshRenderers_);
  scene.FindComponentsIncludingInactive(allLineRenderers_);
  scene.FindComponentsIncludingInactive(allParticleSystems_);
  scene.FindComponentsIncludingInactive(allCanvases_);
}

void RenderFrameBuilder::NoteSceneShaders(const ShaderRegistry& shaders) {
  // The set depends on the components, on which registry is used and on that registry's version;
  // if all three match, the last result stands.
  if (shadersComponentsVersion_ == componentsVersion_ && shadersRegistry_ == &shaders &&
      shadersRegistryVersion_ == shaders.version()) {
    return;
  }
  shadersComponentsVersion_ = componentsVersion_;
  shadersRegistry_ = &shaders;
  shadersRegistryVersion_ = shaders.version();
  shadersScratch_.clear();
  for (const MeshRenderer* r : allMeshRenderers_) {
    const Material* m = r->sharedMaterial().get();
    const ShaderSource* s = m ? shaders.Find(m->shader) : nullptr;
    // Each shader is listed once, in order of first use. The linear search suits a short list.
    if (s && std::find(shadersScratch_.begin(), shadersScratch_.end(), s) == shadersScratch_.end()) {
      shadersScratch_.push_back(s);
    }
  }
  // The comparison includes order, so the same shaders met in another order count as a new set.
  // Swapping keeps the storage of both vectors for later frames.
  if (shadersScratch_ != sceneShaders_) {
    sceneShaders_.swap(shadersScratch_);
    sceneShadersVersion_ = NextSetVersion();
  }
}

void RenderFrameBuilder::GatherDraws(const ShaderRegistry& shaders) {
  static const Color kWhite{1, 1, 1, 1};
  int order = 0;
  for (const MeshRenderer* r : meshRenderers_) {
    if (!r->enabled()) continue;
    const MeshFilter* f = r->gameObject().GetComponent<MeshFilter>();
    // A renderer without a mesh filter, a mesh or indices has nothing to draw and takes no order
    // number.
    if (!f || !f->mesh || f->mesh->indices.empty()) continue;
    const Material* m = r->sharedMaterial().get();
    Item it;
    RenderFrame::Draw& d = it.draw;
    d.object = &r->gameObject();
    d.mesh = &f->mesh;
    d.material = m;
    d.model = r->transform().localToWorldMatrix();
    d.queue = m ? m->renderQueue : 2000;
    d.cullBackFaces = m && m->cullBackFaces;
    d.depthAlways = m && m->depthAlways;
    d.color = m ? Clamped(m->HasProperty(Material::kColor) ? m->GetColor(Material::kColor) : kWhite) : Vec4(1);
    // A registered shader wins; the built-in one is looked up only when the registry has none of
    // that name. Without a material the draw is a plain white unlit one.
    d.shader = m ? shaders.Find(m->shader) : nullptr;
    d.builtin = m && !d.shader ? shaders::BuiltinFor(m->shader) : shaders::Builtin::UnlitColor;
    if (d.shader && d.shader->variantPropertyId >= 0) d.variant = m->GetFloat(d.shader->variantPropertyId) >= 0.5f ? 1 : 0;
    if (d.shader && !d.shader->plainDefine.empty()) {
      // Indexed by the variant just chosen, 0 or 1, before it may be replaced by 2. The material
      // is known to exist here, since d.shader is found only through one.
      const ShaderSource::PlainWhen& w = d.shader->plainWhen[d.variant];
      if (w.propertyId >= 0) {
        const float v = m->GetFloat(w.propertyId);
        // One threshold serves both directions. With a threshold of 0.5, a value of 0.3 selects
        // variant 2 if atMost is set and leaves the variant alone if not.
        if (w.atMost ? v <= w.atLeast : v >= w.atLeast) d.variant = 2;
      }
    }
    it.layerBit = LayerBit(r->gameObject());
    it.additive = m && m->additive ? 1 : 0;
    it.order = order++;

    // Additive: light adds up, tested against depth but never hiding
    // anything. Otherwise opaque shaders (and full-alpha plain colours in
    // the opaque queues) draw without blending.
    const bool additive = it.additive || (!d.shader && (d.builtin == shaders::Builtin::AdditiveTint ||
                                                        d.builtin == shaders::Builtin::ParticlesAdditive));
    if (additive) {
      d.blend = RenderFrame::Blend::Additive;
      d.depthWrite = false;
    } else {
      // For a registered shader its own flag decides and the colour's alpha is ignored. A built-in
      // one must be UnlitColor with full alpha in a queue below 3000.
      const bool opaque = d.shader ? d.shader->opaque
                                   : d.builtin == shaders::Builtin::UnlitColor && d.color.w >= 1.0f && d.queue < 3000;
      d.blend = opaque ? RenderFrame::Blend::Off : RenderFrame::Blend::Alpha;
      // Depth writing follows the queue, not the blend: UnlitColor with alpha 0.5 in queue 2000
      // blends and still writes depth.
      d.depthWrite = d.queue < 3000;
    }
    items_.push_back(it);
  }
  // std::sort is not stable, so the gathering order settles ties and keeps the sequence the same
  // from frame to frame.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.additive != b.additive) return a.additive < b.additive;
    if (a.draw.queue != b.draw.queue) return a.draw.queue < b.draw.queue;
    return a.order < b.order;
  });
}

void RenderFrameBuilder::DescribeCamera(const Camera& camera, RenderFrame& out) {
  RenderFrame::CameraPass pass;
  pass.camera = &camera;
  pass.object = &camera.gameObject();
  // The frame points at the camera's own shared_ptr and takes no share in the texture.
  pass.target = camera.targetTexture ? &camera.targetTexture : nullptr;
  pass.viewportWidth = camera.targetTexture ? camera.targetTexture->width() : out.screenWidth;
  pass.viewportHeight = camera.targetTexture ? camera.targetTexture->height() : out.screenHeight;
  pass.clearColor = camera.clearColor;
  // Clearing colour implies clearing depth, or old depth values would hide new geometry.
  pass.clearDepth = camera.clearDepth || camera.clearColor;
  pass.background = Clamped(camera.backgroundColor);
  pass.background.w = 1;
  pass.cullingMask = camera.cullingMask;
  pass.depth = camera.depth;
  // The view matrix stands on the right, so it is applied to a point first.
  pass.viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  const Transform& t = camera.transform();
  pass.position = t.position();
  pass.right = t.right();
  pass.up = t.up();
  pass.forward = t.forward();
  const uint32_t mask = camera.cullingMask;

  // A range is the list's size before and the growth after: with 5 draws present and 3 added,
  // first is 5 and count is 3. Nothing else may append to these lists in between.
  pass.draws.first = static_cast<uint32_t>(out.draws.size());
  pass.lines.first = static_cast<uint32_t>(out.lines.size());
  pass.particles.first = static_cast<uint32_t>(out.particleSystems.size());
  // A mask of zero shows no layer, but the pass is still recorded for its clear and its blits.
  if (mask) {
    for (const Item& it : items_) {
      if (it.layerBit & mask) out.draws.push_back(it.draw);
    }
    for (const LineRenderer* l : lineRenderers_) {
      if (!l->enabled() || !(LayerBit(l->gameObject()) & mask)) continue;
      RenderFrame::Line line;
      line.object = &l->gameObject();
      line.material = l->sharedMaterial().get();
      line.a = l->GetPosition(0);
      line.b = l->GetPosition(1);
      if (!l->useWorldSpace) {
        const Mat4 m = l->transform().localToWorldMatrix();
        // A w of 1 lets the matrix's translation act on the end points.
        line.a = Vec3(m * Vec4(line.a, 1));
        line.b = Vec3(m * Vec4(line.b, 1));
      }
      line.colorA = Clamped(l->startColor);
      line.colorB = Clamped(l->endColor);
      if (line.material && line.material->HasProperty(Material::kColor)) {
        const Vec4 tint = Clamped(line.material->color());
        line.colorA *= tint;
        line.colorB *= tint;
      }
      line.widthA = l->startWidth;
      line.widthB = l->endWidth;
      out.lines.push_back(line);
    }
    for (const ParticleSystem* ps : particleSystems_) {
      if (ps->enabled() && ps->particleCount() > 0 && (LayerBit(ps->gameObject()) & mask)) DescribeParticles(*ps, out);
    }
  }
  pass.draws.count = static_cast<uint32_t>(out.draws.size()) - pass.draws.first;
  pass.lines.count = static_cast<uint32_t>(out.lines.size()) - pass.lines.first;
  pass.particles.count = static_cast<uint32_t>(out.particleSystems.size()) - pass.particles.first;
  pass.hasContent = pass.draws.count + pass.lines.count + pass.particles.count > 0;
  if (!pass.target && (pass.clearColor || pass.hasContent)) out.screenReached = true;

  pass.blits.first = static_cast<uint32_t>(out.blits.size());
  for (const auto& buffer : camera.commandBuffers()) {
    if (!buffer) continue;
    for (const CommandBuffer::Blit& b : buffer->blits()) {
      // A blit's empty source or destination stands for the camera's target. If the camera has
      // none either, an empty destination means the screen and an empty source drops the blit.
      const std::shared_ptr<RenderTexture>& src = b.source ? b.source : camera.targetTexture;
      const std::shared_ptr<RenderTexture>& dst = b.dest ? b.dest : camera.targetTexture;
      // Reading and writing the same texture is skipped.
      if (!src || src == dst) continue;
      out.blits.push_back({&src, dst ? &dst : nullptr, src->filterMode != FilterMode::Point});
      if (!dst) out.screenReached = true;
    }
  }
  pass.blits.count = static_cast<uint32_t>(out.blits.size()) - pass.blits.first;
  out.cameras.push_back(pass);
}

void RenderFrameBuilder::DescribeParticles(const ParticleSystem& ps, RenderFrame& out) {
  RenderFrame::Particles batch;
  batch.object = &ps.gameObject();
  const Material* m = ps.renderer.material.get();
  batch.material = m;
  // Only a non-additive material gives 1; a missing material is treated like an additive one.
  batch.keep = m && !m->additive ? 1.0f : 0.0f;
  batch.tint = m && m->HasProperty(Material::kColor) ? Clamped(m->color()) : Vec4(1);
  batch.stretched = ps.renderer.renderMode == ParticleRenderMode::Stretched;
  batch.lengthScale = std::isfinite(ps.renderer.lengthScale) ? std::max(ps.renderer.lengthScale, 0.0f) : 0.0f;
  batch.moveScale = ps.velocityOverLifetime.enabled ? ps.velocityOverLifetime.speedModifier : 1.0f;

  const size_t first = out.particles.size();
  // The shared list grows by the expected number, the system writes straight into the new tail,
  // and the list is cut to what was written. A negative result counts as none.
  out.particles.resize(first + static_cast<size_t>(ps.particleCount()));
  const int n = ps.GetParticles(std::span<Particle>(out.particles.data() + first, out.particles.size() - first));
  out.particles.resize(first + static_cast<size_t>(std::max(n, 0)));
  // Stored as indices, because a later resize may move the vector's storage.
  batch.particles = {static_cast<uint32_t>(first), static_cast<uint32_t>(std::max(n, 0))};

  batch.trails = ps.trails.enabled;
  if (batch.trails) {
    batch.trailLifetime = ps.trails.lifetime;
    batch.trailWidthScale = std::isfinite(ps.trails.widthScale) ? std::max(ps.trails.widthScale, 0.0f) : 0.0f;
    batch.trailRanges.first = static_cast<uint32_t>(out.trails.size());
    constexpr size_t kMax = ParticleSystem::kMaxTrailPoints + 2;
    for (int i = 0; i < n; ++i) {
      const Particle& p = out.particles[first + static_cast<size_t>(i)];
      const Vec4 c = Clamped(p.color) * batch.tint;
      // Half the ribbon's width: size 2 with scale 0.5 gives 0.5.
      const float w = p.size * batch.trailWidthScale * 0.5f;
      RenderFrame::Range r{static_cast<uint32_t>(out.trailPoints.size()), 0};
      // Invisible ribbons are not asked for.
      if (c.w > 0 && w > 0) {
        const size_t at = out.trailPoints.size();
        // Room for the longest trail is made first and the unused part is cut off after GetTrail
        // reports its count.
        out.trailPoints.resize(at + kMax);
        const int k = ps.GetTrail(i, std::span<TrailPoint>(out.trailPoints.data() + at, kMax));
        out.trailPoints.resize(at + static_cast<size_t>(std::max(k, 0)));
        r.count = static_cast<uint32_t>(std::max(k, 0));
      }
      // Pushed even when empty, so that trail i of the batch always matches particle i.
      out.trails.push_back(r);
    }
    batch.trailRanges.count = static_cast<uint32_t>(out.trails.size()) - batch.trailRanges.first;
  }
  out.particleSystems.push_back(batch);
}

// Walks the tree depth first, adding an object's image, then its text, then its children, so later
// entries in out.ui belong on top of earlier ones.
void RenderFrameBuilder::DescribeUi(const GameObject& object, const Canvas& canvas, float scale, RenderFrame& out) {
  // activeSelf is enough: Build starts from canvases active in the hierarchy, and the walk stops
  // at the first inactive object.
  if (!object.activeSelf()) return;
  // A canvas nested in another draws in its own turn.
  if (&object != &canvas.gameObject() && object.GetComponent<Canvas>()) return;

  Color tint{1, 1, 1, 1};
  if (const Button* b = object.GetComponent<Button>(); b && b->enabled()) {
    // Not being interactable outranks being held. The tint colours this object's own image and
    // text only; children start again from white.
    tint = !b->interactable ? b->disabledTint : b->held() ? b->pressedTint : b->normalTint;
  }
  const RectTransform* rt = object.GetComponent<RectTransform>();
  // Uses rt unchecked, so both callers test it first. With scale 1.5, a minimum of 10 and a size
  // of 100 give the edges 15 and 165.
  auto pixels = [&](RenderFrame::UiElement& e) {
    const Rect r = rt->canvasRect();
    e.x0 = r.min.x * scale;
    e.y0 = r.min.y * scale;
    e.x1 = (r.min.x + r.size.x) * scale;
    e.y1 = (r.min.y + r.size.y) * scale;
  };

  if (const Image* img = object.GetComponent<Image>(); img && img->enabled() && rt) {
    RenderFrame::UiElement e;
    e.kind = RenderFrame::UiElement::Kind::Image;
    e.object = &object;
    e.color = Mul(img->color, tint);
    pixels(e);
    bool visible = e.color.w > 0;
    if (visible && img->filled) {
      e.fill = Unit(img->fillAmount);
      visible = e.fill > 0;
      switch (img->fillMethod) {
        case FillMethod::Horizontal:
          // The rectangle and its texture range shrink together, so the sprite is cropped and not
          // squeezed: a width of 200 at fill 0.25 becomes 50, with u1 at 0.25.
          e.x1 = e.x0 + (e.x1 - e.x0) * e.fill;
          e.u1 = e.fill;
          break;
        case FillMethod::Vertical:
          e.y1 = e.y0 + (e.y1 - e.y0) * e.fill;
          e.v1 = e.fill;
          break;
        case FillMethod::Radial360:
          // The rectangle stays whole for a radial fill, and a full one is drawn as an ordinary
          // image.
          e.radial = e.fill < 1;
          break;
      }
    }
    e.sprite = img->sprite ? &img->sprite : nullptr;
    e.turn = glm::radians(QuatToEuler(object.transform().rotation()).z);
    // Empty or reversed rectangles are left out.
    if (visible && e.x1 > e.x0 && e.y1 > e.y0) out.ui.push_back(e);
  }

  if (const Text* txt = object.GetComponent<Text>(); txt && txt->enabled() && rt && !txt->text().empty()) {
    RenderFrame::UiElement e;
    e.kind = RenderFrame::UiElement::Kind::Text;
    e.object = &object;
    e.color = Mul(txt->color, tint);
    if (const Material* m = txt->material.get(); m && m->shader == shaders::kGlowText) {
      const Color g = m->GetColor(kGlowColor);
      // The glow fades with its text: a glow alpha of 0.5 on text at 0.5 gives 0.25.
      e.glow = {Unit(g.r), Unit(g.g), Unit(g.b), Unit(g.a) * e.color.w};
      e.glowReach = Unit(m->HasProperty(kGlowOuter) ? m->GetFloat(kGlowOuter) : 0.5f);
    }
    pixels(e);
    e.pixelSize = std::max(static_cast<float>(txt->fontSize), 0.0f) * scale;
    e.text = txt->text();
    e.alignment = txt->alignment;
    e.bold = txt->bold;
    // Text under half a pixel high is left out.
    if ((e.color.w > 0 || e.glow.w > 0) && e.pixelSize >= 0.5f) out.ui.push_back(e);
  }

  for (const Transform* child : object.transform().children()) DescribeUi(child->gameObject(), canvas, scale, out);
}

}  // namespace nt
