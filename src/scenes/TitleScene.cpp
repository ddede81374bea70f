// The title scene. For now: the main panel and the level panel.

#include "core/ConfigManager.h"
#include "core/ExpManager.h"
#include "engine/Camera.h"
#include "engine/Scene.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"
#include "services/TitleFirebaseManager.h"
#include "title/PanelSwitch.h"
#include "title/SceneLoadButton.h"

namespace nt::game {

void BuildTitle(Scene& s) {
  GameObject* exp = s.CreateObject("ExpManager");
  exp->AddComponent<ExpManager>();
  // Every title visit checks the analytics service and initialises it.
  s.CreateObject("TitleFirebaseManager")->AddComponent<TitleFirebaseManager>();

  GameObject* cam = s.CreateObject("Main Camera");
  auto* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = {0.01f, 0.01f, 0.03f, 1};
  camera->cullingMask = 0;

  Canvas* canvas = kit::NewCanvas(s, "Canvas", 0);
  GameObject* root = &canvas->gameObject();

  // Main panel: the title and the way into the level panel.
  GameObject* titleCanvas = kit::UIFullScreen(s, root, "titleCanvas");
  kit::AddText(kit::UIElement(s, titleCanvas, "TitleLogo", {0, 250}, {1400, 220}), "NEON TUNNEL", 150,
               {0, 1, 1, 1});
  // Start a run; the level panel below it.
  Button* start =
      kit::UIButton(s, titleCanvas, "buttonStart", {0, -140}, {520, 140}, "START", {0, 0.9f, 1, 0.9f});
  auto* load = start->gameObject().AddComponent<SceneLoadButton>();
  load->button = start;
  load->sceneName = kInGameScene;
  start->defaultFocus = true;  // Enter, Space or A starts a run
  Button* openLevel =
      kit::UIButton(s, titleCanvas, "buttonLevel", {0, -330}, {380, 110}, "LEVEL", {0.75f, 0.45f, 1, 0.85f});

  // Level panel: level, points to go, progress bar, score-up amount.
  GameObject* panel = kit::UIFullScreen(s, root, "levelPanel");
  auto* config = panel->AddComponent<ConfigManager>();
  config->titleCanvas = titleCanvas;
  kit::AddText(kit::UIElement(s, panel, "playerLevelCaption", {-300, 260}, {400, 80}), "LEVEL", 56);
  config->playerLevelNumText = kit::AddText(kit::UIElement(s, panel, "playerLevelNumText", {150, 260}, {400, 100}),
                                            "1", 90, {0, 1, 1, 1});
  kit::AddText(kit::UIElement(s, panel, "NextExpPointCaption", {-300, 120}, {400, 60}), "NEXT", 44);
  config->NextExpPointText =
      kit::AddText(kit::UIElement(s, panel, "NextExpPointText", {150, 120}, {400, 70}), "30", 60);
  GameObject* barBack = kit::UIElement(s, panel, "playerExpBar", {0, 20}, {900, 36});
  kit::AddImage(barBack, {1, 1, 1, 0.15f});
  config->playerExpImage = kit::AddImage(kit::UIFullScreen(s, barBack, "playerExpImage"), {0, 1, 1, 0.9f});
  config->playerExpImage->filled = true;
  kit::AddText(kit::UIElement(s, panel, "scoreUpAmountCaption", {-300, -90}, {400, 60}), "SCORE UP", 44);
  config->scoreUpAmountNum =
      kit::AddText(kit::UIElement(s, panel, "scoreUpAmountNum", {150, -90}, {400, 70}), "10", 60);
  config->buttonAddExp =
      kit::UIButton(s, panel, "buttonAddExp", {-330, -260}, {300, 100}, "+1000", {0, 1, 0.4f, 0.85f});
  config->buttonResetPlayerLevel =
      kit::UIButton(s, panel, "buttonResetPlayerLevel", {0, -260}, {300, 100}, "RESET", {1, 0.4f, 0.4f, 0.85f});
  config->buttonTitle = kit::UIButton(s, panel, "buttonTitle", {330, -260}, {300, 100}, "BACK", {1, 1, 1, 0.8f});
  config->buttonTitle->goesBack = true;
  panel->SetActive(false);

  openLevel->gameObject().AddComponent<PanelSwitch>()->Configure(openLevel, titleCanvas, panel);

  kit::FocusFrame(s, 90);
}

}  // namespace nt::game
