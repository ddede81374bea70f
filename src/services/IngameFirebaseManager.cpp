/*
 * Sends the game's in-play analytics events through two private helpers. Send handles events that
 * are just a name, while SendSelectContent handles high scores, which share one event name and are
 * told apart by content type. Both fetch the service on each call, and without one they log a
 * warning and drop the event.
 */
#include "services/IngameFirebaseManager.h"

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

void IngameFirebaseManager::Send(std::string_view name) {
  if (AnalyticsService* s = Service(engine())) s->LogEvent(name);
}

void IngameFirebaseManager::SendSelectContent(std::string_view contentType, int32_t colorStage, int32_t score) {
  AnalyticsService* s = Service(engine());
  if (!s) return;
  // For example, SendFirebase_HighScore(3, 120) sends select_content with content_type
  // "high_score", item_id 3 and value 120. The numbers are widened to the 64-bit integer that a
  // parameter holds. The array is local, so the span given to LogEvent is valid only until this
  // method returns.
  const AnalyticsParameter params[] = {
      {std::string(AnalyticsService::kParameterContentType), std::string(contentType)},
      {std::string(AnalyticsService::kParameterItemId), static_cast<int64_t>(colorStage)},
      {std::string(AnalyticsService::kParameterValue), static_cast<int64_t>(score)},
  };
  s->LogEvent(AnalyticsService::kEventSelectContent, params);
}

void IngameFirebaseManager::SendFirebase_RestartGame() { Send("restart_game"); }
void IngameFirebaseManager::SendFirebase_ReviveGame() { Send("revive_game"); }
void IngameFirebaseManager::SendFirebase_Result() { Send("result"); }
void IngameFirebaseManager::SendFirebase_ResultRevived() { Send("result_revived"); }
void IngameFirebaseManager::SendFirebase_ShowLeaderboard() { Send("show_leaderboard"); }

void IngameFirebaseManager::SendFirebase_HighScore(int32_t colorStage, int32_t score) {
  SendSelectContent("high_score", colorStage, score);
}

void IngameFirebaseManager::SendFirebase_HighScoreRevived(int32_t colorStage, int32_t score) {
  SendSelectContent("high_score_revived", colorStage, score);
}

}  // namespace nt::game
