/*
 * Checks the points needed for each level and the title panel that spends them. The panel reads
 * level and points from the prefs when it opens, adds 1000 points on request, passes levels while
 * the points suffice, then stores and shows the result. Stored values therefore have to be set
 * before the panel is opened. Extreme values are covered too, because the table rounds like a
 * float and saturates at the int range.
 */
#include <gtest/gtest.h>

#include <climits>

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

TEST(ExpManagerTest, WhileTheCubeFitsAFloatExactlyTheTableIs27LevelCubedPlus3) {
  // Level 86 already lies past 2^24, with a cube term of 17173512, but that number is even and so
  // still exact. Level 87 gives the odd 17779581, the first that has to be rounded.
  for (int level = -86; level <= 86; ++level) {
    EXPECT_EQ(ExpManager::GetExpTable(level), 27 * level * level * level + 3) << level;
  }
}

TEST(ExpManagerTest, HighLevelsTakeTheSinglePrecisionValueOfTheExactCube) {
  // Past 2^24 a float steps by 2, then 16 past 2^27 and 128 past 2^30; the
  // cube rounds to the nearest step, ties to even.
  const std::pair<int, int> cases[] = {
      {87, 17779583},           // 17779581 is a tie: down to 17779580
      {91, 20346419},           {93, 21717643},   {107, 33076163},   {108, 34012227},
      {174, 142236643},         {186, 173741123}, {214, 264609283},  {348, 1137893123},
      {372, 1389928963},        {428, 2116874243}, {430, 2146689027},
      {-87, -17779577},
  };
  // The 3 is added after the rounding. For level 430 the cube term 2146689000 goes to the nearest
  // multiple of 128, 2146689024, and the table gives 2146689027.
  for (auto [level, need] : cases) EXPECT_EQ(ExpManager::GetExpTable(level), need) << level;
}

// From level 431 the cube term, 2161700757, no longer fits an int. The top stays at INT_MAX, while
// at the bottom the 3 is still added to INT_MIN.
TEST(ExpManagerTest, PastTheIntRangeTheTableSaturates) {
  const std::pair<int, int> cases[] = {
      {431, INT_MAX}, {100000, INT_MAX}, {INT_MAX, INT_MAX}, {-431, INT_MIN + 3}, {INT_MIN, INT_MIN + 3},
  };
  for (auto [level, need] : cases) EXPECT_EQ(ExpManager::GetExpTable(level), need) << level;
}

class ConfigManagerTest : public RunFixture {
 protected:
  // Loads the title and returns the panel's component, showing the hidden panel and stepping once
  // if it is not found at first. The result can still be null, and each call loads the scene
  // afresh, so a pointer from an earlier call should not be kept.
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
  // Reading with a default of -1 proves that the keys were really written, since a missing key
  // would give -1 instead of 1 or 0.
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
    // Works out the expected result separately: each level's need is taken off while the points
    // reach it. From level 1 with 29 points, 1029 loses 30, 219 and 732, leaving 48 at level 4,
    // where 1731 are needed.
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
  // What is shown is the remainder, 1731 - 19 = 1712, while the bar shows the share already
  // earned. The score bonus is ten per level.
  EXPECT_EQ(c->NextExpPointText->text(), "1712");
  EXPECT_FLOAT_EQ(c->playerExpImage->fillAmount, 19.0f / 1731.0f);
  EXPECT_EQ(c->scoreUpAmountNum->text(), "40");
}

TEST_F(ConfigManagerTest, ExactPointsPassTheLevel) {
  prefs->SetInt(game::PLAYER_LEVEL_KEY, 5);
  // Adding 1000 brings the points to exactly 3378, the need of level 5. Equality has to pass the
  // level and leave zero points.
  prefs->SetInt(game::PLAYER_EXP_KEY, 3378 - 1000);
  ConfigManager* c = Open();
  c->AddExp();
  EXPECT_EQ(c->playerLevel, 6);
  EXPECT_EQ(c->playerExp, 0);
}

TEST_F(ConfigManagerTest, AddExpFromStoredValuesOutsideTheTable) {
  struct Case {
    int level, exp, endLevel, endExp;
  };
  // In the INT_MIN case, taking off the negative need would raise 1000 to 2147484645, just above
  // INT_MAX, so nothing is passed. In the last case the points do reach the need, but the level
  // cannot go above INT_MAX, so both values stay.
  const Case cases[] = {
      // A negative table value passes the level too: -726, -213, -24, then 3, 30, 219, 732.
      {-3, 0, 4, 979},
      {0, 0, 4, 16},
      // Points grown past the int range by a negative table value would overflow: stop there.
      {-200, 0, -190, 2018763306},
      {INT_MIN, 0, INT_MIN, 1000},
      // The points themselves past the int range: the levels take them back.
      {1, INT_MAX, 134, 3524381},
      // From level 431 every level needs the saturated table value.
      {431, INT_MAX - 1000, 432, 0},
      {INT_MAX, INT_MAX - 1000, INT_MAX, INT_MAX},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.level);
    prefs->SetInt(game::PLAYER_LEVEL_KEY, k.level);
    prefs->SetInt(game::PLAYER_EXP_KEY, k.exp);
    ConfigManager* c = Open();
    ASSERT_NE(c, nullptr);
    c->AddExp();
    EXPECT_EQ(c->playerLevel, k.endLevel);
    EXPECT_EQ(c->playerExp, k.endExp);
    EXPECT_EQ(prefs->GetInt(game::PLAYER_LEVEL_KEY, 0), k.endLevel);
    EXPECT_EQ(prefs->GetInt(game::PLAYER_EXP_KEY, 0), k.endExp);
  }
}

TEST_F(ConfigManagerTest, TheNumbersShownAreWholeForAnyStoredValues) {
  prefs->SetInt(game::PLAYER_LEVEL_KEY, INT_MIN);
  prefs->SetInt(game::PLAYER_EXP_KEY, INT_MAX);
  ConfigManager* c = Open();
  EXPECT_EQ(c->NextExpPointText->text(), "-4294967292");  // (INT_MIN + 3) - INT_MAX
  // Ten times INT_MIN does not fit an int either, so the bonus has to be computed in a wider type.
  EXPECT_EQ(c->scoreUpAmountNum->text(), "-21474836480");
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
  // Going back swaps the two panels: this one is hidden and the title's own canvas is shown, so
  // the player is not left with neither.
  c->ChangeTitleUI();
  EXPECT_FALSE(c->gameObject().activeSelf());
  EXPECT_TRUE(c->titleCanvas->activeSelf());
}

}  // namespace
}  // namespace nt::test
