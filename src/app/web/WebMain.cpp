// The browser build's entry: the saves are copied in from IndexedDB, then the
// game runs one frame per animation frame of the page (no blocking loop: the
// browser calls Frame and shows the canvas when it returns).
//
// Page URL options: ?seed=N fixes the run's random seed (the check's
// reproducible session); otherwise it is time-based, as in a window.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/WindowLoop.h"
#include "engine/AtomicFile.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Graphic.h"
#include "engine/Transform.h"
#include "scenes/GameSession.h"
#include "platform/LocalServices.h"
#include "platform/web/WebFrontEnd.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebPlatform.h"
#include "platform/web/WebSaves.h"

namespace {

using namespace nt;

constexpr const char* kCanvas = "#canvas";

struct WebGame {
  std::optional<PrefsStore> prefs;
  std::unique_ptr<Engine> engine;
  game::GameSession session;
  std::unique_ptr<platform::WebFrontEnd> frontEnd;
  std::unique_ptr<platform::WebInput> input;
  std::unique_ptr<platform::WebPage> page;
  size_t scenesShown = 0;
  size_t runsShown = 0;
  int stateShown = -2;
  game::CanvasManager::Phase phaseShown = game::CanvasManager::Phase::Playing;
};

WebGame* g_game = nullptr;

EM_JS(double, nt_web_seed_param, (), {
  const m = /[?&]seed=([0-9]+)/.exec(location.search);
  return m ? Number(m[1]) : -1;
});

// What the page (and the check) can see of the game; set only when it
// changes, never per frame. state: the run's game state (0 played, 1 or 2
// over, 1000 paused, -1 without a run); hud: the run interface's phase.
EM_JS(void, nt_web_publish, (const char* scene, int scenes, int runs, int lastScore, int state, const char* hud), {
  Module.ntStatus = {scene: UTF8ToString(scene), scenes: scenes, runs: runs, lastScore: lastScore, state: state,
                     hud: UTF8ToString(hud)};
  if (Module.onStatus) Module.onStatus(Module.ntStatus);
});

EM_JS(void, nt_web_failed, (const char* why), {
  if (Module.onFailure) Module.onFailure(UTF8ToString(why));
});

void Publish(WebGame& g) {
  const size_t scenes = g.engine->sceneHistory().size();
  const size_t runs = g.session.runs().size();
  const int state = g.session.runState();
  const game::CanvasManager::Phase phase = g.session.hudPhase();
  if (scenes == g.scenesShown && runs == g.runsShown && state == g.stateShown && phase == g.phaseShown) return;
  g.scenesShown = scenes;
  g.runsShown = runs;
  g.stateShown = state;
  g.phaseShown = phase;
  const Scene* s = g.engine->scene();
  const std::string hud(game::CanvasManager::PhaseName(phase));
  nt_web_publish(s ? s->name().c_str() : "", static_cast<int>(scenes), static_cast<int>(runs),
                 runs ? g.session.runs().back().score : 0, state, hud.c_str());
}

void Frame() {
  WebGame& g = *g_game;
  const float dt = g.frontEnd->FrameTime(app::kMaxFrameTime);
  g.input->Update(dt);
  g.frontEnd->SyncScreen(*g.engine);
  g.engine->Step(dt);
  g.frontEnd->Render(*g.engine);
  Publish(g);
}

void Start(bool) {
  auto* g = new WebGame();  // lives as long as the page
  g_game = g;
  g->prefs.emplace(platform::WebSaves::kDir);
  // Every save of the game (prefs, leaderboard, window settings) is copied
  // into the page's lasting storage once it reached the file.
  AtomicFile::SetWrittenHook([](const std::filesystem::path&) { platform::WebSaves::Sync(); });
  PrefsStore::SetActive(&*g->prefs);

  const double seedParam = nt_web_seed_param();
  const uint64_t seed = seedParam >= 0 ? static_cast<uint64_t>(seedParam)
                                       : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  g->engine = std::make_unique<Engine>(seed);
  g->frontEnd = platform::WebFrontEnd::Create(kCanvas);
  if (!g->frontEnd) {
    nt_web_failed("This browser gives no WebGL 2.");
    return;
  }
  platform::InstallWebBackends(*g->engine);
  // The page's own services: the leaderboard and the analytics log live with
  // the saves (analytics completes on a later frame: the page has no threads).
  platform::InstallLocalServices(*g->engine, {platform::WebSaves::kDir, false, false});
  g->frontEnd->InstallRenderer(*g->engine);
  g->session.Install(*g->engine);
  g->engine->input().SetReportFocusLoss(true);
  g->input = std::make_unique<platform::WebInput>(*g->engine, *g->frontEnd, kCanvas);
  g->page = std::make_unique<platform::WebPage>(
      [](platform::WebPage::PauseReason why) {
        // A hidden page or the back gesture pauses a run being played, as a
        // desktop window losing the focus does.
        GlobalLog().Info("Pause asked: {}", why == platform::WebPage::PauseReason::Hidden ? "page hidden" : "back gesture");
        if (!g_game || !g_game->engine) return;
        Input& input = g_game->engine->input();
        input.SetFocused(false);
        // The back gesture leaves the page shown: only the loss is reported.
        if (why == platform::WebPage::PauseReason::Back) input.SetFocused(true);
      },
      [] {
        if (!g_game) return;
        if (g_game->frontEnd) g_game->frontEnd->ResetClock();
        if (g_game->engine) g_game->engine->input().SetFocused(true);
      });

  // The first scene sizes its targets from the real canvas.
  g->frontEnd->SyncScreen(*g->engine);
  g->engine->LoadScene(game::kBootScene);
  Publish(*g);
  emscripten_set_main_loop(Frame, 0, false);
}

}  // namespace

