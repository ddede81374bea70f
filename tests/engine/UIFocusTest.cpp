// Keyboard and gamepad focus of the UI layer: Tab, the arrows, Enter and
// Space, Escape, default buttons, overlays that cover what lies below, and
// the highlight that shows where the focus is.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/FocusHighlight.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/UISystem.h"
#include "support/EngineFixture.h"

namespace nt::test {
namespace {

class UIFocusTest : public EngineFixture {
 protected:
  Button* MakeButton(Scene& s, GameObject* parent, const char* name, Vec2 pos, Vec2 size = {200, 100}) {
    GameObject* o = s.CreateObject(name, &parent->transform());
    o->transform().SetLocalPosition(Vec3(pos, 0));
    o->AddComponent<RectTransform>()->size = size;
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    b->AddListener([this, name] { ++presses[name]; });
    buttons[name] = b;
    return b;
  }
  GameObject* MakeCanvas(Scene& s, const char* name, int order) {
    GameObject* o = s.CreateObject(name);
    o->AddComponent<Canvas>()->sortingOrder = order;
    o->AddComponent<RectTransform>()->stretch = true;
    return o;
  }
  // Four buttons in a square around the centre: a b above, c d below.
  void Build(const std::function<void(Scene&)>& more = nullptr) {
    engine->screen().SetSize(1920, 1080);
    LoadNew("UI", [this, more](Scene& s) {
      GameObject* ui = MakeCanvas(s, "UI", 0);
      MakeButton(s, ui, "a", {-300, 200});
      MakeButton(s, ui, "b", {300, 200});
      MakeButton(s, ui, "c", {-300, -200});
      MakeButton(s, ui, "d", {300, -200});
      if (more) more(s);
    });
    Step();
  }
  void Tap(Key k, bool shift = false) {
    Input& in = engine->input();
    if (shift) in.SetKey(Key::Shift, true);
    in.SetKey(k, true);
    Step();
    in.SetKey(k, false);
    in.SetKey(Key::Shift, false);
    Step();
  }
  UISystem& ui() { return scene().GetSystem<UISystem>(); }
  std::string Focused() {
    Button* f = ui().focused();
    return f ? f->gameObject().name() : "";
  }

  std::map<std::string, int> presses;
  std::map<std::string, Button*> buttons;
};

TEST_F(UIFocusTest, TabWalksTheButtonsInDrawOrderAndWraps) {
  Build();
  EXPECT_EQ(Focused(), "");
  const char* forward[] = {"a", "b", "c", "d", "a"};
  for (const char* name : forward) {
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), name);
  }
  Tap(Key::Tab, true);  // Shift+Tab goes back, also round the start
  EXPECT_EQ(Focused(), "d");
  EXPECT_TRUE(presses.empty());
}

TEST_F(UIFocusTest, ArrowsMoveToTheNearestButtonThatWayAndStopAtTheEdge) {
  Build();
  Tap(Key::Right);  // nothing focused: the first key only places the focus
  ASSERT_EQ(Focused(), "a");
  const struct {
    Key key;
    const char* to;
  } moves[] = {
      {Key::Left, "a"},  {Key::Up, "a"},    // already at the edge: it stays
      {Key::Right, "b"}, {Key::Right, "b"}, {Key::Down, "d"}, {Key::Left, "c"},
      {Key::Down, "c"},  {Key::Up, "a"},
  };
  for (const auto& m : moves) {
    Tap(m.key);
    EXPECT_EQ(Focused(), m.to) << KeyName(m.key);
  }
}

TEST_F(UIFocusTest, EnterAndSpacePressTheFocusedButton) {
  Build();
  Tap(Key::Tab);
  Tap(Key::Tab);
  Tap(Key::Enter);
  Tap(Key::Space);
  EXPECT_EQ(presses["b"], 2);
  EXPECT_EQ(presses.size(), 1u);
}

TEST_F(UIFocusTest, EnterWithNothingFocused) {
  // Several buttons and none marked: the first Enter shows the focus only.
  Build();
  Tap(Key::Enter);
  EXPECT_TRUE(presses.empty());
  EXPECT_EQ(Focused(), "a");

  // A default button: Enter presses it at once.
  Build([](Scene&) {});
  buttons["c"]->defaultFocus = true;
  Tap(Key::Enter);
  EXPECT_EQ(presses["c"], 1);
  EXPECT_EQ(Focused(), "c");

  // The only pressable button: pressed at once too.
  presses.clear();
  Build();
  for (const char* n : {"a", "b", "d"}) buttons[n]->interactable = false;
  Tap(Key::Space);
  EXPECT_EQ(presses["c"], 1);
}

TEST_F(UIFocusTest, TheFirstKeyStartsOnTheDefaultButton) {
  for (Key k : {Key::Tab, Key::Up, Key::Left}) {
    Build();
    buttons["d"]->defaultFocus = true;
    Tap(k);
    EXPECT_EQ(Focused(), "d") << KeyName(k);
  }
}

TEST_F(UIFocusTest, EscapePressesTheBackButtonWhereverTheFocusIs) {
  Build();
  buttons["d"]->goesBack = true;
  Tap(Key::Tab);
  Tap(Key::Escape);
  EXPECT_EQ(presses["d"], 1);
  EXPECT_EQ(presses["a"], 0);
  EXPECT_EQ(Focused(), "a");
  buttons["d"]->interactable = false;  // a back button that cannot be pressed is no way back
  Tap(Key::Escape);
  EXPECT_EQ(presses["d"], 1);
}

