// The title scene, "Title": the sphere struck by streams of digits, two
// scrolling circuit planes, the flickering logo, the power button with
// START, the settings menu, ADD SCORE and the level panel.
//
// The 3D view is drawn into the shared title target (sized by the boot
// scene's 500-line rule and the player's quality step) and copied onto the
// screen; the interface is drawn over it at full resolution.
//
// World layout: the camera sits at the origin looking along +z. The sphere
// floats at z 5, the power button below it at z 4, the back plane stands at
// z 14 and the floor plane runs under everything at y -2.2. On-screen
// heights follow the screen's height (as the canvas does), so the START
// label stays on the power button at any window shape.

#include <fmt/format.h>

#include <cmath>

#include "core/ConfigManager.h"
#include "core/ExpManager.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/MeshFilter.h"
#include "engine/Renderer.h"
#include "engine/Rigidbody.h"
#include "engine/Scene.h"
#include "engine/Shaders.h"
#include "render/QualityController.h"
#include "scenes/GameAssets.h"
#include "scenes/GameSounds.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"
#include "services/Dialog.h"
#include "services/TitleFirebaseManager.h"
#include "title/PanelSwitch.h"
#include "title/TitleBackGroundController.h"
#include "title/TitleBackGroundController2.h"
#include "title/TitleBreakCntController.h"
#include "title/TitleCameraClear.h"
#include "title/TitleManager.h"
#include "title/TitleParticleController.h"
#include "title/TitlePlayerController.h"
#include "title/TitleSettingManager.h"
#include "title/TitleSphereCoverController.h"
#include "title/TitleStageController.h"
#include "title/TitleStageUIController.h"
#include "ui/CurtainController.h"

namespace nt::game {

namespace {

constexpr Color kBackground{0.004f, 0.006f, 0.02f, 1};
constexpr Color kCyan{0, 1, 1, 1};
constexpr Color kPanelFill{0.02f, 0.04f, 0.08f, 0.78f};
constexpr Vec3 kSpherePos{0, 0.1f, 5};
constexpr float kSphereDiameter = 1.2f;

// Canvas units (1080 high) of a point at height y and depth z in front of
// the title camera (vertical field of view 60 degrees).
float CanvasY(float y, float z) { return y / (z * std::tan(30.0f * kPi / 180.0f)) * 540.0f; }

Color Hue(float h) {
  const float r = std::clamp(std::fabs(h * 6 - 3) - 1, 0.0f, 1.0f);
  const float g = std::clamp(2 - std::fabs(h * 6 - 2), 0.0f, 1.0f);
  const float b = std::clamp(2 - std::fabs(h * 6 - 4), 0.0f, 1.0f);
  return {r, g, b, 1};
}

struct TitleBuilder {
  Scene& s;
  GameAssets& assets = GameAssets::Get();
  GameSounds& snd = GameSounds::Get();
  TitleManager* manager = nullptr;
  TitleSettingManager* settings = nullptr;
  GameObject* canvasRoot = nullptr;
  GameObject* titleCanvas = nullptr;
  AudioSource* tap = nullptr;


  // A button drawn as a glowing outline: a bright frame, a dark fill inside
  // it, and the caption in the frame's colour.
  Button* NeonButton(GameObject* parent, std::string name, const Vec2& pos, const Vec2& size, std::string_view caption,
                     const Color& color, int fontSize) {
    GameObject* o = kit::UIElement(s, parent, std::move(name), pos, size);
    kit::AddImage(o, {color.r, color.g, color.b, 0.85f});
    auto* b = o->AddComponent<Button>();
    GameObject* fill = kit::UIElement(s, o, o->name() + "Fill", {0, 0}, size - Vec2(6, 6));
    kit::AddImage(fill, kPanelFill)->raycastTarget = false;
    if (!caption.empty()) {
      GameObject* label = kit::UIFullScreen(s, o, o->name() + "Caption");
      kit::AddText(label, caption, fontSize, {color.r * 0.4f + 0.6f, color.g * 0.4f + 0.6f, color.b * 0.4f + 0.6f, 1});
    }
    return b;
  }
  // A square button showing an icon.
  Button* IconButton(GameObject* parent, std::string name, const Vec2& pos, float size,
                     const std::shared_ptr<Texture>& icon, const Color& color, Image** iconImage = nullptr) {
    Button* b = NeonButton(parent, std::move(name), pos, {size, size}, "", color, 0);
    GameObject* img = kit::UIElement(s, &b->gameObject(), b->gameObject().name() + "Icon", {0, 0},
                                     {size * 0.62f, size * 0.62f});
    Image* i = kit::AddImage(img, {color.r * 0.3f + 0.7f, color.g * 0.3f + 0.7f, color.b * 0.3f + 0.7f, 1});
    i->sprite = icon;
    i->raycastTarget = false;
    if (iconImage) *iconImage = i;
    return b;
  }

