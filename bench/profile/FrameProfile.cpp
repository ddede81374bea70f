// nt_frame_profile: draws frames of a scene offscreen on the GL driver and
// reports, per frame, the CPU time of every thread (llvmpipe rasterises on
// its own threads), the wall time, the heap allocations of the whole process
// (the driver's included) and of our code, and the draw calls; and the CPU
// time of the simulation step before each frame, on its own. Meant for
// repeatable comparisons under callgrind, which counts instructions where
// the wall clock of a shared machine cannot be trusted:
//
//   valgrind --tool=callgrind --instr-atstart=no build/bench/nt_frame_profile --frames 60
//
// counts only the measured frames (instrumentation starts after the
// warm-up, which then runs faster). Options:
//   --scene NAME     InGameDense (default), InGameTest, Title, ...
//   --screen WxH     the screen (default 888x500; the game's target stays 888x500)
//   --warmup N       frames stepped and drawn before measuring (default 300)
//   --frames N       measured frames (default 120)
//   --without CLASS  draw each frame without one class (bench/FrameFilter.h)
//   --pair CLASS     draw each measured frame twice, whole and without CLASS
//                    (in turn first), and report what the class costs: a
//                    pairing that the machine's noise cannot tell apart
//   --no-steer       hold the device level instead of tilting left and right
//                    every 90 frames (a run that meets a laser: the results)
//   --phase NAME     after the warm-up, bring the scene to another screen:
//                    on the title "start" (START pressed: the measured
//                    frames begin with the backgrounds lighting) and
//                    "leaderboard" (opened from the settings menu); on a run
//                    "offer" (the run ended: the revive offer), "results"
//                    (the offer skipped) and "leaderboard" (RANK on the
//                    results). All but "start" then settle for 120 more
//                    frames before the measured ones. A run is signed in
//                    to the games service first, as the title does
//   --signed-out     a run's phases without signing in: RANK then also
//                    opens the sign-in dialog, under the leaderboard
//   --particles      list the last frame's particle systems, their counts and areas
//   --ui             list the last frame's interface elements and their areas
//   --classes        list the classes of the last frame
//   --dump DIR       also write each measured frame to DIR/NNNN.png (looks
//                    compared over many frames; not for timing)
//   --malloc-sites   where in our code the measured frames' mallocs start
//                    (addresses for addr2line -e nt_frame_profile -f -C -i)
//   --gl-trace       list the last measured frame's draws with the state
//                    each changes and the mallocs the driver makes in it

#include <epoxy/gl.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "../BenchGame.h"
#include "../BenchGl.h"
#include "../FrameFilter.h"
#include "GlTrace.h"
#include "../MallocCounter.h"
#include "engine/Engine.h"
#include "core/GameManager.h"
#include "engine/Scene.h"
#include "engine/UISystem.h"
#include "platform/FrontEnd.h"
#include "platform/GlesRenderer.h"
#include "platform/PngWriter.h"
#include "scenes/GameAssets.h"
#include "scenes/SceneBuilders.h"
#include "services/GoogleServiceManager.h"
#include "spawn/ObstacleControllerTest.h"

namespace {

using namespace nt;

int Usage() {
  std::fprintf(stderr,
               "usage: nt_frame_profile [--scene NAME] [--screen WxH] [--warmup N] [--frames N] [--without CLASS] "
               "[--pair CLASS] [--no-steer] [--phase NAME] [--signed-out] [--classes] [--particles] [--ui] [--malloc-sites] [--gl-trace] [--dump DIR]\n");
  return 2;
}

// The presses that bring a scene to a phase; false when the scene has no
// such phase (a missing button, a run scene without its run state).
bool EnterPhase(Engine& engine, const std::string& phase, bool signIn, const std::function<void()>& step) {
  Scene* scene = engine.scene();
  if (!scene) return false;
  UISystem& ui = scene->GetSystem<UISystem>();
  auto press = [&](const char* name) {
    const bool pressed = ui.PressByName(name) == UISystem::PressResult::Pressed;
    step();
    return pressed;
  };
  const bool title = scene->name() == game::kTitleScene;
  if (phase == "start") return title && press("buttonStart");
  if (phase == "leaderboard" && title) return press("buttonSettingMenu") && press("buttonSettingLeaderboard");
  auto* gm = scene->FindComponent<game::GameManager>();
  if (!gm) return false;
  if (signIn) game::GoogleServiceManager::Auth();
  // As an obstacle ends a run (the sphere breaks apart), at the score the
  // run has: a score set from outside would cross a stage's threshold and
  // start its colour change under the results.
  game::ObstacleControllerTest::EndRunByHit(*gm);
  for (int i = 0; i < 3; ++i) step();
  if (phase == "offer") return true;
  if (!press("buttonReviveSkip")) return false;
  if (phase == "results") return true;
  // The results' buttons take presses once they have eased in.
  for (int i = 0; i < 120; ++i) step();
  return phase == "leaderboard" && press("buttonShowLeaderboard");
}

}  // namespace

