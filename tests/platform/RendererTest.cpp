#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Material.h"
#include "engine/Scene.h"
#include "platform/FrameCheck.h"
#include "platform/GlesRenderer.h"
#include "platform/RenderTestScene.h"

namespace nt::test {
namespace {

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SharedOffscreenFrontEnd()) GTEST_SKIP() << "no OpenGL ES 3 context (software or GPU) on this machine";
    engine.screen().SetSize(1280, 720);
    engine.RegisterScene("RenderTest", [this](Scene& s) { RenderTestScene::Build(s, &scene); });
    engine.LoadScene("RenderTest");
  }
  platform::Image Frame(const std::string& name, int steps = 3) {
    for (int i = 0; i < steps; ++i) engine.Step(1.0f / 60.0f);
    platform::Image image;
    EXPECT_TRUE(RenderFrame(engine, &image));
    KeepFrame(image, name);
    return image;
  }

  Engine engine{1};
  RenderTestScene scene;
};

TEST_F(RendererTest, DrawsEveryKindOfThing) {
  platform::Image image = Frame("everything");
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);
  EXPECT_EQ(Check(image, ColorCheck{"the stage quad in emerald", {0.0f, 0.0f, 1.0f, 1.0f}, {0, 1, 1, 1}, 0.25f, 0.1f, 0.2f}), "");
  EXPECT_EQ(Check(image, BlobCheck{"the white sphere", {0.3f, 0.45f, 0.7f, 1.0f}, 0.9f, 2000, 0.5f}), "");
  EXPECT_EQ(Check(image, ColorCheck{"the red line", {0.2f, 0.2f, 0.8f, 0.4f}, {1, 0, 0, 1}, 0.2f, 0.5f, 0.002f}), "");
  EXPECT_EQ(Check(image, ColorCheck{"the yellow particles", {0.65f, 0.3f, 1.0f, 0.7f}, {1, 0.9f, 0.1f, 1}, 0.35f, 0.3f, 0.005f}), "");
  EXPECT_EQ(Check(image, TextCheck{"the label 12345", {0.25f, 0.0f, 0.75f, 0.3f}}), "");
  const auto& stats = SharedOffscreenFrontEnd()->renderer().stats();
  EXPECT_EQ(stats.cameras, 2);
  EXPECT_EQ(stats.blits, 1);
  EXPECT_FALSE(stats.fallbackBlit);
  EXPECT_EQ(stats.lines, 1);
  EXPECT_GT(stats.particles, 0);
}

}  // namespace
}  // namespace nt::test
