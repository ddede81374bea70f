#include "core/ConfigManager.h"

#include <fmt/format.h>

#include "core/ExpManager.h"
#include "engine/PrefsStore.h"

namespace nt::game {

void ConfigManager::OnStart() {
  if (buttonTitle) buttonTitle->AddListener([this] { ChangeTitleUI(); });
  if (buttonAddExp) buttonAddExp->AddListener([this] { AddExp(); });
  if (buttonResetPlayerLevel) buttonResetPlayerLevel->AddListener([this] { ResetPlayerLevel(); });

  PrefsStore& prefs = PrefsStore::Active();
  if (prefs.GetInt(PLAYER_LEVEL_KEY, -1) == -1) {
    prefs.SetInt(PLAYER_LEVEL_KEY, 1);
    prefs.Save();
  }
  if (prefs.GetInt(PLAYER_EXP_KEY, -1) == -1) {
    prefs.SetInt(PLAYER_EXP_KEY, 0);
    prefs.Save();
  }
  FixUI();
}

void ConfigManager::FixUI() {
  PrefsStore& prefs = PrefsStore::Active();
  playerLevel = prefs.GetInt(PLAYER_LEVEL_KEY, -1);
  if (playerLevelNumText) playerLevelNumText->SetText(fmt::format("{}", playerLevel));
  playerExp = prefs.GetInt(PLAYER_EXP_KEY, 0);
  levelUpExp = ExpManager::GetExpTable(playerLevel);
  if (NextExpPointText) NextExpPointText->SetText(fmt::format("{}", levelUpExp - playerExp));
  if (playerExpImage) {
    playerExpImage->filled = true;
    playerExpImage->fillAmount = levelUpExp != 0 ? static_cast<float>(playerExp) / static_cast<float>(levelUpExp) : 0;
  }
  if (scoreUpAmountNum) scoreUpAmountNum->SetText(fmt::format("{}", playerLevel * 10));
}

void ConfigManager::SavePlayerLevel() {
  PrefsStore& prefs = PrefsStore::Active();
  prefs.SetInt(PLAYER_LEVEL_KEY, playerLevel);
  prefs.SetInt(PLAYER_EXP_KEY, playerExp);
  prefs.Save();
}

void ConfigManager::ChangeTitleUI() {
  gameObject().SetActive(false);
  if (titleCanvas) titleCanvas->SetActive(true);
}

void ConfigManager::AddExp() {
  playerExp += 1000;
  // Several levels can pass in one press. The table only grows, so the loop
  // ends; a table value of 0 or less (absurd stored level) must not spin.
  for (int need = ExpManager::GetExpTable(playerLevel); playerExp >= need && need > 0;
       need = ExpManager::GetExpTable(playerLevel)) {
    playerExp -= need;
    playerLevel += 1;
  }
  SavePlayerLevel();
  FixUI();
}

void ConfigManager::ResetPlayerLevel() {
  playerLevel = 1;
  playerExp = 0;
  SavePlayerLevel();
  FixUI();
}

}  // namespace nt::game
