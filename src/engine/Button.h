#pragma once
// A pressable UI element. Press listeners run when the button is clicked
// (pointer down and up on it), pressed with the keyboard or a gamepad while it
// has the UI focus, or pressed by name from the input script, but only while
// its object is active, the component enabled and the button interactable.

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace nt {

class Button : public Component {
 public:
  static constexpr std::string_view kTypeName = "Button";
  std::string_view typeName() const override { return kTypeName; }

  bool interactable = true;
  // Keyboard and gamepad: where the focus starts on its screen (Enter presses
  // it before anything has the focus), and the button Escape or B presses.
  bool defaultFocus = false;
  bool goesBack = false;
  // Tints applied to the object's graphics by the renderer.
  Color normalTint{1, 1, 1, 1};
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  void AddListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  bool canPress() const { return interactable && isActiveAndEnabled(); }
  // Runs the listeners if the button can be pressed; returns whether it did.
  bool Press();

  bool held() const { return held_; }
  void SetHeld(bool h) { held_ = h; }

 private:
  std::vector<std::function<void()>> listeners_;
  bool held_ = false;
};

// Pointer-down and pointer-up listeners on any UI element.
class PointerEvents : public Component {
 public:
  static constexpr std::string_view kTypeName = "PointerEvents";
  std::string_view typeName() const override { return kTypeName; }

  std::vector<std::function<void()>> onPointerDown;
  std::vector<std::function<void()>> onPointerUp;
};

class Image;

// A value bar. The fill image's fill amount follows the normalised value.
class Slider : public Component {
 public:
  static constexpr std::string_view kTypeName = "Slider";
  std::string_view typeName() const override { return kTypeName; }

  Image* fill = nullptr;  // wired by the scene builder; may be null
  float minValue = 0;
  float maxValue = 1;

  float value() const { return value_; }
  void SetValue(float v);
  float normalizedValue() const;

 private:
  float value_ = 0;
};

}  // namespace nt
