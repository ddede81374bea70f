// The run scene, "InGameTest": the run state, input, sounds, the player, the
// spawners and the in-game interface.

#include <fmt/format.h>

#include <cmath>

#include "core/ExpManager.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/PlayerSamples.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/ComponentRef.h"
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
#include "scenes/DenseRunHold.h"
#include "render/QualityController.h"
#include "scenes/GameAssets.h"
#include "services/Dialog.h"
#include "services/IngameFirebaseManager.h"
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
#include "ui/AdsController.h"
#include "ui/ButtonTextGlowAnimater.h"
#include "ui/CanvasManager.h"
#include "ui/CurtainController.h"
#include "ui/EventShowLeaderboard.h"
#include "ui/GoHomeAnimater.h"
#include "ui/PauseController.h"
#include "ui/RestartAnimater.h"
#include "ui/RestartReactionFrameBottom.h"
#include "ui/RestartReactionFrameTop.h"
#include "ui/ReviveCircleController.h"
#include "ui/ReviveController.h"
#include "ui/ReviveLineAnimater.h"
#include "ui/RewardedAdsController.h"
#include "ui/RunOverCloseUpHider.h"
#include "ui/RunKeysController.h"
#include "ui/ShowLeaderboardAnimater.h"
#include "ui/TextHighlight.h"
#include "ui/TextHighlightScoreCenter.h"
#include "ui/ScoreCenterAnimater.h"
#include "engine/WindZone.h"
#include "stage/BackCyberQuadController.h"
#include "stage/BackGroundController.h"
#include "stage/FarCubeController.h"
#include "stage/MeshController.h"
#include "stage/ParticleBackgroundBinaryController.h"
#include "stage/ParticleBinaryLineController.h"
#include "stage/ParticleControllerPlayerTrail.h"
#include "stage/ParticleControllerSpaceStar1.h"
#include "stage/ParticleControllerSpaceStar2.h"
#include "stage/ProgressStatusManager.h"
#include "stage/ProgressStatusManager_Realtime.h"
#include "stage/QuadColorController.h"
#include "stage/QuadController.h"
#include "stage/TapEffectController.h"
#include "stage/WindZoneController.h"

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
  AudioSource* seCharge = nullptr;
  GameObject* hud = nullptr;
  GameObject* rig = nullptr;
  GameObject* playerObject = nullptr;
  Camera* mainCamera = nullptr;

  // An additive glow on a closed mesh. Its far side adds the same light as
  // its near side, so where that fits in the tint only the near side is
  // drawn, at twice the light: half the pixels for the same picture.
  std::shared_ptr<Material> Glow(const Color& tint) {
    auto m = assets.NewMaterial(shaders::kAdditiveTint);
    m->cullBackFaces = tint.a <= 0.5f;
    m->SetColor("_TintColor", m->cullBackFaces ? Color{tint.r, tint.g, tint.b, tint.a * 2} : tint);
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
    // The run's analytics events (restart, revive, results, high scores).
    s.CreateObject("IngameFirebaseManager")->AddComponent<IngameFirebaseManager>();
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
    // The revive's charge: its pitch rises from 0 to 2 with the bar.
    seCharge = kit::Sound(s, o, "SECharge", snd.seReviveCharge, 0.6f, false);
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
    mainCamera = cam;
    cam->backgroundColor = kBackground;
    // The tunnel, closed at its far end, covers the whole picture and lays
    // its depth (see the stage material): clearing either first would be
    // work nobody sees.
    cam->clearColor = false;
    cam->clearDepth = false;
    cam->nearClip = 0.05f;
    cam->farClip = 80;
    cam->targetTexture = assets.renderTextureInGame;
    camObject->AddComponent<CameraController>()->shakeObject = shake;
    camObject->AddComponent<CameraCurveController>();

    GameObject* back = &kit::BackBufferCamera(s, assets.renderTextureInGame)->gameObject();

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
    // Opaque and closed: its far side never shows.
    auto sphereMaterial = kit::Flat(kSphereWhite);
    sphereMaterial->cullBackFaces = true;
    kit::Visual(sphere, assets.sphereMesh, sphereMaterial);
    sphere->AddComponent<PlayerSphereController>();
    GameObject* cover = kit::Child(s, playerObject, "playerSphereCover");
    cover->transform().SetLocalScale(Vec3(0.2f));
    kit::Visual(cover, assets.glowSphereMesh, assets.playerShellMaterial);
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
    // Bent by the steering and pushed back with speed; the wind swings it.
    trailPs->forceOverLifetime.enabled = true;
    trailPs->externalForces.enabled = true;
    trail->AddComponent<ParticleControllerPlayerTrail>();
    player->playerTrail = trail;

    // One aura ring per colour stage reached; eleven slots.
    for (int i = 0; i < PlayerController::kAuraSlots; ++i) {
      ParticleSystem* aura = kit::Particles(s, playerObject, fmt::format("playerPS{}", i));
      // Rings hugging the sphere: with every stage reached playing at once
      // they stay a halo and never fog the view of what flies at it.
      aura->main.startColor = kAuraCyan;
      aura->main.startLifetime = 0.5f;
      aura->main.startSpeed = 0.03f + 0.01f * static_cast<float>(i);
      aura->main.startSize = 0.025f;
      aura->main.maxParticles = 32;
      aura->emission.rateOverTime = 16;
      aura->shape.type = ParticleShapeType::Circle;
      aura->shape.radius = 0.12f + 0.012f * static_cast<float>(i);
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
    kit::Visual(auraMode, assets.ringMesh, Glow({0.4f, 1, 1, 0.6f}));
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

    // The sphere's core glow, until it breaks. A dozen dots: half as many at
    // twice the light keep the mean but make the glow flicker.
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
    kit::Visual(gem, assets.normalGemMesh, kit::Flat({0.5f, 1, 0.3f, 1}));
    gem->AddComponent<Rigidbody>();
    // 0.008 at the pool's scale of 8: 0.064 across the gem's middle.
    auto* gemCollider = gem->AddComponent<SphereCollider>();
    gemCollider->isTrigger = true;
    gemCollider->radius = 0.008f;
    auto* gemLaser = gem->AddComponent<LineRenderer>();
    gemLaser->SetSharedMaterial(assets.NewMaterial(shaders::kLineAdditive));
    gemLaser->startWidth = gemLaser->endWidth = 0.012f;
    gem->AddComponent<GemControllerTest>();
    // Once the run is over, a gem frozen at the lens is not drawn over the results.
    gem->AddComponent<RunOverCloseUpHider>();
    GameObject* gems = s.CreateObject("Gems");
    auto* gemManager = s.CreateObject("GemManager")->AddComponent<GemManager>();
    gemManager->thisGemsParent = gems;
    gemManager->gem = gem;
    gemManager->normalGemMesh = assets.normalGemMesh;
    gemManager->bonusGemMesh = assets.bonusGemMesh;

    // Obstacle template: a red core at the spawn ring; its laser is drawn
    // outside the gems' circle and runs 30 units towards the player.
    GameObject* obstacle = s.CreatePrefab("Obstacle");
    kit::Visual(obstacle, assets.cubeMesh, kit::Flat(kObstacleRed));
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
    // The block that hit the sphere rests half a unit before the camera when
    // the run ends; it is not drawn over the revive offer and the results.
    obstacle->AddComponent<RunOverCloseUpHider>();
    GameObject* obstacles = s.CreateObject("Obstacles");
    auto* obstacleManager = s.CreateObject("ObstacleManager")->AddComponent<ObstacleManager>();
    obstacleManager->thisGemsParent = obstacles;
    obstacleManager->gem = obstacle;

    // Three rings streaming past, 10 units apart.
    GameObject* ringTemplate = s.CreatePrefab("Ring");
    kit::Visual(ringTemplate, assets.ringMesh, Glow({0.3f, 0.9f, 1, 0.35f}));
    ringTemplate->AddComponent<Rigidbody>();
    auto* ringControl = ringTemplate->AddComponent<RingController>();
    // Segments keep the outline's chords within half a pixel of a 720-line
    // picture (the ring's radius on screen is about 560 pixels over its
    // distance there): 64 up close, 32 from 5.5 units, 16 from 22.
    ringControl->details = {{{assets.ringMesh, 0}, {assets.ringMeshMid, 5.5f}, {assets.ringMeshFar, 22}}};
    ringControl->camera = &mainCamera->transform();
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
    // The tunnel (radius 1, wider than the lasers' circle of 0.67) is the
    // stage surface: the shared stage material, recoloured at every stage
    // entry and streaming past at the run speed.
    GameObject* tunnel = s.CreateObject("Tunnel");
    kit::Visual(tunnel, assets.tunnelMesh, assets.stageMaterial);
    auto* stage = tunnel->AddComponent<QuadColorController>();
    // The deep colours of the top stages (red, cyan, magenta, white) rather
    // than the same grey four times.
    stage->quadNum = 2;
    stage->mainCamera = mainCamera;
    stage->dissolveTex = assets.dissolveTextures;
    tunnel->AddComponent<QuadController>();

    // A wall of digits closes the far end: it drifts with the speed, follows
    // the steering and glows between white and yellow.
    GameObject* far = s.CreateObject("BackGround");
    far->transform().SetLocalPosition({0, 0, 39});
    far->transform().SetLocalScale({3, 3, 1});
    kit::Visual(far, assets.backgroundMesh, assets.quadScrollMaterial);
    // A tenth of a tile per second at -5, three quarters at -38: a slow
    // drift behind everything else.
    far->AddComponent<BackGroundController>()->backGroundSpeedReciprocal = 50;
    far->AddComponent<BackCyberQuadController>()->cyberColor = {0.6f, 0.9f, 1, 0.8f};

    // Digits streaming along the far third of the tunnel walls, at the run
    // speed; they turn red from 150000 points on.
    GameObject* binary = s.CreateObject("BinaryTube");
    auto binaryMaterial = assets.NewMaterial(shaders::kUnlitTexture);
    binaryMaterial->SetMainTexture(assets.binaryTexture);
    binaryMaterial->SetColor({0.3f, 0.9f, 1, 0.55f});
    binaryMaterial->additive = true;
    binaryMaterial->renderQueue = 3000;
    kit::Visual(binary, assets.binaryTubeMesh, binaryMaterial);
    binary->AddComponent<MeshController>();

    // Small lights near the walls, flying past at the run speed and
    // reappearing 30 units ahead, mirrored at random: a speed cue that never
    // reads as a gem (0.45 from the axis) or a laser core (0.67).
    auto cubeMaterial = Glow({0.6f, 0.9f, 1, 0.3f});
    for (int i = 0; i < 6; ++i) {
      const float angle = glm::radians(25.0f + 60.0f * static_cast<float>(i));
      const Vec3 at{0.9f * std::cos(angle), 0.9f * std::sin(angle), -15.0f + 5.0f * static_cast<float>(i)};
      GameObject* cube = s.CreateObject(fmt::format("FarCube{}", i));
      cube->transform().SetLocalPosition(at);
      cube->transform().SetLocalScale(Vec3(0.025f));
      cube->transform().SetLocalEulerAngles({35, 45, 0});  // a corner towards the camera: a spark, not a tile
      kit::Visual(cube, assets.cubeMesh, cubeMaterial);
      auto* fly = cube->AddComponent<FarCubeController>();
      fly->cubeAppearPosZ = 15;
    }
  }

  // Particles that carry the speed and the steering into the scenery.
  void Atmosphere() {
    // Four streams of binary digits along the walls, between the lasers'
    // circle and the wall, flying at the run speed (5 x k) for 40 units.
    for (int i = 0; i < 4; ++i) {
      const float angle = glm::radians(45.0f + 90.0f * static_cast<float>(i));
      GameObject* o = s.CreateObject(fmt::format("ParticleBinaryLine{}", i));
      o->transform().SetLocalPosition({0.85f * std::cos(angle), 0.85f * std::sin(angle), 25});
      o->transform().SetLocalEulerAngles({0, 180, 0});  // emits towards -z
      auto* ps = o->AddComponent<ParticleSystem>();
      ps->main.startColor = {0.3f, 1, 0.6f, 0.65f};
      ps->main.startSpeed = 5;
      ps->main.startSize = 0.035f;
      ps->main.maxParticles = 64;
      ps->main.simulationSpace = ParticleSimulationSpace::World;
      ps->main.playOnAwake = false;
      ps->shape.type = ParticleShapeType::Box;
      ps->shape.boxSize = {0.12f, 0.12f, 0.5f};
      ps->velocityOverLifetime.enabled = true;
      ps->renderer.renderMode = ParticleRenderMode::Stretched;
      ps->renderer.lengthScale = 0.02f;
      ps->renderer.material = assets.NewMaterial(shaders::kParticlesAdditive);
      ps->renderer.material->SetMainTexture(i % 2 ? assets.oneTexture : assets.zeroTexture);
      o->AddComponent<ParticleBinaryLineController>();
    }

    // Digital rain down the far wall, its pace following the speed.
    GameObject* rain = s.CreateObject("ParticleBackgroundBinary");
    rain->transform().SetLocalPosition({0, 1.1f, 38.5f});
    rain->transform().SetLocalEulerAngles({90, 0, 0});  // emits towards -y
    auto* rainPs = rain->AddComponent<ParticleSystem>();
    rainPs->main.startColor = {0.3f, 1, 0.8f, 0.5f};
    rainPs->main.startSpeed = 0.12f;
    rainPs->main.startSize = 0.09f;
    rainPs->main.maxParticles = 96;
    rainPs->main.simulationSpace = ParticleSimulationSpace::World;
    rainPs->main.playOnAwake = true;
    rainPs->shape.type = ParticleShapeType::Box;
    rainPs->shape.boxSize = {2, 0.05f, 0.05f};
    rainPs->velocityOverLifetime.enabled = true;
    rainPs->colorOverLifetime.enabled = true;
    rainPs->colorOverLifetime.end = {1, 1, 1, 0};
    rainPs->renderer.material = assets.NewMaterial(shaders::kParticlesAdditive);
    rainPs->renderer.material->SetMainTexture(assets.oneTexture);
    rain->AddComponent<ParticleBackgroundBinaryController>();

    // Two star fields streaming past, above and below the axis (well clear of
    // the camera, which circles 0.2 from it), each star covering 40 units.
    for (int i = 0; i < 2; ++i) {
      GameObject* o = s.CreateObject(fmt::format("SpaceStar{}", i + 1));
      o->transform().SetLocalPosition({0, i == 0 ? 0.72f : -0.72f, 25});
      o->transform().SetLocalEulerAngles({0, 180, 0});
      auto* ps = o->AddComponent<ParticleSystem>();
      ps->main.startColor = {1, 1, 1, 0.8f};
      ps->main.startSize = 0.012f;
      ps->main.maxParticles = 160;
      ps->main.simulationSpace = ParticleSimulationSpace::World;
      ps->main.playOnAwake = true;
      ps->shape.type = ParticleShapeType::Box;
      ps->shape.boxSize = {1.3f, 0.25f, 1};
      ps->trails.enabled = true;
      ps->trails.lifetime = 0.05f;
      if (i == 0) {
        o->AddComponent<ParticleControllerSpaceStar1>();
      } else {
        o->AddComponent<ParticleControllerSpaceStar2>();
      }
    }

    // The wind blows back along the tunnel and swings with the steering; the
    // sphere's trail feels it.
    GameObject* wind = s.CreateObject("WindZone");
    wind->AddComponent<WindZone>()->windMain = 0.3f;
    wind->AddComponent<WindZoneController>();
  }

  // Taps after the run: eight bursts at the tapped point and a cross of four.
  void TapEffect() {
    GameObject* o = s.CreateObject("TapEffectController");
    auto* tap = o->AddComponent<TapEffectController>();
    tap->_camera = mainCamera;
    // At one unit in front of the camera 0.2 is a clear cross.
    tap->crossEffectVal = 0.2f;
    tap->tapEffect.assign(12, nullptr);
    for (int i = 0; i < 12; ++i) {
      const bool arm = i >= 8;
      const float speed = arm ? 0.15f : 0.1f + 0.06f * static_cast<float>(i);
      ParticleSystem* ps =
          Burst(o, fmt::format("tapEffect{}", i), {0, 1, 1, 0.75f}, speed, arm ? 0.35f : 0.45f + 0.03f * i,
                arm ? 0.018f : 0.01f + 0.003f * static_cast<float>(i % 4), 32);
      ps->emission.burstCount = arm ? 6 : 10;
      tap->tapEffect[static_cast<size_t>(i)] = ps;
    }
  }

  // A label's own glow material, pulsed by a ButtonTextGlowAnimater (on
  // game time: not for what shows during a pause).
  void GlowingCaption(Button* button) {
    Text* caption = button->gameObject().GetComponentInChildren<Text>();
    if (!caption) return;
    caption->material = assets.NewMaterial(shaders::kGlowText);
    caption->gameObject().AddComponent<ButtonTextGlowAnimater>()->material = caption->material;
  }
  // A round results button with a ring spinning around it.
  template <class RingAnimater>
  Button* RingButton(GameObject* parent, std::string name, const Vec2& pos, std::string_view caption) {
    Button* b = kit::UIButton(s, parent, std::move(name), pos, {150, 150}, caption, {0, 0.75f, 0.9f, 0.85f});
    b->gameObject().GetComponent<Image>()->sprite = assets.discTexture;
    b->gameObject().GetComponentInChildren<Text>()->fontSize = 34;
    GlowingCaption(b);
    GameObject* ring = kit::UIElement(s, &b->gameObject(), b->gameObject().name() + "Ring", {0, 0}, {200, 200});
    kit::AddImage(ring, {0.4f, 1, 1, 0.9f})->sprite = assets.ringSpriteTexture;
    auto* spin = ring->AddComponent<RingAnimater>();
    // A slow turn at rest, a fast whirl for half a second after a press.
    spin->stdSpeed = -1;
    spin->accSpeed = -15;
    return b;
  }
  // A thin bar along the top or bottom edge of the screen.
  template <class Frame>
  void FrameBar(std::string name, float edge, float moveFor) {
    GameObject* bar = kit::UIElement(s, hud, std::move(name), {0, 0}, {4000, 5});
    kit::Anchor(bar, {0.5f, edge}, {0, 0}, {0.5f, edge});
    kit::AddImage(bar, {0, 1, 1, 0.5f})->raycastTarget = false;
    bar->AddComponent<Frame>()->movefor = moveFor;
  }

  // The revive offer, under the results panel: a round button whose rim is
  // the countdown (orange, then red; green while charging), a small bar
  // under its caption with the same fill, a ring spinning around it, a light
  // line that sweeps the button once while it charges, and a skip key.
  void ReviveOffer() {
    // The connection tests of the results and of the revive.
    s.CreateObject("AdsController")->AddComponent<AdsController>();
    s.CreateObject("RewardedAdsController")->AddComponent<RewardedAdsController>();

    // On its own object, which stays active while it shows and hides the buttons.
    auto* revive = kit::UIElement(s, hud, "ReviveController", {0, 0}, {0, 0})->AddComponent<ReviveController>();
    revive->SECharge = seCharge;
    revive->SECharged = audio->SECharged;

    // The button's own image is the countdown rim: a disc filled round from
    // the top, mostly covered by the button's face.
    GameObject* button = kit::UIElement(s, hud, "buttonRevive", {0, -275}, {250, 250});
    Image* rim = kit::AddImage(button, revive->colorBar);
    rim->sprite = assets.discTexture;
    rim->filled = true;
    rim->fillMethod = FillMethod::Radial360;
    revive->buttonReviveBar = rim;
    revive->buttonRevive = button->AddComponent<Button>();
    // Enter or A revives while the offer shows; the skip is Escape or B.
    revive->buttonRevive->defaultFocus = true;
    revive->buttonReviveObject = button;
    GameObject* face = kit::UIElement(s, button, "buttonReviveFace", {0, 0}, {206, 206});
    Image* faceImage = kit::AddImage(face, {0.02f, 0.08f, 0.12f, 0.95f});
    faceImage->sprite = assets.discTexture;
    faceImage->raycastTarget = false;
    Text* caption = kit::AddText(kit::UIElement(s, button, "buttonReviveCaption", {0, 16}, {200, 60}), "REVIVE", 42);
    caption->bold = true;
    caption->raycastTarget = false;
    caption->material = assets.NewMaterial(shaders::kGlowText);
    caption->gameObject().AddComponent<ButtonTextGlowAnimater>()->material = caption->material;
    GameObject* track = kit::UIElement(s, button, "buttonReviveBarTrack", {0, -34}, {120, 10});
    kit::AddImage(track, {1, 1, 1, 0.15f})->raycastTarget = false;
    Image* bar2 = kit::AddImage(kit::UIElement(s, track, "buttonReviveBar2", {0, 0}, {120, 10}), revive->colorBar);
    bar2->filled = true;
    bar2->fillMethod = FillMethod::Horizontal;
    bar2->raycastTarget = false;
    revive->buttonReviveBar2 = bar2;
    // Rests along the top of the face; during the charge it sweeps down
    // across it and back up once, over about the time the bar takes to fill.
    GameObject* line = kit::UIElement(s, button, "buttonReviveLine", {0, 78}, {110, 4});
    kit::AddImage(line, {0.8f, 1, 1, 0.7f})->raycastTarget = false;
    auto* sweep = line->AddComponent<ReviveLineAnimater>();
    sweep->standartPos = {0, 78, 0};
    sweep->animatedPos = {0, -78, 0};
    sweep->speed = 3.1415927f * ReviveController::kChargeRate;
    // A slow turn while the offer stands, six times as fast while charging.
    GameObject* ring = kit::UIElement(s, button, "buttonReviveRing", {0, 0}, {310, 310});
    Image* ringImage = kit::AddImage(ring, {0.4f, 1, 1, 0.85f});
    ringImage->sprite = assets.ringSpriteTexture;
    ringImage->raycastTarget = false;
    auto* spin = ring->AddComponent<ReviveCircleController>();
    spin->speed = -1.5f;
    spin->acc = 6;

    Button* skip = kit::UIButton(s, hud, "buttonReviveSkip", {0, -478}, {220, 64}, "SKIP", {1, 1, 1, 0.16f});
    skip->goesBack = true;
    revive->buttonReviveSkip = skip;
    revive->buttonReviveSkipObject = &skip->gameObject();
  }

  void Interface() {
    Canvas* canvas = kit::NewCanvas(s, "Canvas", 0);
    hud = &canvas->gameObject();

    // The frame bars: they dip 24 units into the picture and back once when
    // the player presses the curtain to restart.
    FrameBar<RestartReactionFrameTop>("RestartReactionFrameTop", 1, -24);
    FrameBar<RestartReactionFrameBottom>("RestartReactionFrameBottom", 0, 24);

    // The full-screen alert panel the life rules tint at their game over.
    auto* canvasManager = hud->AddComponent<CanvasManager>();
    GameObject* alert = kit::UIFullScreen(s, hud, "timeAlertPanel");
    canvasManager->timeAlertPanel = kit::AddImage(alert, {1, 0, 0, 0});
    canvasManager->timeAlertPanel->raycastTarget = false;

    // The run's end dims the run with a translucent panel; a press (or
    // Enter) restarts. Everything of the results is drawn above it, and so
    // are the corner buttons, which keep working.
    GameObject* gray = kit::UIFullScreen(s, hud, "grayCurtain");
    kit::AddImage(gray, {0.03f, 0.03f, 0.06f, 0.62f});
    controller->buttonGrayCurtain = gray->AddComponent<Button>();
    controller->buttonGrayCurtain->defaultFocus = true;
    gray->SetActive(false);

    // The running score, small above the tunnel's vanishing point (its home,
    // (2, 160) from the centre); 60% alpha while the run is played. A new
    // best makes it glow orange.
    GameObject* score = kit::UIElement(s, hud, "ScoreCenter", {2, 160}, {600, 110});
    canvasManager->ScoreCenter = kit::AddText(score, "0", 74);
    canvasManager->ScoreCenter->bold = true;
    // Its own glow material: a flash cut short by a scene load never leaves
    // a shared material glowing.
    canvasManager->ScoreCenter->material = assets.NewMaterial(shaders::kGlowText);
    auto* highlight = score->AddComponent<TextHighlightScoreCenter>();
    highlight->material = canvasManager->ScoreCenter->material;
    // Added after the high-score glow, so the stage flash is the last write
    // to the glow each frame.
    auto* flash = score->AddComponent<ScoreCenterAnimater>();
    flash->textMaterial = canvasManager->ScoreCenter->material;
    flash->highlightFlag = &highlight->highlightFlag;
    // Swells from the label's own resting size.
    flash->defaultFontSize = canvasManager->ScoreCenter->fontSize;
    // A new best: the score turns warm gold while it glows orange.
    canvasManager->highScoreCenterColor = {1, 0.9f, 0.45f, 1};

    // The stored best, one row under the score: "BEST" and the number,
    // meeting at the middle. Shown by the run-over phase when the
    // connection test passes.
    GameObject* bestCaption = kit::UIElement(s, hud, "highScoreText", {-160, 70}, {300, 56});
    canvasManager->highScoreText = kit::AddText(bestCaption, "BEST", 40, {0, 1, 1, 1});
    canvasManager->highScoreText->alignment = TextAnchor::MiddleRight;
    GameObject* best = kit::UIElement(s, hud, "highScore", {170, 70}, {300, 56});
    canvasManager->highScore = kit::AddText(best, "0", 48);
    canvasManager->highScore->alignment = TextAnchor::MiddleLeft;
    canvasManager->highScore->bold = true;

    // Restart and title stay on screen the whole run (inert until the
    // opening fade ends): small, in the top corners, out of the way of play.
    controller->buttonInGameRestart =
        kit::UIButton(s, hud, "buttonInGameRestart", {0, 0}, {250, 76}, "RESTART", {0, 0.9f, 1, 0.45f});
    kit::Anchor(&controller->buttonInGameRestart->gameObject(), {0, 1}, {40, -40}, {0, 1});
    controller->buttonInGameTitle =
        kit::UIButton(s, hud, "buttonInGameTitle", {0, 0}, {250, 76}, "TITLE", {1, 0.3f, 0.9f, 0.45f});
    kit::Anchor(&controller->buttonInGameTitle->gameObject(), {1, 1}, {-40, -40}, {1, 1});
    // Pause, under TITLE: two bars on a small key, clear of the live bar at
    // the top centre on any screen shape. Enter, Space or A presses it while
    // nothing else has the focus; Escape, B or a phone's back button too.
    Button* pause = kit::UIButton(s, hud, "buttonPause", {0, 0}, {96, 76}, "", {0, 0.9f, 1, 0.45f});
    kit::Anchor(&pause->gameObject(), {1, 1}, {-40, -136}, {1, 1});
    for (float x : {-13.0f, 13.0f}) {
      kit::AddImage(kit::UIElement(s, &pause->gameObject(), "buttonPauseBar", {x, 0}, {12, 40}), {1, 1, 1, 0.9f});
    }
    pause->defaultFocus = true;
    pause->goesBack = true;

    // The restart hint of the results, gliding 20 units to and fro below
    // the centre, its alpha pulsing.
    GameObject* hint = kit::UIElement(s, hud, "restartText", {0, -270}, {900, 80});
    Text* hintText = kit::AddText(hint, "TAP TO RESTART", 44, {0, 1, 1, 1});
    auto* glide = hint->AddComponent<RestartAnimater>();
    glide->position = {0, -270, 0};
    glide->startPosX = -10;
    hint->AddComponent<TextHighlight>()->Text = hintText;
    canvasManager->restartText = hint;

    // The results' way home and leaderboard, round, with spinning rings.
    controller->buttonGoHome = RingButton<GoHomeAnimater>(hud, "buttonGoHome", {-150, -430}, "HOME");
    controller->buttonGoHome->goesBack = true;
    canvasManager->buttonGoHome = controller->buttonGoHome;
    canvasManager->buttonGoHomeObject = &controller->buttonGoHome->gameObject();
    Button* leaderboard = RingButton<ShowLeaderboardAnimater>(hud, "buttonShowLeaderboard", {150, -430}, "RANK");
    // Held down, the leaderboard disc dims.
    auto* held = leaderboard->gameObject().AddComponent<EventShowLeaderboard>();
    Image* disc = leaderboard->gameObject().GetComponent<Image>();
    held->images.push_back(disc);
    disc->color = held->standardColor;
    auto* pointer = leaderboard->gameObject().AddComponent<PointerEvents>();
    pointer->onPointerDown.push_back([ref = ComponentRef<EventShowLeaderboard>(held)] {
      if (auto* h = ref.get()) h->PushDown();
    });
    pointer->onPointerUp.push_back([ref = ComponentRef<EventShowLeaderboard>(held)] {
      if (auto* h = ref.get()) h->PushUp();
    });
    canvasManager->buttonShowLeaderboard = leaderboard;
    canvasManager->buttonShowLeaderboardObject = &leaderboard->gameObject();
    canvasManager->buttonInGameRestart = &controller->buttonInGameRestart->gameObject();
    canvasManager->buttonInGameTitle = &controller->buttonInGameTitle->gameObject();
    canvasManager->grayCurtain = gray;
    ReviveOffer();

    // The pause: a dark curtain over the run that keeps the pointer from
    // what lies under it, and the way back to the run.
    Canvas* pauseCanvas = kit::NewCanvas(s, "PauseCanvas", 50);
    GameObject* pauseRoot = &pauseCanvas->gameObject();
    auto* pauseController = pauseRoot->AddComponent<PauseController>();
    GameObject* pauseCurtain = kit::UIFullScreen(s, pauseRoot, "pauseCurtain");
    kit::AddImage(pauseCurtain, {0.02f, 0.02f, 0.06f, 0.65f});
    pauseCurtain->AddComponent<PointerEvents>();
    kit::AddText(kit::UIElement(s, pauseCurtain, "pausedText", {0, 330}, {900, 140}), "PAUSED", 110, {0, 1, 1, 1});
    pauseCurtain->SetActive(false);
    Button* play = kit::UIButton(s, pauseRoot, "buttonPlay", {0, -40}, {420, 130}, "RESUME", {0, 0.9f, 1, 0.85f});
    play->defaultFocus = true;
    play->goesBack = true;
    pauseController->grayCurtain = pauseCurtain;
    pauseController->buttonPlay = play;
    pauseController->buttonPlayObject = &play->gameObject();
    pauseController->buttonPause = pause;
    pauseController->buttonPauseObject = &pause->gameObject();
    // P, Start and a lost window focus pause; the arrows steer during play.
    pauseRoot->AddComponent<RunKeysController>()->pauseController = pauseController;

    kit::FocusFrame(s, 90);

    // The curtain covers everything, on the topmost canvas.
    Canvas* top = kit::NewCanvas(s, "CurtainCanvas", 100);
    GameObject* c = kit::UIFullScreen(s, &top->gameObject(), "Curtain");
    curtain = c->AddComponent<CurtainController>();
    curtain->Curtain = kit::AddImage(c, {0, 0, 0, 1});
    // Pointer presses pass through to the buttons below it.
    curtain->Curtain->raycastTarget = false;
  }
  // A swatch with its threshold label under it, and a bar between two of them.
  struct PanelParts {
    GameObject* root;
    Image* before;
    Image* after;
    Text* beforeText;
    Text* afterText;
    Slider* bar;
  };
  PanelParts Panel(GameObject* parent, std::string name, const Vec2& size, float swatch, int fontSize,
                   float barHeight) {
    GameObject* root = kit::UIElement(s, parent, name, {0, 0}, size);
    const float edge = size.x * 0.5f - swatch * 0.5f;
    auto swatchAt = [&](const char* part, float x, Image*& img, Text*& label) {
      GameObject* o = kit::UIElement(s, root, name + part, {x, 0}, {swatch, swatch});
      img = kit::AddImage(o, {1, 1, 1, 0.4f});
      img->raycastTarget = false;
      GameObject* t = kit::UIElement(s, root, name + part + "Text", {x, -swatch * 0.5f - fontSize * 0.7f},
                                     {swatch * 3, fontSize * 1.3f});
      label = kit::AddText(t, "0", fontSize, {1, 1, 1, 0.85f});
    };
    PanelParts p{root, nullptr, nullptr, nullptr, nullptr, nullptr};
    swatchAt("Before", -edge, p.before, p.beforeText);
    swatchAt("After", edge, p.after, p.afterText);
    const float barWidth = size.x - swatch * 2 - 40;
    GameObject* back = kit::UIElement(s, root, name + "Bar", {0, 0}, {barWidth, barHeight});
    kit::AddImage(back, {1, 1, 1, 0.12f})->raycastTarget = false;
    GameObject* fill = kit::UIFullScreen(s, back, name + "BarFill");
    p.bar = back->AddComponent<Slider>();
    p.bar->fill = kit::AddImage(fill, {1, 1, 1, 0.85f});
    p.bar->fill->raycastTarget = false;
    p.bar->SetValue(0);
    return p;
  }

  template <class T>
  static void Wire(T* m, const PanelParts& p) {
    m->progressStatus = p.root;
    m->noteBefore = p.before;
    m->noteAfter = p.after;
    m->noteBeforeText = p.beforeText;
    m->noteAfterText = p.afterText;
    m->bar = p.bar;
  }

  void StagePanels() {
    // The live bar along the top, between the corner buttons: where the
    // score stands between this stage's threshold and the next.
    PanelParts live = Panel(hud, "ProgressStatusRealtime", {760, 48}, 40, 24, 12);
    kit::Anchor(live.root, {0.5f, 1}, {0, -64}, {0.5f, 0.5f});
    auto* bar = kit::Child(s, hud, "ProgressStatusManager_Realtime")->AddComponent<ProgressStatusManager_Realtime>();
    Wire(bar, live);
    // A stage entry throws sparks off both swatches and the bar's middle.
    // They hang in front of the camera where the bar is seen (60 degree
    // view, canvas 1080 high): canvas x and y over 540, times tan 30, at one
    // unit.
    const float k = std::tan(glm::radians(30.0f)) / 540.0f;
    const float top = 540 - 64;
    for (float x : {-360.0f, 0.0f, 360.0f}) {
      ParticleSystem* ps = kit::Particles(s, &mainCamera->gameObject(), "ProgressBurst",
                                          {x * k, top * k, 1});
      SetUpBurst(ps, {0.8f, 1, 1, 0.9f}, 0.12f, 0.45f, 0.008f, 48);
      ps->main.simulationSpace = ParticleSimulationSpace::Local;  // stays with the view as it turns
      ps->emission.burstCount = 24;
      bar->ps.push_back(ps);
    }

    // The results panel under the centre score: hidden until the run is
    // over, then its bar fills towards the end score's place in its row.
    PanelParts result = Panel(hud, "ProgressStatusResult", {900, 72}, 64, 32, 18);
    result.root->transform().SetLocalPosition({0, -40, 0});
    // The manager sits beside the panel it hides, so it keeps running.
    Wire(kit::Child(s, hud, "ProgressStatusManager")->AddComponent<ProgressStatusManager>(), result);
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
  b.Atmosphere();
  b.TapEffect();
  b.StagePanels();
}

void BuildInGameDense(Scene& scene) {
  BuildInGameTest(scene);
  // Last in the update order: the hold has the final word on the run state.
  scene.CreateObject("DenseRunHold")->AddComponent<DenseRunHold>();
}

}  // namespace nt::game
