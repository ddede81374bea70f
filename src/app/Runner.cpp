#include "app/Runner.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "app/WindowLoop.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "engine/UISystem.h"
#include "platform/FrontEnd.h"
#include "platform/DesktopPlatform.h"
#include "platform/HeadlessPlatform.h"
#include "scenes/GameSession.h"

namespace nt::app {

namespace {

void ApplyEvent(Engine& engine, const InputEvent& ev) {
  Input& in = engine.input();
  switch (ev.kind) {
    case InputEvent::Kind::Tilt:
      in.SetAcceleration(ev.vec);
      break;
    case InputEvent::Kind::Tap:
      in.PointerDown({ev.vec.x, ev.vec.y});
      in.PointerUp({ev.vec.x, ev.vec.y});
      break;
    case InputEvent::Kind::KeyDown:
      in.SetKey(ev.key, true);
      break;
    case InputEvent::Kind::KeyUp:
      in.SetKey(ev.key, false);
      break;
    case InputEvent::Kind::Press: {
      if (!engine.scene()) break;
      using R = UISystem::PressResult;
      R r = engine.scene()->GetSystem<UISystem>().PressByName(ev.name);
      if (r == R::NoSuchObject) engine.log().Warning("press {}: no object of that name", ev.name);
      if (r == R::NoButton) engine.log().Warning("press {}: the object has no button", ev.name);
      if (r == R::NotPressable) engine.log().Info("press {}: the button is inactive, disabled or not interactable", ev.name);
      break;
    }
  }
}

nlohmann::json BaseReport(const Engine& engine) {
  nlohmann::json r;
  r["frames"] = engine.time().frameCount;
  r["seconds"] = std::round(engine.time().time * 1e6) / 1e6;
  r["scene"] = engine.scene() ? engine.scene()->name() : std::string();
  r["scenes"] = engine.sceneHistory();
  const Log& log = engine.log();
  r["log"] = {{"info", log.count(LogLevel::Info)},
              {"warning", log.count(LogLevel::Warning)},
              {"error", log.count(LogLevel::Error)}};
  return r;
}

}  // namespace

int RunGame(const RunOptions& options, std::ostream& out) {
  Log& log = GlobalLog();
  log.ClearSinks();
  log.ResetCounts();
  if (options.verbose || !options.headless) log.AddSink(std::make_shared<StderrLogSink>());
  if (!options.logFile.empty()) {
    auto sink = std::make_shared<FileLogSink>(options.logFile);
    if (!sink->ok()) {
      log.AddSink(std::make_shared<StderrLogSink>());
      log.Error("Cannot open log file {}", options.logFile);
    } else {
      log.AddSink(sink);
    }
  }

  // The save folder's store is the one the game reads and writes for this run
  // (it stops being active when it goes out of scope); with no folder
  // (in-process callers) the in-memory store stays active.
  std::optional<PrefsStore> prefs;
  if (!options.dataDir.empty()) {
    prefs.emplace(options.dataDir);
    PrefsStore::SetActive(&*prefs);
  }

  InputScript script;
  if (!options.inputFile.empty()) {
    std::string error;
    auto loaded = InputScript::Load(options.inputFile, &error);
    if (!loaded) {
      fmt::print(stderr, "neon-tunnel: {}\n", error);
      return 2;
    }
    script = std::move(*loaded);
  }

  // A window, or an offscreen front end for a screenshot; without one (asked
  // for, or no display) the run is headless.
  const bool shot = !options.screenshot.empty();
  std::unique_ptr<platform::FrontEnd> frontEnd = OpenFrontEnd(options);
  if (shot && !frontEnd) {
    fmt::print(stderr, "neon-tunnel: cannot render {}: no OpenGL ES 3 context\n", options.screenshot);
    return 1;
  }
  // A screenshot is of a reproducible run, as a headless one is.
  uint64_t seed = options.seed.value_or(
      options.headless || shot ? 1 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

  Engine engine(seed);
  // Without a window, --window is the screen's size (a screenshot's too).
  if ((!frontEnd || shot) && options.windowWidth && options.windowHeight) {
    engine.screen().SetSize(*options.windowWidth, *options.windowHeight);
  }
  // A window plays sound and rumbles; headless runs and screenshots record
  // instead (and a machine without an audio device falls back the same way).
  if (frontEnd && !shot) {
    platform::InstallDesktopBackends(engine);
  } else {
    platform::InstallHeadlessBackends(engine);
  }
  game::GameSession session;
  session.Install(engine);

  std::string first = options.scene.empty() ? std::string(game::kBootScene) : options.scene;
  if (!engine.HasScene(first)) {
    fmt::print(stderr, "neon-tunnel: unknown scene \"{}\"\n", first);
    return 2;
  }
  // The first scene sizes its targets from the real window.
  if (frontEnd) frontEnd->SyncScreen(engine);
  engine.LoadScene(first);

  const float dt = static_cast<float>(options.dt);
  size_t next = 0;
  auto feed = [&](int64_t frame) {
    Engine::EventScope events(engine);
    while (next < script.events.size() && script.events[next].frame <= frame) {
      ApplyEvent(engine, script.events[next]);
      ++next;
    }
  };
  if (frontEnd && !shot) {
    RunWindowed(engine, *frontEnd, options, feed);
  } else {
    int64_t frame = 0;
    for (; (!options.frames || frame < *options.frames) && !(shot && frame >= options.atFrame); ++frame) {
      feed(frame);
      engine.Step(dt);
    }
    if (shot) {
      if (frame < options.atFrame) {
        fmt::print(stderr, "neon-tunnel: the run ended after {} frames, before frame {}\n", frame, options.atFrame);
        return 1;
      }
      if (!WriteScreenshot(engine, *frontEnd, options.screenshot)) return 1;
    }
  }

  if (options.reportJson) {
    nlohmann::json report = BaseReport(engine);
    session.WriteReport(engine, report);
    out << report.dump() << '\n';
  }
  return 0;
}

}  // namespace nt::app
