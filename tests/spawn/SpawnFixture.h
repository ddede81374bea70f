/*
 * Builds a complete spawning scene in code and gives tests direct pointers into it. Build loads
 * the scene through Populate, which creates the objects, wires them together and records the
 * components in the fixture's fields; the run state is fetched afterwards from its singleton. A
 * test then raises a spawn flag through SpawnGem or SpawnObstacle, runs one frame and reads what
 * the spawner placed. The scene owns the objects, so the raw pointers are good only while that
 * scene is loaded.
 */
#pragma once
// A small run scene for the spawning and collision components: the run state
// (its own spawn counters held back, so tests raise the flags), the sounds a
// break or a hit plays, the player's components with recordable effects, the
// break emitters, the spawn ring, and the two spawners with their templates.
// The player's colliders ("PlayerGem", "PlayerObs", "Player") stand aside at
// x = 3 until a test moves one onto a path.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/PlayerSamples.h"
#include "core/RunFixture.h"
#include "engine/AudioClip.h"
#include "engine/Collider.h"
#include "engine/LineRenderer.h"
#include "engine/Material.h"
#include "engine/MeshFilter.h"
#include "engine/Renderer.h"
#include "engine/Rigidbody.h"
#include "platform/HeadlessVibration.h"
#include "player/CameraController.h"
#include "player/PlayerBreakController.h"
#include "player/PlayerController.h"
#include "player/PlayerEffectController.h"
#include "player/PlayerSphereController.h"
#include "scenes/SceneKit.h"
#include "spawn/AudioManager.h"
#include "spawn/CalcDefaultPos.h"
#include "spawn/GemController.h"
#include "spawn/GemControllerTest.h"
#include "spawn/GemManager.h"
#include "spawn/ObstacleController.h"
#include "spawn/ObstacleControllerTest.h"
#include "spawn/ObstacleManager.h"
#include "spawn/ParticleControllerGemBreak.h"
#include "spawn/ParticleControllerGemBreakFloor.h"
#include "spawn/ParticleControllerGemDebris1.h"
#include "spawn/ParticleControllerGemDebris2.h"
#include "spawn/ParticleControllerGemDebris2_copy.h"

namespace nt::test {

using namespace nt::game;

// Defaults pick the GemControllerTest and ObstacleControllerTest templates; a test sets only the
// field it wants to change.
struct SpawnOptions {
  bool olderGem = false;       // the gem template carries GemController
  bool olderObstacle = false;  // the obstacle template carries ObstacleController
  // Passed on to CalcDefaultPos::div.
  int ringDiv = 8;
};

class SpawnFixture : public RunFixture {
 protected:
  using Options = SpawnOptions;

  static constexpr float kNever = 1e9f;  // a spawn threshold the run never reaches
  static constexpr float kFloorLifetime = 0.9f;  // the floor burst's scene lifetime

  // Has to run before any other helper, since the pointers below are null until Populate has
  // filled them.
  void Build(Options o = {}) {
    // The options are captured by value, so the callback does not depend on the lifetime of the
    // parameter.
    LoadNew("Spawn", [this, o](Scene& s) { Populate(s, o); });
    gm = GameManager::Instance();
  }

  // --- reading the scene ---
  std::vector<GameObject*>& gemPool() { return gems->pool.pool; }
  // Returns the live pool, not a copy, so a reference kept by a test sees objects added later.
  std::vector<GameObject*>& obstaclePool() { return obstacles->pool.pool; }
  // Needs a MeshRenderer on the object, which the gem template has and the obstacle template does
  // not.
  static Color GemColor(GameObject* g) { return g->GetComponent<MeshRenderer>()->material().color(); }
  static float Z(GameObject* g) { return g->transform().position().z; }
  int ActiveCount(const std::vector<GameObject*>& objects) const {
    int n = 0;
    // A bool adds 0 or 1. Pool entries are dereferenced unchecked, so the list must hold no null.
    for (GameObject* g : objects) n += g->activeSelf();
    return n;
  }
  // Labels come in the order of the audio records, and a sound recorded twice is listed twice, so
  // tests can compare both order and count.
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (const auto& r : audio().records()) out.push_back(r.label);
    return out;
  }
  platform::HeadlessVibration& vibration() {
    // The cast is unchecked: it relies on the test engine having registered the headless backend
    // for VibrationBackend.
    return static_cast<platform::HeadlessVibration&>(*engine->services().Get<VibrationBackend>());
  }

  // Places one gem through the spawner, as the run state's flag would.
  GameObject* SpawnGem(bool bonus = false) {
    gm->appearFlag = true;
    // Written on every call, so a bonus request from an earlier call cannot carry over into a
    // plain one.
    gm->appearFlagBonus = bonus;
    // The flag only asks for a gem; the spawner acts on it during the frame, so the result can be
    // read only after the step.
    Step();
    return gems->instanceGem;
  }
  GameObject* SpawnObstacle() {
    gm->appearFlagObs = true;
    Step();
    // The obstacle spawner uses the same member name as the gem spawner; here it holds an
    // obstacle.
    return obstacles->instanceGem;
  }
  // Moves an object at once (no sweep from where it was).
  static void Teleport(GameObject* g, const Vec3& p) { g->transform().SetPosition(p); }

