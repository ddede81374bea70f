#include "core/GameController.h"

#include <vector>

#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "core/RestartReaction.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/PrefsStore.h"
#include "services/IngameFirebaseManager.h"

namespace nt::game {

void GameController::SetRestartAndTitleEnabled(bool enabled) {
  if (buttonInGameRestart) buttonInGameRestart->SetEnabled(enabled);
  if (buttonInGameTitle) buttonInGameTitle->SetEnabled(enabled);
}

void GameController::PlayTap() {
  if (RunSounds* sounds = sounds_.Get(scene())) sounds->PlaySETap();
}

void GameController::OnStart() {
  if (FadeCurtain* curtain = curtain_.Get(scene())) curtain->SetCurtainAlpha(1);

  if (buttonInGameRestart) buttonInGameRestart->AddListener([this] { UserInterfaceTapInGameRestart(); });
  if (buttonGrayCurtain) buttonGrayCurtain->AddListener([this] { UserInterfaceGrayButton(); });
  if (buttonInGameTitle) buttonInGameTitle->AddListener([this] { UserInterfaceTapInGameTitle(); });
  if (buttonGoHome) buttonGoHome->AddListener([this] { UserInterfaceTapInGameTitle(); });

  // Visible where the scene shows them, but not reacting yet.
  SetRestartAndTitleEnabled(false);
  if (buttonGrayCurtain) buttonGrayCurtain->SetEnabled(false);

  if (GameManager* gm = GameManager::Instance()) gm->playerAction = PrefsStore::Active().GetInt(PLAYER_ACTION_KEY, 0);
}

void GameController::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  FadeCurtain* curtain = curtain_.Get(scene());
  if (!gm) return;

  // Opening fade; the warp rises from 0 to 0.2 as the curtain opens.
  if (startFlag && curtain) {
    curtain->OpenCurtain();
    if (curtain->CurtainAlpha() <= 0) {
      startFlag = false;
      SetRestartAndTitleEnabled(true);
    }
    if (RunSounds* sounds = sounds_.Get(scene())) sounds->UpdateVolumeSEWarp((1 - curtain->CurtainAlpha()) * 0.2f);
  }
  // The gray curtain reacts while the run is over, until a restart.
  if (gm->gameState == 1 && !restartFlag && buttonGrayCurtain) buttonGrayCurtain->SetEnabled(true);
  // Tilt steering.
  UserInterfaceGyro();
  // Keyboard speed aid.
  const Input& in = input();
  playerSpeedAcc = time().deltaTime * playerSpeedAccBase;
  if (in.GetKey(Key::Up)) gm->playerSpeed += playerSpeedAcc * 5;
  if (in.GetKey(Key::Down)) gm->playerSpeed = 0;
  // Fastest-speed clamp.
  if (gm->playerSpeed < gm->maxPlayerSpeed) gm->playerSpeed = gm->maxPlayerSpeed;
  // Restart: close the curtain, then load the run again.
  if (restartFlag && curtain) {
    curtain->CloseCurtain();
    if (curtain->CurtainAlpha() >= 1) engine().LoadScene("InGameTest");
  }
  // Back to the title through the second boot scene.
  if (goTitleFlag && curtain) {
    curtain->CloseCurtain();
    if (curtain->CurtainAlpha() >= 1) engine().LoadScene("InitSecond");
  }
}

void GameController::UserInterfaceGyro() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  deviceAcc = input().acceleration();
  gm->deviceAcc = deviceAcc;
  if (deviceAcc.x > -0.005f && deviceAcc.x < 0.005f) deviceAcc.x = 0;
  gm->playerAngle = -(deviceAcc.x * time().deltaTime * (gm->playerSpeed / -10 + 0.5f) * gm->playerHandling);
}

void GameController::UserInterfaceTapInGameRestart() {
  SetRestartAndTitleEnabled(false);
  restartFlag = true;
  PlayTap();
}

void GameController::UserInterfaceTapInGameTitle() {
  SetRestartAndTitleEnabled(false);
  goTitleFlag = true;
  PlayTap();
}

void GameController::UserInterfaceGrayButton() {
  SetRestartAndTitleEnabled(false);
  if (buttonGrayCurtain) buttonGrayCurtain->interactable = false;
  restartFlag = true;
  PlayTap();
  if (auto* firebase = IngameFirebaseManager::Instance()) firebase->SendFirebase_RestartGame();
  // The frame bars' reaction (a handler, not a frame: the search may allocate).
  std::vector<RestartReaction*> reactions;
  scene().FindComponents(reactions);
  for (RestartReaction* r : reactions) r->StartRestartReaction();
}

}  // namespace nt::game
