#pragma once
// Routes the primary pointer to the UI of a scene: pointer-down and pointer-up
// events, and clicks (down and up on the same button). Only buttons that are
// active, enabled and interactable take part; the topmost under the pointer
// wins (later canvases by sorting order, later siblings over earlier ones).

#include <string_view>
#include <vector>

#include "engine/ComponentRef.h"
#include "engine/Math.h"
#include "engine/SceneSystem.h"

namespace nt {

class Button;
class Canvas;
class Component;
class PointerEvents;

class UISystem : public SceneSystem {
 public:
  explicit UISystem(Scene& scene);

  void BeforePhysics(float deltaTime) override;

  // The topmost pressable button under a screen pixel, or null.
  Button* HitTest(const Vec2& screenPixels);
  // The topmost element with pointer listeners (or a pressable button) under
  // a screen pixel, or null.
  Component* HitTestPointerTarget(const Vec2& screenPixels);

  enum class PressResult { Pressed, NoSuchObject, NoButton, NotPressable };
  // Presses the button on the object with this name (the input script's
  // "press NAME").
  PressResult PressByName(std::string_view name);

 private:
  void CollectInDrawOrder();

  std::vector<Canvas*> canvases_;
  std::vector<Component*> drawOrder_;  // buttons and pointer targets, bottom first
  ComponentRef<Component> pressed_;
  ComponentRef<Button> pressedButton_;
};

}  // namespace nt
