// The game's analytics: the title's check and initialisation, and every
// event operation with the exact names and parameters the service receives.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/RunFixture.h"
#include "engine/EngineServices.h"
#include "platform/LocalAnalyticsService.h"
#include "platform/LocalServices.h"
#include "services/AnalyticsService.h"
#include "services/IngameFirebaseManager.h"
#include "services/TitleFirebaseManager.h"

namespace nt::test {
namespace {

using game::AnalyticsParameter;
using game::DependencyStatus;
using game::IngameFirebaseManager;
using game::TitleFirebaseManager;

// Records every call; the check completes when the test says.
class RecordingAnalytics final : public game::AnalyticsService {
 public:
  void CheckAndFixDependenciesAsync(CheckCompletion completion) override {
    calls.push_back("check");
    // Kept instead of being called, so a test can look at the calls made before the answer and
    // then choose the status itself.
    pending = std::move(completion);
  }
  void SetAnalyticsCollectionEnabled(bool enabled) override {
    calls.push_back(std::string("collection ") + (enabled ? "true" : "false"));
  }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    calls.push_back("property " + std::string(name) + "=" + std::string(value));
  }
  void SetUserId(std::string_view id) override { calls.push_back("userId " + std::string(id)); }
  void SetMinimumSessionDuration(int64_t ms) override { calls.push_back("minimumSession " + std::to_string(ms)); }
  void SetSessionTimeoutDuration(int64_t ms) override { calls.push_back("sessionTimeout " + std::to_string(ms)); }
  void LogEvent(std::string_view name) override { calls.push_back("event " + std::string(name)); }
  // The parameters are dropped, so an event with parameters is recorded exactly like one without.
  // Parameter values are checked against the local service instead.
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter>) override {
    calls.push_back("event " + std::string(name));
  }
  const std::vector<game::AnalyticsEvent>& sentEvents() const override { return none; }
  std::string_view statusName() const override { return "NotChecked"; }

  // One text per call in order of arrival. Comparing the whole vector therefore checks the order,
  // the arguments and the absence of extra calls at once. The two getters above leave no entry.
  std::vector<std::string> calls;
  CheckCompletion pending;
  // Stays empty. sentEvents returns a reference, so it needs an object that lives as long as the
  // fake.
  std::vector<game::AnalyticsEvent> none;
};

class AnalyticsManagersTest : public RunFixture {
 protected:
  // Loads a new scene with just the two managers and points title and ingame at its components; a
  // second call repoints both. A test that wants its own service must register it before this
  // call, because the title manager starts its check without waiting for a frame.
  void LoadManagers() {
    LoadNew("Analytics", [this](Scene& s) {
      title = s.CreateObject("TitleFirebaseManager")->AddComponent<TitleFirebaseManager>();
      ingame = s.CreateObject("IngameFirebaseManager")->AddComponent<IngameFirebaseManager>();
    });
  }
  platform::LocalAnalyticsService& local() {
    // The cast is unchecked, so this may be used only while the registered service is the local
    // one, not after a test has put a RecordingAnalytics in its place.
    return static_cast<platform::LocalAnalyticsService&>(*engine->services().Get<game::AnalyticsService>());
  }
  int ErrorLines(const std::string& text) const {
    int n = 0;
    // The comparison binds tighter than +=, so each entry adds 1 or 0. The text must match in
    // full, not just in part.
    for (const auto& e : capture->entries()) n += e.level == LogLevel::Error && e.text == text;
    return n;
  }

  TitleFirebaseManager* title = nullptr;
  IngameFirebaseManager* ingame = nullptr;
};

