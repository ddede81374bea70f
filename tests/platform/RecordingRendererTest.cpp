// The headless render backend: what it keeps of a frame outlives the frame,
// its materials' later changes and its scene.

#include <gtest/gtest.h>

#include <memory>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/Material.h"
#include "engine/MeshFactory.h"
#include "engine/MeshFilter.h"
#include "engine/RenderBackend.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Shaders.h"
#include "engine/Texture.h"
#include "platform/HeadlessPlatform.h"
#include "platform/RecordingRenderer.h"

namespace nt::test {
namespace {

// The test owns the material and texture while the scene only borrows them, so it can edit Glow
// after the frame and see whether the recorder kept values or references. It renders scene One,
// changes the material, swaps the scene, and reads the same recorded draw again before a second
// render replaces it.
TEST(RecordingRendererTest, KeepsCopiesOfTheLastFrameAcrossChangesAndScenes) {
  Engine engine(1);
  platform::InstallHeadlessBackends(engine);
  auto* recorder = dynamic_cast<platform::RecordingRenderer*>(engine.services().Get<RenderBackend>());
  ASSERT_NE(recorder, nullptr) << "headless runs record their frames";

  auto glow = std::make_shared<Material>(std::string(shaders::kUnlitTexture), "Glow");
  glow->SetColor({0, 1, 0, 1});
  glow->SetFloat("_Strength", 0.25f);
  auto pattern = std::make_shared<Texture>("Pattern", 4, 4);
  glow->SetMainTexture(pattern);
  // With no camera and no objects, this scene's frame still counts towards framesRendered but
  // leaves the camera and draw lists empty.
  engine.RegisterScene("Empty", [](Scene&) {});
  engine.RegisterScene("One", [&](Scene& s) {
    // The only camera draws into a target and nothing blits it to the screen, which is why
    // screenReached() is expected to be false and fallback() to name Half.
    s.CreateObject("Cam")->AddComponent<Camera>()->targetTexture = std::make_shared<RenderTexture>("Half", 960, 540);
    GameObject* o = s.CreateObject("Panel");
    o->transform().SetPosition({1, 2, 3});
    o->AddComponent<MeshFilter>()->mesh = mesh::Quad(1, 1);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(glow);
  });
  engine.LoadScene("One");
  engine.Step(1.0f / 60);
  engine.Render();

  EXPECT_EQ(recorder->framesRendered(), 1);
  EXPECT_EQ(recorder->lastFrameCount(), 1);
  ASSERT_EQ(recorder->cameras().size(), 1u);
  EXPECT_EQ(recorder->cameras()[0].target, "Half");
  EXPECT_FALSE(recorder->screenReached());
  EXPECT_EQ(recorder->fallback(), "Half");
  const auto* panel = recorder->FindDraw("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->mesh, "Quad");
  EXPECT_EQ(panel->material, "Glow");
  EXPECT_EQ(panel->shader, shaders::kUnlitTexture);
  EXPECT_EQ(panel->position, Vec3(1, 2, 3));
  EXPECT_EQ(recorder->CountDrawsWithMaterial("Glow"), 1);

  // What was drawn stays as it was drawn.
  glow->SetColor({1, 0, 0, 1});
  glow->SetFloat("_Strength", 0.75f);
  engine.LoadScene("Empty");
  // The recorded colour must still be green and the strength 0.25, although the live material now
  // holds red and 0.75. These reads of panel come before the next Render, which empties the
  // recorder's draws; the pointer is not used after that.
  ASSERT_NE(panel->Property("_Color"), nullptr);
  EXPECT_EQ(panel->Property("_Color")->value, Vec4(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(panel->Property("_Strength")->value.x, 0.25f);
  EXPECT_EQ(panel->Property("_MainTex")->texture, "Pattern");

  // The next frame replaces it.
  engine.Step(1.0f / 60);
  engine.Render();
  EXPECT_EQ(recorder->framesRendered(), 2);
  EXPECT_TRUE(recorder->cameras().empty());
  EXPECT_TRUE(recorder->draws().empty());
  EXPECT_EQ(recorder->FindDraw("Panel"), nullptr);
}

}  // namespace
}  // namespace nt::test
