/*
 * Builds the four local services from one set of options and registers each under its game
 * interface, so callers depend on the interfaces alone.
 */
#include "platform/LocalServices.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "platform/DeferredCalls.h"
#include "platform/LocalAdNetworkSdk.h"
#include "platform/LocalAnalyticsService.h"
#include "platform/LocalGamesService.h"
#include "platform/LocalVideoAdService.h"

namespace nt::platform {

void InstallLocalServices(Engine& engine, const LocalServiceOptions& o) {
  EngineServices& s = engine.services();
  DeferredCalls::Of(engine);
  // Offline reaches the games service but not analytics, which has its own switch: an offline run
  // does not by itself disable analytics.
  s.Set<game::GamesService>(std::make_shared<LocalGamesService>(engine, o.dataDir, o.offline));
  s.Set<game::AnalyticsService>(std::make_shared<LocalAnalyticsService>(engine, o.dataDir, o.noAnalytics));
  s.Set<game::VideoAdService>(std::make_shared<LocalVideoAdService>(o.offline));
  s.Set<game::AdNetworkSdk>(std::make_shared<LocalAdNetworkSdk>(o.offline));
}

}  // namespace nt::platform
