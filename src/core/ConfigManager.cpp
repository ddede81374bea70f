#include "core/ConfigManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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
  // Wide: a damaged store may hold points far outside the table.
  if (NextExpPointText) NextExpPointText->SetText(fmt::format("{}", int64_t{levelUpExp} - playerExp));
  if (playerExpImage) {
    playerExpImage->filled = true;
    playerExpImage->fillAmount = levelUpExp != 0 ? static_cast<float>(playerExp) / static_cast<float>(levelUpExp) : 0;
  }
  if (scoreUpAmountNum) scoreUpAmountNum->SetText(fmt::format("{}", int64_t{playerLevel} * 10));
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
  // Several levels can pass in one press. A negative stored level has a
  // negative table value, so the loop climbs until the table outgrows the
  // points. The arithmetic is wide; it stops only where an int field would
  // overflow: points grown past the int range by a negative table value, or
  // a level past the last one.
  constexpr int64_t kMax = std::numeric_limits<int>::max();
  int64_t exp = static_cast<int64_t>(playerExp) + 1000;
  int64_t level = playerLevel;
  for (int64_t need = ExpManager::GetExpTable(static_cast<int>(level));
       exp >= need && level < kMax && (need >= 0 || exp - need <= kMax);
       need = ExpManager::GetExpTable(static_cast<int>(level))) {
    exp -= need;
    level += 1;
  }
  playerExp = static_cast<int>(std::min(exp, kMax));
  playerLevel = static_cast<int>(level);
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
