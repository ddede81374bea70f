#pragma once
// Root of a UI tree. Canvas units scale with the screen so that the reference
// resolution always fits: on screens wider than it its height fills the
// screen, on narrower ones (portrait) its width does.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"

namespace nt {

class Canvas : public Component {
 public:
  static constexpr std::string_view kTypeName = "Canvas";
  std::string_view typeName() const override { return kTypeName; }

  Vec2 referenceResolution{1920, 1080};
  int sortingOrder = 0;  // higher draws later (on top) and is hit first

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The canvas rectangle in canvas units: the whole screen.
  Rect rect() const;
  Vec2 ScreenToCanvas(const Vec2& screenPixels) const;

 protected:
  // A scene with UI routes the pointer and the keys to it.
  void OnAttach() override;
  void OnDetach() override;
};

}  // namespace nt
