#pragma once
// The run state of the in-game scene: a blackboard of public fields that the
// in-game components read and write every frame, plus the frame rules that
// ramp the speed, raise the spawn flags, ease the shown score, apply the
// clamps and the end-of-play rule, and run the clean-up timers.
//
// Speed convention: the sphere stays put and the world moves along -z;
// playerSpeed is that velocity, negative while moving (more negative is faster).
//
// gameState: 0 playing, 1 run over, 2 game over by life, 3 and 1000 paused.

#include "core/AuraEffectPlayer.h"
#include "core/RunSounds.h"
#include "engine/InterfaceRef.h"
#include "engine/Math.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class GameManager : public SingletonComponent<GameManager> {
 public:
  static constexpr std::string_view kTypeName = "GameManager";

  // Speed and steering.
  float playerSpeed = 0;
  float playerAngle = 0;
  float maxPlayerSpeed = -25;
  float minPlayerSpeed = -5;
  float playerHandling = 1;
  float playerWeight = 1;
  Vec3 deviceAcc{0, 0, 0};
  float gameStartLerpVal = 0;
  float lastPlayerSpeed = 0;
  bool accSpeed = false;
  float accSpeedCnt = 0;

  // Score.
  int addScoreTmp = 0;
  int score = 0;
  int beforeScore = 0;
  float lerp = 0;
  int addScoreBreak = 100;
  int decScoreHit = 1000;
  float addSpeedBreak = 0.5f;
  int decSpeedHit = 5;
  int breakGemCnt = 0;
  int playerLife = 500;

  // Spawn counters. Units: a counter advances by -playerSpeed × 0.6 per second.
  float distanceVal = 0;
  float appearFreqCnt = 0;  // scene
  bool appearFlag = false;
  float distanceValObs = 0;
  float appearFreqCntObs = 0;  // scene
  bool appearFlagObs = false;
  float distanceValBonus = 0;
  float appearFreqCntBonus = 0;  // scene, then the gem spawner
  bool appearFlagBonus = false;
  int appearBonusGemsNum = 0;
  int maxBonusGems = 10;
  int spawnTransInterval = 0;  // scene

  // Run flow and clean-up.
  int gameState = 0;
  bool reviveFlag = false;
  bool deleteObject = false;
  float deleteObjectSetFalseCnt = 0;
  bool deleteBonus = false;
  float deleteBonusSetFalseCnt = 0;
  bool deleteObstacleLaser = false;
  float obstacleLaserWidth = 0.15f;
  bool animateReviveButton = false;

  // Archetype, progression and modes.
  int playerStyle = 0;
  int playerAction = 0;
  int playerLevel = 1;
  int playerExp = 0;
  bool playerGodMode = false;
  bool playerAuraMode = false;
  bool playerHighScoreMode = false;
  bool playerInhalingMode = false;
  int colorState = 0;
  Color colorStateColor{0, 1, 1, 1};
  bool fullscreen = true;
  int preferredRefreshRate = 60;

  void OnStart() override;
  void OnUpdate() override;

  // Copies archetype row styleNum into the run, then logs "Set player : N".
  void SetPlayerStyle(int styleNum);
  // The same copies without the log line.
  void LoadPlayer(int playerNum);
  // Replays the aura effects up to the stored best colour stage.
  void SetAuraEffect();
  void SavePlayerLevelAndExp();

 private:
  void CopyArchetype(int row);
  void EndOfPlay();

  InterfaceRef<AuraEffectPlayer> auraEffects_;
  InterfaceRef<RunSounds> sounds_;
  // The start step's aura replay waits for the first frame: the player's own
  // start step stops every ring, and either may start first.
  bool auraReplayPending_ = false;
};

}  // namespace nt::game
