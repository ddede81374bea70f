// The run scene, "InGameTest": the run state, input, sounds, the player, the
// spawners and the in-game interface.

#include <fmt/format.h>

#include "core/ExpManager.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/PlayerSamples.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/LineRenderer.h"
#include "engine/MeshFilter.h"
#include "engine/Renderer.h"
#include "engine/Rigidbody.h"
#include "engine/Scene.h"
#include "engine/Shaders.h"
#include "player/CameraAndPlayerController.h"
#include "player/CameraController.h"
#include "player/CameraCurveController.h"
#include "player/PlayerAuraModeController.h"
#include "player/PlayerBreakController.h"
#include "player/PlayerController.h"
#include "player/PlayerEffectController.h"
#include "player/PlayerSphereController.h"
#include "render/QualityController.h"
#include "scenes/GameAssets.h"
#include "services/Dialog.h"
#include "spawn/CalcDefaultPos.h"
#include "spawn/GemControllerTest.h"
#include "spawn/GemManager.h"
#include "spawn/ObstacleControllerTest.h"
#include "spawn/ObstacleManager.h"
#include "spawn/ParticleControllerGemBreak.h"
#include "spawn/ParticleControllerGemBreakFloor.h"
#include "spawn/ParticleControllerGemDebris1.h"
#include "spawn/ParticleControllerGemDebris2.h"
#include "spawn/ParticleControllerGemDebris2_copy.h"
#include "spawn/RingController.h"
#include "spawn/RingManager.h"
#include "scenes/GameSounds.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"
#include "spawn/AudioManager.h"
#include "ui/CanvasManager.h"
#include "ui/CurtainController.h"

namespace nt::game {

namespace {

// Depths and radii of play. Gems spawn at z 15 on a circle of 0.45 around
// the axis and fly at the sphere, which sits at z -14 on the same circle.
constexpr float kPlayerDepth = -14.0f;
constexpr float kPlayerRadius = 0.45f;

// Colours of the scene's own objects (the stage colours belong to the stage
// material).
constexpr Color kBackground{0.005f, 0.0f, 0.02f, 1};
constexpr Color kSphereWhite{0.55f, 0.95f, 1.0f, 1};
constexpr Color kAuraCyan{0.3f, 1.0f, 1.0f, 0.55f};
constexpr Color kObstacleRed{1.0f, 0.12f, 0.1f, 1};

struct InGame {
  Scene& s;
  GameAssets& assets = GameAssets::Get();
  GameManager* gm = nullptr;
  GameController* controller = nullptr;
  AudioManager* audio = nullptr;
  PlayerController* player = nullptr;
  CurtainController* curtain = nullptr;
  GameObject* hud = nullptr;
  GameObject* rig = nullptr;
  GameObject* playerObject = nullptr;

  // A mesh drawn with a material, on a new child.
  MeshRenderer* Visual(GameObject* o, const std::shared_ptr<Mesh>& mesh, std::shared_ptr<Material> material) {
    o->AddComponent<MeshFilter>()->mesh = mesh;
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return r;
  }
  std::shared_ptr<Material> Flat(const Color& c) {
    auto m = assets.NewMaterial(shaders::kUnlitColor);
    m->SetColor(c);
    return m;
  }
  std::shared_ptr<Material> Glow(const Color& tint) {
    auto m = assets.NewMaterial(shaders::kAdditiveTint);
    m->SetColor("_TintColor", tint);
    return m;
  }
  // A world-space burst that the game only emits from: a burst stays where
  // it was fired when the system moves to the next break point.
  static void SetUpBurst(ParticleSystem* ps, const Color& color, float speed, float lifetime, float size,
                         int capacity) {
    ps->main.playOnAwake = false;
    ps->main.startColor = color;
    ps->main.startSpeed = speed;
    ps->main.startLifetime = lifetime;
    ps->main.startSize = size;
    ps->main.maxParticles = capacity;
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    ps->main.loop = false;
    ps->main.duration = 0.1f;
    ps->emission.rateOverTime = 0;
    ps->shape.type = ParticleShapeType::Sphere;
    ps->shape.radius = 0.02f;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.end = {1, 1, 1, 0};
  }
  ParticleSystem* Burst(GameObject* parent, std::string name, const Color& color, float speed, float lifetime,
                        float size, int capacity) {
    ParticleSystem* ps = kit::Particles(s, parent, std::move(name));
    SetUpBurst(ps, color, speed, lifetime, size, capacity);
    return ps;
  }
  // The same on an existing object (the emitters' own systems).
  static void CopyBurst(GameObject* o, float size, float lifetime) {
    SetUpBurst(o->AddComponent<ParticleSystem>(), {1, 1, 1, 1}, 2.5f, lifetime, size, 256);
  }