// The centre of the named object's UI rectangle in CSS pixels from the top
// left of the canvas, for the page's scripted check to tap: 1 when the scene
// has that element on a canvas, and nt_web_located(0 or 1) gives x or y.
static float g_located[2] = {0, 0};

extern "C" EMSCRIPTEN_KEEPALIVE int nt_web_locate(const char* name) {
  if (!g_game || !g_game->engine || !g_game->engine->scene() || !g_game->frontEnd) return 0;
  GameObject* o = g_game->engine->scene()->Find(name);
  if (!o) return 0;
  const auto* rect = o->GetComponent<RectTransform>();
  const Canvas* canvas = nullptr;
  for (const Transform* t = &o->transform(); t && !canvas; t = t->parent()) canvas = t->gameObject().GetComponent<Canvas>();
  if (!rect || !canvas) return 0;
  const Vec2 c = rect->canvasRect().center() * canvas->scaleFactor();
  const float s = g_game->frontEnd->pixelsPerCssPixel();
  g_located[0] = c.x / s;
  g_located[1] = (static_cast<float>(g_game->engine->screen().height()) - c.y) / s;
  return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE float nt_web_located(int axis) { return g_located[axis == 0 ? 0 : 1]; }

// The device acceleration the game reads (x, y or z for axis 0, 1, 2), to
// check the motion path from the page's events to the engine.
extern "C" EMSCRIPTEN_KEEPALIVE float nt_web_acceleration(int axis) {
  if (!g_game || !g_game->engine) return 0;
  const Vec3& a = g_game->engine->input().acceleration();
  return axis == 0 ? a.x : axis == 1 ? a.y : a.z;
}

// How far the named object has turned about the tunnel axis (z), in degrees
// from upright, counter-clockwise positive; 0 when there is no such object.
// The run's camera rig ("CameraAndPlayer") turning is steering on screen.
extern "C" EMSCRIPTEN_KEEPALIVE double nt_web_turn(const char* name) {
  if (!g_game || !g_game->engine || !g_game->engine->scene()) return 0;
  const GameObject* o = g_game->engine->scene()->Find(name);
  if (!o) return 0;
  const Vec3 up = o->transform().up();
  return std::atan2(-up.x, up.y) * 180.0 / 3.14159265358979323846;
}

// The alpha of the named object's label (0 when it has none), for the
// check to look at a pulsing label when it is showing.
extern "C" EMSCRIPTEN_KEEPALIVE double nt_web_text_alpha(const char* name) {
  if (!g_game || !g_game->engine || !g_game->engine->scene()) return 0;
  const GameObject* o = g_game->engine->scene()->Find(name);
  const Text* text = o ? o->GetComponent<Text>() : nullptr;
  return text ? std::clamp(text->color.a, 0.0f, 1.0f) : 0;
}

// Game seconds (scaled: they stand still while a run is paused).
extern "C" EMSCRIPTEN_KEEPALIVE double nt_web_game_seconds() {
  return g_game && g_game->engine ? g_game->engine->time().time : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE double nt_web_frames() {
  return g_game && g_game->engine ? static_cast<double>(g_game->engine->time().frameCount) : 0;
}

int main() {
  GlobalLog().AddSink(std::make_shared<StderrLogSink>());
  platform::WebSaves::Mount(Start);
  return 0;
}

