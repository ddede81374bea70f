/*
 * Builds the shared picture that graphics tests measure and carries it from engine to pixels.
 * Build fills a scene whose main camera draws into an 888 x 500 target, which a second camera then
 * blits to the screen. RenderFrame draws the engine's current state through one process-wide
 * offscreen front end and reads the result back, without stepping the engine, so callers step
 * first. KeepFrame can then save that image for viewing. Environment variables decide whether
 * software GL is used, whether a missing context fails a test, and where pictures go.
 */
#include "platform/RenderTestScene.h"

#include <cstdlib>
#include <string_view>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/LineRenderer.h"
#include "engine/MeshFilter.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Shaders.h"
#include "scenes/GameAssets.h"

namespace nt::test {

// Has to run before the first GL context is made, since Mesa reads these variables while setting
// one up; SharedOffscreenFrontEnd calls it just ahead of Create.
void UseSoftwareGl() {
  // Keep whatever the caller set; otherwise software GL, no window system.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("EGL_PLATFORM", "surfaceless", 0);
}

bool SkippedGraphicsFail() {
  const char* ci = std::getenv("CI");
  if (!ci || !*ci) return false;
  const std::string_view v(ci);
  // The comparison is exact, so any other non-empty value counts as a CI run: "true" and "1" do,
  // and so does "no".
  return v != "0" && v != "false" && v != "FALSE" && v != "False";
}

platform::FrontEnd* SharedOffscreenFrontEnd() {
  // The static initialiser runs once, on the first call. A null result is kept too, so later calls
  // return null again without another attempt. Callers get a borrowed pointer.
  static std::unique_ptr<platform::FrontEnd> fe = [] {
    UseSoftwareGl();
    platform::FrontEndOptions o;
    o.offscreen = true;
    return platform::FrontEnd::Create(o);
  }();
  return fe.get();
}

void RenderTestScene::Build(Scene& s, RenderTestScene* out) {
  auto& assets = game::GameAssets::Get();
  RenderTestScene r;
  // The stage quad draws with the game's shader.
  if (!s.engine().shaders().Find(game::shaders::kStage)) game::shaders::RegisterGameShaders(s.engine().shaders());

  GameObject* cam = s.CreateObject("Main Camera");
  cam->transform().SetPosition({0, 0, -15});
  r.mainCamera = cam->AddComponent<Camera>();
  r.mainCamera->backgroundColor = {0.02f, 0.02f, 0.05f, 1};
  r.mainCamera->targetTexture = std::make_shared<RenderTexture>("Test888x500", 888, 500);
  r.mainCamera->targetTexture->filterMode = FilterMode::Point;

  GameObject* blit = s.CreateObject("Blit Camera");
  r.blitCamera = blit->AddComponent<Camera>();
  // This camera draws no objects and clears no colour; its one job is the command buffer below.
  // Depth 1 places it after the main camera, so the target is finished before it is copied. The
  // null destination in AddBlit means the screen.
  r.blitCamera->cullingMask = 0;
  r.blitCamera->clearColor = false;
  r.blitCamera->depth = 1;
  auto buffer = std::make_shared<CommandBuffer>();
  buffer->name = "Blit to back buffer";
  buffer->AddBlit(r.mainCamera->targetTexture, nullptr);
  r.blitCamera->AddCommandBuffer(CameraEvent::AfterEverything, buffer);

  // The stage surface: a quad 10 units ahead filling the view.
  r.stage = assets.NewMaterial(game::shaders::kStage);
  r.stage->SetMainTextureScale({1, 5});  // the pattern has eight tiles along U
  GameObject* quad = s.CreateObject("Stage Quad");
  quad->transform().SetPosition({0, 0, -5});
  quad->transform().SetLocalScale({24, 14, 1});
  quad->AddComponent<MeshFilter>()->mesh = assets.quadMesh;
  quad->AddComponent<MeshRenderer>()->SetSharedMaterial(r.stage);

  GameObject* sphere = s.CreateObject("Sphere");
  // Five units from the camera at z -15, in front of the stage quad at ten; the line and particles
  // at z -9 are six units away.
  sphere->transform().SetPosition({0, -1, -10});
  sphere->AddComponent<MeshFilter>()->mesh = assets.sphereMesh;
  auto white = assets.NewMaterial(shaders::kUnlitColor);
  sphere->AddComponent<MeshRenderer>()->SetSharedMaterial(white);

  GameObject* line = s.CreateObject("Line");
  r.line = line->AddComponent<LineRenderer>();
  r.line->SetSharedMaterial(assets.NewMaterial(shaders::kLineAdditive));
  r.line->SetPosition(0, {-2, 1.2f, -9});
  r.line->SetPosition(1, {2, 1.2f, -9});
  r.line->startColor = r.line->endColor = {255, 0, 0, 255};  // above 1 counts as 1
  r.line->startWidth = r.line->endWidth = 0.15f;

  GameObject* ps = s.CreateObject("Particles");
  ps->transform().SetPosition({2.2f, 0, -9});
  r.particles = ps->AddComponent<ParticleSystem>();
  r.particles->main.startSpeed = 0.2f;
  r.particles->main.startLifetime = 10;
  r.particles->main.startSize = 0.35f;
  r.particles->main.startColor = {1, 0.9f, 0.1f, 1};
  r.particles->main.simulationSpace = ParticleSimulationSpace::World;
  r.particles->emission.rateOverTime = 0;
  // With no steady rate, the burst is the only source, and a lifetime of 10 seconds outlasts the
  // few steps a test takes, so the particle count stays at 40.
  r.particles->emission.burstCount = 40;
  r.particles->shape.type = ParticleShapeType::Sphere;
  r.particles->shape.radius = 0.5f;

  GameObject* canvas = s.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* label = s.CreateObject("Score", &canvas->transform());
  auto* rt = label->AddComponent<RectTransform>();
  // Anchors measure upwards from the bottom: 0.85 puts the label's centre 15% below the top edge.
  rt->anchor = {0.5f, 0.85f};
  rt->size = {800, 150};
  r.label = label->AddComponent<Text>();
  r.label->SetText("12345");
  r.label->fontSize = 110;
  r.label->color = {1, 1, 1, 1};

  // Callers that only want the scene may pass null. The raw pointers belong to the scene's objects
  // and last only as long as they do, while stage is shared and can outlive them.
  if (out) *out = r;
}

bool RenderFrame(Engine& engine, platform::Image* out) {
  platform::FrontEnd* fe = SharedOffscreenFrontEnd();
  if (!fe) return false;
  fe->Render(engine);
  fe->Present();
  return fe->ReadFrame(out);
}

std::string KeepFrame(const platform::Image& image, const std::string& name) {
  const char* dir = std::getenv("NT_KEEP_FRAMES");
  if (!dir || !*dir) return {};
  std::string path = std::string(dir) + "/" + name + ".png";
  platform::WritePng(path, image, nullptr);
  return path;
}

}  // namespace nt::test
