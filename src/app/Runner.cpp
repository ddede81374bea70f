#include "app/Runner.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "app/QuoteInput.h"
#include "app/WindowLoop.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "engine/UISystem.h"
#include "platform/FrontEnd.h"
#include "platform/DesktopPlatform.h"
#include "platform/HeadlessPlatform.h"
#include "platform/LocalServices.h"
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
    case InputEvent::Kind::Blur:
      in.SetFocused(false);
      break;
    case InputEvent::Kind::Focus:
      in.SetFocused(true);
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

// Whether `path` can be created or replaced: its folder exists and takes
// new files. Nothing is written.
bool CanCreateFile(const std::string& path, std::string* why) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    *why = "no such folder";
    return false;
  }
  if (::access(folder.c_str(), W_OK) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  if (std::filesystem::is_directory(path, ec)) {
    *why = "it is a folder";
    return false;
  }
  return true;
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

int RunGame(const RunOptions& options, std::ostream& out) { return RunGame(options, out, std::cerr); }

int RunGame(const RunOptions& options, std::ostream& out, std::ostream& err) {
  Log& log = GlobalLog();
  log.ClearSinks();
  log.ResetCounts();
  if (options.verbose || !options.headless) log.AddSink(std::make_shared<StderrLogSink>());
  if (!options.logFile.empty()) {
    auto sink = std::make_shared<FileLogSink>(options.logFile);
    if (!sink->ok()) {
      log.AddSink(std::make_shared<StderrLogSink>());
      log.Error("Cannot open log file {}", QuoteInput(options.logFile));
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
      err << "neon-tunnel: " << error << '\n';
      return kExitUsage;
    }
    script = std::move(*loaded);
  }

  const bool shot = !options.screenshot.empty();
  // A screenshot is of a reproducible run, as a headless one is.
  uint64_t seed = options.seed.value_or(
      options.headless || shot ? 1 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  Engine engine(seed);
  // A window opens as the last launch left it, and keeps the player's choice
  // of pausing when it loses the focus.
  const bool window = !options.headless && !shot;
  const platform::DesktopSettings desktop = window && !options.dataDir.empty()
                                                ? platform::LoadDesktopSettings(options.dataDir)
                                                : platform::DesktopSettings{};
  engine.input().SetReportFocusLoss(options.focusPause && desktop.pauseOnFocusLoss);
  game::GameSession session;
  session.Install(engine);
  std::string first = options.scene.empty() ? std::string(game::kBootScene) : options.scene;
  if (!engine.HasScene(first)) {
    err << "neon-tunnel: unknown scene " << QuoteInput(first) << "; the scenes are ";
    const std::vector<std::string> names = engine.sceneNames();
    for (size_t i = 0; i < names.size(); ++i) err << (i ? ", " : "") << names[i];
    err << '\n';
    return kExitUsage;
  }
  if (shot) {
    // Found out now rather than after the frames have run.
    std::string why;
    if (!CanCreateFile(options.screenshot, &why)) {
      err << "neon-tunnel: cannot write the screenshot " << QuoteInput(options.screenshot) << ": " << why << '\n';
      return kExitFailure;
    }
  }

  // A window, or an offscreen front end for a screenshot; a window that finds
  // no GL context falls back to a headless run.
  bool noDisplay = false;
  std::unique_ptr<platform::FrontEnd> frontEnd = OpenFrontEnd(options, desktop, &noDisplay);
  if (noDisplay) {
    // Without a display a window run would play unseen, forever.
    err << "neon-tunnel: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset or unreachable);"
           " run with --headless to play without one\n";
    return kExitFailure;
  }
  if (shot && !frontEnd) {
    err << "neon-tunnel: cannot render " << QuoteInput(options.screenshot) << ": no OpenGL ES 3 context\n";
    return kExitFailure;
  }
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
  platform::InstallLocalServices(engine, {options.dataDir, options.offline, options.noAnalytics});
  session.ApplySoundSetting(engine);
  // With a front end its GL renderer draws the frames; headless, the
  // recording renderer keeps them.
  if (frontEnd) frontEnd->InstallRenderer(engine);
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
      // A screenshot draws only its one frame, at the end.
      if (!shot) engine.Render();
    }
    if (shot) {
      if (frame < options.atFrame) {
        err << fmt::format("neon-tunnel: the run ended after {} frames, before frame {}\n", frame, options.atFrame);
        return kExitFailure;
      }
      std::string why;
      if (!WriteScreenshot(engine, *frontEnd, options.screenshot, &why)) {
        err << "neon-tunnel: cannot write the screenshot " << QuoteInput(options.screenshot) << ": " << why << '\n';
        return kExitFailure;
      }
    }
  }

  if (options.reportJson) {
    nlohmann::json report = BaseReport(engine);
    session.WriteReport(engine, report);
    out << report.dump() << '\n';
  }
  return kExitOk;
}

}  // namespace nt::app