  void Core() {
    // The title's flow comes first: its start step picks the backgrounds'
    // colour before their own start steps apply it.
    GameObject* o = s.CreateObject("TitleManager");
    manager = o->AddComponent<TitleManager>();
    s.CreateObject("ExpManager")->AddComponent<ExpManager>();
    s.CreateObject("Dialog")->AddComponent<Dialog>();
    // Every title visit checks the analytics service and initialises it.
    s.CreateObject("TitleFirebaseManager")->AddComponent<TitleFirebaseManager>();
  }

  void Sounds() {
    GameObject* o = s.CreateObject("TitleAudio");
    // A calm loop under everything, well below the run's music.
    kit::Sound(s, o, "BGMTitle", snd.bgmTitle(), 0.4f, true)->playOnAwake = true;
    // The buzz plays all the time; the title flow opens it to 0.5 while the
    // logo flashes or shines, and closes it to 0 otherwise.
    AudioSource* noise = kit::Sound(s, o, "SENoise", snd.seTitleNoise(), 0, true);
    noise->playOnAwake = true;
    manager->SENoise = noise;
    tap = kit::Sound(s, o, "SETap", snd.seTitleTap(), 0.7f, false);
    manager->SETap = tap;
  }

  void Cameras() {
    GameObject* camObject = s.CreateObject("Main Camera");
    auto* cam = camObject->AddComponent<Camera>();
    cam->backgroundColor = kBackground;
    cam->nearClip = 0.1f;
    cam->farClip = 60;
    cam->targetTexture = assets.renderTextureTitle;
    camObject->AddComponent<TitleCameraClear>()->coveredAspect =
        kTitleWallHalfWidth / (kTitleWallDepth * std::tan(30.0f * kPi / 180.0f));

    kit::BackBufferCamera(s, assets.renderTextureTitle);
  }

  void Backgrounds() {
    // The back plane: a wall of circuits behind the sphere, scrolling sideways.
    // The two planes lay the whole picture (the camera clears nothing): the
    // floor first, then the wall over its far end. Below the floor's height
    // the wall is always behind the floor, so it stops there, with the UVs
    // the full plane has at that height.
    GameObject* wall = s.CreateObject("TitleBackGround");
    wall->transform().SetLocalPosition({0, kTitleWallCentreY, kTitleWallDepth});
    wall->transform().SetLocalScale({kTitleWallHalfWidth * 2, kTitleWallHeight, 1});
    kit::Visual(wall, assets.titleWallMesh, assets.titleBackgroundMaterial);
    assets.titleBackgroundMaterial->SetMainTextureScale({5.5f, 2.75f});
    auto* bg = wall->AddComponent<TitleBackGroundController>();

    // The floor: the same circuits running towards the viewer (its U runs
    // along the depth), meeting the wall under the sphere. It runs from a
    // metre behind the camera to z 23: a near edge on the camera's own plane
    // (clip w = 0) is drawn with a broken depth by some clippers (WebGL on
    // SwiftShader), hiding everything below the horizon.
    GameObject* floor = s.CreateObject("TitleBackGround2");
    floor->transform().SetLocalPosition({0, kTitleFloorY, 11});
    floor->transform().SetLocalEulerAngles({90, 90, 0});
    floor->transform().SetLocalScale({24, 44, 1});
    kit::Visual(floor, assets.backgroundMesh, assets.titleBackgroundMaterial2);
    assets.titleBackgroundMaterial2->SetMainTextureScale({3, 5.5f});
    auto* bg2 = floor->AddComponent<TitleBackGroundController2>();

    for (size_t p = 1; p < bg->dissolveTex.size(); ++p) bg->dissolveTex[p] = assets.dissolveTextures[p];
    bg2->dissolveTex = bg->dissolveTex;
    // The floor's pattern sits half a tile off the wall's.
    bg2->OffsetY = 0.5f;
  }

