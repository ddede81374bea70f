// What the title scene shows, read from the headless recording renderer.

#include <gtest/gtest.h>

#include "core/RunFixture.h"
#include "engine/UISystem.h"
#include "scenes/SceneBuilders.h"

namespace nt::test {
namespace {

class TitleScreenDrawTest : public RunFixture {};

TEST_F(TitleScreenDrawTest, TheLevelButtonSwapsTheMainPanelForTheLevelPanel) {
  Load(game::kTitleScene);
  Step();
  const auto& shown = Drawn();
  EXPECT_NE(shown.FindText("NEON TUNNEL"), nullptr);
  EXPECT_NE(shown.FindText("START"), nullptr);
  EXPECT_EQ(shown.FindText("+1000"), nullptr);
  EXPECT_NE(shown.FindText("ADD SCORE\n100"), nullptr);
  // The sphere and the two backgrounds are drawn behind the UI.
  EXPECT_FALSE(shown.draws().empty());

  ASSERT_EQ(scene().GetSystem<UISystem>().PressByName("buttonLevel"), UISystem::PressResult::Pressed);
  Step();
  const auto& level = Drawn();
  EXPECT_NE(level.FindText("+1000"), nullptr);
  EXPECT_NE(level.FindText("BACK"), nullptr);
  EXPECT_EQ(level.FindText("START"), nullptr);
}

}  // namespace
}  // namespace nt::test