  void RunCore() {
    GameObject* o = s.CreateObject("GameManager");
    gm = o->AddComponent<GameManager>();
    // At the start speed of -5 the gem counter grows by 3 per second: a gem
    // every half second.
    gm->appearFreqCnt = 1.5f;
    // The obstacle counter only runs from 500 points on, near -6.25 by then
    // (3.75 per second): the first laser about two seconds later.
    gm->appearFreqCntObs = 8;
    // Before the first bonus run the gem spawner has set nothing: about 25 s
    // at the early speeds. Later runs use the spawner's own 20-25 s distances.
    gm->appearFreqCntBonus = 100;
    // Consecutive normal gems turn by up to 20 degrees: a chain the sphere
    // can follow, wandering enough to ask for steering.
    gm->spawnTransInterval = 20;
    o->AddComponent<PlayerSamples>();
    o->AddComponent<ExpManager>();

    GameObject* c = s.CreateObject("GameController");
    controller = c->AddComponent<GameController>();
    // Holding up speeds the run up by 10 units per second each second (a
    // development aid; the clamp still holds).
    controller->playerSpeedAccBase = -2;

    s.CreateObject("Dialog")->AddComponent<Dialog>();
  }

  void Sounds() {
    GameSounds& snd = GameSounds::Get();
    GameObject* o = s.CreateObject("AudioManager");
    audio = o->AddComponent<AudioManager>();
    // Music and warp loop for the whole run; the warp's volume follows the
    // opening fade (0 to 0.2).
    audio->BGMInGame = kit::Sound(s, o, "BGMInGame", snd.bgmInGame, 0.4f, true);
    audio->SEBreak = kit::Sound(s, o, "SEBreak", snd.seBreak, 0.5f, false);
    audio->SEWarp = kit::Sound(s, o, "SEWarp", snd.seWarp, 0.0f, true);
    audio->SEAction = kit::Sound(s, o, "SEAction", snd.seAction, 0.6f, false);
    audio->SEAction2 = kit::Sound(s, o, "SEAction2", snd.seAction2, 0.6f, false);
    audio->SEActionBoost = kit::Sound(s, o, "SEActionBoost", snd.seActionBoost, 0.6f, false);
    audio->SETap = kit::Sound(s, o, "SETap", snd.seTap, 0.8f, false);
    // The hit stands a few decibels above the music, not fifteen.
    audio->SEHit = kit::Sound(s, o, "SEHit", snd.seHit, 0.7f, false);
    audio->SEHit2 = kit::Sound(s, o, "SEHit2", snd.seHit2, 0.5f, false);
    audio->SEChangeColor = kit::Sound(s, o, "SEChangeColor", snd.seChangeColor, 0.6f, false);
    audio->SEVacuum = kit::Sound(s, o, "SEVacuum", snd.seVacuum, 0.35f, false);
    audio->SECharged = kit::Sound(s, o, "SECharged", snd.seCharged, 0.5f, false);
  }