  void Sphere() {
    GameObject* root = s.CreateObject("TitleSphere");
    root->transform().SetLocalPosition(kSpherePos);

    // The core: a ball of digits, spinning forwards and yawing with the tilt.
    GameObject* core = kit::Child(s, root, "playerSphereCore");
    core->transform().SetLocalScale(Vec3(kSphereDiameter));
    auto coreMat = assets.NewMaterial(shaders::kUnlitTexture);
    coreMat->SetMainTexture(assets.binaryTexture);
    coreMat->SetMainTextureScale({2, 1});
    coreMat->SetColor(Color{0.35f, 0.95f, 1, 1});
    // Opaque and closed: its far side is always hidden by its near side.
    coreMat->cullBackFaces = true;
    kit::Visual(core, assets.sphereMesh, coreMat);

    // The core's glow, which flashes gold at every strike.
    GameObject* glow = kit::Child(s, root, "playerSphereCoreGlow");
    glow->transform().SetLocalScale(Vec3(kSphereDiameter * 1.04f));
    auto glowMat = assets.NewMaterial(shaders::kAdditiveTint);
    kit::Visual(glow, assets.sphereMesh, glowMat);
    auto* player = glow->AddComponent<TitlePlayerController>();
    player->playerSphereCore = core;
    // A full turn every six seconds.
    player->rotateSpeed = 60;
    // A cool glow at rest that flares white-cyan at a strike (the gold is the
    // debris's); a warm tint over the cyan digits reads as mud at rest.
    player->playerSphereCoreColor = {0.3f, 0.85f, 1, 0.25f};

    // The cover: the glass shell the digits strike.
    GameObject* cover = kit::Child(s, root, "playerSphereCover");
    cover->SetTag("Player");
    cover->transform().SetLocalScale(Vec3(kSphereDiameter * 1.25f));
    kit::Visual(cover, assets.sphereMesh, assets.playerShellMaterial);
    cover->AddComponent<SphereCollider>()->radius = 0.5f;
    cover->AddComponent<Rigidbody>()->isKinematic = true;
    cover->AddComponent<TitleSphereCoverController>();

    // The count of strikes, read out beside the sphere.
    const float y = CanvasY(kSpherePos.y, kSpherePos.z);
    GameObject* countCaption = kit::UIElement(s, titleCanvas, "textBreakCntCaption", {300, y + 34}, {420, 40});
    kit::Anchor(countCaption, {0.5f, 0.5f}, {300, y + 34}, {0, 0.5f});
    kit::AddText(countCaption, "SPHERE STRIKES", 28, {0.6f, 0.85f, 0.95f, 0.8f})->alignment = TextAnchor::MiddleLeft;
    GameObject* count = kit::UIElement(s, titleCanvas, "textBreakCnt", {300, y - 20}, {420, 70});
    kit::Anchor(count, {0.5f, 0.5f}, {300, y - 20}, {0, 0.5f});
    Text* countText = kit::AddText(count, "0", 60, {1, 0.82f, 0.45f, 1});
    countText->alignment = TextAnchor::MiddleLeft;
    countText->bold = true;
    auto* counter = s.CreateObject("TitleBreakCntController")->AddComponent<TitleBreakCntController>();
    counter->textBreakCnt = countText;
  }

