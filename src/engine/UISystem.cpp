/*
 * Turns pointer and key input into button presses for one scene. BeforePhysics handles the pointer
 * first and the keys after it; AfterRoutines later repairs a lost focus and places the highlight.
 * Both rest on one list of buttons and pointer targets, rebuilt in draw order from the active
 * canvases and searched backwards so that the last drawn wins. TopmostAt and Reachable read that
 * list as it stands, so CollectInDrawOrder has to run before them.
 */
#include "engine/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FocusHighlight.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace nt {

// The per-query lists are emptied with clear(), which keeps their capacity, so refills within
// these sizes allocate nothing.
UISystem::UISystem(Scene& scene) : SceneSystem(scene) {
  canvases_.reserve(16);
  sorted_.reserve(16);
  drawOrder_.reserve(256);
  candidates_.reserve(64);
}

void UISystem::AddCanvas(Canvas* canvas) {
  // A repeated registration is ignored; otherwise the canvas's elements would be collected twice.
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UISystem::RemoveCanvas(Canvas* canvas) { std::erase(canvases_, canvas); }

void UISystem::SetHighlight(FocusHighlight* highlight) { highlight_.Reset(highlight); }

// Lists a parent before its children, so children count as drawn over it; an inactive object cuts
// off its whole subtree. A button goes in whether or not it can be pressed, and the searches
// filter it later.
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
  sorted_.clear();
  drawOrder_.clear();
  for (Canvas* c : canvases_) {
    if (c->isActiveAndEnabled()) sorted_.push_back(c);
  }
  // Stable by sorting order, in registration (creation) order otherwise;
  // insertion keeps it free of scratch allocations.
  for (size_t i = 1; i < sorted_.size(); ++i) {
    // Strict less-than keeps equal orders in place: 5, 0, 5 becomes 0, 5, 5 with the first 5 still
    // ahead.
    for (size_t j = i; j > 0 && sorted_[j]->sortingOrder < sorted_[j - 1]->sortingOrder; --j) {
      std::swap(sorted_[j], sorted_[j - 1]);
    }
  }
  for (Canvas* c : sorted_) Collect(c->gameObject(), drawOrder_);
}