  void Cameras() {
    // The rig turns around the tunnel axis; steering is the rig turning.
    rig = s.CreateObject("CameraAndPlayer");
    rig->AddComponent<CameraAndPlayerController>();
    // Shakes move this holder so that the camera's own sideways nudge
    // (rewritten every frame) and the shake do not fight.
    GameObject* shake = kit::Child(s, rig, "CameraShake");
    GameObject* camObject = kit::Child(s, shake, "Main Camera", {0, -0.2f, -14.7f});
    // Pitched 8 degrees down: the sphere sits below the middle of the
    // picture and the tunnel's vanishing point above it.
    camObject->transform().SetLocalEulerAngles({8, 0, 0});
    auto* cam = camObject->AddComponent<Camera>();
    cam->backgroundColor = kBackground;
    cam->nearClip = 0.05f;
    cam->farClip = 80;
    cam->targetTexture = assets.renderTextureInGame;
    camObject->AddComponent<CameraController>()->shakeObject = shake;
    camObject->AddComponent<CameraCurveController>();

    // Draws nothing itself; copies the reduced-resolution picture onto the
    // screen after everything else.
    GameObject* back = s.CreateObject("Back Buffer Camera");
    auto* backCam = back->AddComponent<Camera>();
    backCam->cullingMask = 0;
    backCam->clearColor = false;
    backCam->depth = 1;
    auto blit = std::make_shared<CommandBuffer>();
    blit->name = "Blit to back buffer";
    blit->AddBlit(assets.renderTextureInGame, nullptr);
    backCam->AddCommandBuffer(CameraEvent::AfterEverything, blit);

    // The player's quality step, chosen on the title, for the run's target.
    back->AddComponent<QualityController>()->renderTexture = assets.renderTextureInGame;
  }