int main(int argc, char** argv) {
  std::string scene = "InGameDense", without, dump, pair, phase;
  int width = 888, height = 500, warmup = 300, frames = 120;
  bool listClasses = false, listUi = false, listParticles = false, mallocSites = false, glTrace = false, signedOut = false, steer = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--scene" && hasValue) {
      scene = argv[++i];
    } else if (a == "--screen" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return Usage();
    } else if (a == "--warmup" && hasValue) {
      warmup = std::atoi(argv[++i]);
    } else if (a == "--frames" && hasValue) {
      frames = std::atoi(argv[++i]);
    } else if (a == "--without" && hasValue) {
      without = argv[++i];
    } else if (a == "--pair" && hasValue) {
      pair = argv[++i];
    } else if (a == "--phase" && hasValue) {
      phase = argv[++i];
    } else if (a == "--no-steer") {
      steer = false;
    } else if (a == "--classes") {
      listClasses = true;
    } else if (a == "--ui") {
      listUi = true;
    } else if (a == "--particles") {
      listParticles = true;
    } else if (a == "--dump" && hasValue) {
      dump = argv[++i];
    } else if (a == "--malloc-sites") {
      mallocSites = true;
    } else if (a == "--gl-trace") {
      glTrace = true;
    } else if (a == "--signed-out") {
      signedOut = true;
    } else {
      return Usage();
    }
  }
  if (frames < 1 || width < 1 || height < 1) return Usage();

  std::unique_ptr<platform::FrontEnd> fe = bench::NewOffscreenFrontEnd();
  if (!fe) {
    std::fprintf(stderr, "nt_frame_profile: no OpenGL ES 3 context\n");
    return 1;
  }

  bench::BenchGame game;
  Engine& engine = game.engine;
  engine.screen().SetSize(width, height);
  game::GameAssets::Get().renderTextureInGame->SetSize(888, 500);
  game::GameAssets::Get().renderTextureTitle->SetSize(888, 500);
  engine.LoadScene(scene);

  RenderFrame filtered;
  bool removedAny = false;  // a misspelt class removes nothing and would price as free
  int64_t frame = 0;
  auto step = [&] {
    engine.input().SetAcceleration(steer ? bench::SteeringTilt(frame) : Vec3(0, 0, -0.9f));
    engine.Step(1.0f / 60);
    ++frame;
  };
  // The warm-up draws whole frames through the front end, which also binds
  // its offscreen screen for the renderer; measured frames without a class
  // go to the renderer directly, on that binding.
  auto drawWithout = [&](const std::string& cls) {
    if (bench::FrameFilter::Copy(engine.DescribeFrame(), cls, filtered)) removedAny = true;
    fe->renderer().Render(filtered);
    glFinish();
  };
  auto draw = [&](bool measured) {
    if (measured && !without.empty()) {
      drawWithout(without);
    } else {
      fe->Render(engine);
      glFinish();
    }
  };
  auto stepAndDraw = [&] {
    step();
    draw(false);
  };
  for (int i = 0; i < warmup; ++i) stepAndDraw();
  if (!phase.empty()) {
    if (!EnterPhase(engine, phase, !signedOut, stepAndDraw)) {
      std::fprintf(stderr, "nt_frame_profile: scene %s has no phase %s\n", scene.c_str(), phase.c_str());
      return 1;
    }
    if (phase != "start") {
      for (int i = 0; i < 120; ++i) stepAndDraw();
    }
  }

  if (mallocSites) bench::RecordMallocSites(true);
  if (glTrace) bench::GlTrace::Install();
  CALLGRIND_START_INSTRUMENTATION;
  CALLGRIND_ZERO_STATS;
  double cpu = 0, wall = 0, stepCpu = 0;
  double paired[2] = {0, 0};  // whole, without the class
  uint64_t mallocs = 0;
  for (int i = 0; i < frames; ++i) {
    const double s0 = bench::ProcessCpuMs();
    step();
    stepCpu += bench::ProcessCpuMs() - s0;
    if (!pair.empty()) {
      for (int k = 0; k < 2; ++k) {
        const int part = (i + k) % 2;
        const double c0 = bench::ProcessCpuMs();
        if (part) {
          drawWithout(pair);
        } else {
          fe->renderer().Render(engine.DescribeFrame());
          glFinish();
        }
        paired[part] += bench::ProcessCpuMs() - c0;
      }
      continue;
    }
    const uint64_t m0 = bench::MallocCount();
    const double c0 = bench::ProcessCpuMs();
    const auto w0 = std::chrono::steady_clock::now();
    if (glTrace && i == frames - 1) bench::GlTrace::Begin();
    draw(true);
    bench::GlTrace::End();
    wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count();
    cpu += bench::ProcessCpuMs() - c0;
    mallocs += bench::MallocCount() - m0;
    if (!dump.empty()) {
      platform::Image image;
      std::string error;
      char name[32];
      std::snprintf(name, sizeof name, "/%04d.png", i);
      if (!fe->ReadFrame(&image) || !platform::WritePng(dump + name, image, &error)) {
        std::fprintf(stderr, "nt_frame_profile: cannot write %s%s: %s\n", dump.c_str(), name, error.c_str());
        return 1;
      }
    }
  }
  CALLGRIND_DUMP_STATS;
  bench::RecordMallocSites(false);

  const double n = frames;
  if ((!pair.empty() || !without.empty()) && !removedAny) {
    std::fprintf(stderr, "nt_frame_profile: no frame drew anything of class \"%s\" (--classes lists them)\n",
                 (pair.empty() ? without : pair).c_str());
    return 1;
  }
  if (!pair.empty()) {
    std::printf("cpu_ms_per_frame whole %.3f without %.3f class %s costs %.3f (%.1f %%)\n", paired[0] / n,
                paired[1] / n, pair.c_str(), (paired[0] - paired[1]) / n,
                100.0 * (paired[0] - paired[1]) / (paired[0] > 0 ? paired[0] : 1));
    return 0;
  }
  std::printf("step_cpu_ms_per_frame %.3f\n", stepCpu / n);
  std::printf("scene %s%s%s, screen %dx%d, %d frames after %d%s%s\n", scene.c_str(), phase.empty() ? "" : ", phase ",
              phase.c_str(), width, height, frames, warmup, without.empty() ? "" : ", without ", without.c_str());
  std::printf("cpu_ms_per_frame %.3f\nwall_ms_per_frame %.3f\nmallocs_per_frame %.2f\ndraw_calls %d\n", cpu / n,
              wall / n, static_cast<double>(mallocs) / n, fe->renderer().stats().drawCalls);
  if (mallocSites) bench::PrintMallocSites(stdout, n);
  if (glTrace) bench::GlTrace::Print(stdout);
  if (listClasses) {
    const RenderFrame& f = engine.DescribeFrame();
    for (const std::string& c : bench::FrameFilter::Classes(f)) std::printf("class %s\n", c.c_str());
  }
  if (listParticles) {
    // Per system: how many particles and how many pixels of the target their
    // quads cover (billboards of their size; streaks and trails not
    // counted), the two things a particle draw pays for.
    const RenderFrame& f = engine.DescribeFrame();
    for (const RenderFrame::CameraPass& pass : f.cameras) {
      const float w = pass.target ? static_cast<float>((*pass.target)->width()) : static_cast<float>(width);
      const float h = pass.target ? static_cast<float>((*pass.target)->height()) : static_cast<float>(height);
      for (uint32_t i = pass.particles.first; i < pass.particles.end(); ++i) {
        const RenderFrame::Particles& ps = f.particleSystems[i];
        double pixels = 0;
        int tiny = 0;
        for (uint32_t k = ps.particles.first; k < ps.particles.end(); ++k) {
          const Particle& pt = f.particles[k];
          const Vec4 a = pass.viewProjection * Vec4(pt.position - pass.up * (pt.size * 0.5f), 1);
          const Vec4 b = pass.viewProjection * Vec4(pt.position + pass.up * (pt.size * 0.5f), 1);
          if (a.w <= 0 || b.w <= 0) continue;
          const float dy = (b.y / b.w - a.y / a.w) * 0.5f * h, dx = (b.x / b.w - a.x / a.w) * 0.5f * w;
          const double side = std::sqrt(dx * dx + dy * dy);
          // The square about the centre, clipped to the target: what is rasterised.
          const Vec4 c = pass.viewProjection * Vec4(pt.position, 1);
          const double cx = (c.x / c.w * 0.5 + 0.5) * w, cy = (c.y / c.w * 0.5 + 0.5) * h;
          const double x0 = std::max(cx - side * 0.5, 0.0), x1 = std::min(cx + side * 0.5, static_cast<double>(w));
          const double y0 = std::max(cy - side * 0.5, 0.0), y1 = std::min(cy + side * 0.5, static_cast<double>(h));
          if (c.w > 0 && x1 > x0 && y1 > y0) pixels += (x1 - x0) * (y1 - y0);
          tiny += side < 3;
        }
        std::printf("particles %-36s %5u alive %5d under 3 px %9.0f px%s\n",
                    ps.object ? ps.object->name().c_str() : "?", ps.particles.count, tiny, pixels,
                    ps.stretched ? " (streaks)" : ps.trails ? " (trails)" : "");
      }
    }
  }
  if (listUi) {
    // What the interface covers, in drawing order: the pixels each element
    // shades are where an interface screen's cost goes.
    for (const RenderFrame::UiElement& e : engine.DescribeFrame().ui) {
      const float area = std::max(0.0f, e.x1 - e.x0) * std::max(0.0f, e.y1 - e.y0);
      const bool image = e.kind == RenderFrame::UiElement::Kind::Image;
      std::printf("ui %s %-28s %9.0f px (%.0f,%.0f)-(%.0f,%.0f) alpha %.6f%s \"%.*s\"\n", image ? "image" : "text ",
                  e.object ? e.object->name().c_str() : "?", area, e.x0, e.y0, e.x1, e.y1, e.color.w,
                  image && e.sprite && *e.sprite ? " sprite" : "", static_cast<int>(std::min<size_t>(e.text.size(), 40)),
                  e.text.data());
    }
  }
  return 0;
}
