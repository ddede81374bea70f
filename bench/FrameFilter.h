#pragma once
// Sorts what a described frame draws into classes and copies the frame
// without one of them, so a benchmark can time the frame with each class
// removed. Classes:
//   "draw <mesh> <shader>"   meshes, by mesh and shader (the tunnel, the
//                            glow shell, the rings, gems, obstacles...)
//   "lines <object>"         line strips, by their object's name
//   "particles <object>"     particle systems, by their object's name
//   "ui images", "ui texts"  the interface
//   "ui <object>"            one interface element, by its object's full name
//                            (not a class: Classes leaves them out)
//   "blits"                  copies of targets to targets and the screen
// Object names lose trailing digits and a "(Clone)", so pooled copies
// ("playerPS0".."playerPS10") make one class.

#include <string>
#include <vector>

#include "engine/RenderFrame.h"

namespace nt::bench {

class FrameFilter {
 public:
  // The classes present in `frame`, each once, in first-seen order.
  static std::vector<std::string> Classes(const RenderFrame& frame);

  // `out` becomes `frame` without the items of class `without` (an unknown
  // class removes nothing). Removing the blits also leaves no fallback, so
  // the screen is cleared instead of stretched over; removing a backdrop
  // (a draw that lays the depth) makes its camera clear instead. True if
  // anything was removed.
  static bool Copy(const RenderFrame& frame, const std::string& without, RenderFrame& out);

  static std::string DrawClass(const RenderFrame::Draw& d);
  static std::string LineClass(const RenderFrame::Line& l);
  static std::string ParticlesClass(const RenderFrame::Particles& p);
  static std::string UiClass(const RenderFrame::UiElement& e);
};

}  // namespace nt::bench
