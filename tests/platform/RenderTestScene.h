#pragma once
// A small scene with one of everything the renderer draws, and an offscreen
// front end to draw it with. Tests (and the render benchmark) build it,
// step it headless and read the picture back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "platform/FrontEnd.h"
#include "platform/PngWriter.h"

namespace nt {
class Camera;
class LineRenderer;
class Material;
class ParticleSystem;
class Scene;
class Text;
}  // namespace nt

namespace nt::test {

// The environment that makes Mesa render in software with no display.
void UseSoftwareGl();

// True when the CI variable says this is a CI run: there a graphics test
// that finds no GL context fails instead of skipping, so a broken EGL set-up
// cannot pass quietly.
bool SkippedGraphicsFail();

// Skips the test (fails it in CI) when `available` is false. For SetUp and
// test bodies: it returns from the function.
#define NT_REQUIRE_GL(available, why)                                   \
  do {                                                                  \
    if (!(available)) {                                                 \
      if (::nt::test::SkippedGraphicsFail()) FAIL() << "CI: " << (why); \
      GTEST_SKIP() << (why);                                            \
    }                                                                   \
  } while (false)

// One offscreen front end per process: contexts are slow to make on
// software GL. Null when no GL ES 3 context can be had at all.
platform::FrontEnd* SharedOffscreenFrontEnd();

// The scene: the main camera at z -15 looking down +z into an 888 x 500
// target, a blit camera (culling mask 0) copying it to the screen, a
// stage-material quad filling the back of the view, a white sphere below
// the centre, a red line across the upper part, additive yellow particles
// on the right, and a canvas with a white label "12345" near the top.
struct RenderTestScene {
  Camera* mainCamera = nullptr;
  Camera* blitCamera = nullptr;
  std::shared_ptr<Material> stage;
  LineRenderer* line = nullptr;
  ParticleSystem* particles = nullptr;
  Text* label = nullptr;
  static void Build(Scene& scene, RenderTestScene* out);
};

// Renders the engine's current frame with the shared front end.
bool RenderFrame(Engine& engine, platform::Image* out);

// Writes the picture under the build tree when NT_KEEP_FRAMES is set, for a
// look by eye; returns the path (empty when not kept).
std::string KeepFrame(const platform::Image& image, const std::string& name);

}  // namespace nt::test