TEST_F(AnalyticsManagersTest, EveryEventReachesTheServiceExactlyAsTheTableGivesIt) {
  LoadManagers();
  // The rows below send without stepping, so the initialisation has to be finished by now; the
  // next line ends the test if it is not.
  Step(platform::LocalAnalyticsService::kCheckFrames + 2);  // the title's check and initialisation
  ASSERT_TRUE(local().collectionEnabled());

  using Params = nlohmann::json;
  // op serves only as the trace label: the event name cannot tell the rows apart, as three of them
  // share select_content. An event without parameters is expected to carry an empty array, not to
  // lack the member. The values 2147483647 and -1 show that the largest 32-bit integer and a
  // negative one arrive unchanged.
  const struct {
    const char* op;
    std::function<void()> send;
    const char* name;
    Params params;
  } table[] = {
      {"StartGame", [&] { title->SendFirebase_StartGame(); }, "start_game", Params::array()},
      {"RestartGame", [&] { ingame->SendFirebase_RestartGame(); }, "restart_game", Params::array()},
      {"ReviveGame", [&] { ingame->SendFirebase_ReviveGame(); }, "revive_game", Params::array()},
      {"Result", [&] { ingame->SendFirebase_Result(); }, "result", Params::array()},
      {"ResultRevived", [&] { ingame->SendFirebase_ResultRevived(); }, "result_revived", Params::array()},
      {"ShowLeaderboard", [&] { ingame->SendFirebase_ShowLeaderboard(); }, "show_leaderboard", Params::array()},
      {"HighScore", [&] { ingame->SendFirebase_HighScore(7, 123456); }, "select_content",
       Params::parse(R"([{"name":"content_type","value":"high_score"},{"name":"item_id","value":7},
                         {"name":"value","value":123456}])")},
      {"HighScoreRevived", [&] { ingame->SendFirebase_HighScoreRevived(15, 2147483647); }, "select_content",
       Params::parse(R"([{"name":"content_type","value":"high_score_revived"},{"name":"item_id","value":15},
                         {"name":"value","value":2147483647}])")},
      {"HighScore negative", [&] { ingame->SendFirebase_HighScore(0, -1); }, "select_content",
       Params::parse(R"([{"name":"content_type","value":"high_score"},{"name":"item_id","value":0},
                         {"name":"value","value":-1}])")},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.op);
    // The records also hold entries that are not events, such as the collection setting, so each
    // row is measured by growth and not by a total.
    const size_t sentBefore = local().sentEvents().size();
    const size_t recordsBefore = local().records().size();
    row.send();
    ASSERT_EQ(local().sentEvents().size(), sentBefore + 1) << "one event per operation, at once";
    ASSERT_EQ(local().records().size(), recordsBefore + 1);
    // Each record is a JSON text, and the newest is last. It is parsed so that the comparison does
    // not depend on spacing or on the order of members.
    const auto rec = nlohmann::json::parse(local().records().back());
    EXPECT_EQ(rec.at("type"), "event");
    EXPECT_EQ(rec.at("name"), row.name);
    EXPECT_EQ(rec.at("params"), row.params);
    // Integers travel as integers, texts as texts.
    for (const auto& p : local().sentEvents().back().params) {
      // Comparing the two booleans checks both directions: content_type must hold a text, and
      // item_id and value must not. For item_id 7 both sides are false, which passes; the text "7"
      // would make the left side true and fail. Events without parameters skip the loop.
      EXPECT_EQ(std::holds_alternative<std::string>(p.value), p.name == "content_type") << p.name;
    }
  }
}

TEST_F(AnalyticsManagersTest, AnAvailableServiceIsInitialisedInOrder) {
  auto fake = std::make_shared<RecordingAnalytics>();
  // Takes the place of the local service before the scene exists, so the title manager's check
  // goes to the fake.
  engine->services().Set<game::AnalyticsService>(fake);
  LoadManagers();
  Step();
  ASSERT_EQ(fake->calls, (std::vector<std::string>{"check"})) << "asked before the first frame";
  ASSERT_TRUE(fake->pending);
  // Drops the lines logged during loading, so that the exact count of two below covers only what
  // the completion logs.
  capture->Clear();
  // All the set-up has to happen inside this call, since no frame is stepped before the results
  // are compared.
  fake->pending(DependencyStatus::Available);
  // The order is part of the check: collection is switched on before the property, the user id and
  // the two durations are set. The durations are in milliseconds, so 10000 is 10 seconds and
  // 1800000 is 30 minutes.
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"check", "collection true", "property sign_up_method=TestPlay",
                                                   "userId test_play_user_01", "minimumSession 10000",
                                                   "sessionTimeout 1800000"}));
  ASSERT_EQ(capture->entries().size(), 2u);
  EXPECT_EQ(capture->entries()[0].text, "Enabling data collection.");
  EXPECT_EQ(capture->entries()[1].text, "Set user properties.");
}

