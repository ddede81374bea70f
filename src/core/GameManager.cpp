#include "core/GameManager.h"

#include <algorithm>

#include "core/EncryptedPrefs.h"
#include "core/PlayerSamples.h"
#include "core/PrefsKeys.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Screen.h"

namespace nt::game {

void GameManager::OnStart() {
  engine().time().targetFrameRate = 60;
  Screen& screen = engine().screen();
  screen.RequestDisplayMode({screen.width(), screen.height(), fullscreen, preferredRefreshRate});

  addScoreTmp = 0;
  playerSpeed = 0;
  addScoreBreak = 100;
  decScoreHit = 1000;
  addSpeedBreak = 0.5f;
  decSpeedHit = 5;
  gameState = 0;
  breakGemCnt = 0;
  deleteObstacleLaser = false;
  obstacleLaserWidth = 0.15f;

  PrefsStore& prefs = PrefsStore::Active();
  playerStyle = prefs.GetInt(PLAYER_STYLE_KEY, 0);
  SetPlayerStyle(playerStyle);

  playerAction = prefs.GetInt(PLAYER_ACTION_KEY, 0);
  log().Info("playerAction : {}", playerAction);

  playerLevel = prefs.GetInt(PLAYER_LEVEL_KEY, 1);
  playerExp = prefs.GetInt(PLAYER_EXP_KEY, 0);
  addScoreBreak = prefs.GetInt(PLAYER_ADD_SCORE_KEY, 100);

  auraReplayPending_ = true;
}

void GameManager::CopyArchetype(int row) {
  PlayerSamples* samples = PlayerSamples::Instance();
  if (!samples) return;
  if (row < 0 || row >= static_cast<int>(samples->Players.size())) {
    // Nothing in the game writes the style; a hand-edited store falls back
    // to the first archetype rather than reading past the table.
    log().Warning("Stored playerStyle {} has no archetype; using 0", row);
    row = 0;
  }
  const PlayerParameter& p = samples->Players[static_cast<size_t>(row)];
  maxPlayerSpeed = p.maxSpeed;
  addSpeedBreak = p.acceleration;
  playerWeight = p.weight;
  playerHandling = p.handling;
}

void GameManager::SetPlayerStyle(int styleNum) {
  CopyArchetype(styleNum);
  log().Info("Set player : {}", styleNum);
}

void GameManager::LoadPlayer(int playerNum) { CopyArchetype(playerNum); }

void GameManager::SetAuraEffect() {
  int best = EncryptedPrefs::LoadInt(ENCRYPTED_PLAYER_COLOR_STATE_KEY, 0);
  AuraEffectPlayer* player = auraEffects_.Get(scene());
  if (!player) return;
  for (int i = 0; i < best; ++i) player->PlayPlayerAuraEffect(i);
}

void GameManager::SavePlayerLevelAndExp() {
  PrefsStore& prefs = PrefsStore::Active();
  prefs.SetInt(PLAYER_LEVEL_KEY, playerLevel);
  prefs.SetInt(PLAYER_EXP_KEY, playerExp);
  prefs.Save();
}

void GameManager::EndOfPlay() {
  score = addScoreTmp;
  playerSpeed = 0;
  playerAngle = 0;
  appearFlag = appearFlagObs = appearFlagBonus = false;
}

void GameManager::OnUpdate() {
  const float t = time().deltaTime;
  if (auraReplayPending_) {
    auraReplayPending_ = false;
    SetAuraEffect();
  }

  // The rules below run in this order; later ones see what earlier ones wrote.
  // Start ramp (the literal -5, not minPlayerSpeed).
  if (playerSpeed > -5 && !reviveFlag) {
    playerSpeed = Lerp(0.0f, -5.0f, gameStartLerpVal);
    gameStartLerpVal += t;
  }
  // The spawn counters advance with the speed after the ramp.
  const float v = playerSpeed / 100;
  // Gem counter.
  distanceVal += v * t * -60;
  if (distanceVal > appearFreqCnt && gameState == 0) {
    distanceVal = 0;
    appearFlag = true;
  }
  // Obstacle counter, from 500 points on.
  if (score >= 500) distanceValObs += (playerSpeed / -100) * t * 60;
  if (distanceValObs > appearFreqCntObs && gameState == 0) {
    distanceValObs = 0;
    appearFlagObs = true;
  }
  // Bonus counter.
  distanceValBonus += (playerSpeed / -100) * t * 60;
  if (distanceValBonus > appearFreqCntBonus && gameState == 0) {
    distanceValBonus = 0;
    appearFlagBonus = true;
  }
  // End of a bonus run: one gem past its length.
  if (appearBonusGemsNum > maxBonusGems) {
    appearFlagBonus = false;
    appearBonusGemsNum = 0;
    deleteObject = true;
  }
  // No bonus run before the first points.
  if (score == 0) appearFlagBonus = false;
  // Score easing over half a second.
  lerp = std::min(lerp + 2 * t, 1.0f);
  score = TruncToInt(Lerp(static_cast<float>(beforeScore), static_cast<float>(addScoreTmp), lerp));
  if (score == addScoreTmp) beforeScore = score;
  // The shown score never goes below 0; the true score may.
  if (score < 0) score = 0;
  // Speed floor.
  if (playerSpeed > minPlayerSpeed) playerSpeed = minPlayerSpeed;
  // End of play: no life left, or any state but playing.
  if (playerLife <= 0) {
    gameState = 2;
    EndOfPlay();
  } else if (gameState != 0) {
    EndOfPlay();
  }
  // The warp loop follows the speed.
  if (RunSounds* sounds = sounds_.Get(scene())) sounds->UpdatePitchSEWarp();
  // The speed a revive returns to: that of the last frame played before the first end.
  if (gameState == 0 && !reviveFlag) lastPlayerSpeed = playerSpeed;
  // Obstacle clean-up timer.
  if (deleteObject) {
    deleteObjectSetFalseCnt += t;
    if (deleteObjectSetFalseCnt >= 2) {
      deleteObject = false;
      deleteObjectSetFalseCnt = 0;
    }
  }
  // Bonus clean-up timer.
  if (deleteBonus) {
    deleteBonusSetFalseCnt += t;
    if (deleteBonusSetFalseCnt >= 1) {
      deleteBonus = false;
      deleteBonusSetFalseCnt = 0;
    }
  }
  // Revive acceleration, after the floor: climbs from 0 back to the
  // speed the run had.
  if (accSpeed) {
    accSpeedCnt += t * 0.5f;
    playerSpeed = Lerp(0.0f, lastPlayerSpeed, accSpeedCnt);
    if (accSpeedCnt >= 1) {
      accSpeed = false;
      accSpeedCnt = 0;
    }
  }
}

}  // namespace nt::game