  void Player() {
    playerObject = kit::Child(s, rig, "Player", {0, -kPlayerRadius, kPlayerDepth});
    playerObject->SetTag("Player");
    player = playerObject->AddComponent<PlayerController>();
    auto* breaker = playerObject->AddComponent<PlayerBreakController>();

    // The sphere and its glow shell: the full sizes the break restores.
    GameObject* sphere = kit::Child(s, playerObject, "playerSphere");
    sphere->transform().SetLocalScale(Vec3(0.165f));
    Visual(sphere, assets.sphereMesh, Flat(kSphereWhite));
    sphere->AddComponent<PlayerSphereController>();
    GameObject* cover = kit::Child(s, playerObject, "playerSphereCover");
    cover->transform().SetLocalScale(Vec3(0.2f));
    Visual(cover, assets.sphereMesh, assets.playerShellMaterial);
    cover->AddComponent<PlayerEffectController>();
    breaker->playerSphere = sphere;
    breaker->playerSphereCover = cover;

    // The gem catcher reaches 0.16 from the centre: a gem within about 25
    // degrees of the sphere's angle is caught, so following the chain is
    // enough and a near miss still counts.
    GameObject* catcher = kit::Child(s, playerObject, "PlayerGem");
    catcher->SetTag("PlayerGem");
    auto* catchCollider = catcher->AddComponent<SphereCollider>();
    catchCollider->isTrigger = true;
    catchCollider->radius = 0.16f;
    // The obstacle sensor is smaller than the sphere's glow (0.1 from the
    // centre): a laser has to really touch the sphere to end the run. It is
    // the collider the untouchable second switches off and the aura widens.
    GameObject* sensor = kit::Child(s, playerObject, "PlayerObs");
    sensor->SetTag("PlayerObs");
    sensor->transform().SetLocalScale(player->playerColliderDefaultScale);
    auto* sensorCollider = sensor->AddComponent<SphereCollider>();
    sensorCollider->isTrigger = true;
    sensorCollider->radius = 0.5f;
    player->playerCollider = sensor;

    // Speed trail: streaks flowing back past the camera, denser with speed.
    GameObject* trail = kit::Child(s, playerObject, "playerTrail");
    trail->transform().SetLocalEulerAngles({0, 180, 0});  // emits towards -z
    auto* trailPs = trail->AddComponent<ParticleSystem>();
    trailPs->main.startColor = {0.4f, 1, 1, 0.5f};
    trailPs->main.startSpeed = 6;
    trailPs->main.startLifetime = 0.35f;
    trailPs->main.startSize = 0.03f;
    trailPs->main.maxParticles = 128;
    trailPs->main.simulationSpace = ParticleSimulationSpace::World;
    trailPs->shape.type = ParticleShapeType::Cone;
    trailPs->shape.angle = 6;
    trailPs->shape.radius = 0.05f;
    trailPs->trails.enabled = true;
    trailPs->renderer.renderMode = ParticleRenderMode::Stretched;
    trailPs->colorOverLifetime.enabled = true;
    trailPs->colorOverLifetime.end = {1, 1, 1, 0};
    player->playerTrail = trail;

    // One aura ring per colour stage reached; eleven slots.
    for (int i = 0; i < PlayerController::kAuraSlots; ++i) {
      ParticleSystem* aura = kit::Particles(s, playerObject, fmt::format("playerPS{}", i));
      aura->main.startColor = kAuraCyan;
      aura->main.startLifetime = 0.6f;
      aura->main.startSpeed = 0.2f + 0.05f * static_cast<float>(i);
      aura->main.startSize = 0.04f;
      aura->main.maxParticles = 64;
      aura->emission.rateOverTime = 30;
      aura->shape.type = ParticleShapeType::Circle;
      aura->shape.radius = 0.22f + 0.02f * static_cast<float>(i);
      aura->colorOverLifetime.enabled = true;
      aura->colorOverLifetime.end = {1, 1, 1, 0};
      player->playerPS[static_cast<size_t>(i)] = aura;
    }

    // The untouchable second flickers red around the sphere.
    player->psHit = Burst(playerObject, "psHit", {1, 0.2f, 0.2f, 0.8f}, 0.4f, 0.3f, 0.05f, 64);
    player->psHit->main.loop = true;
    player->psHit->emission.rateOverTime = 60;
    player->playerHitPlasma = Burst(playerObject, "playerHitPlasma", {1, 0.4f, 1, 0.8f}, 1.2f, 0.4f, 0.06f, 64);
    player->playerHitPlasma->emission.burstCount = 40;

    // The power modes (nothing in a run starts them; the scene leaves them off).
    player->playerGodModeEffect = Burst(playerObject, "playerGodModeEffect", {1, 1, 0, 0}, 0.3f, 0.5f, 0.3f, 32);
    player->playerGodModeEffect->main.loop = true;
    player->playerGodModeEffect->emission.rateOverTime = 20;
    player->playerHighScoreEffect =
        Burst(playerObject, "playerHighScoreEffect", {1, 0.8f, 0.2f, 0.6f}, 0.3f, 0.5f, 0.1f, 32);
    player->playerHighScoreEffect->main.loop = true;
    player->playerHighScoreEffect->emission.rateOverTime = 20;
    player->playerInhalingModeEffect =
        Burst(playerObject, "playerInhalingModeEffect", {0.5f, 1, 0.5f, 0.6f}, -0.5f, 0.5f, 0.05f, 32);
    player->playerInhalingModeEffect->main.loop = true;
    player->playerInhalingModeEffect->emission.rateOverTime = 20;
    GameObject* auraMode = kit::Child(s, playerObject, "playerAuraModeEffect");
    auraMode->transform().SetLocalScale(Vec3(0.5f));
    Visual(auraMode, assets.ringMesh, Glow({0.4f, 1, 1, 0.6f}));
    auraMode->AddComponent<PlayerAuraModeController>()->speed = {0, 0, 180};
    auraMode->SetActive(false);
    player->playerAuraModeEffect = auraMode;

    // Gem vacuum: binary digits drawn into the sphere at every break.
    player->playerZeroVacuum = Burst(playerObject, "playerZeroVacuum", {0.5f, 1, 0.3f, 0.9f}, -1.0f, 0.3f, 0.04f, 64);
    player->playerZeroVacuum->shape.radius = 0.3f;
    player->playerZeroVacuum->emission.burstCount = 12;
    player->playerOneVacuum = Burst(playerObject, "playerOneVacuum", {0.3f, 1, 1, 0.9f}, -1.0f, 0.3f, 0.04f, 64);
    player->playerOneVacuum->shape.radius = 0.3f;
    player->playerOneVacuum->emission.burstCount = 12;
    // Each half draws its own digit: zeros and ones, tinted by the burst colours.
    for (auto [ps, digit] : {std::pair{player->playerZeroVacuum, assets.zeroTexture},
                             std::pair{player->playerOneVacuum, assets.oneTexture}}) {
      ps->renderer.material = assets.NewMaterial(shaders::kParticlesAdditive);
      ps->renderer.material->SetMainTexture(digit);
    }

    // The sphere's core glow, until it breaks.
    breaker->playerCoreEffect = kit::Particles(s, playerObject, "playerCoreEffect", Vec3(0), true);
    breaker->playerCoreEffect->main.startColor = {0.6f, 1, 1, 0.35f};
    breaker->playerCoreEffect->main.startSpeed = 0.05f;
    breaker->playerCoreEffect->main.startLifetime = 0.5f;
    breaker->playerCoreEffect->main.startSize = 0.22f;
    breaker->playerCoreEffect->main.maxParticles = 32;
    breaker->playerCoreEffect->emission.rateOverTime = 24;
    breaker->playerCoreEffect->shape.type = ParticleShapeType::Sphere;
    breaker->playerCoreEffect->shape.radius = 0.01f;

    // The break: five bursts flying apart; the resurrection: five falling in.
    const Color breakColors[] = {{1, 1, 1, 1}, {0.3f, 1, 1, 1}, {1, 0.3f, 0.9f, 1}, {1, 0.9f, 0.3f, 1}, {0.4f, 0.5f, 1, 1}};
    for (int i = 0; i < PlayerBreakController::kBurstSlots; ++i) {
      ParticleSystem* out = Burst(playerObject, fmt::format("ps{}", i), breakColors[i], 1.5f + 0.5f * i, 0.8f, 0.05f, 256);
      out->main.duration = 0.5f;
      breaker->ps[static_cast<size_t>(i)] = out;
      ParticleSystem* in = Burst(playerObject, fmt::format("psRe{}", i), breakColors[i], -1.0f - 0.3f * i, 0.6f, 0.04f, 256);
      in->main.duration = 1.2f;
      in->shape.radius = 0.6f;
      breaker->psRe[static_cast<size_t>(i)] = in;
    }
    // Entries 0 and 1 are the rated ones: the obstacle hit sets their rates.
    for (int i = 0; i < 2; ++i) {
      breaker->ps[static_cast<size_t>(i)]->emission.rateOverTime = 60;
      breaker->psRe[static_cast<size_t>(i)]->emission.rateOverTime = 30;
    }
  }