  // Two streams of digits, from the upper left and right, that burst on the
  // sphere's shell.
  void Strikes() {
    GameObject* audio = s.Find("TitleAudio");
    AudioSource* strike = kit::Sound(s, audio, "SEBinaryBreak", snd.seBinaryBreak(), 0.55f, false);
    const Vec3 emitters[2] = {{-3.6f, 1.9f, 7.5f}, {3.4f, 1.5f, 6.5f}};
    for (int i = 0; i < 2; ++i) {
      GameObject* o = s.CreateObject(fmt::format("TitleParticle{}", i));
      o->transform().SetLocalPosition(emitters[i]);
      o->transform().SetLocalRotation(LookRotation(kSpherePos - emitters[i]));
      auto* ps = o->AddComponent<ParticleSystem>();
      ps->main.startColor = i == 0 ? Color{0.4f, 1, 0.6f, 0.9f} : Color{0.3f, 0.9f, 1, 0.9f};
      ps->main.startSpeed = 2.4f;
      ps->main.startLifetime = 4;
      ps->main.startSize = 0.22f;
      ps->main.maxParticles = 32;
      ps->main.simulationSpace = ParticleSimulationSpace::World;
      // One digit at once, then one every six (seven) seconds: a strike every
      // three seconds or so, each one counted and stored.
      ps->main.duration = i == 0 ? 6.0f : 7.0f;
      ps->emission.burstCount = 1;
      ps->emission.rateOverTime = 0;
      ps->shape.type = ParticleShapeType::Cone;
      ps->shape.angle = 4;
      ps->shape.radius = 0.05f;
      ps->trails.enabled = true;
      ps->trails.lifetime = 0.25f;
      ps->trails.widthScale = 0.35f;
      ps->collision.enabled = true;
      ps->collision.lifetimeLoss = 1;  // a digit dies where it strikes
      ps->collision.sendCollisionMessages = true;
      ps->renderer.material = assets.NewMaterial(shaders::kParticlesAdditive);
      ps->renderer.material->SetMainTexture(i == 0 ? assets.zeroTexture : assets.oneTexture);

      // The burst where a digit breaks: gold shards flung off the shell.
      ParticleSystem* debris = kit::Particles(s, nullptr, fmt::format("TitleDebris{}", i));
      debris->main.startColor = {1, 0.8f, 0.4f, 1};
      debris->main.startSpeed = 2.2f;
      debris->main.startLifetime = 0.8f;
      debris->main.startSize = 0.08f;
      debris->main.maxParticles = 128;
      debris->main.simulationSpace = ParticleSimulationSpace::World;
      debris->main.loop = false;
      debris->main.duration = 0.1f;
      debris->emission.rateOverTime = 0;
      debris->shape.type = ParticleShapeType::Sphere;
      debris->shape.radius = 0.05f;
      debris->colorOverLifetime.enabled = true;
      debris->colorOverLifetime.end = {1, 1, 1, 0};
      debris->renderer.renderMode = ParticleRenderMode::Stretched;

      auto* ctl = o->AddComponent<TitleParticleController>();
      ctl->debris = debris;
      ctl->SEBinaryBreak = strike;
    }

    // Faint digits drifting up through the whole view.
    GameObject* air = s.CreateObject("TitleAtmosphere");
    air->transform().SetLocalPosition({0, -3, 10});
    air->transform().SetLocalEulerAngles({-90, 0, 0});  // emits upwards
    auto* ps = air->AddComponent<ParticleSystem>();
    ps->main.startColor = {0.3f, 0.8f, 1, 0.35f};
    ps->main.startSpeed = 0.5f;
    ps->main.startLifetime = 12;
    ps->main.startSize = 0.16f;
    ps->main.maxParticles = 64;
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    ps->emission.rateOverTime = 5;
    ps->emission.burstCount = 40;
    ps->shape.type = ParticleShapeType::Box;
    ps->shape.boxSize = {20, 8, 6};
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.start = {1, 1, 1, 0.2f};
    ps->colorOverLifetime.end = {1, 1, 1, 0};
    ps->renderer.material = assets.NewMaterial(shaders::kParticlesAdditive);
    ps->renderer.material->SetMainTexture(assets.oneTexture);
  }

  // The stage display: a ring of sixteen gems in the colours of the stages,
  // round the sphere, turning with the tilt.
  void StageDisplay() {
    GameObject* stage = s.CreateObject("TitleStage");
    stage->transform().SetLocalPosition(kSpherePos);
    stage->AddComponent<TitleStageUIController>();
    constexpr int kGems = 16;
    for (int i = 0; i < kGems; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / kGems;
      GameObject* gem = kit::Child(s, stage, fmt::format("StageGem{}", i), {1.12f * std::cos(a), 1.12f * std::sin(a), 0});
      gem->transform().SetLocalEulerAngles({90, 0, a * 180 / kPi});
      gem->transform().SetLocalScale(Vec3(6));
      auto gemMat = kit::Flat(Hue(static_cast<float>(i) / kGems));
      gemMat->cullBackFaces = true;  // opaque and closed
      kit::Visual(gem, assets.bonusGemMesh, gemMat);
    }
    GameObject* ring = kit::Child(s, stage, "StageRing");
    ring->transform().SetLocalScale(Vec3(1.245f));
    auto ringMat = assets.NewMaterial(shaders::kAdditiveTint);
    ringMat->SetColor("_TintColor", Color{0.3f, 0.8f, 1, 0.35f});
    kit::Visual(ring, assets.ringMesh, ringMat);
    s.CreateObject("TitleStageController")->AddComponent<TitleStageController>()->stageUI = stage;
  }

