/*
 * Forwards sign-in, score and leaderboard requests to the games service, which is looked up afresh
 * for each call. When there is no engine or no service, a warning is logged and the request is
 * dropped. Only sign-in has a lasting effect here: its result handler updates the SignInStore.
 */
#include "services/GoogleServiceManager.h"

#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/Log.h"
#include "services/GamesService.h"
#include "services/ServiceSettings.h"
#include "services/SignInStore.h"

namespace nt::game {

namespace {
GamesService* Service() {
  Engine* engine = Engine::Current();
  GamesService* s = engine ? engine->services().Get<GamesService>() : nullptr;
  if (!s) GlobalLog().Warning("GamesServiceis nothing");
  return s;
}
}  // namespace

void GoogleServiceManager::Auth() {
  GamesService* s = Service();
  if (!s) return;
  // Setup comes first: the service is configured and made the active one before it is asked to
  // sign anyone in.
  s->Initialize(GamesClientConfiguration::Default());
  s->Activate();
  // The handler holds nothing of the caller: it runs after the caller's scene may be gone.
  s->Authenticate([](bool success) {
    if (!success) return;  // a true stored earlier stays true
    // Looked up again because this runs after Auth has returned; the engine or store found then
    // may be null.
    Engine* engine = Engine::Current();
    SignInStore* store = engine ? engine->services().Get<SignInStore>() : nullptr;
    if (store) {
      store->RememberSignIn();
    } else {
      GlobalLog().Warning("SignInStoreis nothing");
    }
  });
}

void GoogleServiceManager::ShowLeaderboard() {
  if (GamesService* s = Service()) s->ShowLeaderboardUI(ServiceSettings::LeaderboardId());
}

void GoogleServiceManager::ReportScore(int32_t score, std::string_view id) {
  if (GamesService* s = Service()) s->ReportScore(static_cast<int64_t>(score), id, [](bool) {});
}

}  // namespace nt::game