  void Spawners() {
    GameObject* ring = s.CreateObject("CalcDefaultPos");
    ring->AddComponent<CalcDefaultPos>();

    // Gem template: drawn with its own material (the spawner colours it),
    // moved by a body, caught by a small trigger, trailing a yellow laser.
    GameObject* gem = s.CreatePrefab("Gem");
    gem->SetTag("Gem");
    Visual(gem, assets.normalGemMesh, Flat({0.5f, 1, 0.3f, 1}));
    gem->AddComponent<Rigidbody>();
    // 0.008 at the pool's scale of 8: 0.064 across the gem's middle.
    auto* gemCollider = gem->AddComponent<SphereCollider>();
    gemCollider->isTrigger = true;
    gemCollider->radius = 0.008f;
    auto* gemLaser = gem->AddComponent<LineRenderer>();
    gemLaser->SetSharedMaterial(assets.NewMaterial(shaders::kLineAdditive));
    gemLaser->startWidth = gemLaser->endWidth = 0.012f;
    gem->AddComponent<GemControllerTest>();
    GameObject* gems = s.CreateObject("Gems");
    auto* gemManager = s.CreateObject("GemManager")->AddComponent<GemManager>();
    gemManager->thisGemsParent = gems;
    gemManager->gem = gem;
    gemManager->normalGemMesh = assets.normalGemMesh;
    gemManager->bonusGemMesh = assets.bonusGemMesh;

    // Obstacle template: a red core at the spawn ring; its laser is drawn
    // outside the gems' circle and runs 30 units towards the player.
    GameObject* obstacle = s.CreatePrefab("Obstacle");
    Visual(obstacle, assets.cubeMesh, Flat(kObstacleRed));
    obstacle->AddComponent<Rigidbody>();
    // 0.4 at the pool's scale of 0.3: a 0.12 core. With the 0.1 sensor a
    // laser hits when it passes within about 0.16 of the sphere's centre,
    // so a sphere half-way between two ring positions (22.5 degrees off)
    // just slips by.
    auto* obstacleCollider = obstacle->AddComponent<BoxCollider>();
    obstacleCollider->isTrigger = true;
    obstacleCollider->size = Vec3(0.4f);
    auto* obstacleLaser = obstacle->AddComponent<LineRenderer>();
    obstacleLaser->SetSharedMaterial(assets.NewMaterial(shaders::kLineAdditive));
    obstacle->AddComponent<ObstacleControllerTest>();
    GameObject* obstacles = s.CreateObject("Obstacles");
    auto* obstacleManager = s.CreateObject("ObstacleManager")->AddComponent<ObstacleManager>();
    obstacleManager->thisGemsParent = obstacles;
    obstacleManager->gem = obstacle;

    // Three rings streaming past, 10 units apart.
    GameObject* ringTemplate = s.CreatePrefab("Ring");
    Visual(ringTemplate, assets.ringMesh, Glow({0.3f, 0.9f, 1, 0.35f}));
    ringTemplate->AddComponent<Rigidbody>();
    ringTemplate->AddComponent<RingController>();
    s.CreateObject("RingManager")->AddComponent<RingManager>()->ring = ringTemplate;
  }