  // The power button under the sphere, with START over it.
  void PowerButton() {
    constexpr Vec3 kPos{0, -1.42f, 4};
    GameObject* root = s.CreateObject("PowerButton");
    root->transform().SetLocalPosition(kPos);
    GameObject* shadow = kit::Child(s, root, "PowerButtonShadow", {0, 0, 0.08f});
    shadow->transform().SetLocalScale(Vec3(2.1f));
    kit::Visual(shadow, assets.quadMesh, assets.powerButtonShadowMaterial);
    GameObject* body = kit::Child(s, root, "PowerButtonBody");
    body->transform().SetLocalScale({0.74f, 0.74f, 0.1f});
    kit::Visual(body, assets.sphereMesh, assets.powerButtonMaterial);
    GameObject* rim = kit::Child(s, root, "PowerButtonRim");
    rim->transform().SetLocalScale(Vec3(0.84f));
    kit::Visual(rim, assets.buttonRimMesh, assets.powerButtonRimMaterial);
    manager->powerButtonMaterial = assets.powerButtonMaterial;
    manager->powerButtonRimMaterial = assets.powerButtonRimMaterial;
    manager->powerButtonShadowMaterial = assets.powerButtonShadowMaterial;

    // The press area covers the button; only the caption is drawn.
    const float y = CanvasY(kPos.y, kPos.z);
    GameObject* start = kit::UIElement(s, titleCanvas, "buttonStart", {0, y}, {210, 210});
    kit::AddImage(start, {0, 0, 0, 0});
    manager->buttonStart = start->AddComponent<Button>();
    manager->buttonStart->defaultFocus = true;  // Enter, Space or A starts the sequence
    Text* caption = kit::AddText(kit::UIFullScreen(s, start, "buttonStartCaption"), "START", 46, {0.9f, 1, 1, 1});
    caption->bold = true;
  }

  void Logo() {
    GameObject* logo = kit::UIElement(s, titleCanvas, "TitleLogo", {0, 380}, {1500, 200});
    Text* text = kit::AddText(logo, "NEON TUNNEL", 150, {0.78f, 0.96f, 1, 1});
    text->bold = true;
    // Its own glow material: the start sequence writes it every frame.
    text->material = assets.NewMaterial(shaders::kGlowText);
    manager->titleLogoMaterial = text->material;
    // Wide glows: the glow a flash and the lit logo spread reaches well
    // beyond the letters, as a sign's does.
    manager->titleLogoGlowOuter = 0.5f;
    manager->titleLogoGlowOuterAfter = 0.8f;
    GameObject* line = kit::UIElement(s, titleCanvas, "TitleTagline", {0, 275}, {1200, 50});
    kit::AddText(line, "TILT  \xC2\xB7  CATCH  \xC2\xB7  DODGE", 34, {0.45f, 0.8f, 0.95f, 0.7f});
  }

  void AddScoreButton() {
    Button* b = NeonButton(titleCanvas, "buttonAddScore", {0, 0}, {300, 130}, "", {1, 0.8f, 0.3f, 1}, 0);
    kit::Anchor(&b->gameObject(), {1, 0}, {-60, 60}, {1, 0});
    GameObject* label = kit::UIFullScreen(s, &b->gameObject(), "addScoreText");
    manager->buttonAddScore = b;
    manager->addScoreText = kit::AddText(label, "ADD SCORE\n100", 38, {1, 0.92f, 0.7f, 1});
  }

