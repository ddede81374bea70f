/*
 * Builds a scene with four buttons in different states and checks that PressOnlyButton acts only
 * when the choice is unambiguous. Each listener bumps a counter, so the test sees which button was
 * pressed, not just the returned bool. The scene is loaded and stepped once before the first
 * press.
 */
#include "platform/ButtonPress.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace nt::platform {
namespace {

TEST(ButtonPress, PressesOnlyWhenExactlyOneButtonCanBePressed) {
  Engine engine(1);
  int start = 0, other = 0, hidden = 0;
  Button* otherButton = nullptr;
  auto addCanvas = [](Scene& s, const char* name) {
    GameObject* o = s.CreateObject(name);
    o->AddComponent<RectTransform>()->stretch = true;
    o->AddComponent<Canvas>();
    return &o->transform();
  };
  auto addButton = [](Scene& s, Transform* canvas, const char* name, int* presses) {
    GameObject* o = s.CreateObject(name, canvas);
    o->AddComponent<RectTransform>();
    auto* b = o->AddComponent<Button>();
    b->AddListener([presses] { ++*presses; });
    return b;
  };
  engine.RegisterScene("S", [&](Scene& s) {
    Transform* ui = addCanvas(s, "UI");
    addButton(s, ui, "Start", &start);
    otherButton = addButton(s, ui, "Other", &other);
    // Starts out of the running, which leaves Start as the single candidate for the first call; it
    // is switched on later to make two.
    otherButton->interactable = false;
    Transform* off = addCanvas(s, "Off");
    off->gameObject().GetComponent<Canvas>()->SetEnabled(false);
    addButton(s, off, "Hidden", &hidden);
    // A button outside any canvas is no part of the UI.
    s.CreateObject("Loose")->AddComponent<Button>()->AddListener([&] { ++hidden; });
  });
  engine.LoadScene("S");
  engine.Step(1.0f / 60);

  std::vector<Button*> scratch;
  EXPECT_TRUE(PressOnlyButton(*engine.scene(), scratch));
  EXPECT_EQ(start, 1) << "the one interactable button on a shown canvas";
  otherButton->interactable = true;
  // A refusal must press nothing: start stays at the 1 from the first call and other stays at 0.
  EXPECT_FALSE(PressOnlyButton(*engine.scene(), scratch)) << "two to choose from";
  EXPECT_EQ(start, 1);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(hidden, 0);
}

}  // namespace
}  // namespace nt::platform