  void BreakParticles() {
    // Debris: white shards thrown from the break point, faster with speed.
    GameObject* d1 = s.CreateObject("ParticleControllerGemDebris1");
    CopyBurst(d1, 0.025f, 0.5f);
    d1->AddComponent<ParticleControllerGemDebris1>();

    // Coloured debris, two emitters with their own settings.
    GameObject* d2 = s.CreateObject("ParticleControllerGemDebris2");
    CopyBurst(d2, 0.035f, 0.6f);
    d2->AddComponent<ParticleControllerGemDebris2>();
    GameObject* d2c = s.CreateObject("ParticleControllerGemDebris2_copy");
    CopyBurst(d2c, 0.02f, 0.9f);
    d2c->AddComponent<ParticleControllerGemDebris2_copy>();

    // Floor burst in the gem's colour, its rings, and a shock wave.
    GameObject* floor = s.CreateObject("ParticleControllerGemBreakFloor");
    CopyBurst(floor, 0.25f, 1.1f);
    floor->GetComponent<ParticleSystem>()->main.startSpeed = 0;
    auto* floorCtl = floor->AddComponent<ParticleControllerGemBreakFloor>();
    for (int i = 0; i < 2; ++i) {
      ParticleSystem* sub = Burst(floor, fmt::format("psSub{}", i), {1, 1, 1, 0.6f}, 0, 1.1f, 0.35f + 0.2f * i, 16);
      floorCtl->psSub[static_cast<size_t>(i)] = sub;
    }
    floorCtl->psShockWave = Burst(floor, "psShockWave", {0.7f, 1, 1, 0.5f}, 1.8f, 0.35f, 0.03f, 128);
    floorCtl->psShockWave->shape.type = ParticleShapeType::Circle;

    GameObject* gb = s.CreateObject("ParticleControllerGemBreak");
    CopyBurst(gb, 0.03f, 0.4f);
    gb->AddComponent<ParticleControllerGemBreak>();
  }