  void SettingsMenu() {
    GameObject* o = s.CreateObject("TitleSettingManager");
    settings = o->AddComponent<TitleSettingManager>();
    settings->SETap = tap;
    settings->volume_ON = assets.volumeOnIcon;
    settings->volume_OFF = assets.volumeOffIcon;
    settings->vibration_ON = assets.vibrationOnIcon;
    settings->vibration_OFF = assets.vibrationOffIcon;

    constexpr float kSize = 120, kGap = 140;
    constexpr Color kMenu{0.3f, 0.8f, 1, 1};
    Button* menu = IconButton(titleCanvas, "buttonSettingMenu", {0, 0}, kSize, assets.gearIcon, kMenu);
    kit::Anchor(&menu->gameObject(), {0, 0}, {60, 60}, {0, 0});
    settings->buttonSettingMenu = menu;

    // The three switches stack up above the settings button.
    // Each with its name beside it.
    auto item = [&](const char* name, int row, const std::shared_ptr<Texture>& icon, Image** image, const char* label) {
      Button* b = IconButton(titleCanvas, name, {0, 0}, kSize, icon, kMenu, image);
      kit::Anchor(&b->gameObject(), {0, 0}, {60, 60 + kGap * static_cast<float>(row)}, {0, 0});
      GameObject* caption = kit::UIElement(s, &b->gameObject(), std::string(name) + "Label", {0, 0}, {360, 50});
      kit::Anchor(caption, {1, 0.5f}, {24, 0}, {0, 0.5f});
      kit::AddText(caption, label, 30, {0.6f, 0.85f, 0.95f, 0.85f})->alignment = TextAnchor::MiddleLeft;
      caption->GetComponent<Text>()->raycastTarget = false;
      return b;
    };
    settings->buttonSettingVolume =
        item("buttonSettingVolume", 1, assets.volumeOnIcon, &settings->buttonSettingVolumeImage, "SOUND");
    settings->buttonSettingVolumeObject = &settings->buttonSettingVolume->gameObject();
    settings->buttonSettingVibration =
        item("buttonSettingVibration", 2, assets.vibrationOnIcon, &settings->buttonSettingVibrationImage, "VIBRATION");
    settings->buttonSettingVibrationObject = &settings->buttonSettingVibration->gameObject();
    settings->buttonSettingLeaderboard = item("buttonSettingLeaderboard", 3, assets.leaderboardIcon, nullptr, "LEADERBOARD");
    settings->buttonSettingLeaderboardObject = &settings->buttonSettingLeaderboard->gameObject();

    // The quality steps, in a row beside the settings button.
    GameObject* row = kit::UIElement(s, titleCanvas, "qualityRow", {0, 0}, {560, kSize});
    kit::Anchor(row, {0, 0}, {60 + kGap, 60}, {0, 0});
    kit::AddText(kit::UIElement(s, row, "qualityCaption", {-190, 0}, {180, 60}), "QUALITY", 30,
                 {0.6f, 0.85f, 0.95f, 0.85f});
    // On an object of its own: the stored step applies at the title's start
    // whether or not the menu is open.
    auto* quality = s.CreateObject("QualityController")->AddComponent<QualityController>();
    quality->renderTexture = assets.renderTextureTitle;
    quality->SETap = tap;
    const char* names[3] = {"buttonSetQuality500", "buttonSetQuality720", "buttonSetQualityOriginal"};
    const char* captions[3] = {"500", "720", "FULL"};
    Button** buttons[3] = {&quality->buttonSetQuality500, &quality->buttonSetQuality720,
                           &quality->buttonSetQualityOriginal};
    for (int i = 0; i < 3; ++i) {
      Button* b = NeonButton(row, names[i], {-20.0f + 122.0f * static_cast<float>(i), 0}, {110, 80}, captions[i],
                             kMenu, 32);
      *buttons[i] = b;
      quality->stepImages[static_cast<size_t>(i)] = b->gameObject().GetComponent<Image>();
    }
    settings->extraRow = row;
  }

