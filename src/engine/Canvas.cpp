#include "engine/Canvas.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UISystem.h"

namespace nt {

float Canvas::scaleFactor() const {
  const float refW = referenceResolution.x > 0 ? referenceResolution.x : 1920.0f;
  const float refH = referenceResolution.y > 0 ? referenceResolution.y : 1080.0f;
  const Screen& screen = engine().screen();
  // The reference rectangle always fits: height-bound on wide screens, width-
  // bound on narrower ones (a phone held upright), so nothing laid out for
  // the reference is cut off or pushed onto its neighbour.
  return std::min(static_cast<float>(screen.width()) / refW, static_cast<float>(screen.height()) / refH);
}

Rect Canvas::rect() const {
  float s = scaleFactor();
  const Screen& screen = engine().screen();
  return Rect{{0, 0}, {static_cast<float>(screen.width()) / s, static_cast<float>(screen.height()) / s}};
}

void Canvas::OnAttach() { scene().GetSystem<UISystem>().AddCanvas(this); }
void Canvas::OnDetach() { scene().GetSystem<UISystem>().RemoveCanvas(this); }

Vec2 Canvas::ScreenToCanvas(const Vec2& p) const { return p / scaleFactor(); }

}  // namespace nt