  // None of these pointers owns its object. A second Build overwrites them, after which pointers
  // copied from the first scene must not be used.
  GameManager* gm = nullptr;
  GemManager* gems = nullptr;
  ObstacleManager* obstacles = nullptr;
  CalcDefaultPos* ring = nullptr;
  PlayerController* player = nullptr;
  PlayerBreakController* breaker = nullptr;
  PlayerEffectController* pulse = nullptr;
  PlayerSphereController* sphere = nullptr;
  CameraController* cameraRig = nullptr;
  ParticleControllerGemDebris1* debris1 = nullptr;
  ParticleControllerGemDebris2* debris2 = nullptr;
  ParticleControllerGemDebris2_copy* debris2copy = nullptr;
  ParticleControllerGemBreakFloor* floor = nullptr;
  ParticleControllerGemBreak* gemBreak = nullptr;
  Collider* catcher = nullptr;  // "PlayerGem"
  Collider* sensor = nullptr;   // "PlayerObs"
  Collider* body = nullptr;     // "Player"
  // Made with the fixture rather than the scene, so a test can tell a normal gem from a bonus one
  // by comparing mesh pointers.
  std::shared_ptr<Mesh> normalMesh = std::make_shared<Mesh>("normalGem");
  std::shared_ptr<Mesh> bonusMesh = std::make_shared<Mesh>("bonusGem");

 private:
  Collider* PlayerPart(Scene& s, const char* name, float radius) {
    GameObject* o = s.CreateObject(name);
    // The name doubles as the tag, so the part can be found by either.
    o->SetTag(name);
    // z = -14 puts the parts level with each other, and x = 3 keeps them off the paths, so nothing
    // touches them until a test moves one.
    o->transform().SetPosition(Vec3(3, 0, -14));
    auto* c = o->AddComponent<SphereCollider>();
    // A trigger reports contact without pushing, so a gem or obstacle that meets the part keeps
    // its course.
    c->isTrigger = true;
    c->radius = radius;
    return c;
  }

  static ParticleSystem* Emitter(GameObject* o) {
    auto* ps = o->AddComponent<ParticleSystem>();
    // Silent at load, so particles seen later come from a break and not from the scene starting.
    ps->main.playOnAwake = false;
    ps->main.maxParticles = 200;
    // Particles already out stay where they were emitted when the emitter is moved to the next
    // break.
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    return ps;
  }

