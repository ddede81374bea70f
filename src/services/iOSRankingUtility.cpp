/*
 * Forwards ranking calls to the games service, looked up anew each time through the current
 * engine. The views are skipped with a warning when no service is found, while the two reports
 * also answer their handler with false. A report settles its handler first and looks for the
 * service second, so even that early failure reaches the default log handler.
 */
#include "services/iOSRankingUtility.h"

#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/Log.h"
#include "services/GamesService.h"
#include "services/ServiceSettings.h"

namespace nt::game {

namespace {
GamesService* Service() {
  Engine* engine = Engine::Current();
  GamesService* s = engine ? engine->services().Get<GamesService>() : nullptr;
  if (!s) GlobalLog().Warning("GamesServiceis nothing");
  return s;
}

// Reports that fail without a service still answer the caller, later never
// being possible here: at once.
void FailNow(const iOSRankingUtility::CallBack& callBack) {
  if (callBack) callBack(false);
}
}  // namespace

void iOSRankingUtility::Auth(CallBack) {}

void iOSRankingUtility::ShowLeaderboardUI() {
  if (GamesService* s = Service()) s->ShowLeaderboardUI(ServiceSettings::LeaderboardId());
}

void iOSRankingUtility::ShowAchievementsUI() {
  if (GamesService* s = Service()) s->ShowAchievementsUI();
}

void iOSRankingUtility::ReportScore(std::string_view leaderboardID, int32_t score, CallBack callBack) {
  if (!callBack) {
    callBack = [](bool success) { GlobalLog().Info(success ? "スコア送信成功" : "スコア送信失敗"); };
  }
  GamesService* s = Service();
  if (!s) return FailNow(callBack);
  // The handler is moved to the service, so callBack must not be used after this line.
  s->ReportScore(static_cast<int64_t>(score), leaderboardID, std::move(callBack));
}

void iOSRankingUtility::ReportProgress(std::string_view achievementKey, float percent, CallBack callBack) {
  if (!callBack) {
    callBack = [](bool success) { GlobalLog().Info(success ? "進捗送信成功" : "進捗送信失敗"); };
  }
  GamesService* s = Service();
  if (!s) return FailNow(callBack);
  s->ReportProgress(achievementKey, static_cast<double>(percent), std::move(callBack));
}

}  // namespace nt::game
