#pragma once
// The analytics service of a desktop build: records go, one JSON object a
// line, to `<data dir>/analytics.jsonl` (no folder: kept in memory only):
//
//   {"time": "2024-05-01T12:34:56.789Z", "session": "<random id per launch>",
//    "type": "status" | "collection" | "user_property" | "user_id" |
//            "session_settings" | "event", ...}
//
// The dependency check runs its file work (make the folder, end a torn last
// line, rotate a full file, open it) on a worker thread. Its completion is
// handed back to the main thread kCheckFrames frames after the request, so a
// headless run answers at the same frame every time. A player who opts out
// gets UnavailableDisabled and the service never touches the disk.
//
// The service records nothing until a check has come back Available, and
// records events only while collection is enabled; every event the game
// sends is listed in sentEvents() all the same.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AnalyticsLog.h"
#include "platform/BackgroundTask.h"
#include "services/AnalyticsService.h"

namespace nt {
class Engine;
}

namespace nt::platform {

class LocalAnalyticsService final : public game::AnalyticsService,
                                    public std::enable_shared_from_this<LocalAnalyticsService> {
 public:
  static constexpr int kCheckFrames = 10;

  // `dataDir` empty: records stay in memory. `optedOut`: every check reports
  // UnavailableDisabled.
  LocalAnalyticsService(Engine& engine, std::filesystem::path dataDir, bool optedOut);
  ~LocalAnalyticsService() override;

  void CheckAndFixDependenciesAsync(CheckCompletion completion) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void SetUserId(std::string_view id) override;
  void SetMinimumSessionDuration(int64_t milliseconds) override;
  void SetSessionTimeoutDuration(int64_t milliseconds) override;
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, std::span<const game::AnalyticsParameter> params) override;

  const std::vector<game::AnalyticsEvent>& sentEvents() const override { return sent_; }
  std::string_view statusName() const override;

  // What the service holds, for tests and tools.
  bool available() const { return status_ == game::DependencyStatus::Available && checked_; }
  bool collectionEnabled() const { return collection_; }
  const std::map<std::string, std::string, std::less<>>& userProperties() const { return userProperties_; }
  const std::optional<std::string>& userId() const { return userId_; }
  std::optional<int64_t> minimumSessionDurationMs() const { return minSession_; }
  std::optional<int64_t> sessionTimeoutMs() const { return sessionTimeout_; }
  const std::string& sessionId() const { return session_; }
  // Every record the service logged this session, as written.
  const std::vector<std::string>& records() const { return records_; }
  std::filesystem::path filePath() const;

 private:
  struct CheckResult {
    game::DependencyStatus status = game::DependencyStatus::UnavailableOther;
    AnalyticsLog log;
    AnalyticsLog::OpenOutcome outcome;
  };
  static void RunCheck(CheckResult& out, const std::filesystem::path& dir, bool optedOut, bool alreadyOpen);
  void Complete(CheckResult& result);
  void Record(std::string_view type, nlohmann::ordered_json fields);
  nlohmann::ordered_json SessionSettings() const;

  Engine& engine_;
  std::filesystem::path dir_;
  bool optedOut_ = false;
  std::string session_;

  BackgroundTask check_;
  bool checking_ = false;
  bool checked_ = false;
  game::DependencyStatus status_ = game::DependencyStatus::UnavailableOther;
  AnalyticsLog log_;
  bool writeFailed_ = false;  // reported once

  bool collection_ = false;
  std::map<std::string, std::string, std::less<>> userProperties_;
  std::optional<std::string> userId_;
  std::optional<int64_t> minSession_;
  std::optional<int64_t> sessionTimeout_;

  std::vector<game::AnalyticsEvent> sent_;
  std::vector<std::string> records_;
};

}  // namespace nt::platform
