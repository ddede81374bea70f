// Pointer routing of the UI layer: taps hit the topmost active, enabled,
// interactable button; pointer-down and pointer-up reach an element.

#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/UISystem.h"
#include "support/EngineFixture.h"

namespace nt::test {
namespace {

class UISystemTest : public EngineFixture {
 protected:
  // A button of a size at a canvas position (from the centre).
  Button* MakeButton(Scene& s, GameObject* parent, const char* name, Vec2 pos, Vec2 size, int* presses) {
    GameObject* o = s.CreateObject(name, &parent->transform());
    o->transform().SetLocalPosition(Vec3(pos, 0));
    o->AddComponent<RectTransform>()->size = size;
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    b->AddListener([presses] { ++*presses; });
    return b;
  }
  GameObject* MakeCanvas(Scene& s, const char* name, int order) {
    GameObject* o = s.CreateObject(name);
    o->AddComponent<Canvas>()->sortingOrder = order;
    return o;
  }
  void Tap(Vec2 pixel) {
    engine->input().PointerDown(pixel);
    engine->input().PointerUp(pixel);
    Step();
  }
  int back = 0, front = 0, top = 0;
  Button *backButton = nullptr, *frontButton = nullptr, *topButton = nullptr;

  void Build() {
    LoadNew("UI", [this](Scene& s) {
      GameObject* low = MakeCanvas(s, "Low", 0);
      backButton = MakeButton(s, low, "back", {0, 0}, {800, 400}, &back);
      frontButton = MakeButton(s, low, "front", {0, 0}, {200, 200}, &front);  // later sibling: on top
      GameObject* high = MakeCanvas(s, "High", 10);
      topButton = MakeButton(s, high, "top", {500, 0}, {200, 200}, &top);
    });
    engine->screen().SetSize(1920, 1080);
  }
};

TEST_F(UISystemTest, ATapHitsTheTopmostPressableButtonOnly) {
  Build();
  Tap({960, 540});  // over back and front
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
  Tap({960 + 300, 540});  // over back only
  EXPECT_EQ(back, 1);
  Tap({960 + 500, 540});  // the higher canvas wins over back
  EXPECT_EQ(top, 1);
  EXPECT_EQ(back, 1);
}

TEST_F(UISystemTest, InactiveDisabledOrNonInteractableButtonsAreSkipped) {
  Build();
  const struct {
    const char* what;
    void (*off)(Button*);
    void (*on)(Button*);
  } cases[] = {
      {"not interactable", [](Button* b) { b->interactable = false; }, [](Button* b) { b->interactable = true; }},
      {"disabled", [](Button* b) { b->SetEnabled(false); }, [](Button* b) { b->SetEnabled(true); }},
      {"inactive", [](Button* b) { b->gameObject().SetActive(false); },
       [](Button* b) { b->gameObject().SetActive(true); }},
  };
  for (const auto& c : cases) {
    back = front = 0;
    c.off(frontButton);
    Tap({960, 540});
    EXPECT_EQ(front, 0) << c.what;
    EXPECT_EQ(back, 1) << c.what;  // the tap falls through to the one below
    c.on(frontButton);
  }
}

TEST_F(UISystemTest, ADragOffTheButtonIsNoClick) {
  Build();
  engine->input().PointerDown({960, 540});
  Step();
  engine->input().PointerUp({100, 100});
  Step();
  EXPECT_EQ(front, 0);
  EXPECT_EQ(back, 0);
}

TEST_F(UISystemTest, PointerEventsReachTheElementPressed) {
  int downs = 0, ups = 0;
  LoadNew("UI", [&](Scene& s) {
    GameObject* c = MakeCanvas(s, "C", 0);
    GameObject* o = s.CreateObject("held", &c->transform());
    o->AddComponent<RectTransform>()->size = {300, 300};
    auto* pe = o->AddComponent<PointerEvents>();
    pe->onPointerDown.push_back([&] { ++downs; });
    pe->onPointerUp.push_back([&] { ++ups; });
  });
  engine->screen().SetSize(1920, 1080);
  engine->input().PointerDown({960, 540});
  Step();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 0);
  engine->input().PointerUp({10, 10});  // released elsewhere: still its up
  Step();
  EXPECT_EQ(ups, 1);
}

TEST_F(UISystemTest, PressByNameHonoursTheButtonsState) {
  Build();
  auto& ui = scene().GetSystem<UISystem>();
  using R = UISystem::PressResult;
  EXPECT_EQ(ui.PressByName("front"), R::Pressed);
  EXPECT_EQ(front, 1);
  frontButton->interactable = false;
  EXPECT_EQ(ui.PressByName("front"), R::NotPressable);
  EXPECT_EQ(ui.PressByName("Low"), R::NoButton);
  EXPECT_EQ(ui.PressByName("nobody"), R::NoSuchObject);
  EXPECT_EQ(front, 1);
}

TEST_F(UISystemTest, AnchoredRectsFollowTheScreen) {
  RectTransform* rt = nullptr;
  LoadNew("UI", [&](Scene& s) {
    GameObject* c = MakeCanvas(s, "C", 0);
    GameObject* o = s.CreateObject("corner", &c->transform());
    rt = o->AddComponent<RectTransform>();
    rt->size = {250, 76};
    rt->anchor = {1, 1};
    rt->pivot = {1, 1};
    o->transform().SetLocalPosition({-40, -40, 0});
  });
  engine->screen().SetSize(1280, 720);  // canvas: 1920 x 1080 units
  Rect r = rt->canvasRect();
  EXPECT_NEAR(r.min.x + r.size.x, 1920 - 40, 1e-3);
  EXPECT_NEAR(r.min.y + r.size.y, 1080 - 40, 1e-3);
  engine->screen().SetSize(2560, 1080);  // wider: the corner moves with it
  r = rt->canvasRect();
  EXPECT_NEAR(r.min.x + r.size.x, 2560 - 40, 1e-3);
}

// The reference rectangle fits every screen: height-bound when wider than
// 16:9, width-bound when narrower (4:3, a phone held upright), and a button
// placed for the reference is hit where it is drawn.
TEST_F(UISystemTest, TheReferenceRectangleFitsWideAndUprightScreens) {
  struct Case {
    int width, height;
    float scale;
  };
  const Case cases[] = {{1920, 1080, 1}, {3840, 2160, 2}, {2560, 1080, 1}, {1024, 768, 1024.0f / 1920},
                        {1170, 2532, 1170.0f / 1920}, {390, 844, 390.0f / 1920}};
  Canvas* canvas = nullptr;
  LoadNew("UI", [&](Scene& s) {
    GameObject* c = MakeCanvas(s, "C", 0);
    canvas = c->GetComponent<Canvas>();
    MakeButton(s, c, "right", {800, 0}, {200, 200}, &front);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    engine->screen().SetSize(c.width, c.height);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
    const Rect r = canvas->rect();
    EXPECT_GE(r.size.x, 1920 - 0.5f);
    EXPECT_GE(r.size.y, 1080 - 0.5f);
    EXPECT_TRUE(r.size.x < 1920 + 0.5f || r.size.y < 1080 + 0.5f) << "one side is the reference's";
    const int before = front;
    Tap({c.width / 2.0f + 800 * c.scale, c.height / 2.0f});
    EXPECT_EQ(front, before + 1) << "the button 800 units right of the centre";
  }
}

// A press handed in between frames (an input script, a window key) whose
// handler loads another scene: the load waits for the end of the event
// scope, so the pressed button and its scene are still there while the
// handler and the press return.
TEST_F(UISystemTest, ALoadAskedByAPressBetweenFramesWaitsForTheEventScope) {
  AddScene("Next", [](Scene& s) { s.CreateObject("next"); });
  Button* go = nullptr;
  bool seenAfterLoad = false;
  LoadNew("UI", [&](Scene& s) {
    GameObject* c = MakeCanvas(s, "C", 0);
    go = MakeButton(s, c, "go", {0, 0}, {100, 100}, &front);
    go->AddListener([&] {
      engine->LoadScene("Next");
      seenAfterLoad = scene().name() == "UI";  // still this scene
    });
    go->AddListener([&] { ++back; });  // later listeners still run
  });
  {
    Engine::EventScope events(*engine);
    EXPECT_EQ(scene().GetSystem<UISystem>().PressByName("go"), UISystem::PressResult::Pressed);
    EXPECT_EQ(scene().name(), "UI");
  }
  EXPECT_TRUE(seenAfterLoad);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(scene().name(), "Next");
}

}  // namespace
}  // namespace nt::test
