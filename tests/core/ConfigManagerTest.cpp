#include <gtest/gtest.h>

#include "core/ConfigManager.h"
#include "core/ExpManager.h"
#include "core/PrefsKeys.h"
#include "core/RunFixture.h"
#include "scenes/SceneBuilders.h"

namespace nt::test {
namespace {

using game::ConfigManager;
using game::ExpManager;

TEST(ExpManagerTest, Table) {
  const int expected[] = {30, 219, 732, 1731, 3378, 5835, 9264, 13827, 19686, 27003};
  for (int level = 1; level <= 10; ++level) EXPECT_EQ(ExpManager::GetExpTable(level), expected[level - 1]) << level;
}

class ConfigManagerTest : public RunFixture {
 protected:
  ConfigManager* Open() {
    Load(game::kTitleScene);
    auto* c = scene().FindComponent<ConfigManager>();
    if (!c) {
      // The panel starts hidden; its start step runs when it is shown.
      scene().FindAny("levelPanel")->SetActive(true);
      Step();
      c = scene().FindComponent<ConfigManager>();
    }
    return c;
  }
};

TEST_F(ConfigManagerTest, MissingKeysAreStoredAsLevelOneWithNoPoints) {
  ConfigManager* c = Open();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(prefs->GetInt(game::PLAYER_LEVEL_KEY, -1), 1);
  EXPECT_EQ(prefs->GetInt(game::PLAYER_EXP_KEY, -1), 0);
  EXPECT_EQ(c->playerLevelNumText->text(), "1");
  EXPECT_EQ(c->NextExpPointText->text(), "30");
}

TEST_F(ConfigManagerTest, AddExpPassesSeveralLevels) {
  struct Case {
    int level, exp, endLevel, endExp;
  };
  const Case cases[] = {
      {1, 0, 4, 19},     // 1000: 30, 219, 732 passed
      {1, 29, 4, 48},    // 1029 - 30 - 219 - 732
      {2, 0, 4, 49},     // 1000 - 219 - 732
  };
  for (const Case& k : cases) {
    prefs->SetInt(game::PLAYER_LEVEL_KEY, k.level);
    prefs->SetInt(game::PLAYER_EXP_KEY, k.exp);
    ConfigManager* c = Open();
    ASSERT_NE(c, nullptr);
    c->AddExp();
    int level = k.level, exp = k.exp + 1000;
    while (exp >= ExpManager::GetExpTable(level)) exp -= ExpManager::GetExpTable(level++);
    EXPECT_EQ(c->playerLevel, level);
    EXPECT_EQ(c->playerExp, exp);
    EXPECT_EQ(prefs->GetInt(game::PLAYER_LEVEL_KEY, -1), level);
    EXPECT_EQ(prefs->GetInt(game::PLAYER_EXP_KEY, -1), exp);
  }
}

TEST_F(ConfigManagerTest, FromLevelOneThePanelShowsLevelFour) {
  ConfigManager* c = Open();
  c->AddExp();
  EXPECT_EQ(c->playerLevel, 4);
  EXPECT_EQ(c->playerExp, 19);
  EXPECT_EQ(c->playerLevelNumText->text(), "4");
  EXPECT_EQ(c->NextExpPointText->text(), "1712");
  EXPECT_FLOAT_EQ(c->playerExpImage->fillAmount, 19.0f / 1731.0f);
  EXPECT_EQ(c->scoreUpAmountNum->text(), "40");
}

TEST_F(ConfigManagerTest, ExactPointsPassTheLevel) {
  prefs->SetInt(game::PLAYER_LEVEL_KEY, 5);
  prefs->SetInt(game::PLAYER_EXP_KEY, 3378 - 1000);
  ConfigManager* c = Open();
  c->AddExp();
  EXPECT_EQ(c->playerLevel, 6);
  EXPECT_EQ(c->playerExp, 0);
}

TEST_F(ConfigManagerTest, ResetShowsLevelOne) {
  prefs->SetInt(game::PLAYER_LEVEL_KEY, 9);
  ConfigManager* c = Open();
  c->ResetPlayerLevel();
  EXPECT_EQ(c->playerLevelNumText->text(), "1");
  EXPECT_EQ(c->NextExpPointText->text(), "30");
  EXPECT_EQ(c->playerExpImage->fillAmount, 0);
  EXPECT_EQ(c->scoreUpAmountNum->text(), "10");
}

TEST_F(ConfigManagerTest, BackButtonReturnsToTheMainPanel) {
  ConfigManager* c = Open();
  c->ChangeTitleUI();
  EXPECT_FALSE(c->gameObject().activeSelf());
  EXPECT_TRUE(c->titleCanvas->activeSelf());
}

}  // namespace
}  // namespace nt::test
