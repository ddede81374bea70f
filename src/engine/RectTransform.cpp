/*
 * Resolves a UI element's rectangle recursively: the nearest ancestor with a Canvas or
 * RectTransform supplies the parent rectangle, computed anew on each call.
 */
#include "engine/RectTransform.h"

#include <cmath>

#include "engine/Canvas.h"
#include "engine/GameObject.h"

namespace nt {

static Rect ParentRect(const Transform& t) {
  for (const Transform* p = t.parent(); p; p = p->parent()) {
    if (auto* c = p->gameObject().GetComponent<Canvas>()) return c->rect();
    if (auto* r = p->gameObject().GetComponent<RectTransform>()) return r->canvasRect();
  }
  return Rect{{0, 0}, {1920, 1080}};
}

Rect RectTransform::canvasRect() const {
  if (auto* c = gameObject().GetComponent<Canvas>()) return c->rect();
  Rect parent = ParentRect(transform());
  if (stretch) return parent;
  Vec3 ls = transform().localScale();
  Vec2 s{size.x * std::fabs(ls.x), size.y * std::fabs(ls.y)};
  Vec3 lp = transform().localPosition();
  Vec2 at = parent.min + anchor * parent.size + Vec2(lp.x, lp.y);
  // In a 1920x1080 parent at the origin, default settings without offset or scaling give at =
  // (960,540) and min = (910,490).
  return Rect{at - pivot * s, s};
}

}  // namespace nt
