// The boot scenes: "Boot" starts the game, "InitSecond" is the way back from
// a run. Both size the shared render targets and then load the title.

#include "core/InitializeGame.h"
#include "core/InitializingTextAnimater.h"
#include "engine/Camera.h"
#include "engine/Scene.h"
#include "scenes/GameAssets.h"
#include "scenes/GameSounds.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"

namespace nt::game {

namespace {

template <class Init>
void BuildBootScene(Scene& s, bool loadingLabel) {
  GameAssets& assets = GameAssets::Get();
  GameObject* o = s.CreateObject("InitializeGame");
  auto* init = o->AddComponent<Init>();
  init->renderTexture_InGame = assets.renderTextureInGame;
  init->renderTexture_Title = assets.renderTextureTitle;

  // A plain dark screen behind the label.
  GameObject* cam = s.CreateObject("Main Camera");
  auto* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = {0.01f, 0.01f, 0.03f, 1};
  camera->cullingMask = 0;

  if (!loadingLabel) return;
  // A soft chord breathing with the label, fading into the title's music.
  kit::Sound(s, o, "BGMBoot", GameSounds::Get().bgmBoot(), 0.45f, false)->playOnAwake = true;
  Canvas* canvas = kit::NewCanvas(s, "Canvas", 0);
  GameObject* label = kit::UIElement(s, &canvas->gameObject(), "LoadingText", {0, -380}, {900, 100});
  kit::AddText(label, "LOADING", 56, {0, 1, 1, 0});
  label->AddComponent<InitializingTextAnimater>();
}

}  // namespace

void BuildBoot(Scene& scene) { BuildBootScene<InitializeGame>(scene, true); }

void BuildInitSecond(Scene& scene) { BuildBootScene<InitializeGame2>(scene, false); }

}  // namespace nt::game
