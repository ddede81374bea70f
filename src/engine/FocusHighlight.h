#pragma once
// Shows where the keyboard and gamepad focus is: four bars framing the
// focused button a little outside its edges (inside the screen for a
// full-screen one), their alpha breathing on real time so the frame also
// pulses while the game is paused. The UI system moves it every frame; the
// bars are child images the scene gives it, on a canvas above the UI.

#include <array>

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"

namespace nt {

class FocusHighlight : public Component {
 public:
  static constexpr std::string_view kTypeName = "FocusHighlight";
  std::string_view typeName() const override { return kTypeName; }

  enum Edge { kLeft, kRight, kBottom, kTop };
  std::array<Image*, 4> edges{};  // scene: children of this object
  Color color{0.75f, 1, 1, 1};
  float thickness = 6;   // canvas units
  float margin = 10;     // canvas units outside the button
  float pulseSpeed = 6;  // radians per second of real time; 0 holds it steady

  // Frames a rectangle given in screen pixels.
  void Show(const Rect& screenRect);
  void Hide();
  bool shown() const { return shown_; }
  // The framed rectangle (outer edge of the bars) in this canvas's units.
  const Rect& frame() const { return frame_; }

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  bool shown_ = true;  // the bars are enabled as built; the first Hide settles it
  Rect frame_{};
};

}  // namespace nt