TEST_F(AnalyticsManagersTest, AnyOtherStatusLeavesTheServiceUntouchedAndLogsItsName) {
  const struct {
    DependencyStatus status;
    const char* name;
  } cases[] = {
      {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
      {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
      {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
      {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
      {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
      {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
      {DependencyStatus::UnavailableOther, "UnavailableOther"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fake and a new scene for each status, so calls from an earlier row cannot be counted
    // in this one.
    auto fake = std::make_shared<RecordingAnalytics>();
    engine->services().Set<game::AnalyticsService>(fake);
    LoadManagers();
    Step();
    capture->Clear();
    fake->pending(c.status);
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"check"}));
    EXPECT_EQ(ErrorLines(std::string("Could not resolve all analytics dependencies: ") + c.name), 1);
    // With the error line found above, a total of one means that neither of the two lines of a
    // successful initialisation was logged.
    EXPECT_EQ(capture->entries().size(), 1u);
    // Events sent afterwards still go to the service: the game does not prevent them.
    ingame->SendFirebase_Result();
    EXPECT_EQ(fake->calls.back(), "event result");
  }
}

TEST_F(AnalyticsManagersTest, AnOptedOutServiceKeepsItsDefaults) {
  // Installed before the managers are loaded, so the title's check is answered by the opted-out
  // service.
  platform::InstallLocalServices(*engine, {"", false, /*noAnalytics=*/true});
  LoadManagers();
  Step(platform::LocalAnalyticsService::kCheckFrames + 2);
  EXPECT_EQ(local().statusName(), "UnavailableDisabled");
  EXPECT_FALSE(local().collectionEnabled());
  EXPECT_TRUE(local().userProperties().empty());
  EXPECT_FALSE(local().userId());
  EXPECT_FALSE(local().minimumSessionDurationMs());
  EXPECT_FALSE(local().sessionTimeoutMs());
  // Even the check and its refusal leave no record behind.
  EXPECT_TRUE(local().records().empty());
  EXPECT_EQ(ErrorLines("Could not resolve all analytics dependencies: UnavailableDisabled"), 1);
}

TEST_F(AnalyticsManagersTest, EveryTitleVisitChecksAndInitialises) {
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(visit);
    Load("Title");
    Step(platform::LocalAnalyticsService::kCheckFrames + 2);
    EXPECT_EQ(local().statusName(), "Available");
    int collections = 0;
    for (const auto& r : local().records()) collections += nlohmann::json::parse(r).at("type") == "collection";
    // The service outlives the scenes and its records add up: one collection entry after the first
    // visit, two after the second. A visit that skipped the initialisation would leave the count
    // behind.
    EXPECT_EQ(collections, visit);
  }
  EXPECT_TRUE(local().collectionEnabled());
  EXPECT_EQ(local().userId(), "test_play_user_01");
  EXPECT_EQ(local().userProperties().at("sign_up_method"), "TestPlay");
}

TEST_F(AnalyticsManagersTest, TheCheckOutlivesTheTitleScene) {
  Load("Title");
  // One frame is enough to start the check but too short for its answer.
  Step();
  Load("InGameTest");  // the title goes before its check answers
  EXPECT_TRUE(game::IngameFirebaseManager::Instance());
  Step(platform::LocalAnalyticsService::kCheckFrames + 2);
  // The answer arrived while another scene was loaded and still had its effect, so the completion
  // must not rely on the title scene's objects being alive.
  EXPECT_TRUE(local().collectionEnabled());
}

}  // namespace
}  // namespace nt::test
