#include "engine/Canvas.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UISystem.h"

namespace nt {

float Canvas::scaleFactor() const {
  float refH = referenceResolution.y > 0 ? referenceResolution.y : 1080.0f;
  return static_cast<float>(engine().screen().height()) / refH;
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
