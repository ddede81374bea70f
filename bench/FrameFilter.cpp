/*
 * Gives each item of a frame a class string and rebuilds the frame without the items whose string
 * matches. Classes and Copy share the same naming functions, so a name listed by one selects the
 * same kind of item in the other. Copy walks the camera passes in order, appends what stays to
 * emptied lists and rewrites each pass's ranges to fit them.
 */
#include "FrameFilter.h"

#include <algorithm>
#include <cctype>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/ShaderSource.h"

namespace nt::bench {

namespace {

// The suffix goes before the digits, so "gem12(Clone)" becomes "gem". At least one character
// stays: "123" becomes "1". A null object gives "?".
std::string ObjectName(const GameObject* o) {
  if (!o) return "?";
  std::string n = o->name();
  const std::string clone = "(Clone)";
  if (n.size() > clone.size() && n.compare(n.size() - clone.size(), clone.size(), clone) == 0) {
    n.resize(n.size() - clone.size());
  }
  while (n.size() > 1 && std::isdigit(static_cast<unsigned char>(n.back()))) n.pop_back();
  return n;
}

void AddOnce(std::vector<std::string>& list, std::string name) {
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(std::move(name));
}

}  // namespace

std::string FrameFilter::DrawClass(const RenderFrame::Draw& d) {
  // A missing or unnamed mesh falls back on the object's shortened name; a mesh's own name is used
  // whole, digits included.
  const std::string mesh = d.mesh && *d.mesh && !(*d.mesh)->name.empty() ? (*d.mesh)->name : ObjectName(d.object);
  std::string shader = d.shader ? d.shader->name : std::string(shaders::BuiltinName(d.builtin));
  return "draw " + mesh + " " + shader;
}

std::string FrameFilter::LineClass(const RenderFrame::Line& l) { return "lines " + ObjectName(l.object); }

std::string FrameFilter::ParticlesClass(const RenderFrame::Particles& p) {
  return "particles " + ObjectName(p.object);
}

std::string FrameFilter::UiClass(const RenderFrame::UiElement& e) {
  return e.kind == RenderFrame::UiElement::Kind::Text ? "ui texts" : "ui images";
}

std::vector<std::string> FrameFilter::Classes(const RenderFrame& frame) {
  std::vector<std::string> out;
  for (const auto& d : frame.draws) AddOnce(out, DrawClass(d));
  for (const auto& l : frame.lines) AddOnce(out, LineClass(l));
  // A system with no live particles makes no class, as leaving it out would save nothing.
  for (const auto& p : frame.particleSystems) {
    if (p.particles.count > 0) AddOnce(out, ParticlesClass(p));
  }
  for (const auto& e : frame.ui) AddOnce(out, UiClass(e));
  if (!frame.blits.empty()) AddOnce(out, "blits");
  return out;
}

bool FrameFilter::Copy(const RenderFrame& frame, const std::string& without, RenderFrame& out) {
  out = frame;  // same sizes from frame to frame: the lists keep their capacity
  // `out` must be a different object from `frame`: its lists are emptied here while the loops
  // below still read the frame's.
  out.draws.clear();
  out.lines.clear();
  out.particleSystems.clear();
  out.blits.clear();
  out.ui.clear();
  const bool noBlits = without == "blits";
  for (RenderFrame::CameraPass& pass : out.cameras) {
    // The old ranges index `frame` and the new ones index `out`, so they are saved before being
    // overwritten. With 2 of 4 earlier draws removed, a pass at first 4, count 3 that loses one
    // more becomes first 2, count 2.
    const RenderFrame::Range draws = pass.draws, lines = pass.lines, particles = pass.particles, blits = pass.blits;
    pass.draws.first = static_cast<uint32_t>(out.draws.size());
    for (uint32_t i = draws.first; i < draws.end(); ++i) {
      if (DrawClass(frame.draws[i]) != without) {
        out.draws.push_back(frame.draws[i]);
      } else if (frame.draws[i].depthAlways) {
        // A backdrop that laid the picture and its depth: without it the
        // camera clears them, as a camera without a backdrop would.
        pass.clearColor = pass.clearDepth = true;
      }
    }
    pass.draws.count = static_cast<uint32_t>(out.draws.size()) - pass.draws.first;
    pass.lines.first = static_cast<uint32_t>(out.lines.size());
    for (uint32_t i = lines.first; i < lines.end(); ++i) {
      if (LineClass(frame.lines[i]) != without) out.lines.push_back(frame.lines[i]);
    }
    pass.lines.count = static_cast<uint32_t>(out.lines.size()) - pass.lines.first;
    // Particle and trail ranges index the frame's particle lists, which stay.
    pass.particles.first = static_cast<uint32_t>(out.particleSystems.size());
    for (uint32_t i = particles.first; i < particles.end(); ++i) {
      if (ParticlesClass(frame.particleSystems[i]) != without) out.particleSystems.push_back(frame.particleSystems[i]);
    }
    pass.particles.count = static_cast<uint32_t>(out.particleSystems.size()) - pass.particles.first;
    pass.blits.first = static_cast<uint32_t>(out.blits.size());
    for (uint32_t i = blits.first; i < blits.end() && !noBlits; ++i) out.blits.push_back(frame.blits[i]);
    pass.blits.count = static_cast<uint32_t>(out.blits.size()) - pass.blits.first;
  }
  // The interface has no range in a pass, so one loop filters it. The object name is compared
  // unshortened: "ui score2" leaves "score1" in place.
  for (const auto& e : frame.ui) {
    if (UiClass(e) != without && (!e.object || "ui " + e.object->name() != without)) out.ui.push_back(e);
  }
  if (noBlits) out.fallback = nullptr;
  // The fallback is compared too, since a frame without blits may still lose it.
  return out.draws.size() < frame.draws.size() || out.lines.size() < frame.lines.size() ||
         out.particleSystems.size() < frame.particleSystems.size() || out.blits.size() < frame.blits.size() ||
         out.ui.size() < frame.ui.size() || out.fallback != frame.fallback;
}

}  // namespace nt::bench