  // Order matters where one object needs another: effect children need their parent, and the
  // spawners come last because they take the finished templates.
  void Populate(Scene& s, const Options& o) {
    GameObject* run = s.CreateObject("GameManager");
    auto* g = run->AddComponent<GameManager>();
    // All three counters get the unreachable threshold. With one left at its default, the run
    // could raise a flag by itself and spawn an object no test asked for.
    g->appearFreqCnt = kNever;
    g->appearFreqCntObs = kNever;
    g->appearFreqCntBonus = kNever;
    g->spawnTransInterval = 20;
    run->AddComponent<PlayerSamples>();

    GameObject* a = s.CreateObject("AudioManager");
    auto* am = a->AddComponent<AudioManager>();
    // One silent clip serves all four sources, which are told apart by their labels. It lasts 0.3
    // seconds, so a source can still be playing some frames after it was triggered.
    auto clip = std::make_shared<AudioClip>(AudioClip::Silent("se", 0.3f));
    am->SEBreak = game::kit::Sound(s, a, "SEBreak", clip, 1, false);
    am->SEVacuum = game::kit::Sound(s, a, "SEVacuum", clip, 1, false);
    am->SEHit = game::kit::Sound(s, a, "SEHit", clip, 1, false);
    am->SEHit2 = game::kit::Sound(s, a, "SEHit2", clip, 1, false);

    GameObject* p = s.CreateObject("PlayerRig");
    player = p->AddComponent<PlayerController>();
    player->playerZeroVacuum = game::kit::Particles(s, p, "playerZeroVacuum");
    player->playerOneVacuum = game::kit::Particles(s, p, "playerOneVacuum");
    player->playerPS[0] = game::kit::Particles(s, p, "playerPS0", Vec3(0), true);
    breaker = p->AddComponent<PlayerBreakController>();
    breaker->ps[0] = game::kit::Particles(s, p, "break0");
    pulse = p->AddComponent<PlayerEffectController>();
    sphere = p->AddComponent<PlayerSphereController>();
    GameObject* cam = s.CreateObject("Camera");
    cameraRig = cam->AddComponent<CameraController>();
    cameraRig->shakeObject = game::kit::Child(s, cam, "Shake");

    catcher = PlayerPart(s, "PlayerGem", 0.1f);
    sensor = PlayerPart(s, "PlayerObs", 0.05f);
    body = PlayerPart(s, "Player", 0.1f);

    GameObject* fx = s.CreateObject("Effects");
    GameObject* d1 = game::kit::Child(s, fx, "Debris1");
    Emitter(d1);
    debris1 = d1->AddComponent<ParticleControllerGemDebris1>();
    GameObject* d2 = game::kit::Child(s, fx, "Debris2");
    Emitter(d2);
    debris2 = d2->AddComponent<ParticleControllerGemDebris2>();
    GameObject* d2c = game::kit::Child(s, fx, "Debris2_copy");
    Emitter(d2c);
    debris2copy = d2c->AddComponent<ParticleControllerGemDebris2_copy>();
    GameObject* fl = game::kit::Child(s, fx, "Floor");
    // Set before the controller is added, so the lifetime is in place whenever the controller
    // first reads it.
    Emitter(fl)->main.startLifetime = kFloorLifetime;
    floor = fl->AddComponent<ParticleControllerGemBreakFloor>();
    for (int i = 0; i < 2; ++i) {
      // The index goes into the name, giving FloorSub0 and FloorSub1 as distinct objects under the
      // same parent.
      GameObject* sub = game::kit::Child(s, fx, "FloorSub" + std::to_string(i));
      floor->psSub[static_cast<size_t>(i)] = Emitter(sub);
    }
    GameObject* wave = game::kit::Child(s, fx, "ShockWave");
    floor->psShockWave = Emitter(wave);
    // A half-transparent start gives the shock wave an alpha that differs from a default of 0 or
    // 1.
    floor->psShockWave->main.startColor = Color(1, 1, 1, 0.5f);
    GameObject* gb = game::kit::Child(s, fx, "GemBreak");
    Emitter(gb);
    gemBreak = gb->AddComponent<ParticleControllerGemBreak>();

    ring = s.CreateObject("CalcDefaultPos")->AddComponent<CalcDefaultPos>();
    ring->div = o.ringDiv;

    auto gemMaterial = std::make_shared<Material>("Unlit", "gem");
    // White is the common starting colour, so any other colour read through GemColor was written
    // after the template was made.
    gemMaterial->SetColor(Color(1, 1, 1, 1));
    // A prefab is a template to copy, not an object in play; the gems a test sees are the pool's
    // copies.
    GameObject* gemTemplate = s.CreatePrefab("Gem");
    gemTemplate->SetTag("Gem");
    gemTemplate->AddComponent<MeshRenderer>()->SetSharedMaterial(gemMaterial);
    gemTemplate->AddComponent<MeshFilter>();
    gemTemplate->AddComponent<Rigidbody>();
    auto* gc = gemTemplate->AddComponent<SphereCollider>();
    gc->isTrigger = true;
    gc->radius = 0.008f;  // 0.064 at the pool's scale of 8
    gemTemplate->AddComponent<LineRenderer>();
    // Exactly one of the two controllers goes on the template. With both, two components would
    // drive the same gem.
    if (o.olderGem) {
      gemTemplate->AddComponent<GemController>();
    } else {
      gemTemplate->AddComponent<GemControllerTest>();
    }
    GameObject* gemsParent = s.CreateObject("Gems");
    gems = s.CreateObject("GemManager")->AddComponent<GemManager>();
    // The spawner is wired by hand: parent, template and both meshes must be set before the first
    // spawn request.
    gems->thisGemsParent = gemsParent;
    gems->gem = gemTemplate;
    gems->normalGemMesh = normalMesh;
    gems->bonusGemMesh = bonusMesh;

    GameObject* obsTemplate = s.CreatePrefab("Obstacle");
    obsTemplate->AddComponent<Rigidbody>();
    auto* oc = obsTemplate->AddComponent<BoxCollider>();
    oc->isTrigger = true;
    // The size is given unscaled because the pool's scale multiplies it: 0.3 x 0.3 = 0.09. A
    // change to that scale changes the hit box too.
    oc->size = Vec3(0.3f, 0.3f, 0.3f);  // 0.09 at the pool's scale of 0.3
    obsTemplate->AddComponent<LineRenderer>();
    if (o.olderObstacle) {
      obsTemplate->AddComponent<ObstacleController>();
    } else {
      obsTemplate->AddComponent<ObstacleControllerTest>();
    }
    GameObject* obsParent = s.CreateObject("Obstacles");
    obstacles = s.CreateObject("ObstacleManager")->AddComponent<ObstacleManager>();
    obstacles->thisGemsParent = obsParent;
    obstacles->gem = obsTemplate;
  }
};

}  // namespace nt::test
