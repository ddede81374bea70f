// What the title scene shows, read from the headless recording renderer.

#include <gtest/gtest.h>

#include "core/RunFixture.h"
#include "engine/UISystem.h"
#include "scenes/SceneBuilders.h"

namespace nt::test {
namespace {

class TitleSceneTest : public RunFixture {};

TEST_F(TitleSceneTest, TheLevelButtonSwapsTheMainPanelForTheLevelPanel) {
  Load(game::kTitleScene);
  Step();
  const auto& shown = Drawn();
  EXPECT_NE(shown.FindText("NEON TUNNEL"), nullptr);
  EXPECT_NE(shown.FindText("START"), nullptr);
  EXPECT_EQ(shown.FindText("+1000"), nullptr);
  // The camera draws no world: it only clears the screen behind the UI.
  ASSERT_EQ(shown.cameras().size(), 1u);
  EXPECT_EQ(shown.cameras()[0].target, "");
  EXPECT_TRUE(shown.cameras()[0].clearColor);
  EXPECT_TRUE(shown.draws().empty());

  ASSERT_EQ(scene().GetSystem<UISystem>().PressByName("buttonLevel"), UISystem::PressResult::Pressed);
  Step();
  const auto& level = Drawn();
  EXPECT_NE(level.FindText("+1000"), nullptr);
  EXPECT_NE(level.FindText("BACK"), nullptr);
  EXPECT_EQ(level.FindText("START"), nullptr);
}

}  // namespace
}  // namespace nt::test
