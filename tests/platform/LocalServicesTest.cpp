// The smaller local services: video-ad readiness, the ad-network SDK's start
// and its key, and the frame-counted "later" they all answer by.

#include "platform/LocalServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineServices.h"
#include "platform/DeferredCalls.h"
#include "platform/LocalAdNetworkSdk.h"
#include "platform/LocalVideoAdService.h"
#include "support/EngineFixture.h"

namespace nt::platform {
namespace {

// Drives the local services through the fixture's engine. The two ad tests call
// InstallLocalServices again for each table row and then fetch the service from the engine, so a
// row is judged under its own settings. The queue test asks DeferredCalls for the engine's queue,
// posts callbacks and steps frames to see when and in what order they run.
class LocalServicesTest : public test::EngineFixture {};

TEST_F(LocalServicesTest, PlacementsAreReadyOnlineAndNeverOffline) {
  const struct {
    bool offline;
    const char* placement;
    bool ready;
  } cases[] = {
      {false, "video", true},         {false, "rewardedVideo", true}, {false, "banner", false},
      {false, "", false},             {true, "video", false},         {true, "rewardedVideo", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.placement) + (c.offline ? " offline" : " online"));
    InstallLocalServices(*engine, {"", c.offline, false});
    const auto* ads = engine->services().Get<game::VideoAdService>();
    ASSERT_TRUE(ads);
    EXPECT_EQ(ads->IsReady(c.placement), c.ready);
  }
}

TEST_F(LocalServicesTest, TheSdkStartsWithAWellFormedKeyAndNeverLogsIt) {
  const std::string good(86, 'a');
  // Four characters plus 82 make 86, the accepted length, mixing upper case, lower case, a digit
  // and an underscore.
  const std::string mixed = "Ab_9" + std::string(82, 'Z');
  const struct {
    std::string key;
    bool starts;
  } cases[] = {
      {good, true},
      {mixed, true},
      {std::string(85, 'a'), false},
      {std::string(87, 'a'), false},
      {std::string(85, 'a') + "-", false},
      {std::string(85, 'a') + " ", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    InstallLocalServices(*engine, {});
    auto* sdk = static_cast<LocalAdNetworkSdk*>(engine->services().Get<game::AdNetworkSdk>());
    // Drops whatever installing logged, so the one entry counted below comes from setting the key
    // and starting.
    capture->Clear();
    sdk->SetSdkKey(c.key);
    sdk->InitializeSdk();
    EXPECT_EQ(sdk->initialized(), c.starts);
    ASSERT_EQ(capture->entries().size(), 1u) << "one line";
    EXPECT_EQ(capture->entries()[0].level, c.starts ? LogLevel::Info : LogLevel::Error);
    if (c.key.size() > 4) {
      EXPECT_FALSE(capture->Contains(c.key.substr(0, 20))) << "the key stays out of the log";
    }
  }
}

TEST_F(LocalServicesTest, LaterCallsRunInOrderAtTheirFrameAndWhatTheyPostWaits) {
  DeferredCalls& q = DeferredCalls::Of(*engine);
  EXPECT_EQ(&DeferredCalls::Of(*engine), &q) << "one queue per engine";
  std::vector<std::string> ran;
  auto at = [&](const std::string& what) { ran.push_back(what + "@" + std::to_string(engine->time().frameCount)); };
  q.Post(2, [&] { at("b"); });
  q.Post(1, [&] { at("a"); });
  q.Post(2, [&] {
    at("c");
    // Posted while frame 2 runs its calls, so a delay of 1 lands on frame 3.
    q.Post(1, [&] { at("d"); });
  });
  q.Post(0, [&] { at("zero"); });  // never inside the call: one frame at least
  EXPECT_TRUE(ran.empty());
  Step(5);
  // The due frame decides first, then posting order: b was posted before a but runs later, while
  // zero shares frame 1 with a and follows it.
  EXPECT_EQ(ran, (std::vector<std::string>{"a@1", "zero@1", "b@2", "c@2", "d@3"}));
  EXPECT_EQ(q.pending(), 0u);
}

}  // namespace
}  // namespace nt::platform
