#pragma once
// The title scene's analytics: before its first frame it asks the analytics
// service to check its dependencies; when the check comes back Available it
// switches collection on and sets the user property, the user id and the
// session settings, else it logs the status and leaves the service alone.
// Sends the start-of-run event. One per scene; the per-frame step is empty.

#include <cstdint>
#include <string_view>

#include "engine/SingletonComponent.h"

namespace nt::game {

class AnalyticsService;
enum class DependencyStatus;

class TitleFirebaseManager : public SingletonComponent<TitleFirebaseManager> {
 public:
  static constexpr std::string_view kTypeName = "TitleFirebaseManager";

  static constexpr std::string_view kSignUpMethod = "TestPlay";
  static constexpr std::string_view kUserId = "test_play_user_01";
  static constexpr int64_t kMinimumSessionMs = 10 * 1000;
  static constexpr int64_t kSessionTimeoutMs = 30 * 60 * 1000;

  void OnStart() override;

  void SendFirebase_StartGame();

  // What the check's completion runs. It touches only `analytics` and the
  // debug log, so it may run on any thread.
  static void OnDependencyCheck(AnalyticsService& analytics, DependencyStatus status);
};

}  // namespace nt::game
