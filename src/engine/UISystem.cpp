#include "engine/UISystem.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace nt {

UISystem::UISystem(Scene& scene) : SceneSystem(scene) {
  canvases_.reserve(16);
  drawOrder_.reserve(256);
}

static void Collect(GameObject& o, std::vector<Component*>& out) {
  if (!o.activeInHierarchy()) return;
  if (auto* b = o.GetComponent<Button>()) {
    out.push_back(b);
  } else if (auto* p = o.GetComponent<PointerEvents>()) {
    if (p->isActiveAndEnabled()) out.push_back(p);
  }
  for (Transform* c : o.transform().children()) Collect(c->gameObject(), out);
}

void UISystem::CollectInDrawOrder() {
  canvases_.clear();
  drawOrder_.clear();
  scene().FindComponents<Canvas>(canvases_);
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : canvases_) {
    if (c->isActiveAndEnabled()) Collect(c->gameObject(), drawOrder_);
  }
}

static bool Under(Component* c, const Vec2& screen) {
  auto* rt = c->gameObject().GetComponent<RectTransform>();
  if (!rt) return false;
  Canvas* canvas = nullptr;
  for (Transform* t = &c->transform(); t && !canvas; t = t->parent()) canvas = t->gameObject().GetComponent<Canvas>();
  if (!canvas) return false;
  return rt->canvasRect().Contains(canvas->ScreenToCanvas(screen));
}

Button* UISystem::HitTest(const Vec2& screenPixels) {
  CollectInDrawOrder();
  for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
    auto* b = dynamic_cast<Button*>(*it);
    if (b && b->canPress() && Under(b, screenPixels)) return b;
  }
  return nullptr;
}

Component* UISystem::HitTestPointerTarget(const Vec2& screenPixels) {
  CollectInDrawOrder();
  for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
    Component* c = *it;
    auto* b = dynamic_cast<Button*>(c);
    if (b && !b->canPress()) continue;
    if (Under(c, screenPixels)) return c;
  }
  return nullptr;
}

static void Fire(std::vector<std::function<void()>>& fs) {
  const size_t n = fs.size();
  for (size_t i = 0; i < n && i < fs.size(); ++i) {
    auto f = fs[i];
    f();
  }
}

void UISystem::BeforePhysics(float) {
  Input& in = scene().engine().input();
  if (in.pointerDownThisFrame()) {
    Component* target = HitTestPointerTarget(in.pointerPosition());
    pressed_.Reset(target);
    pressedButton_.Reset(target ? dynamic_cast<Button*>(target) : nullptr);
    if (target) {
      if (auto* pe = target->gameObject().GetComponent<PointerEvents>()) Fire(pe->onPointerDown);
      if (Button* b = pressedButton_.get()) b->SetHeld(true);
    }
  }
  if (in.pointerUpThisFrame()) {
    Component* target = pressed_.get();
    Button* button = pressedButton_.get();
    pressed_.Reset();
    pressedButton_.Reset();
    if (target) {
      if (auto* pe = target->gameObject().GetComponent<PointerEvents>()) Fire(pe->onPointerUp);
    }
    if (button) {
      button->SetHeld(false);
      if (HitTest(in.pointerPosition()) == button) button->Press();
    }
  }
}

UISystem::PressResult UISystem::PressByName(std::string_view name) {
  GameObject* found = nullptr;
  for (const auto& o : scene().objects()) {
    if (o->destroyed() || o->name() != name) continue;
    if (!found || (o->activeInHierarchy() && !found->activeInHierarchy())) found = o.get();
  }
  if (!found) return PressResult::NoSuchObject;
  Button* b = found->GetComponent<Button>();
  if (!b) return PressResult::NoButton;
  return b->Press() ? PressResult::Pressed : PressResult::NotPressable;
}

}  // namespace nt
