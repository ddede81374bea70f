// The run scene, "InGameTest": the run state, input, sounds, the player, the
// spawners and the in-game interface.

#include <fmt/format.h>

#include "core/ExpManager.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/PlayerSamples.h"
#include "engine/Scene.h"
#include "player/PlayerController.h"
#include "scenes/GameSounds.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"
#include "spawn/AudioManager.h"
#include "ui/CurtainController.h"

namespace nt::game {

namespace {

struct InGame {
  Scene& s;
  GameManager* gm = nullptr;
  GameController* controller = nullptr;
  AudioManager* audio = nullptr;
  PlayerController* player = nullptr;
  CurtainController* curtain = nullptr;
  GameObject* hud = nullptr;
  GameObject* playerObject = nullptr;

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
  }

  void Sounds() {
    GameSounds& snd = GameSounds::Get();
    GameObject* o = s.CreateObject("AudioManager");
    audio = o->AddComponent<AudioManager>();
    // Music and warp loop for the whole run; the warp's volume follows the
    // opening fade (0 to 0.2).
    audio->BGMInGame = kit::Sound(s, o, "BGMInGame", snd.bgmInGame, 0.5f, true);
    audio->SEBreak = kit::Sound(s, o, "SEBreak", snd.seBreak, 0.6f, false);
    audio->SEWarp = kit::Sound(s, o, "SEWarp", snd.seWarp, 0.0f, true);
    audio->SEAction = kit::Sound(s, o, "SEAction", snd.seAction, 0.6f, false);
    audio->SEAction2 = kit::Sound(s, o, "SEAction2", snd.seAction2, 0.6f, false);
    audio->SEActionBoost = kit::Sound(s, o, "SEActionBoost", snd.seActionBoost, 0.6f, false);
    audio->SETap = kit::Sound(s, o, "SETap", snd.seTap, 0.8f, false);
    audio->SEHit = kit::Sound(s, o, "SEHit", snd.seHit, 1.0f, false);
    audio->SEHit2 = kit::Sound(s, o, "SEHit2", snd.seHit2, 0.8f, false);
    audio->SEChangeColor = kit::Sound(s, o, "SEChangeColor", snd.seChangeColor, 0.7f, false);
    audio->SEVacuum = kit::Sound(s, o, "SEVacuum", snd.seVacuum, 0.35f, false);
    audio->SECharged = kit::Sound(s, o, "SECharged", snd.seCharged, 0.6f, false);
  }

  void Player() {
    playerObject = s.CreateObject("Player");
    playerObject->SetTag("Player");
    player = playerObject->AddComponent<PlayerController>();
    // One aura ring per colour stage reached; eleven slots.
    for (int i = 0; i < PlayerController::kAuraSlots; ++i) {
      ParticleSystem* aura = kit::Particles(s, playerObject, fmt::format("playerPS{}", i));
      aura->main.startLifetime = 0.6f;
      aura->main.startSpeed = 0.2f + 0.05f * static_cast<float>(i);
      aura->main.startSize = 0.05f;
      aura->main.maxParticles = 64;
      aura->emission.rateOverTime = 30;
      aura->shape.type = ParticleShapeType::Circle;
      aura->shape.radius = 0.22f + 0.02f * static_cast<float>(i);
      player->playerPS[static_cast<size_t>(i)] = aura;
    }
  }

  void Interface() {
    Canvas* canvas = kit::NewCanvas(s, "Canvas", 0);
    hud = &canvas->gameObject();

    // The results' buttons (shown by the results; visible but inert until
    // the opening fade ends).
    controller->buttonInGameRestart =
        kit::UIButton(s, hud, "buttonInGameRestart", {-260, -330}, {420, 120}, "RESTART", {0, 0.9f, 1, 0.85f});
    controller->buttonInGameTitle =
        kit::UIButton(s, hud, "buttonInGameTitle", {260, -330}, {420, 120}, "TITLE", {1, 0.3f, 0.9f, 0.85f});

    // The run's end dims the screen with a translucent panel; a press restarts.
    GameObject* gray = kit::UIFullScreen(s, hud, "buttonGrayCurtain");
    kit::AddImage(gray, {0.1f, 0.1f, 0.12f, 0.55f});
    controller->buttonGrayCurtain = gray->AddComponent<Button>();
    gray->SetActive(false);

    controller->buttonGoHome = kit::UIButton(s, hud, "buttonGoHome", {0, -480}, {260, 90}, "HOME", {1, 1, 1, 0.8f});
    controller->buttonGoHome->gameObject().SetActive(false);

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
  b.Player();
  b.Interface();
}

}  // namespace nt::game
