/*
 * Copies a RenderFrame into plain records that can be searched by name after the frame is gone.
 * Render walks the camera passes in order and appends each pass's draws, lines, particle batches
 * and blits to flat lists, then adds the UI elements. Each camera record keeps ranges into those
 * lists, and each of those records keeps its camera's index. The lists keep their old elements
 * between frames and a separate count marks the live part, so lookups go through the accessors,
 * which stop at that count.
 */
#include "platform/RecordingRenderer.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/ShaderSource.h"
#include "engine/Texture.h"

namespace nt::platform {

namespace {

// The next record of a list, reusing one kept from earlier frames (and the
// storage of its strings) where there is one.
template <class T>
T& Next(std::vector<T>& list, size_t& used) {
  // A reused record still holds an earlier frame's values, so the caller must assign every field.
  // The reference lasts only until the same list grows again.
  if (used == list.size()) list.emplace_back();
  return list[used++];
}

void Name(std::string& out, const GameObject* o) {
  if (o) {
    out.assign(o->name());
  } else {
    out.clear();
  }
}

// Takes a pointer to a shared_ptr, so there are two ways to have no name: no pointer, or an empty
// shared_ptr. Both give "".
template <class T>
void NameOf(std::string& out, const std::shared_ptr<T>* p) {
  if (p && *p) {
    out.assign((*p)->name);
  } else {
    out.clear();
  }
}

}  // namespace

// Searches only this frame's properties, not stale ones kept in properties_. The result points
// into the record, so the next Render may overwrite or move it.
const RecordingRenderer::PropertyRecord* RecordingRenderer::DrawRecord::Property(std::string_view name) const {
  for (const PropertyRecord& p : properties()) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

void RecordingRenderer::Render(const RenderFrame& frame) {
  ++framesRendered_;
  lastFrameCount_ = frame.frameCount;
  screenWidth_ = frame.screenWidth;
  screenHeight_ = frame.screenHeight;
  screenReached_ = frame.screenReached;
  NameOf(fallback_, frame.fallback);
  // Only the counts go back to zero. Clearing the vectors would destroy the records and the string
  // storage they keep for reuse.
  cameraCount_ = drawCount_ = lineCount_ = particleCount_ = blitCount_ = uiCount_ = 0;

  for (const RenderFrame::CameraPass& pass : frame.cameras) {
    const int camera = static_cast<int>(cameraCount_);
    CameraRecord& c = Next(cameras_, cameraCount_);
    Name(c.object, pass.object);
    NameOf(c.target, pass.target);
    c.viewportWidth = pass.viewportWidth;
    c.viewportHeight = pass.viewportHeight;
    c.clearColor = pass.clearColor;
    c.background = pass.background;
    c.cullingMask = pass.cullingMask;
    c.depth = pass.depth;
    c.hasContent = pass.hasContent;
    c.viewProjection = pass.viewProjection;

    // The range is rebuilt against draws_ instead of copied from the pass, whose indices refer to
    // frame.draws. If the first camera copies 3 draws and the second 2, their ranges are first 0,
    // count 3 and first 3, count 2.
    c.draws.first = static_cast<uint32_t>(drawCount_);
    for (uint32_t i = pass.draws.first; i < pass.draws.end(); ++i) {
      const RenderFrame::Draw& d = frame.draws[i];
      DrawRecord& r = Next(draws_, drawCount_);
      r.camera = camera;
      Name(r.object, d.object);
      NameOf(r.mesh, d.mesh);
      const Material* m = d.material;
      if (m) {
        r.material.assign(m->name);
      } else {
        r.material.clear();
      }
      // A draw without a shader object of its own is recorded under the name of its built-in
      // shader.
      r.shader.assign(d.shader ? std::string_view(d.shader->name) : shaders::BuiltinName(d.builtin));
      r.propertyCount = 0;
      if (m) {
        for (const Material::Property& p : m->properties()) {
          PropertyRecord& pr = Next(r.properties_, r.propertyCount);
          pr.name.assign(PropertyName(p.id));
          pr.kind = p.kind;
          pr.value = p.value;
          if (p.texture) {
            pr.texture.assign(p.texture->name);
          } else {
            pr.texture.clear();
          }
        }
      }
      // Without a material the texture transform is the identity: offset 0, scale 1.
      r.textureOffset = m ? m->mainTextureOffset() : Vec2(0);
      r.textureScale = m ? m->mainTextureScale() : Vec2(1);
      r.model = d.model;
      // The matrix's fourth column is its translation, so a model moved to (2, 0, 5) records that
      // position.
      r.position = Vec3(d.model[3]);
      r.color = d.color;
      r.blend = d.blend;
      r.depthWrite = d.depthWrite;
      r.queue = d.queue;
      r.variant = d.variant;
    }
    c.draws.count = static_cast<uint32_t>(drawCount_) - c.draws.first;

    c.lines.first = static_cast<uint32_t>(lineCount_);
    for (uint32_t i = pass.lines.first; i < pass.lines.end(); ++i) {
      const RenderFrame::Line& l = frame.lines[i];
      LineRecord& r = Next(lines_, lineCount_);
      r.camera = camera;
      Name(r.object, l.object);
      r.a = l.a;
      r.b = l.b;
      r.colorA = l.colorA;
      r.colorB = l.colorB;
    }
    c.lines.count = static_cast<uint32_t>(lineCount_) - c.lines.first;

    c.particles.first = static_cast<uint32_t>(particleCount_);
    for (uint32_t i = pass.particles.first; i < pass.particles.end(); ++i) {
      const RenderFrame::Particles& p = frame.particleSystems[i];
      ParticleRecord& r = Next(particles_, particleCount_);
      r.camera = camera;
      Name(r.object, p.object);
      if (p.material) {
        r.material.assign(p.material->name);
      } else {
        r.material.clear();
      }
      r.particles = static_cast<int>(p.particles.count);
    }
    c.particles.count = static_cast<uint32_t>(particleCount_) - c.particles.first;

    c.blits.first = static_cast<uint32_t>(blitCount_);
    for (uint32_t i = pass.blits.first; i < pass.blits.end(); ++i) {
      const RenderFrame::Blit& b = frame.blits[i];
      BlitRecord& r = Next(blits_, blitCount_);
      r.camera = camera;
      NameOf(r.source, b.source);
      NameOf(r.dest, b.dest);
    }
    c.blits.count = static_cast<uint32_t>(blitCount_) - c.blits.first;
  }

  for (const RenderFrame::UiElement& e : frame.ui) {
    UiRecord& r = Next(ui_, uiCount_);
    r.kind = e.kind;
    Name(r.object, e.object);
    r.text.assign(e.text);
    r.color = e.color;
    r.x0 = e.x0;
    r.y0 = e.y0;
    r.x1 = e.x1;
    r.y1 = e.y1;
  }
}

// Draws are kept in camera order, so an object drawn by two cameras is found in the earlier pass.
// The pointer is good until the next Render.
const RecordingRenderer::DrawRecord* RecordingRenderer::FindDraw(std::string_view object) const {
  for (const DrawRecord& d : draws()) {
    if (d.object == object) return &d;
  }
  return nullptr;
}

const RecordingRenderer::UiRecord* RecordingRenderer::FindText(std::string_view text) const {
  for (const UiRecord& u : ui()) {
    if (u.kind == RenderFrame::UiElement::Kind::Text && u.text == text) return &u;
  }
  return nullptr;
}

int RecordingRenderer::CountDrawsWithMaterial(std::string_view material) const {
  int n = 0;
  // Each comparison adds 0 or 1; an empty name counts the draws that have no material, too.
  for (const DrawRecord& d : draws()) n += d.material == material;
  return n;
}

}  // namespace nt::platform
