/*
 * Answers readiness from the placement's name and a fixed offline flag, so repeating a question
 * changes only the count and the log.
 */
#include "platform/LocalVideoAdService.h"

#include "engine/Log.h"

namespace nt::platform {

bool LocalVideoAdService::IsReady(std::string_view placementId) const {
  // Counted before the name is checked, so unknown placements count too.
  ++queries_;
  const bool known =
      placementId == kPlacementVideo || placementId == kPlacementRewardedVideo;
  const bool ready = known && !offline_;
  if (!known) {
    GlobalLog().Warning("Video ads: unknown placement \"{}\"", placementId);
  } else {
    GlobalLog().Info("Video ads: placement \"{}\" {}", placementId, ready ? "ready" : "not ready (offline)");
  }
  return ready;
}

}  // namespace nt::platform