  // The level panel: the stored level, the points to the next, the progress
  // bar and the score-up amount, reached with LEVEL.
  void LevelPanel() {
    Button* open = NeonButton(titleCanvas, "buttonLevel", {0, 0}, {300, 90}, "LEVEL", {0.75f, 0.5f, 1, 1}, 36);
    // Above ADD SCORE, leaving the top to the logo at any window shape.
    kit::Anchor(&open->gameObject(), {1, 0}, {-60, 60 + 130 + 24}, {1, 0});

    GameObject* panel = kit::UIFullScreen(s, canvasRoot, "levelPanel");
    auto* config = panel->AddComponent<ConfigManager>();
    config->titleCanvas = titleCanvas;
    const Color violet{0.75f, 0.5f, 1, 1};
    GameObject* frame = kit::UIElement(s, panel, "levelFrame", {0, 0}, {1100, 720});
    kit::AddImage(frame, {violet.r, violet.g, violet.b, 0.7f})->raycastTarget = false;
    kit::AddImage(kit::UIElement(s, frame, "levelFrameFill", {0, 0}, {1094, 714}), {0.02f, 0.02f, 0.07f, 0.9f})
        ->raycastTarget = false;
    kit::AddText(kit::UIElement(s, panel, "levelTitle", {0, 290}, {900, 80}), "PLAYER LEVEL", 54, {0.85f, 0.75f, 1, 1});
    kit::AddText(kit::UIElement(s, panel, "playerLevelCaption", {-250, 170}, {400, 80}), "LEVEL", 44,
                 {0.7f, 0.7f, 0.9f, 1});
    config->playerLevelNumText =
        kit::AddText(kit::UIElement(s, panel, "playerLevelNumText", {180, 170}, {400, 110}), "1", 96, kCyan);
    config->playerLevelNumText->bold = true;
    kit::AddText(kit::UIElement(s, panel, "NextExpPointCaption", {-250, 60}, {400, 60}), "NEXT", 40,
                 {0.7f, 0.7f, 0.9f, 1});
    config->NextExpPointText =
        kit::AddText(kit::UIElement(s, panel, "NextExpPointText", {180, 60}, {400, 70}), "30", 56);
    GameObject* barBack = kit::UIElement(s, panel, "playerExpBar", {0, -30}, {860, 30});
    kit::AddImage(barBack, {1, 1, 1, 0.12f});
    config->playerExpImage = kit::AddImage(kit::UIFullScreen(s, barBack, "playerExpImage"), {0, 1, 1, 0.9f});
    config->playerExpImage->filled = true;
    kit::AddText(kit::UIElement(s, panel, "scoreUpAmountCaption", {-250, -120}, {400, 60}), "SCORE UP", 40,
                 {0.7f, 0.7f, 0.9f, 1});
    config->scoreUpAmountNum =
        kit::AddText(kit::UIElement(s, panel, "scoreUpAmountNum", {180, -120}, {400, 70}), "10", 56);
    config->buttonAddExp = NeonButton(panel, "buttonAddExp", {-330, -270}, {280, 96}, "+1000", {0, 1, 0.5f, 1}, 40);
    config->buttonResetPlayerLevel =
        NeonButton(panel, "buttonResetPlayerLevel", {0, -270}, {280, 96}, "RESET", {1, 0.4f, 0.4f, 1}, 40);
    config->buttonTitle = NeonButton(panel, "buttonTitle", {330, -270}, {280, 96}, "BACK", {0.8f, 0.9f, 1, 1}, 40);
    config->buttonTitle->goesBack = true;
    panel->SetActive(false);

    open->gameObject().AddComponent<PanelSwitch>()->Configure(open, titleCanvas, panel);
  }

  void Curtain() {
    // Open at the start: a closed curtain would load the run at once.
    Canvas* top = kit::NewCanvas(s, "CurtainCanvas", 100);
    GameObject* c = kit::UIFullScreen(s, &top->gameObject(), "Curtain");
    auto* curtain = c->AddComponent<CurtainController>();
    curtain->curtainAlpha = 0;
    curtain->Curtain = kit::AddImage(c, {0, 0, 0, 0});
    curtain->Curtain->raycastTarget = false;
  }

  void Interface() {
    Canvas* canvas = kit::NewCanvas(s, "Canvas", 0);
    canvasRoot = &canvas->gameObject();
    titleCanvas = kit::UIFullScreen(s, canvasRoot, "titleCanvas");
  }
};

}  // namespace

void BuildTitle(Scene& scene) {
  TitleBuilder b{scene};
  b.Core();
  b.Interface();
  b.Sounds();
  b.Cameras();
  b.Backgrounds();
  b.Sphere();
  b.Strikes();
  b.StageDisplay();
  b.PowerButton();
  b.Logo();
  b.AddScoreButton();
  b.SettingsMenu();
  b.LevelPanel();
  b.Curtain();
  kit::FocusFrame(scene, 90);
}

}  // namespace nt::game