  void Tunnel() {
    // The tunnel (radius 1, wider than the lasers' circle of 0.67) in the
    // shared stage material, and a far wall of digits at its end.
    GameObject* tunnel = s.CreateObject("Tunnel");
    Visual(tunnel, assets.tunnelMesh, assets.stageMaterial);
    GameObject* far = s.CreateObject("BackGround");
    far->transform().SetLocalPosition({0, 0, 39});
    far->transform().SetLocalScale({3, 3, 1});
    Visual(far, assets.backgroundMesh, assets.quadScrollMaterial);
  }

  void Interface() {
    Canvas* canvas = kit::NewCanvas(s, "Canvas", 0);
    hud = &canvas->gameObject();

    // The running score, large in the centre, slightly above the sphere's
    // line of sight; drawn at 60% alpha while the run is played.
    auto* canvasManager = hud->AddComponent<CanvasManager>();
    GameObject* score = kit::UIElement(s, hud, "ScoreCenter", {2, 160}, {1200, 260});
    canvasManager->ScoreCenter = kit::AddText(score, "0", 200);
    canvasManager->ScoreCenter->bold = true;
    canvasManager->ScoreCenter->material = assets.glowTextMaterial;
    // The full-screen alert panel the life rules tint at their game over.
    GameObject* alert = kit::UIFullScreen(s, hud, "timeAlertPanel");
    canvasManager->timeAlertPanel = kit::AddImage(alert, {1, 0, 0, 0});
    canvasManager->timeAlertPanel->raycastTarget = false;

    // Restart and title stay on screen the whole run (inert until the
    // opening fade ends): small, in the top corners, out of the way of play.
    controller->buttonInGameRestart =
        kit::UIButton(s, hud, "buttonInGameRestart", {0, 0}, {250, 76}, "RESTART", {0, 0.9f, 1, 0.45f});
    kit::Anchor(&controller->buttonInGameRestart->gameObject(), {0, 1}, {40, -40}, {0, 1});
    controller->buttonInGameTitle =
        kit::UIButton(s, hud, "buttonInGameTitle", {0, 0}, {250, 76}, "TITLE", {1, 0.3f, 0.9f, 0.45f});
    kit::Anchor(&controller->buttonInGameTitle->gameObject(), {1, 1}, {-40, -40}, {1, 1});

    // The run's end dims the screen with a translucent panel; a press restarts.
    GameObject* gray = kit::UIFullScreen(s, hud, "buttonGrayCurtain");
    kit::AddImage(gray, {0.1f, 0.1f, 0.12f, 0.55f});
    controller->buttonGrayCurtain = gray->AddComponent<Button>();
    gray->SetActive(false);

    controller->buttonGoHome = kit::UIButton(s, hud, "buttonGoHome", {0, -480}, {260, 90}, "HOME", {1, 1, 1, 0.8f});
    canvasManager->buttonGoHome = controller->buttonGoHome;
    canvasManager->buttonGoHomeObject = &controller->buttonGoHome->gameObject();
    canvasManager->buttonInGameRestart = &controller->buttonInGameRestart->gameObject();
    canvasManager->buttonInGameTitle = &controller->buttonInGameTitle->gameObject();
    canvasManager->grayCurtain = gray;

    // The curtain covers everything, on the topmost canvas.
    Canvas* top = kit::NewCanvas(s, "CurtainCanvas", 100);
    GameObject* c = kit::UIFullScreen(s, &top->gameObject(), "Curtain");
    curtain = c->AddComponent<CurtainController>();
    curtain->Curtain = kit::AddImage(c, {0, 0, 0, 1});
    // Pointer presses pass through to the buttons below it.
    curtain->Curtain->raycastTarget = false;
  }
};

}  // namespace

void BuildInGameTest(Scene& scene) {
  InGame b{scene};
  b.RunCore();
  b.Sounds();
  b.Cameras();
  b.Player();
  b.Spawners();
  b.BreakParticles();
  b.Tunnel();
  b.Interface();
}

}  // namespace nt::game