static Canvas* CanvasOf(const Component& c) {
  for (Transform* t = &c.transform(); t; t = t->parent()) {
    if (auto* canvas = t->gameObject().GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

static bool Under(Component* c, const Vec2& screen) {
  auto* rt = c->gameObject().GetComponent<RectTransform>();
  if (!rt) return false;
  Canvas* canvas = CanvasOf(*c);
  if (!canvas) return false;
  // The rectangle is in canvas units, so the screen point is converted before the test.
  return rt->canvasRect().Contains(canvas->ScreenToCanvas(screen));
}

Rect UISystem::ScreenRect(const Component& element) {
  auto* rt = element.gameObject().GetComponent<RectTransform>();
  Canvas* canvas = CanvasOf(element);
  if (!rt || !canvas) return Rect{};
  const Rect r = rt->canvasRect();
  // From canvas units to pixels: at a scale factor of 2, min (10, 20) and size (30, 40) become
  // (20, 40) and (60, 80).
  const float s = canvas->scaleFactor();
  return Rect{r.min * s, r.size * s};
}

Component* UISystem::TopmostAt(const Vec2& screenPixels) const {
  for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
    Component* c = *it;
    auto* b = dynamic_cast<Button*>(c);
    // A button that can't be pressed lets the pointer through to whatever lies below it.
    if (b && !b->canPress()) continue;
    if (Under(c, screenPixels)) return c;
  }
  return nullptr;
}

// Looks at buttons alone, so an element with only pointer listeners does not block the button
// under it here, while HitTestPointerTarget would return that element.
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
  return TopmostAt(screenPixels);
}

// --- focus -------------------------------------------------------------------

bool UISystem::Reachable(Button* button) const {
  if (!button->canPress()) return false;
  const Rect r = ScreenRect(*button);
  const Screen& screen = scene().engine().screen();
  // The centre and four inner points: a big element (a full-screen panel)
  // stays reachable around whatever sits in its middle.
  static constexpr Vec2 kSamples[] = {{0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
  // One on-screen point where the button is topmost is enough. A button at (100, 100) sized (200,
  // 80) is tried at (200, 140), then (150, 120) and so on.
  for (const Vec2& f : kSamples) {
    const Vec2 p = r.min + r.size * f;
    if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(screen.width()) || p.y > static_cast<float>(screen.height())) {
      continue;
    }
    if (TopmostAt(p) == button) return true;
  }
  return false;
}

// The result refers to candidates_, which the next call refills; SetFocus and DefaultCandidate
// both call this, so don't keep iterating over it across them.
const std::vector<Button*>& UISystem::FocusCandidates() {
  CollectInDrawOrder();
  candidates_.clear();
  for (Component* c : drawOrder_) {
    auto* b = dynamic_cast<Button*>(c);
    if (b && Reachable(b)) candidates_.push_back(b);
  }
  return candidates_;
}

bool UISystem::SetFocus(Button* button) {
  if (!button) {
    focused_.Reset();
    hasFocus_ = false;
    return true;
  }
  const auto& c = FocusCandidates();
  // A refused button leaves the present focus as it was.
  if (std::find(c.begin(), c.end(), button) == c.end()) return false;
  focused_.Reset(button);
  hasFocus_ = true;
  return true;
}

Button* UISystem::DefaultCandidate() {
  const auto& c = FocusCandidates();
  // The topmost marked one: an overlay's default wins over the screen below.
  for (auto it = c.rbegin(); it != c.rend(); ++it) {
    if ((*it)->defaultFocus) return *it;
  }
  // With none marked, the first in draw order is taken.
  return c.empty() ? nullptr : c.front();
}

// The focused button if it can still take the focus (candidates collected).
static Button* Current(const ComponentRef<Button>& focused, const std::vector<Button*>& candidates) {
  Button* f = focused.get();
  if (!f || std::find(candidates.begin(), candidates.end(), f) == candidates.end()) return nullptr;
  return f;
}

void UISystem::MoveInOrder(int step) {
  const auto& c = FocusCandidates();
  if (c.empty()) return;
  Button* f = Current(focused_, c);
  // Without a usable focus, the key only places it on the default and takes no step.
  if (!f) {
    SetFocus(DefaultCandidate());
    return;
  }
  const auto n = static_cast<long>(c.size());
  const long i = std::find(c.begin(), c.end(), f) - c.begin();
  // The remainder of a negative number is negative in C++, hence the added n: from 0 of 3 with
  // step -1, -1 becomes 2.
  const long next = ((i + step) % n + n) % n;
  focused_.Reset(c[static_cast<size_t>(next)]);
  hasFocus_ = true;
}

void UISystem::MoveTowards(Dir dir) {
  const auto& c = FocusCandidates();
  Button* f = Current(focused_, c);
  if (!f) {
    SetFocus(DefaultCandidate());
    return;
  }
  // Indexed by Dir, so the order must match Left, Right, Down, Up; y grows upwards.
  static constexpr Vec2 kDirs[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  const Vec2 d = kDirs[static_cast<int>(dir)];
  const Vec2 from = ScreenRect(*f).center();
  Button* best = nullptr;
  float bestScore = 0;
  for (Button* b : c) {
    if (b == f) continue;
    const Vec2 off = ScreenRect(*b).center() - from;
    const float along = off.x * d.x + off.y * d.y;
    if (along < 1) continue;  // not that way
    // Moving right, a button offset by (100, 0) scores 100 and one at (50, 40) scores 50 + 2 * 40
    // = 130, so the farther one straight ahead wins.
    const float across = std::fabs(off.x * d.y - off.y * d.x);
    // Straight ahead beats a nearer button off to the side.
    const float score = along + 2 * across;
    if (!best || score < bestScore) {
      best = b;
      bestScore = score;
    }
  }
  if (best) focused_.Reset(best);  // at the last one that way the focus stays
}

void UISystem::Activate() {
  const auto& c = FocusCandidates();
  Button* f = Current(focused_, c);
  if (!f) {
    Button* d = nullptr;
    for (auto it = c.rbegin(); it != c.rend() && !d; ++it) {
      if ((*it)->defaultFocus) d = *it;
    }
    // A lone button leaves no doubt about what is meant, so it is pressed even without a default
    // mark.
    if (!d && c.size() == 1) d = c.front();
    if (!d) {
      // Several to choose from: show where the focus is, press nothing yet.
      SetFocus(c.empty() ? nullptr : c.front());
      return;
    }
    f = d;
    // Set directly, since d was just taken from the current candidates and needs no second check.
    focused_.Reset(f);
    hasFocus_ = true;
  }
  f->Press();
}

void UISystem::PressBack() {
  const auto& c = FocusCandidates();
  // Searched from the top, so an overlay's back button is pressed before one on the screen below,
  // and only that one.
  for (auto it = c.rbegin(); it != c.rend(); ++it) {
    if ((*it)->goesBack) {
      (*it)->Press();
      return;
    }
  }
}

void UISystem::HandleKeys() {
  const Input& in = scene().engine().input();
  if (in.GetKeyDown(Key::Tab)) MoveInOrder(in.GetKey(Key::Shift) ? -1 : 1);
  if (arrowNavigation) {
    if (in.GetKeyDown(Key::Left)) MoveTowards(Dir::Left);
    if (in.GetKeyDown(Key::Right)) MoveTowards(Dir::Right);
    if (in.GetKeyDown(Key::Down)) MoveTowards(Dir::Down);
    if (in.GetKeyDown(Key::Up)) MoveTowards(Dir::Up);
  }
  // One press per frame, whichever keys went down together; a press may end
  // the scene, so nothing follows it.
  if (in.GetKeyDown(Key::Enter) || in.GetKeyDown(Key::Space)) {
    Activate();
  } else if (in.GetKeyDown(Key::Escape)) {
    PressBack();
  }
}

// --- frame -------------------------------------------------------------------

static void Fire(std::vector<std::function<void()>>& fs) {
  // Listeners may edit the list while it runs: the count taken here leaves added ones for the next
  // event, the size check covers removals, and the copy keeps the running function alive.
  const size_t n = fs.size();
  for (size_t i = 0; i < n && i < fs.size(); ++i) {
    auto f = fs[i];
    f();
  }
}

void UISystem::BeforePhysics(float) {
  Input& in = scene().engine().input();
  if (in.pointerDownThisFrame()) {
    // The pointer took over from the keys.
    focused_.Reset();
    hasFocus_ = false;
    Component* target = HitTestPointerTarget(in.pointerPosition());
    // Remembered until release: this element gets the pointer-up event wherever the pointer is by
    // then, and pressedButton_ decides the click.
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
    // Cleared before any listener or press runs, so the next release can't act on this press
    // again.
    pressed_.Reset();
    pressedButton_.Reset();
    if (target) {
      if (auto* pe = target->gameObject().GetComponent<PointerEvents>()) Fire(pe->onPointerUp);
    }
    if (button) {
      button->SetHeld(false);
      // Released elsewhere, the button is let go without a press.
      if (HitTest(in.pointerPosition()) == button) button->Press();
    }
  }
  HandleKeys();
}

void UISystem::AfterRoutines(float) {
  // hasFocus_ tells a focus that was lost, which is handed on, from one that was never given or
  // was cleared by the pointer, which stays empty.
  if (hasFocus_) {
    // A focused button that went (its panel closed, an overlay covered it)
    // hands the focus to what its screen shows now.
    CollectInDrawOrder();
    Button* f = focused_.get();
    if (!f || !Reachable(f)) {
      Button* d = DefaultCandidate();
      focused_.Reset(d);
      // With no candidate left the focus ends, and buttons shown later don't pick it up by
      // themselves.
      hasFocus_ = d != nullptr;
    }
  }
  FocusHighlight* h = highlight_.get();
  if (!h) return;
  Button* f = hasFocus_ ? focused_.get() : nullptr;
  if (f) {
    h->Show(ScreenRect(*f));
  } else {
    h->Hide();
  }
}

UISystem::PressResult UISystem::PressByName(std::string_view name) {
  GameObject* found = nullptr;
  for (const auto& o : scene().objects()) {
    if (o->destroyed() || o->name() != name) continue;
    // The first object of that name wins, unless it is inactive and a later one is active.
    // Position and covering elements play no part; Press() alone decides whether it works.
    if (!found || (o->activeInHierarchy() && !found->activeInHierarchy())) found = o.get();
  }
  if (!found) return PressResult::NoSuchObject;
  Button* b = found->GetComponent<Button>();
  if (!b) return PressResult::NoButton;
  return b->Press() ? PressResult::Pressed : PressResult::NotPressable;
}

}  // namespace nt
