// The boot scenes' service calls: sign-in at creation, the ad-network SDK at
// the start of the first boot scene only.

#include <gtest/gtest.h>

#include "core/EncryptedPrefs.h"
#include "core/PrefsKeys.h"
#include "core/RunFixture.h"
#include "engine/EngineServices.h"
#include "platform/LocalAdNetworkSdk.h"
#include "platform/LocalGamesService.h"
#include "scenes/SceneBuilders.h"

namespace nt::test {
namespace {

// Gives access to the local service implementations, whose counters and state show what the boot
// scenes asked for.
class InitializeGameTest : public RunFixture {
 protected:
  platform::LocalGamesService& games() {
    // The cast is unchecked, so it is valid only while the engine has the local implementation
    // registered under this interface; the same goes for sdk below.
    return static_cast<platform::LocalGamesService&>(*engine->services().Get<game::GamesService>());
  }
  platform::LocalAdNetworkSdk& sdk() {
    return static_cast<platform::LocalAdNetworkSdk&>(*engine->services().Get<game::AdNetworkSdk>());
  }
};

TEST_F(InitializeGameTest, BootSignsInAtCreationAndStartsTheSdk) {
  Load(game::kBootScene.data());
  EXPECT_TRUE(games().active()) << "asked at creation, before the first frame";
  EXPECT_EQ(sdk().initializeCalls(), 1) << "started before the first frame";
  EXPECT_TRUE(sdk().initialized()) << "the build's placeholder key has the right form";
  // One frame beyond the sign-in delay, so the answer has arrived and been handled.
  Step(platform::LocalGamesService::kSignInFrames + 1);
  EXPECT_TRUE(games().signedIn());
  // The sign-in result is also kept in the encrypted store, where it outlasts the session.
  EXPECT_TRUE(game::EncryptedPrefs::LoadBool(game::GAME_CENTER_AUTH_KEY, false));
  EXPECT_EQ(engine->scene()->name(), game::kBootScene) << "nothing waits for the services";
}

TEST_F(InitializeGameTest, TheSecondBootSceneSignsInButLeavesTheSdkAlone) {
  Load(game::kInitSecondScene);
  EXPECT_TRUE(games().active());
  // The first boot scene has its own start call, so a return through this scene must not add a
  // second one.
  EXPECT_EQ(sdk().initializeCalls(), 0);
  Step(platform::LocalGamesService::kSignInFrames + 1);
  EXPECT_TRUE(games().signedIn());
}

}  // namespace
}  // namespace nt::test
