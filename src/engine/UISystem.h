#pragma once
// Routes input to the UI of a scene.
//
// Pointer: pointer-down and pointer-up events, and clicks (down and up on the
// same button). Only buttons that are active, enabled and interactable take
// part; the topmost under the pointer wins (later canvases by sorting order,
// later siblings over earlier ones).
//
// Keyboard and gamepad: one button at a time has the focus. Only buttons a
// pointer could reach take it (pressable, and not covered where they are
// shown by a later element that takes the pointer). Tab moves it in draw
// order and wraps, Shift+Tab back; the arrow keys move it to the nearest
// button that way and stop at the last one; Enter or Space presses it;
// Escape presses the reachable button marked goesBack. With nothing focused,
// the first key puts the focus on the screen's defaultFocus button (Enter
// also presses that one, or the only button shown). A pointer press takes
// the focus away; a focused button that goes away hands it to its screen's
// default. A FocusHighlight of the scene shows where the focus is.

#include <array>
#include <string_view>
#include <vector>

#include "engine/ComponentRef.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/SceneSystem.h"

namespace nt {

class Button;
class Canvas;
class Component;
class FocusHighlight;
class PointerEvents;

class UISystem : public SceneSystem {
 public:
  explicit UISystem(Scene& scene);

  void BeforePhysics(float deltaTime) override;
  void AfterRoutines(float deltaTime) override;

  // The arrow keys move the focus. A scene turns this off while they mean
  // something else (steering a run); Tab still moves it.
  bool arrowNavigation = true;

  // The topmost pressable button under a screen pixel, or null.
  Button* HitTest(const Vec2& screenPixels);
  // The topmost element with pointer listeners (or a pressable button) under
  // a screen pixel, or null.
  Component* HitTestPointerTarget(const Vec2& screenPixels);

  enum class PressResult { Pressed, NoSuchObject, NoButton, NotPressable };
  // Presses the button on the object with this name (the input script's
  // "press NAME").
  PressResult PressByName(std::string_view name);

  // --- focus ---
  Button* focused() const { return focused_.get(); }
  // Focuses a button if it can take the focus; null clears it.
  bool SetFocus(Button* button);
  // The buttons that can take the focus now, in draw order (bottom first).
  const std::vector<Button*>& FocusCandidates();
  // Screen pixels of a UI element's rectangle.
  static Rect ScreenRect(const Component& element);

  // --- registration (Canvas and FocusHighlight) ---
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  void SetHighlight(FocusHighlight* highlight);

 private:
  enum class Dir { Left, Right, Down, Up };
  void CollectInDrawOrder();
  Component* TopmostAt(const Vec2& screenPixels) const;
  bool Reachable(Button* button) const;
  void HandleKeys();
  void MoveInOrder(int step);
  void MoveTowards(Dir dir);
  void Activate();
  void PressBack();
  Button* DefaultCandidate();

  std::vector<Canvas*> canvases_;       // registered, live
  std::vector<Canvas*> sorted_;         // shown canvases by sorting order
  std::vector<Component*> drawOrder_;   // buttons and pointer targets, bottom first
  std::vector<Button*> candidates_;
  ComponentRef<Component> pressed_;
  ComponentRef<Button> pressedButton_;
  ComponentRef<Button> focused_;
  bool hasFocus_ = false;  // the keys gave a button the focus (it may have gone since)
  ComponentRef<FocusHighlight> highlight_;
};

}  // namespace nt
