/*
 * Starts analytics for the title scene in two stages: OnStart requests the dependency check, and
 * OnDependencyCheck configures the service once the result arrives. The stages share nothing but
 * the service pointer captured by the callback. Without an analytics service, both the setup and
 * the start event are dropped after a warning.
 */
#include "services/TitleFirebaseManager.h"

#include "engine/EngineServices.h"
#include "services/AnalyticsService.h"

namespace nt::game {

namespace {
AnalyticsService* Service(Engine& engine) {
  AnalyticsService* s = engine.services().Get<AnalyticsService>();
  if (!s) GlobalLog().Warning("AnalyticsServiceis nothing");
  return s;
}
}  // namespace

void TitleFirebaseManager::OnStart() {
  AnalyticsService* analytics = Service(engine());
  if (!analytics) return;
  // The completion may come after this scene is gone: it holds the service
  // (which delivers it and outlives every scene), never this component.
  analytics->CheckAndFixDependenciesAsync(
      [analytics](DependencyStatus status) { OnDependencyCheck(*analytics, status); });
}

void TitleFirebaseManager::OnDependencyCheck(AnalyticsService& analytics, DependencyStatus status) {
  Log& log = GlobalLog();
  if (status != DependencyStatus::Available) {
    log.Error("Could not resolve all analytics dependencies: {}", DependencyStatusName(status));
    return;
  }
  log.Info("Enabling data collection.");
  analytics.SetAnalyticsCollectionEnabled(true);
  log.Info("Set user properties.");
  analytics.SetUserProperty(AnalyticsService::kUserPropertySignUpMethod, kSignUpMethod);
  analytics.SetUserId(kUserId);
  // Both durations are in milliseconds: 10,000 is 10 seconds and 1,800,000 is 30 minutes.
  analytics.SetMinimumSessionDuration(kMinimumSessionMs);
  analytics.SetSessionTimeoutDuration(kSessionTimeoutMs);
}

void TitleFirebaseManager::SendFirebase_StartGame() {
  if (AnalyticsService* s = Service(engine())) s->LogEvent("start_game");
}

}  // namespace nt::game
