#pragma once
// Layout of a UI element inside its parent's rectangle, in canvas units (the
// canvas's reference resolution). The object's Transform local position is
// the offset of its pivot from its anchor point in the parent; local scale
// scales the element.

#include "engine/Component.h"
#include "engine/Math.h"

namespace nt {

struct Rect {
  Vec2 min{0, 0};
  Vec2 size{0, 0};
  bool Contains(const Vec2& p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  Vec2 center() const { return min + size * 0.5f; }
};

class RectTransform : public Component {
 public:
  static constexpr std::string_view kTypeName = "RectTransform";
  std::string_view typeName() const override { return kTypeName; }

  Vec2 anchor{0.5f, 0.5f};  // point of the parent rect, 0..1 each way
  Vec2 pivot{0.5f, 0.5f};   // point of this rect placed at anchor + local position
  Vec2 size{100, 100};
  bool stretch = false;     // fill the parent rect (size and position ignored)

  // This element's rectangle in canvas units (origin bottom left).
  Rect canvasRect() const;
};

}  // namespace nt
