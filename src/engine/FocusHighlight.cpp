/*
 * Frames a button by turning its pixel rectangle into four bars that do not overlap. Attaching
 * registers this object with the scene's UI system and detaching clears that registration. Show
 * needs a canvas on this object or a parent; it converts and clamps the rectangle, then places and
 * enables the bars. Hide disables them, and shown_ lets repeated hides return at once.
 */
#include "engine/FocusHighlight.h"

#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UISystem.h"

namespace nt {

void FocusHighlight::OnAttach() { scene().GetSystem<UISystem>().SetHighlight(this); }
void FocusHighlight::OnDetach() { scene().GetSystem<UISystem>().SetHighlight(nullptr); }

void FocusHighlight::Hide() {
  if (!shown_) return;
  shown_ = false;
  for (Image* e : edges) {
    if (e) e->SetEnabled(false);
  }
}

void FocusHighlight::Show(const Rect& screenRect) {
  const Canvas* canvas = nullptr;
  for (Transform* t = &transform(); t && !canvas; t = t->parent()) canvas = t->gameObject().GetComponent<Canvas>();
  if (!canvas) return;
  const float s = canvas->scaleFactor();
  if (s <= 0) return;
  const Rect bounds = canvas->rect();
  // Dividing by the scale factor turns pixels into canvas units: at scale 2 and margin 10, a
  // button from x 100 to 300 is framed from 40 to 160, before the clamp to the canvas.
  Vec2 lo = screenRect.min / s - Vec2(margin), hi = (screenRect.min + screenRect.size) / s + Vec2(margin);
  lo = glm::max(lo, bounds.min);
  hi = glm::min(hi, bounds.min + bounds.size);
  frame_ = Rect{lo, glm::max(hi - lo, Vec2(0))};

  // Half the frame's size caps the thickness, so opposite bars can meet but not cross, and w - 2 *
  // k does not turn negative.
  const float w = frame_.size.x, h = frame_.size.y, k = std::min({thickness, w * 0.5f, h * 0.5f});
  const Rect bars[4] = {
      {lo, {k, h}},                      // left
      {{lo.x + w - k, lo.y}, {k, h}},    // right
      {{lo.x + k, lo.y}, {w - 2 * k, k}},  // bottom, between the sides
      {{lo.x + k, lo.y + h - k}, {w - 2 * k, k}},  // top
  };
  Color c = color;
  if (pulseSpeed != 0) {
    c.a *= 0.8f + 0.2f * std::sin(static_cast<float>(engine().time().unscaledTime) * pulseSpeed);
  }
  for (int i = 0; i < 4; ++i) {
    Image* e = edges[static_cast<size_t>(i)];
    if (!e) continue;
    auto* rt = e->gameObject().GetComponent<RectTransform>();
    if (!rt) continue;
    // Pinned to the bottom left of this object's rectangle, which fills the canvas.
    rt->stretch = false;
    rt->anchor = {0, 0};
    rt->pivot = {0, 0};
    rt->size = bars[i].size;
    e->transform().SetLocalPosition(Vec3(bars[i].min - bounds.min, 0));
    e->color = c;
    e->SetEnabled(true);
  }
  shown_ = true;
}

}  // namespace nt