TEST_F(UIFocusTest, AnOverlayTakesTheFocusFromWhatItCovers) {
  GameObject* overlay = nullptr;
  Build([&](Scene& s) {
    overlay = MakeCanvas(s, "Overlay", 10);
    GameObject* curtain = s.CreateObject("curtain", &overlay->transform());
    curtain->AddComponent<RectTransform>()->stretch = true;
    curtain->AddComponent<PointerEvents>();  // catches the pointer over the whole screen
    Button* resume = MakeButton(s, overlay, "resume", {0, 0});
    resume->defaultFocus = true;
    resume->goesBack = true;
    overlay->SetActive(false);
  });
  Tap(Key::Tab);
  ASSERT_EQ(Focused(), "a");
  overlay->SetActive(true);
  Step();
  EXPECT_EQ(Focused(), "resume");  // handed over in the frame the overlay showed
  for (Key k : {Key::Tab, Key::Down, Key::Left}) {
    Tap(k);
    EXPECT_EQ(Focused(), "resume") << KeyName(k);  // nothing under the curtain is reachable
  }
  EXPECT_EQ(ui().FocusCandidates().size(), 1u);
  buttons["a"]->goesBack = true;
  Tap(Key::Escape);
  EXPECT_EQ(presses["resume"], 1);
  EXPECT_EQ(presses["a"], 0);

  overlay->SetActive(false);
  Step();
  EXPECT_EQ(Focused(), "a");  // the screen below has the focus again, on its first button
}

TEST_F(UIFocusTest, AFullScreenButtonStaysReachableAroundWhatSitsInItsMiddle) {
  Build([&](Scene& s) {
    GameObject* top = MakeCanvas(s, "Top", 5);
    GameObject* panel = s.CreateObject("panel", &top->transform());
    panel->AddComponent<RectTransform>()->stretch = true;
    panel->AddComponent<Button>()->AddListener([this] { ++presses["panel"]; });
    MakeButton(s, top, "home", {0, 0});
  });
  const auto& c = ui().FocusCandidates();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0]->gameObject().name(), "panel");
  EXPECT_EQ(c[1]->gameObject().name(), "home");
}

TEST_F(UIFocusTest, AFocusedButtonThatGoesHandsTheFocusOn) {
  Build();
  buttons["c"]->defaultFocus = true;
  Tap(Key::Right);
  Tap(Key::Right);
  ASSERT_EQ(Focused(), "d");
  buttons["d"]->gameObject().SetActive(false);
  Step();
  EXPECT_EQ(Focused(), "c");
  for (const char* n : {"a", "b", "c"}) buttons[n]->SetEnabled(false);
  Step();
  EXPECT_EQ(Focused(), "");  // nothing left to focus
  Tap(Key::Enter);
  EXPECT_TRUE(presses.empty());
}

TEST_F(UIFocusTest, APointerPressTakesTheFocusAway) {
  Build();
  Tap(Key::Tab);
  ASSERT_EQ(Focused(), "a");
  engine->input().PointerDown({10, 10});
  engine->input().PointerUp({10, 10});
  Step();
  EXPECT_EQ(Focused(), "");
  Tap(Key::Enter);  // starts over: shows the focus, presses nothing
  EXPECT_TRUE(presses.empty());
}

TEST_F(UIFocusTest, ArrowsCanBeLeftToTheGameWhileTabStillMoves) {
  Build();
  ui().arrowNavigation = false;
  for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) Tap(k);
  EXPECT_EQ(Focused(), "");
  Tap(Key::Tab);
  Tap(Key::Right);
  EXPECT_EQ(Focused(), "a");
  Tap(Key::Tab);
  EXPECT_EQ(Focused(), "b");
}

TEST_F(UIFocusTest, TheHighlightFramesTheFocusedButton) {
  FocusHighlight* h = nullptr;
  Build([&](Scene& s) {
    GameObject* canvas = MakeCanvas(s, "FocusCanvas", 90);
    GameObject* o = s.CreateObject("highlight", &canvas->transform());
    o->AddComponent<RectTransform>()->stretch = true;
    h = o->AddComponent<FocusHighlight>();
    for (auto& e : h->edges) {
      GameObject* bar = s.CreateObject("edge", &o->transform());
      bar->AddComponent<RectTransform>();
      e = bar->AddComponent<Image>();
    }
  });
  EXPECT_FALSE(h->shown());
  for (Image* e : h->edges) EXPECT_FALSE(e->enabled());

  Tap(Key::Tab);
  Tap(Key::Tab);  // b: 200 x 100 at (300, 200) from the centre
  ASSERT_TRUE(h->shown());
  const Rect f = h->frame();
  EXPECT_NEAR(f.min.x, 960 + 300 - 100 - h->margin, 1e-3);
  EXPECT_NEAR(f.min.y, 540 + 200 - 50 - h->margin, 1e-3);
  EXPECT_NEAR(f.size.x, 200 + 2 * h->margin, 1e-3);
  EXPECT_NEAR(f.size.y, 100 + 2 * h->margin, 1e-3);
  // The four bars lie on the frame's edges.
  const Rect left = h->edges[FocusHighlight::kLeft]->gameObject().GetComponent<RectTransform>()->canvasRect();
  const Rect top = h->edges[FocusHighlight::kTop]->gameObject().GetComponent<RectTransform>()->canvasRect();
  EXPECT_NEAR(left.min.x, f.min.x, 1e-3);
  EXPECT_NEAR(left.size.y, f.size.y, 1e-3);
  EXPECT_NEAR(top.min.y + top.size.y, f.min.y + f.size.y, 1e-3);
  for (Image* e : h->edges) {
    EXPECT_TRUE(e->enabled());
    EXPECT_GT(e->color.a, 0);
  }

  engine->input().PointerDown({10, 10});
  engine->input().PointerUp({10, 10});
  Step();
  EXPECT_FALSE(h->shown());
  for (Image* e : h->edges) EXPECT_FALSE(e->enabled());
}

}  // namespace
}  // namespace nt::test
